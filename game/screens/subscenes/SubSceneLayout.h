#pragma once
// Placements the result cards share.
#include "framework/CLCBlinkButton.h"
#include "framework/CLCImage.h"
#include "framework/CLCLabel.h"

// The button as wide as its caption, ending at x `right`, 30 high.
void PlaceButtonEndingAt(CLCBlinkButton& button, float right, float y);
// A picture and the number beside it as one row centred on x `center`.
void CenterRow(CLCImage& image, CLCLabel& label, float center, float gap);
