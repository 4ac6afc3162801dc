// Frames paced at a fixed period keep their cadence when each wake-up is
// late: the due times advance by the period from the last due time, so the
// intervals between frames stay the period; a frame more than a period late
// starts the count again instead of rushing. The wait sleeps for all but a
// short spin.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/FramePacer.h"

namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, LateWakeUpsDoNotAddUp) {
  struct Case {
    const char* name;
    Clock::duration late;   // how late every wake-up is
    Clock::duration work;   // the frame's own time after the wait
  };
  const Case cases[] = {
      {"on time, idle", 0us, 1ms},
      {"a little late", 150us, 1ms},
      {"late by a millisecond, busy", 1ms, 9ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer;
    Clock::time_point now{};
    pacer.Start(now);
    std::vector<Clock::time_point> woke;
    for (int frame = 0; frame < 100; ++frame) {
      const Clock::time_point due = pacer.Next(now, 16ms);
      now = std::max(now, due) + c.late;  // the sleep ends late
      woke.push_back(now);
      now += c.work;
    }
    for (std::size_t i = 1; i < woke.size(); ++i) EXPECT_EQ(woke[i] - woke[i - 1], 16ms) << "frame " << i;
  }
}

TEST(FramePacer, AFrameMoreThanAPeriodLateStartsTheCountAgain) {
  FramePacer pacer;
  Clock::time_point now{};
  pacer.Start(now);
  EXPECT_EQ(pacer.Next(now, 16ms), now + 16ms);
  now += 16ms + 100ms;  // a long frame
  EXPECT_EQ(pacer.Next(now, 16ms), now) << "no wait, and no burst after it";
  EXPECT_EQ(pacer.Next(now + 2ms, 16ms), now + 16ms);
  // Less than a period late: the cadence holds.
  now += 16ms + 10ms;
  EXPECT_EQ(pacer.Next(now, 16ms), now - 10ms + 16ms);
  EXPECT_EQ(pacer.Next(now, 0ms), now) << "no pacing";
}

TEST(FramePacer, TheWaitSleepsForAllButAShortSpin) {
  EXPECT_LT(FramePacer::SpinTime, 1ms);
  const Clock::time_point now{};
  EXPECT_EQ(FramePacer::SleepFor(now, now + 16ms), 16ms - FramePacer::SpinTime);
  EXPECT_EQ(FramePacer::SleepFor(now, now + FramePacer::SpinTime), 0ms);
  EXPECT_EQ(FramePacer::SleepFor(now, now - 1ms), 0ms);
}

}  // namespace
