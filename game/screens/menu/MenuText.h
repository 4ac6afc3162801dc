#pragma once
// The text style of the menu screens: StyloFont, black, no effect.
#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/base/WString.h"

// The localised text under key and index.
WString MenuText(const char* key, int index);
// Caption and callback of a text button; its rectangle is kept.
void SetUpMenuButton(CLCBlinkButton& button, const WString& text, float scale, TextAlign alignment,
                     BlinkButtonCallback callback);
// Style and text of a label, then its rectangle.
void SetUpMenuLabel(CLCLabel& label, const WString& text, float scale, TextAlign alignment,
                    RectF rect);
