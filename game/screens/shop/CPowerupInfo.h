#pragma once
// The shop's info scroll over the grid: the selected power-up's name on one
// or two lines, up to four description lines, its price and picture, and
// the buy and close buttons. Hidden, and deaf to the mouse, until a
// power-up is shown; its children are placed relative to the scroll.
#include <string>
#include <vector>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/media/Font.h"
#include "framework/media/Sound.h"
#include "framework/media/Texture.h"
#include "game/rules/PlayerData.h"

// A title as the scroll lays it out: the second line is empty for a title
// that fits one line.
struct PowerupTitleLines {
  bool twoLines = false;
  WString first, second;
};

// A title whose width at the scroll's scale is below the limit takes one
// line. A wider one is cut before its last space, and again while the
// first line is wider than the limit and still holds a space; the second
// line is the rest, beginning with the space at which it was cut.
PowerupTitleLines SplitPowerupTitle(const WString& title, CLFont& font, float scale);

// The description's lines: the text split at '|'; an empty text gives none
// and a '|' at the very end no empty last line.
std::vector<WString> SplitPowerupDescription(const WString& text);

class CPowerupInfo : public CLCFrame {
 public:
  static constexpr float TitleScale = 0.65f;
  static constexpr float TitleWidthLimit = 400;
  static constexpr int DescriptionLines = 4;

  ~CPowerupInfo() override = default;
  void Initialize() override;
  bool Begin() override;
  // Taking events again, the children's mouse-inside flags are measured
  // anew: the mouse-outs of the time without events never reached them.
  void EnableEvents() override;

  // Shows the scroll for power-up id with its icon picture; the record says
  // whether it is owned and what the player can spend.
  void ShowPowerup(int id, CLTexture* picture, const ProgressRecord& record);
  void HideInfo();
  void PlayBuySound() { buySound.Play(); }

  CLCImage scroll;
  CLCLabel titleLines[2];
  CLCImage picture;
  CLCLabel descriptionLines[DescriptionLines];
  CLCLabel price;
  CLTexture scrollTexture, buyTexture, closeTexture;
  CLCBlinkButton closeButton, buyButton;
  CLSound buySound;
};
