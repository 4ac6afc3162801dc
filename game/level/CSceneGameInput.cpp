// What the level does with input before its components see it, its cursor
// and the level-1 guidance.
#include "framework/loop/CLEngine.h"
#include "game/level/CSceneGame.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"

// Handles the event in a fixed order: the typed code first, so it counts even under a modal tip,
// then the modal tip, then the right click, and last the scene's components.
void CSceneGame::OnEvent(CLEvent event) {
  if (CurrentLevel == 2 && event.type == Symbol) {
    if (event.data.keyboard.symbol == static_cast<std::uint16_t>(LevelTestCode[TestCodePosition])) {
      if (++TestCodePosition == LevelTestCodeLength) {
        QuestionTestMode = true;
        NextTestQuestion = 0;
        TestCodePosition = 0;
      }
    } else {
      // A wrong symbol loses all progress; the code has to be typed in one unbroken run.
      TestCodePosition = 0;
    }
  }

  // A modal tip swallows every event, so the press that closes it does not also act on the board.
  if (tutorialTip.IsTipVisible() && IsModalTip(tutorialTip.id)) {
    if (event.type == MouseDown || event.type == KeyPress) tutorialTip.HideTip();
    return;
  }

  // A right click empties the hand or, failing that, the mat under the pointer. Held sushi is not
  // among the kinds dropped here, so it stays in the hand.
  if (state == GameSceneState::Playing && event.type == MouseDown && event.data.mouse.right) {
    for (bool& hint : hints) hint = false;
    popupTimer = 0;
    if (heldItem.kind == ItemKind::Ingredient || heldItem.kind == ItemKind::Spice ||
        heldItem.kind == ItemKind::Instrument) {
      EmptyHand();
    } else if (matZone.IsMouseOver()) {
      for (int i = 0; i < MatPlaces; ++i) ClearMatPlace(i);
      RefreshMat();
    }
  }

  // Noted after the right click may have emptied the hand and before the components can change it.
  handAtEvent = heldItem.kind;
  CLScene::OnEvent(event);
}

void CSceneGame::UpdateCursor() {
  if (state == GameSceneState::Question) {
    cursorImage.SetTexture(&arrowTexture);
    cursorImage.SetPosition(MouseX, MouseY);
    // Update has already made the cursor visible in this step, so the option has to hide it again
    // here.
    if (!CustomCursorOption) cursorImage.Hide();
    return;
  }
  if (state != GameSceneState::Playing) return;
  if (heldItem.kind == ItemKind::None) {
    cursorImage.SetTexture(&cursorHandTexture);
    cursorImage.SetAlpha(255);
    cursorImage.SetPosition(MouseX - 10, MouseY - 48);
    if (!CustomCursorOption) cursorImage.Hide();
    return;
  }
  CLTexture* texture = MatTexture(heldItem.kind, heldItem.index);
  cursorImage.SetTexture(texture);
  cursorImage.SetAlpha(255);
  // A missing picture counts as 0 by 0, which leaves the position at the pointer; a 60 by 40 one
  // is drawn 30 left and 20 up, centred on it.
  const float w = texture ? texture->GetWidth() : 0.0f, h = texture ? texture->GetHeight() : 0.0f;
  cursorImage.SetPosition(MouseX - w / 2, MouseY - h / 2);
}

// Lights one hint at a time: the first item of the first client's first order line that the mat
// still lacks. With ingredient bits 0 and 2 wanted and 0 on the mat, ingredient 2 lights up.
void CSceneGame::UpdateGuidance() {
  for (bool& hint : hints) hint = false;
  // The emptiness test must come before GetClient, which stops the program on a bad index.
  if (Clients.empty() || heldItem.kind != ItemKind::None) return;
  const ClientData first = GetClient(0);
  if (first.state != ClientState::Waiting || first.order.empty()) return;
  const RecipeInfo recipe = GetRecipe(first.order[0].recipe);
  const struct {
    ItemKind kind;
    int mask;
    int count;
  } groups[3] = {{ItemKind::Ingredient, recipe.ingredientMask, IngredientCount},
                 {ItemKind::Spice, recipe.spiceMask, SpiceCount},
                 {ItemKind::Instrument, recipe.instrumentMask, InstrumentCount}};
  for (const auto& group : groups)
    for (int i = 0; i < group.count; ++i)
      if (((group.mask >> i) & 1) && !MatHolds(group.kind, i)) {
        hints[HintIndex(group.kind, i)] = true;
        return;
      }
}
