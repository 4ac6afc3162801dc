#pragma once
// Subscene 4, over a won level: raises the level's rating by the medal the
// clock gives, waits a moment, counts the medal's bonus into the way's
// coins with a running sound, then offers a button to go on. On level 1 it
// shows its own tutorial tip.
#include <cstdint>

#include "framework/CLCBlinkButton.h"
#include "framework/CLCImage.h"
#include "framework/CLCLabel.h"
#include "framework/CLScene.h"
#include "framework/Sound.h"
#include "framework/Texture.h"
#include "game/level/CCTutorialTip.h"

enum WinPhase : int {
  WinWaiting = 0,
  WinCounting = 1,
  WinDone = 2,
};

class CSceneWin : public CLScene {
 public:
  static constexpr std::uint32_t WaitSteps = 100;

  void Initialize() override;
  void Begin() override;
  void End() override;
  void Update() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetId() override { return 4; }
  std::uint32_t GetNextScene() override { return request_; }

  CLCBlinkButton& ContinueButton() { return continueButton_; }
  CLCImage& Card() { return backgroundImage_; }
  CLCImage& Dragon() { return dragonImage_; }
  CLCImage& BigDragon() { return bigDragonImage_; }
  CLCLabel& CoinsLabel() { return coinsLabel_; }
  CLCLabel& BonusLabel() { return bonusLabel_; }
  CLCImage& Cursor() { return cursorImage_; }
  CCTutorialTip& Tip() { return tip_; }
  CLSound& ProgressSound() { return progressSound_; }
  WinPhase GetPhase() const { return phase_; }
  std::uint32_t GetBonusLeft() const { return bonusLeft_; }
  int GetCoinsShown() const { return coinsShown_; }
  void SetRequest(std::uint32_t request) { request_ = request; }

 private:
  void CountStep();

  CLTexture winTexture_;
  CLTexture cursorTexture_;
  CLTexture dragonTexture_;
  CLTexture bigDragonTexture_;
  CLCImage cursorImage_;
  CLCImage backgroundImage_;
  CLCBlinkButton continueButton_;
  CLCImage dragonImage_;
  CLCImage bigDragonImage_;
  CLCLabel coinsLabel_;
  CLCLabel bonusLabel_;
  std::uint32_t request_ = 0;
  std::uint32_t bonusLeft_ = 0;
  int coinsShown_ = 0;
  CLSound progressSound_;
  WinPhase phase_ = WinWaiting;
  std::uint32_t stepCounter_ = 0;
  CCTutorialTip tip_;
};

extern CSceneWin WinScene;
extern CSceneWin* WinSceneInstance;

void WinOnButton(CLCBlinkButton* button);
