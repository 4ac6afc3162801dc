#pragma once
// Draws a frame twice on the headless engine, once as the renderer draws it
// and once with every quad on its own and blended as asked, and compares the
// two pictures pixel for pixel: the renderer's shortcuts must not change
// what the player sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iomanip>
#include <sstream>
#include <vector>

#include "engine/headless/HeadlessEngine.h"

namespace same_pixels {

// `draw` draws one whole frame (begin, clear, ..., end).
inline ::testing::AssertionResult SameAsPlain(HeadlessEngine* engine,
                                              const std::function<void()>& draw) {
  draw();
  const std::vector<std::uint32_t> fast = engine->CopyPixels();
  engine->SetPlainDrawing(true);
  draw();
  const std::vector<std::uint32_t> plain = engine->CopyPixels();
  engine->SetPlainDrawing(false);
  if (fast.size() != plain.size() || fast.empty())
    return ::testing::AssertionFailure() << "no picture to compare";
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < fast.size(); ++i)
    if (fast[i] != plain[i] && differing++ == 0) first = i;
  if (differing == 0) return ::testing::AssertionSuccess();
  const int width = engine->SurfaceWidth();
  std::ostringstream where;
  where << differing << " pixels differ, the first at (" << first % width << ", " << first / width
        << "): " << std::hex << fast[first] << " instead of " << plain[first];
  return ::testing::AssertionFailure() << where.str();
}

}  // namespace same_pixels
