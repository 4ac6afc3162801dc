#pragma once
// What every subscene over a level does alike with the keys and buttons:
// closing on Escape or the right button. (The arrow picture is the shared
// software cursor, game/screens/SoftwareCursor.h.)
#include "framework/loop/CLEvent.h"

inline constexpr int EscapeKey = 27;

// An Escape press or a right-button press.
bool IsCloseRequest(const CLEvent& event);
