#pragma once
// A seeded stream of what a careless player does to the window, one frame
// at a time: pointer jumps (often onto something the last frame drew) and
// drifts (now and then off the window), the three buttons and the wheel,
// keys of every kind held for a while, typed characters well beyond ASCII,
// short focus losses, close requests and uneven frame times. The same seed gives the same stream. A calm stream
// (calm > 1) presses, types and closes that many times less often, so
// scenes that any input cuts short get to show their later steps.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/RecordingEngine.h"

namespace soak {

class RandomInput {
 public:
  explicit RandomInput(std::uint32_t seed, int calm = 1) : rng_(seed), calm_(calm) {}

  // Leaves the engine with nothing held, the focus back and the normal clock.
  static void Calm(RecordingEngine& engine) {
    for (int key = 1; key < 256; ++key) engine.ReleaseKey(key);
    engine.SetFocus(true);
    engine.SetFrameTime(1.0 / 60.0);
  }

  // This frame's input on the engine; true when the player also asks the
  // window to close now.
  bool Frame(RecordingEngine& engine) {
    if (unfocusedFrames_ > 0 && --unfocusedFrames_ == 0) engine.SetFocus(true);
    else if (unfocusedFrames_ == 0 && Now(3, 1000)) {
      unfocusedFrames_ = 1 + Below(40);
      engine.SetFocus(false);
    }

    if (Chance(25, 100)) {
      const std::vector<RecordingEngine::Quad>& drawn = engine.Quads();
      if (Chance(1, 8) && !drawn.empty()) {
        // Onto something the last frame drew: buttons, items, text.
        const RecordingEngine::Quad& q = drawn[Below(static_cast<int>(drawn.size()))];
        x_ = q.x + q.w * static_cast<float>(Below(101)) / 100;
        y_ = q.y + q.h * static_cast<float>(Below(101)) / 100;
      } else if (Chance(1, 4)) {
        x_ = static_cast<float>(Below(1024));
        y_ = static_cast<float>(Below(768));
      } else {
        x_ += static_cast<float>(Below(41)) - 20;
        y_ += static_cast<float>(Below(41)) - 20;
      }
      if (Chance(3, 100)) {
        x_ = static_cast<float>(Below(1200)) - 90;
        y_ = Chance(1, 2) ? -5.0f - static_cast<float>(Below(60)) : 770.0f + static_cast<float>(Below(60));
      }
      engine.MoveMouse(x_, y_);
    }

    // Left, right, middle: pressed now and then, held a few frames.
    static const int Buttons[3] = {1, 2, 4};
    static const int PressRate[3] = {70, 15, 5};  // per thousand frames
    for (int i = 0; i < 3; ++i) {
      if (held_[i] ? Chance(1, 3) : Now(PressRate[i], 1000)) {
        held_[i] = !held_[i];
        engine.SetButton(Buttons[i], held_[i]);
      }
    }
    if (Now(2, 100)) engine.ScrollWheel(Chance(1, 2) ? 1 + Below(3) : -1 - Below(3));

    for (std::size_t i = 0; i < keysHeld_.size();) {
      if (Chance(1, 2)) {
        engine.ReleaseKey(keysHeld_[i]);
        keysHeld_.erase(keysHeld_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    if (Now(4, 100)) {
      const int key = AnyKey();
      engine.PressKey(key);
      keysHeld_.push_back(key);
    }
    if (Now(3, 100)) {
      std::string text;
      for (int n = 1 + Below(4); n > 0; --n) text += AnyCharacter();
      engine.TypeText(text);
    }

    // Mostly 60 frames a second; sometimes a slow frame or a long stall.
    const int clock = Below(1000);
    engine.SetFrameTime(clock < 20 ? 1.0 / 30.0 : clock < 24 ? 0.25 + Below(100) / 100.0 : 1.0 / 60.0);
    return Now(1, 1000);
  }

  std::uint32_t Below(int n) { return static_cast<std::uint32_t>(rng_() % static_cast<std::uint32_t>(n)); }
  bool Chance(int in, int of) { return static_cast<int>(Below(of)) < in; }
  // A chance that a calm stream takes less often.
  bool Now(int in, int of) { return Chance(in, of * calm_); }

 private:
  int AnyKey() {
    // The keys the game listens to, the keys around them, and then any.
    static const int Common[] = {8,  9,  13, 16, 17, 18, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                                 45, 46, 48, 49, 57, 65, 69, 77, 81, 90, 112, 115, 122, 123};
    if (Chance(2, 3)) return Common[Below(sizeof Common / sizeof Common[0])];
    return 5 + static_cast<int>(Below(251));
  }
  std::string AnyCharacter() {
    static const char* const Odd[] = {"\xC3\xA9", "\xC3\x9F", "\xD0\x96", "\xD1\x8F", "\xE6\xBC\xA2",
                                      "\xE2\x82\xAC", "\xF0\x9F\x8D\xA3", "\b", "\r", "\t",
                                      "\x7F", "\x01", " ", "%s", "%n", "<", "&", "\""};
    if (Chance(7, 10)) return std::string(1, static_cast<char>(32 + Below(95)));
    return Odd[Below(sizeof Odd / sizeof Odd[0])];
  }

  std::mt19937 rng_;
  int calm_ = 1;
  float x_ = 512, y_ = 384;
  bool held_[3] = {};
  std::vector<int> keysHeld_;
  int unfocusedFrames_ = 0;
};

}  // namespace soak
