#pragma once
// The one-line hint that follows the mouse: a text on a background of a
// left cap, up to eight middle tiles and a right cap at a 46-pixel pitch.
// The owner sets the text and shows or hides it; it places itself at the
// mouse every step, kept on the screen at the right and bottom.
#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/media/Texture.h"
#include "framework/base/WString.h"

class CCToolTip : public CLCFrame {
 public:
  static constexpr int Pitch = 46;
  static constexpr int MiddleTiles = 8;

  ~CCToolTip() override = default;
  void Initialize() override;
  void Update() override;

  void SetText(const WString& text);
  // Fits the background to the text; again after the child offset changes.
  void Layout();

  // Added to every child position: for owners whose frame is not at the
  // screen origin.
  float childOffsetX = 0, childOffsetY = 0;
  CLTexture textures[3];   // left, middle, right
  CLCImage background[10];  // 0 left cap, 1..8 middle tiles, 9 right cap
  CLCLabel text;
};
