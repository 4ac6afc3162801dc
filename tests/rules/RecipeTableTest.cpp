/*
 * Holds the recipe table against a second copy of the recipe list written with named items, so a
 * slip in a mask or price shows up as a mismatch. Expected is indexed by recipe id; MaskOf turns
 * its item lists into masks, and the cost arrays rebuild the prices from the items. Further tests
 * cover uniqueness, the limit on items, ids out of range and what can be read before any text is
 * loaded. Names need the XML text first and InitRecipeTable after it.
 */
#include "game/rules/RecipeTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "framework/resources/XMLConfig.h"

namespace {
using I = IngredientId;
using S = SpiceId;
using T = InstrumentId;

// The position in Expected is the recipe id, so rows must keep the table's order; they are not
// sorted by first level.
struct ExpectedRecipe {
  int tier;
  std::vector<I> ingredients;
  std::vector<T> tools;
  std::vector<S> spices;
  int firstLevel;
  // Kept beside the items so that the sum of their costs can be checked against it. Recipe 19 has
  // rice 1, crab 2 and both tools 2 + 1, which makes 6.
  int price;  // as the recipe list states it
};

// The recipe list spelt out item by item, independent of the table's masks.
const std::vector<ExpectedRecipe> Expected = {
    {0, {I::Rice, I::Ugor, I::Kunjut}, {T::Nori}, {S::Vasabi}, 1, 11},
    {0, {I::Rice, I::Krevedki}, {}, {S::Vasabi}, 1, 5},
    {0, {I::Rice, I::Losos}, {}, {S::Vasabi}, 1, 5},
    {1, {I::Rice, I::Losos, I::Bigikra, I::Avokado}, {T::Nori}, {}, 6, 13},
    {1, {I::Rice, I::Bigikra}, {T::Nori}, {S::Vasabi}, 3, 10},
    {1, {I::Rice, I::Krab}, {T::Nori}, {S::Kupi}, 3, 8},
    {1, {I::Rice, I::Krab}, {T::Nori}, {S::Vasabi, S::Kupi, S::Kimchi}, 4, 13},
    {1, {I::Losos, I::Bigikra, I::Krab}, {T::Nori}, {S::Kupi}, 5, 14},
    {1, {I::Rice, I::Ugor}, {T::Nori}, {S::Vasabi, S::Kupi, S::Kimchi}, 6, 15},
    {1, {I::Rice, I::Krevedki, I::Smikra}, {T::Nori}, {}, 7, 10},
    {2, {I::Rice, I::Krab, I::Avokado, I::Ogurcy, I::Smikra}, {T::Nori, T::Makisu}, {}, 8, 16},
    {2, {I::Rice, I::Ogurcy, I::Semga}, {T::Nori, T::Makisu}, {S::Vasabi}, 9, 13},
    {2, {I::Rice, I::Losos, I::Bigikra, I::Cheese}, {T::Makisu}, {}, 9, 12},
    {2, {I::Rice, I::Krevedki, I::Avokado, I::Smikra}, {T::Makisu}, {S::Kupi}, 10, 15},
    {2, {I::Rice, I::Ugor, I::Avokado, I::Smikra, I::Cheese}, {T::Makisu}, {}, 10, 17},
    {2, {I::Rice, I::Krevedki, I::Ugor, I::Avokado, I::Cheese}, {T::Makisu}, {}, 12, 14},
    {2, {I::Rice, I::Losos, I::Ugor, I::Ogurcy, I::Cheese}, {T::Makisu}, {}, 15, 13},
    {2, {I::Rice, I::Losos, I::Ugor, I::Ogurcy}, {T::Makisu}, {S::Kupi}, 18, 13},
    {2, {I::Rice, I::Avokado}, {T::Nori, T::Makisu}, {}, 20, 7},
    {2, {I::Rice, I::Krab}, {T::Nori, T::Makisu}, {}, 22, 6},
    {2, {I::Rice, I::Losos}, {T::Nori, T::Makisu}, {}, 25, 6},
    {2, {I::Rice, I::Ugor}, {T::Nori, T::Makisu}, {}, 28, 8},
    {2, {I::Rice, I::Ugor, I::Krab, I::Avokado, I::Cheese}, {T::Nori, T::Makisu}, {}, 30, 16},
    {2, {I::Rice, I::Losos, I::Ugor, I::Ogurcy, I::Cheese}, {T::Nori, T::Makisu}, {}, 32, 15},
    {2, {I::Losos, I::Ugor, I::Ogurcy, I::Smikra}, {T::Nori, T::Makisu}, {S::Kupi}, 33, 19},
    {2, {I::Rice, I::Losos, I::Ugor, I::Avokado, I::Ogurcy, I::Cheese}, {T::Makisu}, {}, 34, 16},
    {2, {I::Rice, I::Losos, I::Avokado, I::Smikra}, {T::Makisu}, {S::Kupi}, 35, 15},
    {2, {I::Rice, I::Losos, I::Ogurcy, I::Cheese}, {T::Makisu}, {}, 37, 9},
    {2, {I::Rice, I::Ugor, I::Kunjut, I::Ogurcy, I::Smikra, I::Cheese}, {T::Makisu}, {}, 38, 18},
    {2, {I::Rice, I::Losos, I::Ugor, I::Ogurcy}, {T::Makisu}, {S::Kimchi}, 39, 13},
};

// Item costs as the board lists them: rice 1, shrimp 2, ... cheese 3.
const int BoardIngredientCost[12] = {1, 2, 2, 4, 2, 5, 2, 3, 2, 5, 5, 3};
// Indexed by the enum value, like the ingredient costs, so a reordered enum needs these arrays
// reordered too.
const int BoardSpiceCost[3] = {2, 3, 3};
const int BoardToolCost[2] = {2, 1};

template <typename Id>
int MaskOf(const std::vector<Id>& items) {
  int mask = 0;
  // The enum value is the bit number: items with values 0 and 2 give 1 | 4 = 5. An item listed
  // twice would still set one bit, though the price loop would count it twice.
  for (Id id : items) mask |= 1 << static_cast<int>(id);
  return mask;
}

int ItemCount(const RecipeInfo& r) {
  // Each set bit is one item on the mat. The casts are needed because std::popcount accepts only
  // unsigned types.
  return std::popcount(static_cast<unsigned>(r.ingredientMask)) +
         std::popcount(static_cast<unsigned>(r.instrumentMask)) +
         std::popcount(static_cast<unsigned>(r.spiceMask));
}
}  // namespace

TEST(RecipeTable, RowsMatchTheRecipeListAndPricesAreRecomputed) {
  InitRecipeTable();
  // Must stop the test on a mismatch, because the loop indexes Expected by id without a bounds
  // check.
  ASSERT_EQ(Expected.size(), static_cast<size_t>(RecipeCount));
  for (int id = 0; id < RecipeCount; ++id) {
    SCOPED_TRACE("recipe " + std::to_string(id));
    const ExpectedRecipe& e = Expected[id];
    const RecipeInfo r = GetRecipe(id);
    EXPECT_EQ(r.tier, e.tier);
    EXPECT_EQ(r.ingredientMask, MaskOf(e.ingredients));
    EXPECT_EQ(r.instrumentMask, MaskOf(e.tools));
    EXPECT_EQ(r.spiceMask, MaskOf(e.spices));
    EXPECT_EQ(r.firstLevel, e.firstLevel);

    int recomputed = 0;
    for (I i : e.ingredients) recomputed += BoardIngredientCost[static_cast<int>(i)];
    for (S s : e.spices) recomputed += BoardSpiceCost[static_cast<int>(s)];
    for (T t : e.tools) recomputed += BoardToolCost[static_cast<int>(t)];
    // Comparing the sum with the list first tells a wrong cost or list entry apart from a wrong
    // price in the table, which the next check catches.
    EXPECT_EQ(recomputed, e.price);
    EXPECT_EQ(r.price, recomputed);
  }
}

TEST(RecipeTable, RowsAreUsableBeforeTheLocalisationIsRead) {
  // The rules order recipes by first level long before a name is needed.
  EXPECT_EQ(RecipeTable[29].firstLevel, 39);
  EXPECT_EQ(RecipeTable[0].price, 11);
  EXPECT_TRUE(RecipeTable[0].name.empty());
}

TEST(RecipeTable, EveryMatMatchesAtMostOneRecipeAndFitsTheMat) {
  std::set<std::tuple<int, int, int>> masks;
  int openAtLevelOne = 0;
  for (int id = 0; id < RecipeCount; ++id) {
    const RecipeInfo r = GetRecipe(id);
    // insert reports false for a triple already present, so two recipes with the same three masks
    // fail here.
    EXPECT_TRUE(masks.insert({r.ingredientMask, r.instrumentMask, r.spiceMask}).second) << id;
    // Ingredients, tools and spices share the limit of 7. Recipe 28 reaches it with six
    // ingredients and one tool.
    EXPECT_LE(ItemCount(r), 7) << id;
    EXPECT_GE(r.firstLevel, 1);
    EXPECT_LE(r.firstLevel, 39);
    if (r.firstLevel == 1) ++openAtLevelOne;
  }
  EXPECT_GE(openAtLevelOne, 3);
  for (int id : {10, 22, 23, 24, 25, 28}) EXPECT_EQ(ItemCount(GetRecipe(id)), 7) << id;
  // Near twins: only the nori, only the spice.
  EXPECT_EQ(GetRecipe(16).ingredientMask, GetRecipe(23).ingredientMask);
  // Ingredients alone can't tell such a pair apart, which is why the set above is keyed on all
  // three masks.
  EXPECT_NE(GetRecipe(16).instrumentMask, GetRecipe(23).instrumentMask);
  EXPECT_EQ(GetRecipe(17).ingredientMask, GetRecipe(29).ingredientMask);
  EXPECT_NE(GetRecipe(17).spiceMask, GetRecipe(29).spiceMask);
}

TEST(RecipeTable, AnIdOutOfRangeGivesAnEmptyRecord) {
  // 30 equals the number of recipes, so it is the first id past the end.
  for (int id : {-1, 30, 1000}) {
    const RecipeInfo r = GetRecipe(id);
    EXPECT_EQ(r.ingredientMask, 0);
    EXPECT_EQ(r.price, 0);
    // No real recipe has first level 0, since the rows run from 1 to 39.
    EXPECT_EQ(r.firstLevel, 0);
    EXPECT_TRUE(r.name.empty());
    EXPECT_FALSE(IsRecipeId(id));
  }
}

TEST(RecipeTable, NamesComeFromTheLocalisation) {
  // The idx is the item's number within its group. 29, 11, 2 and 1 are the last recipe,
  // ingredient, spice and instrument, so the far end of each group is covered.
  ASSERT_TRUE(CLXMLConfig::InitializeFromText(R"(<Game><Locale lang="en" name="English">
    <Text id="sushi" idx="0">Eel bite</Text>
    <Text id="sushi" idx="29">Kimchi roll</Text>
    <Text id="ingr" idx="11">Cream cheese</Text>
    <Text id="papr" idx="2">Kimchi sauce</Text>
    <Text id="inst" idx="1">Bamboo mat</Text>
  </Locale></Game>)"));
  // Called after the texts are loaded, so that they are there when the names are filled in.
  InitRecipeTable();
  EXPECT_EQ(GetRecipe(0).name, u"Eel bite");
  EXPECT_EQ(GetRecipe(29).name, u"Kimchi roll");
  EXPECT_EQ(GetRecipe(1).name, u"");  // missing: empty, with a warning
  EXPECT_EQ(GetIngredientName(11), u"Cream cheese");
  EXPECT_EQ(GetSpiceName(2), u"Kimchi sauce");
  EXPECT_EQ(GetInstrumentName(1), u"Bamboo mat");
  EXPECT_EQ(GetInstrumentName(0), u"");
}
