// The level's logic step, the clock and the balance bar, and the level's
// tutorial-tip schedule.
#include <algorithm>

#include "framework/loop/CLEngine.h"
#include "game/level/CSceneGame.h"
#include "game/rules/LevelState.h"
#include "game/rules/LevelTick.h"
#include "game/rules/PlayerData.h"

namespace {
// The far edges are outside: x 1023 is on the screen, 1024 is not.
bool OnScreen(float x, float y) { return x >= 0 && x < 1024 && y >= 0 && y < 768; }

// The emptiness test guards the index.
bool FirstClientWaits() { return !Clients.empty() && Clients[0].state == ClientState::Waiting; }

// Tip 8: the first money that lies on the counter.
void ShowMoneyTip(CSceneGame& scene) {
  if (GetCurrentRecord().tipShown[8] || scene.tutorialTip.IsTipVisible() || Clients.empty()) return;
  const int count = std::min<int>(static_cast<int>(Clients.size()), MaxClients);
  for (int i = 0; i < count; ++i) {
    const ClientData client = GetClient(static_cast<std::uint32_t>(i));
    // Money of a client still on its way out does not count until the leave countdown has reached
    // 0.
    if (client.money != 0 && client.leaveCountdown <= 0) {
      scene.ShowTipOnce(8);
      return;
    }
  }
}

// The first rule that applies shows its tip.
void ScheduleTips(CSceneGame& scene) {
  // Puts up one tip at most per call, and none while another is visible.
  const CCTutorialTip& tip = scene.tutorialTip;
  if (tip.IsTipVisible()) return;
  if (scene.ShowTipOnce(0)) return;
  const ProgressRecord record = GetCurrentRecord();
  // The first of these not yet recorded as shown ends the call, whether or not it could be put up,
  // so the rules below wait until all five are recorded.
  for (int id : {3, 4, 10, 25, 14})
    if (!record.tipShown[id]) {
      scene.ShowTipOnce(id);
      return;
    }
  if (FirstClientWaits() && (scene.ShowTipOnce(1) || scene.ShowTipOnce(2))) return;
  if (scene.heldItem.kind == ItemKind::None && scene.ShowTipOnce(6)) return;
  if (record.powerupOwned[static_cast<int>(PowerupId::RecipePopup)] && FirstClientWaits())
    scene.ShowTipOnce(5);
}
}  // namespace

// Runs one logic step: shared timers and visibility, then the work of the current state, then the
// cursor, and last the components.
void CSceneGame::Update() {
  // A two-step frame whose first step opened a subscene: the level stands.
  if (CurrentSubSceneId != 0) return;
  // Runs 0 to 99 and wraps.
  if (++pulsePhase >= 100) pulsePhase = 0;
  if (popupTimer > 0) --popupTimer;
  toolTip.Hide();
  cursorImage.SetPosition(MouseX, MouseY);
  if (state == GameSceneState::Playing) {
    pauseButton.Enable();
    bookButton.Enable();
  } else {
    pauseButton.Disable();
    bookButton.Disable();
  }
  cursorImage.SetVisible(OnScreen(MouseX, MouseY) &&
                         (state == GameSceneState::Playing || state == GameSceneState::Question));
  dimImage.SetVisible(state != GameSceneState::Playing);
  matClicked = false;
  // Comes before the tick, so the hint is chosen from the clients as the previous step left them.
  if (CurrentLevel == 1) UpdateGuidance();

  switch (state) {
    case GameSceneState::Playing:
      // Must be set before TickLevel, which reads it to hold patience, question timers and the
      // level clock. A tip put up later in this step pauses them from the next one.
      RulesPaused = tutorialTip.IsTipVisible();
      TickLevel();
      ShowMoneyTip(*this);
      // The rules keep made sushi in HeldCount and HeldRecipe; copying it to heldItem lets the
      // cursor show it.
      if (HeldCount > 0) {
        heldItem.kind = ItemKind::Sushi;
        heldItem.index = HeldRecipe;
      }
      UpdateShelf();
      UpdateStorage();
      // Has to run before CheckLevelEnd: reading the clock at the time limit sets the balance to
      // 0, which is then taken as a loss in the same step.
      UpdateClock();
      FlyItemsToMat();
      UpdateRecipePopup();
      CheckLevelEnd();
      // CheckLevelEnd may just have ended the level, and a new tip would then lie under the result
      // card.
      if (state == GameSceneState::Playing) ScheduleTips(*this);
      break;
    case GameSceneState::Question:
      // The rules go on behind the question window, but a win or loss is only acted on once play
      // resumes.
      TickLevel();
      break;
    case GameSceneState::CookBook:
      UpdateCookBook();
      break;
    case GameSceneState::Paused:
      UpdatePaused();
      break;
    case GameSceneState::Won:
    case GameSceneState::Lost:
      UpdateFinished();
      break;
  }
  UpdateCursor();
  CLScene::Update();
}

void CSceneGame::UpdateClock() {
  const LevelClock clock = GetLevelClock();
  const int medal = std::clamp(static_cast<int>(clock.medal), 0, 2);
  medalImage.SetTexture(&medalTextures[medal]);
  clockLabel.SetText(FormatWString(u"%d:%02d", clock.elapsedMinutes, clock.elapsedSeconds));
  limitLabel.SetText(FormatWString(u"%d:%02d", clock.limitMinutes, clock.limitSeconds));

  // The red dragon shows its lowest `fill` rows: the colour rises with the
  // balance. The image keeps its picture's size, so the rows are drawn at
  // their own height (a size of fill rows would squash them).
  const std::uint32_t balance = std::min<std::uint32_t>(static_cast<std::uint32_t>(LevelBalance),
                                                        static_cast<std::uint32_t>(MaxBalance));
  const float h = redDragonTexture.GetHeight(), w = redDragonTexture.GetWidth();
  float fill = h > 0 ? static_cast<float>(balance) / (static_cast<float>(MaxBalance) / h) : 0.0f;
  fill = std::clamp(fill, 0.0f, h);
  redDragonImage.srcX = 0;
  redDragonImage.srcY = std::max(0.0f, h - fill);
  redDragonImage.srcWidth = std::max(0.0f, w);
  redDragonImage.srcHeight = std::max(0.0f, fill);
  redDragonImage.SetRect(2, 24 + h - fill, w, h);
}
