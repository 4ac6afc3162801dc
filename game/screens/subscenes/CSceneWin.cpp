/*
 * Pays out the medal bonus of a won level as a running count, then lets the player continue. Begin
 * looks up the medal, stores the better rating at once and sets bonusLeft_. Update waits WaitSteps
 * steps and then calls CountStep once per step, which moves the bonus into coinsShown_ and writes
 * the coins to the record when nothing is left. phase_ goes from WinWaiting through WinCounting to
 * WinDone, and stepCounter_ serves both the wait and the count.
 */
#include "game/screens/subscenes/CSceneWin.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/screens/SoftwareCursor.h"
#include "game/screens/subscenes/SubSceneInput.h"
#include "game/screens/subscenes/SubSceneLayout.h"

CSceneWin WinScene;
CSceneWin* WinSceneInstance = nullptr;

namespace {
constexpr int FirstLevelTip = 23;

// What a medal is worth: coins to count up and the rating stored for the level, where a higher
// number is better.
struct MedalPrize {
  std::uint32_t bonus;
  std::uint8_t rating;
};

// By Medal: gold, silver, bronze.
constexpr MedalPrize MedalPrizes[3] = {{1500, 3}, {1000, 2}, {500, 1}};
}  // namespace

void CSceneWin::Initialize() {
  WinSceneInstance = this;
  AddComponent(&backgroundImage_);
  AddComponent(&bigDragonImage_);
  AddComponent(&dragonImage_);
  AddComponent(&coinsLabel_);
  AddComponent(&bonusLabel_);
  AddComponent(&continueButton_);
  AddComponent(&tip_);
  AddComponent(&cursorImage_);
  CLScene::Initialize();
  winTexture_.LoadFromResource(u"/Game/Complete/Win");
  bigDragonTexture_.LoadFromResource(u"/Game/Complete/DragonBig");
  dragonTexture_.LoadFromResource(u"/Game/Complete/Dragon");
  cursorTexture_.LoadFromResource(u"/Arrow");
  continueButton_.Setup(CLXMLConfig::GetTranslation("menu_win", 2), &StyloFont, 0.5f, AlignLeft,
                        RGBColor{}, EffectNone, RGBColor{}, 0);
  continueButton_.SetCallback(WinOnButton);
  progressSound_.Initialize(u"/Game/Sounds/progress_up", false, true);
  bonusLabel_.SetupWithoutText(&StyloFont, 0.6f, 255, RGBColor{}, AlignLeft);
  coinsLabel_.SetupWithoutText(&StyloFont, 0.4f, 255, RGBColor{}, AlignLeft);
}

void CSceneWin::Begin() {
  phase_ = WinWaiting;
  stepCounter_ = 0;
  CLScene::Begin();
  backgroundImage_.SetTexture(&winTexture_);
  backgroundImage_.SetPosition(200, 88);
  bigDragonImage_.SetTexture(&bigDragonTexture_);
  dragonImage_.SetTexture(&dragonTexture_);
  cursorImage_.SetTexture(&cursorTexture_);
  bigDragonImage_.SetY(335);
  dragonImage_.SetY(440);
  bonusLabel_.SetY(355);
  coinsLabel_.SetY(455);
  PlaceButtonEndingAt(continueButton_, 680, 520);

  // The clock has stood still since the win was seen, so the medal is the
  // one the player earned; a better rating from before is kept.
  const LevelClock clock = GetLevelClock();
  // A local copy, so the new rating counts only once SetCurrentRecord is called below.
  ProgressRecord record = GetCurrentRecord();
  bonusLeft_ = 0;
  const int medal = static_cast<int>(clock.medal);
  // Any other medal value leaves the bonus at 0 and the rating as it was.
  if (medal >= 0 && medal < 3) {
    bonusLeft_ = MedalPrizes[medal].bonus;
    // Levels count from 1 and the array from 0, so level 1 uses rating[0].
    std::uint8_t& rating = record.rating[RulesLevel() - 1];
    rating = std::max(rating, MedalPrizes[medal].rating);
  }
  SetCurrentRecord(record);

  coinsShown_ = record.coins;
  request_ = 0;
  if (CurrentLevel == 1) tip_.ShowTip(FirstLevelTip);
  cursorImage_.SetTexture(&cursorTexture_);
  ApplySoftwareCursorOption(cursorImage_);
}

void CSceneWin::End() {
  // Begin shows the tip on level 1 but does not hide it on others, so it is put away here.
  tip_.state = TipHidden;
  // Escape or the right button may close the card in the middle of the count.
  progressSound_.Stop();
  CLScene::End();
}

void CSceneWin::Update() {
  // The counter goes up here only while waiting, because the phase is tested first. It restarts at
  // 0 since CountStep uses it as the size of its steps.
  if (phase_ == WinWaiting && ++stepCounter_ >= WaitSteps) {
    phase_ = WinCounting;
    stepCounter_ = 0;
    progressSound_.Play();
  }
  // Read before CountStep runs, so the button appears one step after the bonus is used up,
  // together with the final numbers.
  const bool done = phase_ == WinDone;
  continueButton_.SetVisible(done);
  if (done) continueButton_.Enable();
  else continueButton_.Disable();
  FollowPointer(cursorImage_);
  bonusLabel_.SetText(FormatWString(u"%d", static_cast<int>(bonusLeft_)));
  coinsLabel_.SetText(FormatWString(u"%d", coinsShown_));
  CenterRow(bigDragonImage_, bonusLabel_, 455, 10);
  CenterRow(dragonImage_, coinsLabel_, 470, 8);
  if (phase_ == WinCounting) CountStep();
  CLScene::Update();
}

// Moves 1 coin in the first step, 2 in the second and so on, so the count speeds up. For a bonus
// of 500, 31 steps move 496 and the 32nd moves the last 4. A bonus of 0 finishes in the first
// step.
void CSceneWin::CountStep() {
  ++stepCounter_;
  const std::uint32_t add = std::min(bonusLeft_, stepCounter_);
  bonusLeft_ -= add;
  // Coins near the top of their range stay there instead of wrapping to a
  // negative count that the save would read as none.
  const std::int64_t coins = static_cast<std::int64_t>(coinsShown_) + add;
  coinsShown_ = static_cast<int>(std::min<std::int64_t>(coins, std::numeric_limits<std::int32_t>::max()));
  if (bonusLeft_ != 0) return;
  progressSound_.Stop();
  phase_ = WinDone;
  // Read afresh and changed only in its coins, so the rating stored by Begin is kept.
  ProgressRecord record = GetCurrentRecord();
  record.coins = coinsShown_;
  SetCurrentRecord(record);
}

void CSceneWin::OnEvent(CLEvent event) {
  if (IsCloseRequest(event)) request_ = SceneIdClose;
  FollowPointerCrossing(cursorImage_, event.type);
  CLScene::OnEvent(event);
}

// Does nothing before Initialize has set the instance; Update keeps this button disabled until the
// count is done.
void WinOnButton(CLCBlinkButton* button) {
  if (WinSceneInstance && button == &WinSceneInstance->ContinueButton())
    WinSceneInstance->SetRequest(SceneIdClose);
}
