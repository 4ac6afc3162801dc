// The menu's way page and level map: the forty level buttons with their
// ratings, choosing a level, the typed code, and the scene that leads into
// the chosen level.
#include <algorithm>
#include <limits>

#include "framework/loop/CLEngine.h"
#include "framework/loop/SceneId.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/screens/menu/CSceneMenu.h"
#include "game/screens/menu/MenuText.h"
#include "game/screens/story/CSceneEpigraph.h"
#include "game/screens/story/CSceneJournal.h"

// Four runs of ten that go right and left by turns, so neighbours in the table are neighbours on
// the map. Index i belongs to level i + 1, and both the buttons and the rating pictures take their
// place from here.
const PointF LevelPositions[MenuLevelCount] = {
    {45, 132},  {141, 155}, {234, 171}, {328, 155}, {424, 144}, {518, 124}, {614, 139},
    {708, 160}, {800, 178}, {888, 221}, {877, 303}, {782, 322}, {685, 343}, {589, 321},
    {496, 287}, {401, 258}, {305, 280}, {214, 262}, {118, 285}, {20, 326},  {52, 413},
    {148, 443}, {246, 462}, {339, 441}, {430, 418}, {525, 435}, {619, 452}, {714, 437},
    {809, 455}, {905, 489}, {874, 580}, {776, 607}, {679, 626}, {583, 643}, {484, 627},
    {389, 609}, {294, 585}, {199, 599}, {107, 621}, {12, 639},
};

namespace {
// A damaged record may count more levels than there are.
std::uint32_t LevelsCompleted(const ProgressRecord& record) {
  return std::min<std::uint32_t>(record.levelsCompleted, MenuLevelCount);
}
}  // namespace

// Pictures, captions and callbacks come from here, rectangles from LayOutWaysAndMap. That method
// has to run afterwards, because SetUpMenuLabel also sets the label's rectangle and would
// overwrite the laid-out one.
void CSceneMenu::SetUpWaysAndMap() {
  for (int n = 1; n <= MenuLevelCount; ++n) {
    // Resource numbers start at 01 and array indices at 0, so entry 0 loads
    // /Menu/Level/Inactive/01.
    inactiveTextures_[n - 1].LoadFromResource(FormatWString(u"/Menu/Level/Inactive/%02d", n));
    normalTextures_[n - 1].LoadFromResource(FormatWString(u"/Menu/Level/Normal/%02d", n));
    selectedTextures_[n - 1].LoadFromResource(FormatWString(u"/Menu/Level/Selected/%02d", n));
  }
  for (int r = 0; r < 4; ++r) ratingTextures_[r].LoadFromResource(FormatWString(u"/Menu/Level/Rating/%d", r));

  const RGBColor black{0, 0, 0};
  for (int i = 0; i < MenuLevelCount; ++i) {
    CLCButton& button = levelButtons_[i];
    // The array index is the button state; states 2 and 3 share the selected picture.
    CLTexture* pictures[4] = {&inactiveTextures_[i], &normalTextures_[i], &selectedTextures_[i],
                              &selectedTextures_[i]};
    for (std::uint32_t s = 0; s < 4; ++s)
      button.SetStateStyle(s, pictures[s], black, 255, EffectNone, black, 0);
    button.SetCallback(MenuOnLevelButton);
    button.SetFadeMode(FadeHoverIn);
  }

  SetUpMenuLabel(wayHeading_, MenuText("menu_way_head", 0), 0.8f, AlignCenter, {});
  for (int i = 0; i < MenuWayCount; ++i)
    SetUpMenuButton(wayButtons_[i], MenuText("menu_way", i), 0.65f, AlignLeft, MenuOnButton);
  // Text 5 follows the five way names, 0 to 4, under the same key.
  SetUpMenuButton(wayBackButton_, MenuText("menu_way", 5), 0.65f, AlignLeft, MenuOnButton);
  SetUpMenuLabel(levelHeading_, WString(), 0.8f, AlignCenter, {});
  levelHeading_.Show();
  SetUpMenuButton(levelToMain_, MenuText("menu_level", 0), 0.65f, AlignRight, MenuOnButton);
  SetUpMenuButton(levelToWay_, MenuText("menu_level", 1), 0.65f, AlignLeft, MenuOnButton);
}

void CSceneMenu::LayOutWaysAndMap() {
  wayHeading_.SetRect(0, 300, 1024, 50);
  // The step of 45 puts the ways at 411 to 591, and the back button at 636 continues the column.
  for (int i = 0; i < MenuWayCount; ++i) wayButtons_[i].SetRect(474, 411 + 45.0f * i, 400, 46);
  wayBackButton_.SetRect(474, 636, 400, 46);
  levelHeading_.SetRect(0, 10, 1024, 50);
  levelToMain_.SetRect(800, 720, 214, 46);
  levelToWay_.SetRect(10, 720, 300, 46);
  for (int i = 0; i < MenuLevelCount; ++i)
    levelButtons_[i].SetRect(LevelPositions[i].x, LevelPositions[i].y, 115, 91);
}

void CSceneMenu::RefreshRatings() {
  const ProgressRecord record = GetCurrentRecord();
  for (int i = 0; i < MenuLevelCount; ++i) {
    // A rating beyond gold (a damaged record) shows as none.
    const std::uint8_t rating = record.rating[i] <= ProgressRecord::MaxRating ? record.rating[i] : 0;
    // The rating is an index into the four rating textures, so the check above has to come first.
    ratings_[i].SetTexture(&ratingTextures_[rating]);
    ratings_[i].SetPosition(LevelPositions[i].x + 27, LevelPositions[i].y);
  }
}

void CSceneMenu::PrepareLevelMap() {
  SetLevelsOpen(LevelsCompleted(GetCurrentRecord()) + 2);
  levelHeading_.SetText(MenuText("menu_level_way", CurrentWayIndex));
  RefreshRatings();
}

// Index i stands for level i + 1, so the test opens each completed level and the one after it:
// with 0 completed only level 1 is enabled, with 3 completed levels 1 to 4.
void CSceneMenu::EnableOpenLevels() {
  const std::uint32_t completed = LevelsCompleted(GetCurrentRecord());
  for (std::uint32_t i = 0; i < MenuLevelCount; ++i) {
    if (i <= completed) levelButtons_[i].Enable();
    else levelButtons_[i].Disable();
  }
}

// Only records the choice and switches from music to gong; LevelLaunchRoute turns the choice into
// a scene. Once selectedLevel_ is 0 or more, further clicks are ignored. The search ends at the
// last open level, so a closed level's button matches nothing and changes nothing.
void CSceneMenu::SelectLevel(CLCButton* button) {
  if (InputPage() != MenuPage::Level || selectedLevel_ >= 0) return;
  const std::uint32_t completed = LevelsCompleted(GetCurrentRecord());
  for (std::uint32_t i = 0; i < MenuLevelCount && i <= completed; ++i) {
    if (button != &levelButtons_[i]) continue;
    selectedLevel_ = static_cast<int>(i);
    music_.Stop();
    gong_.Play();
    return;
  }
}

// Needs a chosen level: e counts from 0 and n from 1. Odd levels go by way of a journal page, and
// levels 1, 11, 21 and 31 show an epigraph first; even levels go to LevelUps. Level 21 has e = 20,
// which gives journal page 10 and epigraph id 3; level 7 has e = 6 and opens page 3 directly.
void CSceneMenu::LevelLaunchRoute() {
  const int e = selectedLevel_;
  const std::uint32_t n = static_cast<std::uint32_t>(e) + 1;
  if (n % 2 == 1) {
    JournalScene.SetPage(e / 2);
    if (e % 10 == 0) {
      EpigraphScene.SetEpigraphId(static_cast<EpigraphId>(1 + e / 10));
      nextScene_ = static_cast<std::uint32_t>(SceneId::Epigraph);
    } else {
      nextScene_ = static_cast<std::uint32_t>(SceneId::Journal);
    }
  } else {
    // The epigraph after the last level is the one set here.
    if (n == MenuLevelCount) EpigraphScene.SetEpigraphId(EpigraphId::Post);
    nextScene_ = static_cast<std::uint32_t>(SceneId::LevelUps);
  }
  // CurrentLevel counts from 1 and may not pass LevelsOpen.
  CurrentLevel = std::min(n, LevelsOpen);
  if (Hge) Hge->System_SetStateBool(EngineBoolState::HideMouse, true);
}

// Called once per typed symbol; codePosition_ is the number of letters matched so far. A wrong
// letter sets it back to 0 and is not itself tried as the first letter.
void CSceneMenu::OnTypedCode(std::uint16_t symbol) {
  // Symbols outside ASCII are dropped before the cast to char could turn them into a matching
  // letter. They leave the progress as it is.
  if (symbol == 0 || symbol > 127) return;
  if (static_cast<char>(symbol) != LevelMapCode[codePosition_]) {
    codePosition_ = 0;
    return;
  }
  // The array's size includes the closing zero, so 11 - 1 = 10 letters complete the code.
  if (++codePosition_ < static_cast<int>(sizeof LevelMapCode - 1)) return;
  codePosition_ = 0;
  // Without a chosen way there is no record to change; the completed code is then simply used up.
  if (CurrentWayIndex >= MenuWayCount) return;
  ProgressRecord record = GetCurrentRecord();
  // Entered often enough, the coins would pass the count's limit.
  const std::int64_t coins = static_cast<std::int64_t>(record.coins) + LevelMapCodeCoins;
  record.coins = static_cast<std::int32_t>(std::min<std::int64_t>(coins, std::numeric_limits<std::int32_t>::max()));
  record.levelsCompleted = MenuLevelCount;
  // The record is a local copy, so the coins and levels take effect only through this call.
  SetCurrentRecord(record);
  SetLevelsOpen(MenuLevelCount);
}
