/*
 * Does the integer arithmetic of the hover fade, without any state of its own.
 */
#include "framework/widgets/WidgetState.h"

FadeAlphas GetFadeAlphas(FadeMode mode, std::uint8_t alpha, int fade) {
  const int a = alpha;
  // Alpha 200 at fade 51 gives in = 40 and out = 160.
  const int in = a * fade / 255, out = a * (255 - fade) / 255;
  switch (mode) {
    case FadeCross: return {static_cast<std::uint8_t>(out), static_cast<std::uint8_t>(in)};
    case FadeHoverIn: return {alpha, static_cast<std::uint8_t>(in)};
    case FadeNormalOut: return {static_cast<std::uint8_t>(out), alpha};
  }
  // An unknown mode makes both pictures transparent.
  return {};
}

int StepHoverFade(int fade, bool inside, int step) {
  if (inside) return fade >= 255 - step ? 255 : fade + step;
  return fade <= step ? 0 : fade - step;
}
