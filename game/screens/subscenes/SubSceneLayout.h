#pragma once
// Placements the result cards share.
#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"

// The button as wide as its caption, ending at x `right`, 30 high.
void PlaceButtonEndingAt(CLCBlinkButton& button, float right, float y);
// A picture and the number beside it as one row centred on x `center`.
void CenterRow(CLCImage& image, CLCLabel& label, float center, float gap);
