/*
 * Runs the shop as two states told apart by selected_: browsing the grid at -1, or reading the
 * scroll of one power-up. Clicks arrive through LevelUpsOnButton and OnButton, which opens the
 * scroll, buys, goes back to Browse or sets the next scene. Purchases and tip flags change
 * record_, the copy that Begin takes and that SetCurrentRecord writes back. Update picks the
 * tutorial tip that fits the present state, and some tips hold back buying and closing while they
 * are visible.
 */
#include "game/screens/shop/CSceneLevelUps.h"

#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"
#include "game/screens/SoftwareCursor.h"
#include "game/screens/shop/PowerupCosts.h"

CSceneLevelUps LevelUpsScene;
CSceneLevelUps* LevelUpsSceneInstance = nullptr;

namespace {
constexpr RGBColor Black{0, 0, 0};
}  // namespace

void LevelUpsOnButton(CLCBlinkButton* widget) {
  // Without an initialised shop the click is dropped.
  if (LevelUpsSceneInstance) LevelUpsSceneInstance->OnButton(widget);
}

CSceneLevelUps::~CSceneLevelUps() {
  // Only the scene that is registered clears the pointer, so destroying another instance leaves
  // the active one reachable.
  if (LevelUpsSceneInstance == this) LevelUpsSceneInstance = nullptr;
}

void CSceneLevelUps::Initialize() {
  LevelUpsSceneInstance = this;
  if (components_.empty()) {
    AddComponent(&background_);
    AddComponent(&heading_);
    AddComponent(&coins_);
    for (COnePowerup& cell : cells_) AddComponent(&cell);
    AddComponent(&play_);
    AddComponent(&info_);
    AddComponent(&tip_);
    AddComponent(&cursor_);
  }
  CLScene::Initialize();
  heading_.SetAlignment(AlignCenter);
  heading_.SetColor(Black);
  heading_.SetFont(&StyloFont);
  heading_.SetScale(0.8f);
  heading_.SetText(CLXMLConfig::GetTranslation("powerup_head", 0));
  coins_.SetAlignment(AlignLeft);
  coins_.SetColor(Black);
  coins_.SetFont(&StyloFont);
  coins_.SetScale(0.6f);
  backgroundTexture_.LoadFromResource(u"/LevelUps/Background");
  arrowTexture_.LoadFromResource(u"/Arrow");
  play_.Setup(CLXMLConfig::GetTranslation("powerup_goplay", 0), &StyloFont, 0.8f, AlignRight,
              Black, EffectNone, Black, 0);
  play_.SetCallback(LevelUpsOnButton);
}

void CSceneLevelUps::Begin() {
  // Zero asks for no change of scene; the play button's click replaces it.
  nextScene_ = 0;
  selected_ = -1;
  tip_.state = TipHidden;
  record_ = GetCurrentRecord();
  ShowCoins();
  coins_.SetPosition(850, 8);
  heading_.SetRect(0, 5, 1024, 30);
  background_.SetTexture(&backgroundTexture_);
  background_.SetPosition(0, 0);
  cursor_.SetTexture(&arrowTexture_);
  play_.SetRect(800, 710, 220, 56);
  for (int id = 0; id < PowerupCount; ++id) {
    cells_[id].SetRect(0, 0, 1024, 768);
    RefreshPowerupIcon(id);
  }
  ApplySoftwareCursorOption(cursor_);
  CLScene::Begin();
  // Runs after the base Begin so that the shop starts with the scroll hidden and the grid and play
  // button taking events.
  Browse();
}

void CSceneLevelUps::End() {
  SetCurrentRecord(record_);
  tip_.state = TipHidden;
  CLScene::End();
}

std::uint32_t CSceneLevelUps::GetId() { return static_cast<std::uint32_t>(SceneId::LevelUps); }

void CSceneLevelUps::ShowCoins() { coins_.SetText(FormatWString(u"%d", static_cast<int>(record_.coins))); }

// Places and dresses a cell from its id alone. Id 7 is row 2, column 1: its icon goes to 356, 397
// and its mark to 608, 475, and its tier needs 20 completed levels.
void CSceneLevelUps::RefreshPowerupIcon(int id) {
  const int row = PowerupTier(id), column = id % PowerupsPerTier;
  COnePowerup& cell = cells_[id];
  cell.index = id;
  if (PowerupTierOpen(id, record_.levelsCompleted)) {
    // The icon resources are numbered from 1, the ids from 0.
    cell.iconTexture.LoadFromResource(FormatWString(u"/LevelUps/%d", id + 1));
    cell.icon.Enable();
    const bool owned = record_.powerupOwned[id];
    // Owned is asked first, so a bought power-up shows the tick even when its price exceeds the
    // remaining coins. A cross does not disable the icon: its scroll can still be opened.
    if (owned || record_.coins < PowerupCosts[id]) {
      cell.markTexture.LoadFromResource(owned ? u"/LevelUps/Tick" : u"/LevelUps/Cross");
      cell.mark.SetTexture(&cell.markTexture);
      cell.mark.SetPosition(292 + 316.0f * column, 209 + 133.0f * row);
      cell.mark.Show();
    } else {
      cell.mark.Hide();
    }
  } else {
    // A closed tier has a disabled icon, so its scroll cannot be opened by a click, and no mark.
    cell.iconTexture.LoadFromResource(u"/LevelUps/inact");
    cell.icon.Disable();
    cell.mark.Hide();
  }
  cell.icon.SetTexture(&cell.iconTexture, true);
  cell.icon.SetRect(40 + 316.0f * column, 131 + 133.0f * row, 300, 120);
  cell.icon.Show();
}

void CSceneLevelUps::Update() {
  FollowPointer(cursor_);
  // The flags go into the record copy, which reaches the way's record at End.
  if (!tip_.IsTipVisible()) {
    if (selected_ < 0) {
      // The order is the priority: the loop stops at the first tip that ShowTipOnce accepts, and
      // the rest wait for a later update.
      for (int id : {20, 21, 17, 19})
        if (tip_.ShowTipOnce(id, record_)) break;
    } else if (selected_ == static_cast<int>(PowerupId::RecipePopup) && !record_.tipShown[24]) {
      tip_.ShowTipOnce(24, record_);
    } else if (!record_.tipShown[22]) {
      tip_.ShowTipOnce(22, record_);
    } else if (!record_.powerupOwned[selected_] && PowerupCosts[selected_] <= record_.coins) {
      // The hint to buy comes last, and only for a power-up the buy button is offered for.
      tip_.ShowTipOnce(18, record_);
    }
  }
  CLScene::Update();
}

// Tips 17, 18 and 19 are not in the list below, so a press passes on to the widgets; the matching
// click hides them in OnButton or Buy.
void CSceneLevelUps::OnEvent(CLEvent event) {
  // The modal tips take the press that dismisses them.
  if ((event.type == MouseDown || event.type == KeyPress) && TipVisibleWith({20, 21, 22, 24})) {
    tip_.state = TipHidden;
    return;
  }
  FollowPointerCrossing(cursor_, event.type);
  CLScene::OnEvent(event);
}

void CSceneLevelUps::Browse() {
  selected_ = -1;
  info_.HideInfo();
  for (COnePowerup& cell : cells_) cell.EnableEvents();
  play_.Enable();
}

void CSceneLevelUps::Buy() {
  HideTipAtOnce(18);
  // Tip 18 has just been hidden, so a tip still visible here is another one, and it blocks the
  // purchase.
  if (tip_.IsTipVisible() || selected_ < 0) return;
  const int id = selected_;
  // Ownership and price are tested again on the record itself, so the coins cannot fall below zero
  // here even if the button's state were out of date.
  if (record_.powerupOwned[id] || PowerupCosts[id] > record_.coins) return;
  record_.coins -= PowerupCosts[id];
  record_.powerupOwned[id] = true;
  // Written back at once, so the purchase does not wait for End.
  SetCurrentRecord(record_);
  info_.PlayBuySound();
  ShowCoins();
  selected_ = -1;
  info_.HideInfo();
  // Every cell is refreshed, as fewer coins can put crosses on others: with 5000 coins, buying id
  // 2 for 3500 leaves 1500, and id 1 at 2000 is now out of reach.
  for (int i = 0; i < PowerupCount; ++i) RefreshPowerupIcon(i);
  Browse();
}

void CSceneLevelUps::OnButton(CLCBlinkButton* widget) {
  if (widget == &play_) {
    HideTipAtOnce(19);
    nextScene_ = static_cast<std::uint32_t>(SceneId::Game);
  } else if (widget == &info_.buyButton) {
    Buy();
  } else if (widget == &info_.closeButton) {
    // While a tip is visible the close click does nothing and the scroll stays open.
    if (!tip_.IsTipVisible()) Browse();
  } else {
    for (COnePowerup& cell : cells_) {
      if (widget != &cell.icon) continue;
      HideTipAtOnce(17);
      HideTipAtOnce(19);
      selected_ = cell.index;
      info_.ShowPowerup(cell.index, &cell.iconTexture, record_);
      // The grid and play button stop reacting while the scroll is open; Browse is what turns them
      // on again.
      for (COnePowerup& other : cells_) other.DisableEvents();
      play_.Disable();
      break;
    }
  }
}

bool CSceneLevelUps::TipVisibleWith(std::initializer_list<int> ids) {
  // Visibility is tested first because tip_.id alone does not tell whether that tip is still on
  // the screen.
  if (!tip_.IsTipVisible()) return false;
  for (int id : ids)
    if (tip_.id == id) return true;
  return false;
}

void CSceneLevelUps::HideTipAtOnce(int id) {
  if (TipVisibleWith({id})) tip_.state = TipHidden;
}
