#pragma once
// When the next frame is due at a fixed rate, and the wait for it. Each
// frame is due one period after the last one was due, not after the wait
// for it ended, so a late wake-up does not push every later frame back; a
// frame more than a period late starts the count again from now, rather
// than rushing frames to catch up.
#include <chrono>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // The sleep ends this long before the due time; the rest is waited on the
  // clock, since a sleep may end late by about as much.
  static constexpr std::chrono::microseconds SpinTime{200};

  // Counts from `now`, as if a frame had been due then.
  void Start(Clock::time_point now) {
    due_ = now;
    started_ = true;
  }
  // The due time of the next frame, asked for at `now`; a period of 0 (no
  // pacing) makes it now.
  Clock::time_point Next(Clock::time_point now, Clock::duration period);
  // How long to sleep at `now` for a frame due at `due` (0: spin or go on).
  static Clock::duration SleepFor(Clock::time_point now, Clock::time_point due);
  // Sleeps, then spins, until `due`.
  static void WaitUntil(Clock::time_point due);

 private:
  Clock::time_point due_{};
  bool started_ = false;
};
