#pragma once
// The thirty sushi recipes and the item numbers shared by the rules, the
// board, the mat and the cookbook. An item number is at once the bit of the
// item in a recipe's masks and the item's place on the board.
#include "framework/base/WString.h"

enum class IngredientId : int {
  Rice = 0,
  Krevedki = 1,
  Losos = 2,
  Ugor = 3,
  Kunjut = 4,
  Bigikra = 5,
  Krab = 6,
  Avokado = 7,
  Ogurcy = 8,
  Smikra = 9,
  Semga = 10,
  Cheese = 11,
};

enum class SpiceId : int {
  Vasabi = 0,
  Kupi = 1,
  Kimchi = 2,
};

enum class InstrumentId : int {
  Nori = 0,
  Makisu = 1,
};

constexpr int IngredientCount = 12;
constexpr int SpiceCount = 3;
constexpr int InstrumentCount = 2;
constexpr int RecipeCount = 30;

// What one portion of each item costs; a recipe's price is the sum over its items.
extern const int IngredientCosts[IngredientCount];
extern const int SpiceCosts[SpiceCount];
extern const int InstrumentCosts[InstrumentCount];

struct RecipeInfo {
  int tier = 0;             // 0..2; a client pays 35 per tier
  WString name;             // localised ("sushi", recipe id)
  int ingredientMask = 0;   // bits by IngredientId
  int instrumentMask = 0;   // bits by InstrumentId
  int spiceMask = 0;        // bits by SpiceId
  int firstLevel = 0;       // lowest level that orders it, 1..39
  int price = 0;            // what making it takes from the level's balance
};

// Indexed by recipe id. Holds the built-in rows (without names) from the
// start, so the rules work before the localisation is read.
extern RecipeInfo RecipeTable[RecipeCount];

// Refills the rows, reads the names from the localisation and computes the prices.
void InitRecipeTable();

// The sum of the item costs of the three masks.
int ComputeRecipePrice(int ingredientMask, int instrumentMask, int spiceMask);

// A copy of row i; an id outside 0..29 gives an empty record (no items,
// first level 0, price 0) that callers must not treat as a recipe.
RecipeInfo GetRecipe(int i);
bool IsRecipeId(int i);

// Localised item names ("ingr", "papr", "inst"); empty when the configuration has none.
WString GetIngredientName(int i);
WString GetSpiceName(int i);
WString GetInstrumentName(int i);
