/*
 * Keeps the recipe rows as constants and derives each price from the item costs. The rows go into
 * RecipeTable during static initialisation, so the rules can use them early; InitRecipeTable later
 * writes them again and adds the localised names. Lookups by id hand out copies, so callers cannot
 * change the table through them.
 */
#include "game/rules/RecipeTable.h"

#include "framework/resources/XMLConfig.h"

const int IngredientCosts[IngredientCount] = {1, 2, 2, 4, 2, 5, 2, 3, 2, 5, 5, 3};
const int SpiceCosts[SpiceCount] = {2, 3, 3};
const int InstrumentCosts[InstrumentCount] = {2, 1};

namespace {
// The first row reads: tier 0, ingredients 25 (1 + 8 + 16: Rice, Ugor, Kunjut), nori, vasabi,
// first ordered at level 1.
struct BuiltInRow {
  int tier;
  int ingredientMask;
  int instrumentMask;
  int spiceMask;
  int firstLevel;
};

// Masks in decimal: ingredient bits by IngredientId, tool bits nori 1 and
// makisu 2, spice bits vasabi 1, kupi 2, kimchi 4.
constexpr BuiltInRow BuiltInRows[RecipeCount] = {
    {0, 25, 1, 1, 1},    {0, 3, 0, 1, 1},     {0, 5, 0, 1, 1},     {1, 165, 1, 0, 6},
    {1, 33, 1, 1, 3},    {1, 65, 1, 2, 3},    {1, 65, 1, 7, 4},    {1, 100, 1, 2, 5},
    {1, 9, 1, 7, 6},     {1, 515, 1, 0, 7},   {2, 961, 3, 0, 8},   {2, 1281, 3, 1, 9},
    {2, 2085, 2, 0, 9},  {2, 643, 2, 2, 10},  {2, 2697, 2, 0, 10}, {2, 2187, 2, 0, 12},
    {2, 2317, 2, 0, 15}, {2, 269, 2, 2, 18},  {2, 129, 3, 0, 20},  {2, 65, 3, 0, 22},
    {2, 5, 3, 0, 25},    {2, 9, 3, 0, 28},    {2, 2249, 3, 0, 30}, {2, 2317, 3, 0, 32},
    {2, 780, 3, 2, 33},  {2, 2445, 2, 0, 34}, {2, 645, 2, 2, 35},  {2, 2309, 2, 0, 37},
    {2, 2841, 2, 0, 38}, {2, 269, 2, 4, 39},
};

// Bits at or above count are ignored, so a stray high bit in a mask adds nothing and never reads
// past the cost array.
int SumCosts(int mask, const int* costs, int count) {
  int sum = 0;
  for (int bit = 0; bit < count; ++bit)
    if (mask & (1 << bit)) sum += costs[bit];
  return sum;
}

// Leaves the names untouched. The price is computed rather than stored in the row: recipe 0 costs
// 1 + 4 + 2 for ingredients, 2 for vasabi and 2 for nori, 11 in all.
void FillBuiltInRows(RecipeInfo* table) {
  for (int i = 0; i < RecipeCount; ++i) {
    const BuiltInRow& row = BuiltInRows[i];
    RecipeInfo& info = table[i];
    info.tier = row.tier;
    info.ingredientMask = row.ingredientMask;
    info.instrumentMask = row.instrumentMask;
    info.spiceMask = row.spiceMask;
    info.firstLevel = row.firstLevel;
    info.price = ComputeRecipePrice(row.ingredientMask, row.instrumentMask, row.spiceMask);
  }
}

struct BuiltInTable {
  BuiltInTable() { FillBuiltInRows(RecipeTable); }
};
}  // namespace

RecipeInfo RecipeTable[RecipeCount];
// Defined after the table so the rows are filled once the names exist.
static BuiltInTable FillAtStart;

int ComputeRecipePrice(int ingredientMask, int instrumentMask, int spiceMask) {
  return SumCosts(ingredientMask, IngredientCosts, IngredientCount) +
         SumCosts(spiceMask, SpiceCosts, SpiceCount) +
         SumCosts(instrumentMask, InstrumentCosts, InstrumentCount);
}

void InitRecipeTable() {
  FillBuiltInRows(RecipeTable);
  for (int i = 0; i < RecipeCount; ++i) RecipeTable[i].name = CLXMLConfig::GetTranslation("sushi", i);
}

bool IsRecipeId(int i) { return i >= 0 && i < RecipeCount; }

RecipeInfo GetRecipe(int i) {
  if (!IsRecipeId(i)) return RecipeInfo();
  return RecipeTable[i];
}

WString GetIngredientName(int i) { return CLXMLConfig::GetTranslation("ingr", i); }
WString GetSpiceName(int i) { return CLXMLConfig::GetTranslation("papr", i); }
WString GetInstrumentName(int i) { return CLXMLConfig::GetTranslation("inst", i); }
