/*
 * Keeps frames on an even beat: Next picks the due time and WaitUntil sleeps, then spins, up to
 * it.
 */
#include "engine/core/FramePacer.h"

#include <thread>

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, Clock::duration period) {
  if (period <= Clock::duration::zero()) {
    due_ = now;
    started_ = false;
    return now;
  }
  due_ = started_ ? due_ + period : now + period;
  started_ = true;
  // With a 16 ms period and a frame due at 116, asking at 120 keeps 116, but asking at 140 moves
  // it to 140.
  if (now - due_ > period) due_ = now;
  return due_;
}

FramePacer::Clock::duration FramePacer::SleepFor(Clock::time_point now, Clock::time_point due) {
  const Clock::duration left = due - now;
  return left > SpinTime ? left - SpinTime : Clock::duration::zero();
}

void FramePacer::WaitUntil(Clock::time_point due) {
  for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) {
    const Clock::duration sleep = SleepFor(now, due);
    if (sleep > Clock::duration::zero()) std::this_thread::sleep_for(sleep);
  }
}
