#pragma once
// One cell of the shop's grid: the power-up's icon as a blinking button and
// the tick or cross over its corner. The cell's frame covers the screen, so
// its children are placed in screen pixels. While the info scroll is open
// the scene stops the cell's events, and the cell then stands still.
#include "framework/widgets/CLCBlinkButton.h"
#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCImage.h"
#include "framework/media/Texture.h"

class COnePowerup : public CLCFrame {
 public:
  ~COnePowerup() override = default;
  void Initialize() override;
  void Update() override;
  // Passing events again, the icon measures the pointer anew: it saw no
  // mouse-in or mouse-out while the cell was stopped.
  void EnableEvents() override;

  int index = 0;  // its PowerupId
  CLCBlinkButton icon;
  CLCImage mark;
  CLTexture iconTexture;
  CLTexture markTexture;
};
