/*
 * Declares a scene whose changing state is a coin count and a request. Begin sets both afresh, and
 * a click or a close event then changes the request.
 */
#pragma once
// Subscene 5, over a lost level: the defeat card with the way's coins and
// one button back. It changes nothing in the player's data.
#include <cstdint>

#include "framework/CLCBlinkButton.h"
#include "framework/CLCImage.h"
#include "framework/CLCLabel.h"
#include "framework/CLScene.h"
#include "framework/Texture.h"

class CSceneLoose : public CLScene {
 public:
  void Initialize() override;
  void Begin() override;
  void Update() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetId() override { return 5; }
  // Stays 0 from Begin until a close is asked for.
  std::uint32_t GetNextScene() override { return request_; }

  CLCBlinkButton& MenuButton() { return menuButton_; }
  CLCImage& Card() { return backgroundImage_; }
  CLCImage& Dragon() { return dragonImage_; }
  CLCLabel& CoinsLabel() { return coinsLabel_; }
  CLCImage& Cursor() { return cursorImage_; }
  int GetCoinsShown() const { return coinsShown_; }
  // Lets the free button callback set the request, which is private.
  void SetRequest(std::uint32_t request) { request_ = request; }

 private:
  CLTexture defeatTexture_;
  CLTexture cursorTexture_;
  CLTexture dragonTexture_;
  CLCImage cursorImage_;
  CLCImage backgroundImage_;
  CLCBlinkButton menuButton_;
  CLCImage dragonImage_;
  CLCLabel coinsLabel_;
  // Taken from the record in Begin and not read again while the card is open.
  int coinsShown_ = 0;
  std::uint32_t request_ = 0;
};

extern CSceneLoose LooseScene;
// Null until Initialize runs; LooseOnButton checks for that.
extern CSceneLoose* LooseSceneInstance;

void LooseOnButton(CLCBlinkButton* button);
