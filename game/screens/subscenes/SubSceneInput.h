#pragma once
// What every subscene over a level does alike with the pointer and the
// keys: the arrow picture drawn in place of the system pointer when the
// custom cursor option is on, and closing on Escape or the right button.
#include "framework/CLCImage.h"
#include "framework/CLEvent.h"
#include "framework/Texture.h"

inline constexpr int EscapeKey = 27;

// At Begin: the image takes the arrow picture; with the option on it is
// shown and the system pointer hidden, otherwise the other way round.
void BeginSoftwareCursor(CLCImage& cursor, CLTexture& arrow);
// Every step: the picture's top-left corner at the pointer.
void FollowPointer(CLCImage& cursor);
// With the option on, the picture leaves and comes back with the pointer.
void SoftwareCursorEvent(CLCImage& cursor, const CLEvent& event);
// An Escape press or a right-button press.
bool IsCloseRequest(const CLEvent& event);
