// The work place: the board's items, the hand, the mat with its flights and
// recipe attempts, the storage shelf and the bin.
#include <algorithm>

#include "engine/GameEngine.h"
#include "framework/loop/CLEngine.h"
#include "game/level/CSceneGame.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/Serving.h"

namespace {
// The mat has two staggered rows: places 0 to 2 have centres at x 479, 551 and 623, and places 3
// to 6 start further left at 443. Place 5 lies at x 587, y 505.
float MatCentreX(int i) { return i < 3 ? 479.0f + 72.0f * i : 443.0f + 72.0f * (i - 3); }
float MatCentreY(int i) { return i < 3 ? 472.0f : 505.0f; }
// Slot centres of the storage shelf, laid out like the mat: slots 0 to 2 above from x 220, slots 3
// to 5 below from x 192.
float ShelfX(int i) { return i < 3 ? 220.0f + 74.0f * i : 192.0f + 74.0f * (i - 3); }
float ShelfY(int i) { return i < 3 ? 464.0f : 498.0f; }
// Bottom centre of ingredient i's bowl.
float BowlX(int i) { return 323.0f + 69.0f * static_cast<float>(i / 3); }
// Bowls fill columns of three from top to bottom, so ingredient 7 is in column 2, row 1, with its
// bottom centre at x 461, y 686.
float BowlY(int i) { return 626.0f + 60.0f * static_cast<float>(i % 3); }

bool MaskHas(int mask, int bit) { return (mask >> bit) & 1; }

// Every recipe of the game, whatever its level, that holds all these items.
bool SomeRecipeContains(int ingredients, int spices, int instruments) {
  for (int r = 0; r < RecipeCount; ++r) {
    const RecipeInfo recipe = GetRecipe(r);
    // A subset test: any wanted bit the recipe lacks survives the AND. Wanted 0101 against recipe
    // 0111 leaves 0 and fits, while 1001 leaves 1000 and does not. An empty mask fits every
    // recipe.
    if ((ingredients & ~recipe.ingredientMask) == 0 && (spices & ~recipe.spiceMask) == 0 &&
        (instruments & ~recipe.instrumentMask) == 0)
      return true;
  }
  return false;
}

bool IsBoardItem(ItemKind kind) {
  return kind == ItemKind::Ingredient || kind == ItemKind::Spice || kind == ItemKind::Instrument;
}

// Resizes a board button by the pulse factor about the given anchor share
// (0.5, 1 for the bowls' bottom centre; 0.5, 0.5 for the centre).
void PlaceBoardButton(CLCBlinkButton& button, const CLTexture* texture, float factor, float anchorX,
                      float anchorY) {
  const float w = texture->GetWidth() * factor, h = texture->GetHeight() * factor;
  // The anchor is a screen point, the picture's bottom centre. Width spreads evenly to both sides
  // and height grows upwards, so a pulsing bowl keeps its foot in place: 100 by 80 at 1.10 becomes
  // 110 by 88, with its top 88 above the anchor.
  button.SetRect(anchorX - w / 2, anchorY - h, w, h);
}
}  // namespace

// Read with pulsePhase % 100, so entry 99 (0.93) is followed by entry 0 (0.90) and the size does
// not jump when the phase wraps. The factors stay between 0.90 and 1.10.
const float HintPulseTable[100] = {
    0.90f, 0.91f, 0.92f, 0.93f, 0.94f, 0.95f, 0.96f, 0.97f, 0.98f, 0.99f,  // 0..9
    1.00f, 1.01f, 1.02f, 1.03f, 1.04f, 1.05f, 1.06f, 1.07f, 1.08f, 1.09f,  // 10..19
    1.10f, 1.10f, 1.10f, 1.10f, 1.10f, 1.09f, 1.08f, 1.07f, 1.06f, 1.05f,  // 20..29
    1.04f, 1.03f, 1.02f, 1.01f, 1.00f, 0.99f, 0.98f, 0.97f, 0.97f, 0.97f,  // 30..39
    0.98f, 0.99f, 1.00f, 1.01f, 1.02f, 1.03f, 1.04f, 1.05f, 1.06f, 1.07f,  // 40..49
    1.08f, 1.09f, 1.10f, 1.10f, 1.10f, 1.10f, 1.09f, 1.08f, 1.07f, 1.06f,  // 50..59
    1.05f, 1.04f, 1.03f, 1.02f, 1.01f, 1.00f, 0.99f, 0.98f, 0.97f, 0.97f,  // 60..69
    0.97f, 0.98f, 0.99f, 1.00f, 1.01f, 1.02f, 1.03f, 1.04f, 1.05f, 1.06f,  // 70..79
    1.07f, 1.08f, 1.09f, 1.10f, 1.10f, 1.10f, 1.10f, 1.10f, 1.09f, 1.08f,  // 80..89
    1.07f, 1.06f, 1.05f, 1.04f, 1.03f, 1.01f, 0.99f, 0.97f, 0.95f, 0.93f,  // 90..99
};

// Spices have a separate dose picture here, unlike on the board, while tools use one picture for
// both. A free place or an index out of range gives null, which callers must handle.
CLTexture* CSceneGame::MatTexture(ItemKind kind, int index) {
  switch (kind) {
    case ItemKind::Ingredient:
      return index >= 0 && index < IngredientCount ? &ingredientSlots[index].itemTexture : nullptr;
    case ItemKind::Spice:
      return index >= 0 && index < SpiceCount ? &spiceSlots[index].doseTexture : nullptr;
    case ItemKind::Instrument:
      return index >= 0 && index < InstrumentCount ? &instrumentSlots[index].texture : nullptr;
    case ItemKind::Sushi:
      return index >= 0 && index < RecipeCount ? &sushiTextures[index] : nullptr;
    default:
      return nullptr;
  }
}

CLCBlinkButton* CSceneGame::BoardButton(ItemKind kind, int index) {
  if (kind == ItemKind::Ingredient && index >= 0 && index < IngredientCount)
    return &ingredientSlots[index].button;
  if (kind == ItemKind::Spice && index >= 0 && index < SpiceCount) return &spiceSlots[index].button;
  if (kind == ItemKind::Instrument && index >= 0 && index < InstrumentCount)
    return &instrumentSlots[index].button;
  return nullptr;
}

// Each item has just one flying image, so two copies of an item could not fly at once.
// PlaceHeldOnMat keeps to this by refusing an item the mat already holds.
CLCImage* CSceneGame::FlyingImage(ItemKind kind, int index) {
  if (kind == ItemKind::Ingredient && index >= 0 && index < IngredientCount)
    return &ingredientSlots[index].flyingImage;
  if (kind == ItemKind::Spice && index >= 0 && index < SpiceCount) return &spiceSlots[index].flyingImage;
  if (kind == ItemKind::Instrument && index >= 0 && index < InstrumentCount)
    return &instrumentSlots[index].flyingImage;
  return nullptr;
}

// Free places have kind None and index 0, so the answer is only meaningful for a real item kind.
bool CSceneGame::MatHolds(ItemKind kind, int index) const {
  for (const MatItem& item : matItems)
    if (item.kind == kind && item.index == index) return true;
  return false;
}

void CSceneGame::ClearMatPlace(int i) {
  MatItem& item = matItems[i];
  // A picture still on its way would otherwise stay on screen for the rest of the level.
  if (CLCImage* flying = FlyingImage(item.kind, item.index)) flying->Hide();
  // The flying image is looked up by kind and index, so these are reset only after it is hidden.
  // The arrived flag and flight data stay stale; readers must check the kind first, and
  // PlaceHeldOnMat sets them anew.
  item.index = 0;
  item.kind = ItemKind::None;
}

// Collects what the recipes unlocked up to CurrentLevel need and sets up the board buttons from
// it. The three counts are the highest needed index plus one, not the number of needed items.
void CSceneGame::ComputeAvailableItems() {
  ingredientCount = spiceCount = instrumentCount = 0;
  int highestIngredient = -1;
  int spices = 0, instruments = 0;
  for (int r = 0; r < RecipeCount; ++r) {
    const RecipeInfo recipe = GetRecipe(r);
    if (static_cast<std::uint32_t>(recipe.firstLevel) > CurrentLevel) continue;
    for (int i = 0; i < IngredientCount; ++i)
      if (MaskHas(recipe.ingredientMask, i)) highestIngredient = std::max(highestIngredient, i);
    spices |= recipe.spiceMask;
    instruments |= recipe.instrumentMask;
  }
  // Bowls have no gaps: if the recipes need only ingredients 0 and 4, the count is 5 and bowls 1
  // to 3 are shown too.
  ingredientCount = highestIngredient + 1;
  for (int s = 0; s < SpiceCount; ++s) {
    CLCBlinkButton& button = spiceSlots[s].button;
    button.Hide();
    button.Disable();
    if (!MaskHas(spices, s)) continue;
    // Unlike bowls, unneeded spices stay hidden even below the count: mask 101 gives a count of 3,
    // with spice 1 hidden and disabled.
    spiceCount = std::max(spiceCount, s + 1);
    button.SetPosition(spiceSlots[s].x, spiceSlots[s].y);
    button.Show();
    button.Enable();
  }
  for (int t = 0; t < InstrumentCount; ++t) {
    CLCBlinkButton& button = instrumentSlots[t].button;
    button.Hide();
    button.Disable();
    if (!MaskHas(instruments, t)) continue;
    instrumentCount = std::max(instrumentCount, t + 1);
    button.SetPosition(instrumentSlots[t].x, instrumentSlots[t].y);
    button.Show();
    button.Enable();
  }
  for (int i = 0; i < IngredientCount; ++i) {
    IngredientSlot& slot = ingredientSlots[i];
    if (i < ingredientCount) {
      const int w = slot.bowlTexture.GetWidth(), h = slot.bowlTexture.GetHeight();
      slot.button.SetPosition(BowlX(i) - static_cast<float>(w / 2), BowlY(i) - static_cast<float>(h));
      slot.button.Show();
      slot.button.Enable();
    } else {
      slot.button.Hide();
      slot.button.Disable();
    }
  }
}

// Lays out the board buttons again at the current pulse size and sets the tooltip for the one
// under the mouse. It relies on the counts from ComputeAvailableItems.
void CSceneGame::UpdateShelf() {
  const float pulse = HintPulseTable[pulsePhase % 100];
  for (int i = 0; i < IngredientCount; ++i) {
    IngredientSlot& slot = ingredientSlots[i];
    if (i >= ingredientCount) {
      slot.button.Hide();
      continue;
    }
    PlaceBoardButton(slot.button, &slot.bowlTexture, hints[i] ? pulse : 1.0f, BowlX(i), BowlY(i));
    slot.button.Show();
    if (slot.button.IsMouseOver()) {
      toolTip.SetText(slot.name);
      toolTip.Show();
    }
  }
  auto placeAboutCentre = [&](CLCBlinkButton& button, const CLTexture& texture, float x, float y,
                              bool hinted, const WString& name) {
    const float w0 = texture.GetWidth(), h0 = texture.GetHeight();
    const float factor = hinted ? pulse : 1.0f;
    const float w = w0 * factor, h = h0 * factor;
    // Here x and y are the top-left corner at normal size, so half the growth is taken off each to
    // keep the centre still. A width of 60 at 1.10 becomes 66 and the left edge moves 3 to the
    // left.
    button.SetRect(x - (w - w0) / 2, y - (h - h0) / 2, w, h);
    if (button.IsMouseOver()) {
      toolTip.SetText(name);
      toolTip.Show();
    }
  };
  for (int t = 0; t < InstrumentCount && t < instrumentCount; ++t) {
    InstrumentSlot& slot = instrumentSlots[t];
    placeAboutCentre(slot.button, slot.texture, slot.x, slot.y,
                     hints[HintIndex(ItemKind::Instrument, t)], slot.name);
  }
  // Every spice below the count, the last first.
  for (int s = SpiceCount - 1; s >= 0; --s) {
    if (s >= spiceCount) continue;
    SpiceSlot& slot = spiceSlots[s];
    placeAboutCentre(slot.button, slot.boardTexture, slot.x, slot.y, hints[HintIndex(ItemKind::Spice, s)],
                     slot.name);
  }
}

// Puts a copy of the held item on the first free place and starts its flight from the mouse.
// Returns false if the mat is full or already holds the item. The hand is left as it was, so the
// caller has to empty it.
bool CSceneGame::PlaceHeldOnMat() {
  int place = -1;
  for (int i = 0; i < MatPlaces; ++i)
    if (matItems[i].kind == ItemKind::None) {
      place = i;
      break;
    }
  if (place < 0) return false;
  tutorialTip.DismissTip(6);
  if (MatHolds(heldItem.kind, heldItem.index)) return false;

  MatItem& item = matItems[place];
  item.index = heldItem.index;
  item.kind = heldItem.kind;
  const CLTexture* texture = MatTexture(item.kind, item.index);
  const float halfW = texture ? texture->GetWidth() / 2.0f : 0.0f;
  const float halfH = texture ? texture->GetHeight() / 2.0f : 0.0f;
  item.targetX = MatCentreX(place) - halfW;
  item.targetY = MatCentreY(place) - halfH;
  item.startX = MouseX - halfW;
  item.startY = MouseY - halfH;
  item.step = 0;
  // The last place is not drawn and FlyItemsToMat skips it, so its item counts as landed at once;
  // otherwise it would never enter the recipe masks.
  item.arrived = place == MatPlaces - 1;

  // Indexed by ItemKind, so element 0 stays unused. Items still in flight count here, unlike in
  // RefreshMat, so the player hears of a hopeless mix as soon as the item is put down.
  int masks[4] = {};
  for (const MatItem& m : matItems)
    if (m.kind != ItemKind::None && m.kind != ItemKind::Sushi)
      masks[static_cast<int>(m.kind)] |= 1 << m.index;
  if (!SomeRecipeContains(masks[static_cast<int>(ItemKind::Ingredient)],
                          masks[static_cast<int>(ItemKind::Spice)],
                          masks[static_cast<int>(ItemKind::Instrument)])) {
    if (!Hge->Sound_IsSilent()) PlayEffect(SoundUnavailableSushi);
    ShowTipEveryTime(26);
  }
  // An item that fits no recipe still stays on the mat; the sound and the tip are only a warning.
  return true;
}

// Moves each flight on by one step per call. Landing triggers RefreshMat, which is where a
// finished recipe is noticed.
void CSceneGame::FlyItemsToMat() {
  for (int i = 0; i < DrawnMatPlaces; ++i) {
    MatItem& item = matItems[i];
    if (item.kind == ItemKind::None) {
      matCells[i].Hide();
      continue;
    }
    if (item.arrived) {
      matCells[i].Show();
      continue;
    }
    CLCImage* flying = FlyingImage(item.kind, item.index);
    if (!flying) continue;
    flying->SetTexture(MatTexture(item.kind, item.index));
    // The share of the way covered: from x 400 to 500, step 3 draws at 430. Step 10 draws at the
    // target and lands in the same call, so a flight takes eleven calls.
    const float k = static_cast<float>(item.step) / 10.0f;
    flying->SetPosition(item.startX + k * (item.targetX - item.startX),
                        item.startY + k * (item.targetY - item.startY));
    flying->Show();
    if (item.step < 10) {
      ++item.step;
    } else {
      // Must be set before RefreshMat, which shows and counts landed items only. That call may
      // roll a sushi and clear every place, so the rest of the loop then finds free places.
      item.arrived = true;
      flying->Hide();
      RefreshMat();
    }
  }
}

// Redraws the mat, stores the masks of landed items for the rules and tries each recipe in order.
// The first success clears the mat and puts the sushi into the hand, replacing what was there.
void CSceneGame::RefreshMat() {
  for (int i = 0; i < DrawnMatPlaces; ++i) {
    const MatItem& item = matItems[i];
    CLCImage& image = matImages[i];
    if (item.kind == ItemKind::None) {
      image.Hide();
      continue;
    }
    CLTexture* texture = MatTexture(item.kind, item.index);
    image.SetTexture(texture);
    const float w = texture ? texture->GetWidth() : 0.0f, h = texture ? texture->GetHeight() : 0.0f;
    image.SetPosition(MatCentreX(i) - w / 2, MatCentreY(i) - h / 2);
    image.SetVisible(item.arrived);
  }
  int masks[4] = {};
  for (const MatItem& m : matItems)
    if (m.arrived && IsBoardItem(m.kind)) masks[static_cast<int>(m.kind)] |= 1 << m.index;
  MatIngredientMask = masks[static_cast<int>(ItemKind::Ingredient)];
  MatSpiceMask = masks[static_cast<int>(ItemKind::Spice)];
  MatInstrumentMask = masks[static_cast<int>(ItemKind::Instrument)];

  for (int r = 0; r < RecipeCount; ++r) {
    if (!RollSushi(r)) continue;
    popupTimer = 0;
    for (int i = 0; i < MatPlaces; ++i) ClearMatPlace(i);
    // Run again on the cleared mat to hide the pictures and zero the masks. The recursion ends as
    // long as no recipe rolls from an empty mat.
    RefreshMat();
    heldItem.kind = ItemKind::Sushi;
    heldItem.index = r;
    if (!tutorialTip.IsTipVisible()) {
      bool ordered = false;
      const int count = std::min<int>(static_cast<int>(Clients.size()), MaxClients);
      for (int c = 0; c < count && !ordered; ++c)
        for (const OrderLine& line : GetClient(static_cast<std::uint32_t>(c)).order)
          if (line.recipe == r && line.count > 0) ordered = true;
      // The tip follows what can be done with the sushi: serve it if a client still waits for it,
      // store it if there is room, otherwise bin it. Clicking the storage zone dismisses tip 15,
      // and clicking the bin dismisses tip 16.
      if (ordered) ShowTipOnce(7);
      else if (SushiStorage.size() < static_cast<std::size_t>(PlayerStorageCapacity)) ShowTipOnce(15);
      else ShowTipEveryTime(16);
    }
    break;
  }
}

// Button i stands for SushiStorage[i], and OnButton relies on this when it takes one out. All
// buttons are hidden first, so slots that have become empty disappear.
void CSceneGame::UpdateStorage() {
  for (CLCButton& button : storedButtons) {
    button.Hide();
    button.Disable();
  }
  const RGBColor black;
  const int shown = std::min<int>(static_cast<int>(SushiStorage.size()), StoredButtons);
  for (int i = 0; i < shown; ++i) {
    CLTexture* texture = MatTexture(ItemKind::Sushi, SushiStorage[i]);
    CLCButton& button = storedButtons[i];
    button.SetStyle(texture, black, 255, EffectNone, black, 0);
    button.Show();
    button.Enable();
    const float w = texture ? texture->GetWidth() : 0.0f, h = texture ? texture->GetHeight() : 0.0f;
    button.SetRect(ShelfX(i) - w / 2, ShelfY(i) - h / 2, w, h);
  }
}

void CSceneGame::OnButton(CLCButton* button) {
  if (button == &pauseButton) {
    OnPauseButton();
    return;
  }
  if (button == &bookButton) {
    OnBookButton();
    return;
  }
  for (int i = 0; i < StoredButtons; ++i) {
    if (button != &storedButtons[i]) continue;
    // Under the question window the answer slots lie over the shelf.
    if (state != GameSceneState::Playing) return;
    // Both checks matter when a sushi is dropped over an occupied slot: the storage zone has
    // already emptied the hand, so heldItem alone would let the same click take a sushi out again.
    if (handAtEvent == ItemKind::None && heldItem.kind == ItemKind::None &&
        i < static_cast<int>(SushiStorage.size()))
      TakeFromStorage(i);
    return;
  }
}

void CSceneGame::OnBlinkButton(CLCBlinkButton* button) {
  if (state != GameSceneState::Playing) return;

  // Board items.
  ItemKind kind = ItemKind::None;
  int index = 0;
  for (int i = 0; i < IngredientCount; ++i)
    if (button == &ingredientSlots[i].button) kind = ItemKind::Ingredient, index = i;
  for (int i = 0; i < SpiceCount; ++i)
    if (button == &spiceSlots[i].button) kind = ItemKind::Spice, index = i;
  for (int i = 0; i < InstrumentCount; ++i)
    if (button == &instrumentSlots[i].button) kind = ItemKind::Instrument, index = i;
  if (kind != ItemKind::None) {
    // A made sushi is not swapped for a board item, but a held ingredient, spice or tool is simply
    // replaced.
    if (heldItem.kind == ItemKind::Sushi) return;
    const ProgressRecord record = GetCurrentRecord();
    const PowerupId quick = kind == ItemKind::Ingredient ? PowerupId::QuickIngredients
                            : kind == ItemKind::Spice    ? PowerupId::QuickSpices
                                                         : PowerupId::QuickTools;
    heldItem.kind = kind;
    heldItem.index = index;
    if (record.powerupOwned[static_cast<int>(quick)]) {
      // With the matching powerup the item goes straight to the mat. The hand has to be filled
      // first because PlaceHeldOnMat reads heldItem, and it is emptied even if the mat refuses the
      // item.
      if (PlaceHeldOnMat()) RefreshMat();
      EmptyHand();
    }
    hints[HintIndex(kind, index)] = false;
    const int sound = kind == ItemKind::Ingredient ? SoundTakeIngredient
                      : kind == ItemKind::Spice    ? SoundTakePaprika
                      : index == 0                 ? SoundTakeNori
                                                   : SoundTakeKnife;
    PlayEffect(sound);
    return;
  }

  if (button == &matZone) {
    // matClicked is shared with the cells below, so once one mat action succeeds, further ones are
    // ignored until it is cleared. Otherwise an item just lifted from a cell could be put straight
    // back.
    if (matClicked || !IsBoardItem(heldItem.kind)) return;
    if (!PlaceHeldOnMat()) return;
    // The hand is emptied before RefreshMat, since that call may put a rolled sushi into it, which
    // emptying afterwards would lose.
    EmptyHand();
    RefreshMat();
    matClicked = true;
    return;
  }
  for (int i = 0; i < DrawnMatPlaces; ++i) {
    if (button != &matCells[i]) continue;
    if (matClicked || heldItem.kind != ItemKind::None) return;
    // Copied to the hand before ClearMatPlace wipes the place; RefreshMat then drops the item from
    // the masks.
    heldItem.kind = matItems[i].kind;
    heldItem.index = matItems[i].index;
    ClearMatPlace(i);
    RefreshMat();
    matClicked = true;
    return;
  }

  if (button == &storageZone) {
    tutorialTip.DismissTip(15);
    // If the sushi cannot be stored, the hand keeps what it holds.
    if (PutHeldIntoStorage()) {
      EmptyHand();
      HeldCount = 0;
      PlayEffect(SoundSushiInStorage);
    }
    return;
  }
  if (button == &binZone) {
    tutorialTip.DismissTip(16);
    HeldCount = 0;
    EmptyHand();
    PlayEffect(SoundRecycleSushi);
  }
}
