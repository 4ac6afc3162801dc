#pragma once
// Scene 8, the power-up shop before every even-numbered level: twelve
// power-ups in four tiers of three, an info scroll to buy one, the play
// button to go on to the level, and the shop's own tutorial tips. The shop
// works on a copy of the current way's record, taken at Begin and written
// back after each purchase and at End.
#include <cstdint>
#include <initializer_list>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Texture.h"
#include "game/level/CCTutorialTip.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/screens/shop/COnePowerup.h"
#include "game/screens/shop/CPowerupInfo.h"

class CSceneLevelUps : public CLScene {
 public:
  ~CSceneLevelUps() override;
  void Initialize() override;
  void Begin() override;
  void End() override;
  void Update() override;
  std::uint32_t GetId() override;
  std::uint32_t GetNextScene() override { return nextScene_; }
  void OnEvent(CLEvent event) override;

  // Gives cell id its icon, mark and state from the record copy.
  void RefreshPowerupIcon(int id);
  // The click of any of the shop's buttons.
  void OnButton(CLCBlinkButton* widget);

  // -1 while browsing.
  int GetSelected() const { return selected_; }
  const ProgressRecord& GetRecord() const { return record_; }
  COnePowerup& Cell(int id) { return cells_[id]; }
  CPowerupInfo& Info() { return info_; }
  CLCBlinkButton& PlayButton() { return play_; }
  CLCLabel& Coins() { return coins_; }
  CLCLabel& Heading() { return heading_; }
  CLCImage& Cursor() { return cursor_; }
  CCTutorialTip& Tip() { return tip_; }

 private:
  // Tip id, when it is the visible one, goes at once (no fade-out).
  void HideTipAtOnce(int id);
  bool TipVisibleWith(std::initializer_list<int> ids);
  // Back to browsing: nothing selected, the grid and play react.
  void Browse();
  void ShowCoins();
  void Buy();

  CCTutorialTip tip_;
  CLTexture backgroundTexture_, arrowTexture_;
  CLCImage cursor_;
  std::uint32_t nextScene_ = 0;
  CLCImage background_;
  COnePowerup cells_[PowerupCount];
  CPowerupInfo info_;
  CLCBlinkButton play_;
  CLCLabel heading_;
  CLCLabel coins_;
  int selected_ = -1;
  ProgressRecord record_;
};

extern CSceneLevelUps LevelUpsScene;
// The shop the button callback reaches: set by Initialize.
extern CSceneLevelUps* LevelUpsSceneInstance;

// The callback of every button of the shop.
void LevelUpsOnButton(CLCBlinkButton* widget);
