// Item hints asked for by a client's bubble, and the recipe popup.
#include <algorithm>

#include "game/level/CSceneGame.h"
#include "game/rules/PlayerData.h"

namespace {
// popupTimer serves as the alpha below this value, so the popup stays opaque until the timer has
// run down to 255 and then fades one level a step.
constexpr int PopupAlphaMax = 255;
// Pixels from the popup's corner: icons stand on a common bottom line and share a row of limited
// width.
constexpr float PopupIconsLeft = 10, PopupIconsBottom = 50, PopupIconsRoom = 210, PopupIconGap = 5;

struct PopupItem {
  ItemKind kind;
  int index;
};

// The popup lists a recipe's items tools first, then spices, then ingredients.
int PopupItems(const RecipeInfo& recipe, PopupItem* items) {
  // The caller's array must have room for one entry per item of all three kinds, since nothing
  // here checks its size.
  int n = 0;
  for (int t = 0; t < InstrumentCount; ++t)
    if (recipe.instrumentMask & (1 << t)) items[n++] = {ItemKind::Instrument, t};
  for (int s = 0; s < SpiceCount; ++s)
    if (recipe.spiceMask & (1 << s)) items[n++] = {ItemKind::Spice, s};
  for (int i = 0; i < IngredientCount; ++i)
    if (recipe.ingredientMask & (1 << i)) items[n++] = {ItemKind::Ingredient, i};
  return n;
}

// The board picture of an item, which the popup shows at half size.
CLTexture* BoardTexture(CSceneGame& scene, ItemKind kind, int index) {
  // Null stands for an index out of range or a kind with no board picture. PopupItems yields only
  // kinds and indexes that pass these checks, so UpdateRecipePopup uses the result without a null
  // test.
  switch (kind) {
    case ItemKind::Ingredient:
      return index >= 0 && index < IngredientCount ? &scene.ingredientSlots[index].bowlTexture : nullptr;
    case ItemKind::Spice:
      return index >= 0 && index < SpiceCount ? &scene.spiceSlots[index].boardTexture : nullptr;
    case ItemKind::Instrument:
      return index >= 0 && index < InstrumentCount ? &scene.instrumentSlots[index].texture : nullptr;
    default:
      return nullptr;
  }
}
}  // namespace

void CSceneGame::SetHintsForRecipe(int recipe) {
  // A copy of the record; the id test in front of && keeps an invalid recipe from indexing
  // recipeKnown.
  const ProgressRecord record = GetCurrentRecord();
  // Later ways hint only recipes the player has made on them.
  const bool known = IsRecipeId(recipe) && record.recipeKnown[recipe];
  if (!IsRecipeId(recipe) || (!known && CurrentWayIndex >= 3)) {
    std::fill(std::begin(hints), std::end(hints), false);
    return;
  }
  const RecipeInfo r = GetRecipe(recipe);
  // Each flag is written whether it comes out true or false, so hints of an earlier recipe go out
  // without a separate clear.
  for (int u = 0; u < IngredientCount; ++u)
    hints[HintIndex(ItemKind::Ingredient, u)] =
        (r.ingredientMask & (1 << u)) && !MatHolds(ItemKind::Ingredient, u);
  for (int s = 0; s < SpiceCount; ++s)
    hints[HintIndex(ItemKind::Spice, s)] = (r.spiceMask & (1 << s)) && !MatHolds(ItemKind::Spice, s);
  for (int t = 0; t < InstrumentCount; ++t)
    hints[HintIndex(ItemKind::Instrument, t)] =
        (r.instrumentMask & (1 << t)) && !MatHolds(ItemKind::Instrument, t);
}


void CSceneGame::UpdateRecipePopup() {
  int used = 0;
  if (popupTimer > 0) {
    const auto alpha = static_cast<std::uint8_t>(std::min<std::uint32_t>(popupTimer, PopupAlphaMax));
    popupBackImage.SetTexture(&popupBackTexture);
    popupBackImage.SetPosition(popupX, popupY);
    popupBackImage.SetAlpha(alpha);
    popupBackImage.Show();

    // Sized for the whole board, so even a recipe that used everything would fit.
    PopupItem items[HintCount];
    const int n = PopupItems(GetRecipe(popupRecipe), items);
    float offset = 0;
    for (int k = 0; k < n && used < PopupIconCount; ++k) {
      // What already lies on the mat takes no icon and no room, so the row closes up as the player
      // lays items down.
      if (MatHolds(items[k].kind, items[k].index)) continue;
      CLTexture* picture = BoardTexture(*this, items[k].kind, items[k].index);
      const float w = picture->GetWidth() / 2.0f, h = picture->GetHeight() / 2.0f;
      // Too wide for what is left: a narrower item further on may still fit.
      if (w + offset >= PopupIconsRoom) continue;
      CLCImage& icon = popupIcons[used++];
      icon.SetTexture(picture);
      // The top is the bottom line minus the height, so pictures of different heights stand level.
      icon.SetRect(popupX + PopupIconsLeft + offset, popupY + PopupIconsBottom - h, w, h);
      icon.SetAlpha(alpha);
      icon.Show();
      // With icons 60 wide the offsets run 0, 65, 130; a fourth would need 195 + 60 = 255 and is
      // skipped.
      offset += w + PopupIconGap;
    }
  } else {
    popupBackImage.Hide();
  }
  // Icons left from a longer list go out here; with the popup down, used is 0 and the whole row is
  // hidden.
  for (int k = used; k < PopupIconCount; ++k) popupIcons[k].Hide();
}
