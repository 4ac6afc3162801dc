#pragma once
// What the interactive widgets (picture button, blinking button, check box,
// slider) share: their interaction state, which also indexes their four
// state pictures, the ways of blending the normal and the hover picture by
// the hover fade, and the bookkeeping of the pointer over them.
#include <cstdint>

#include "framework/loop/CLEvent.h"

enum WidgetState : std::uint32_t {
  WidgetDisabled = 0,  // ignores the mouse, reports nothing
  WidgetNormal = 1,    // enabled, pointer elsewhere
  WidgetHover = 2,     // enabled, pointer over it, not pressed
  WidgetPressed = 3,   // enabled, pressed with the pointer over it
};

// How the normal and the hover picture are blended in WidgetNormal and
// WidgetHover; the normal one is always drawn first.
enum FadeMode : std::uint32_t {
  FadeCross = 0,      // normal fades out as hover fades in
  FadeHoverIn = 1,    // normal stays opaque, hover fades in over it
  FadeNormalOut = 2,  // hover stays opaque, normal fades out over it
};

struct FadeAlphas {
  std::uint8_t normal = 0;
  std::uint8_t hover = 0;
};

// The two pictures' alphas for the widget's alpha and hover fade (0..255),
// in integers, truncating.
FadeAlphas GetFadeAlphas(FadeMode mode, std::uint8_t alpha, int fade);

// One logic step of a hover fade: towards 255 by `step` while the pointer
// is inside, towards 0 while it is not, landing exactly on either end.
int StepHoverFade(int fade, bool inside, int step);

// The pointer as a widget sees it: its WidgetState, whether the pointer is
// over it (from mouse-in and mouse-out) and whether a press began on it and
// has not been released.
struct WidgetPointer {
  WidgetState state = WidgetNormal;
  bool inside = false;
  bool pressed = false;

  bool Enabled() const { return state != WidgetDisabled; }
  // A press inside arms the widget (a disabled one keeps its state).
  void Press() {
    pressed = true;
    if (Enabled()) state = WidgetPressed;
  }
  // Hover or normal by where the pointer is; a disabled widget stays so.
  void Settle() {
    if (Enabled()) state = inside ? WidgetHover : WidgetNormal;
  }
  // The release: pressed no more, hover or normal again; true when it
  // completes a click (enabled, pressed and inside). Settling first lets a
  // click handler that disables the widget have the last word.
  bool Release() {
    const bool click = Enabled() && pressed && inside;
    pressed = false;
    Settle();
    return click;
  }
  // Mouse-in and mouse-out; false for every other event.
  bool Cross(const CLEvent& event) {
    if (event.type == MouseIn) Enter(event.data.mouse.left != 0);
    else if (event.type == MouseOut) Leave();
    else return false;
    return true;
  }
  // A pointer coming in with the left button up ends a press that was
  // released elsewhere; with it held, the widget shows pressed again.
  void Enter(bool leftHeld) {
    if (!leftHeld) pressed = false;
    inside = true;
    if (Enabled()) state = pressed ? WidgetPressed : WidgetHover;
  }
  // The press is kept, so coming back with the button held resumes it.
  void Leave() {
    if (Enabled()) state = WidgetNormal;
    inside = false;
  }
  // Leaves WidgetDisabled with the pointer measured anew (events were not
  // watched while disabled); true when it is over the widget.
  bool Enable(bool pointerInside) {
    inside = pointerInside;
    state = !inside ? WidgetNormal : pressed ? WidgetPressed : WidgetHover;
    return inside;
  }
  // Back to rest with the pointer measured anew; this also enables.
  void Reset(bool pointerInside) {
    inside = pointerInside;
    pressed = false;
    state = inside ? WidgetHover : WidgetNormal;
  }
};
