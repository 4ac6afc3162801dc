/*
 * Pins the exact values, range limits and reseeding of a per-thread generator and of the range
 * helpers that draw from it. A range call may reseed partway from the installed source, so a test
 * that needs repeatable results must fix both the seed and that source. FixedRandom does both and
 * takes the source out again when it leaves scope, because an installed source would otherwise
 * stay in place for later tests.
 */
#include "framework/base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {
uint32_t FixedReseed() { return 12345; }
// A reseed source that moves on, as the clock does between calls.
uint32_t CountingReseed() {
  static uint32_t n = 0;
  return ++n * 7919u;
}

struct FixedRandom {
  explicit FixedRandom(uint32_t seed) {
    RandomSeed(seed);
    SetRandomReseedSource(&FixedReseed);
  }
  ~FixedRandom() { SetRandomReseedSource(nullptr); }
};
}  // namespace

TEST(Random, GeneratorIsTheCRuntimeOne) {
  RandomSeed(1);
  EXPECT_EQ(RandomRand(), 41);
  EXPECT_EQ(RandomRand(), 18467);
  EXPECT_EQ(RandomRand(), 6334);
}

// Equal bounds return that bound, and reversed bounds return 0 even when 0 lies outside both, as
// in RandomInt(5, 2). The state still being 777 shows that none of these calls used up a draw.
TEST(Random, EmptyAndSingleRangesMakeNoDraw) {
  FixedRandom fixed(777);
  EXPECT_EQ(RandomInt(3, 3), 3u);
  EXPECT_EQ(RandomInt(5, 2), 0u);
  EXPECT_EQ(RandomByte(-4, -4), -4);
  EXPECT_EQ(RandomByte(2, -2), 0);
  EXPECT_EQ(RandomSeedState(), 777u);
}

TEST(Random, ValuesStayInTheirRange) {
  RandomSeed(99);
  // With a constant source each reseed would restart the same sequence, and the draws could then
  // cycle without reaching all seven values.
  SetRandomReseedSource(&CountingReseed);
  std::set<int> bytes;
  for (int i = 0; i < 2000; ++i) {
    int v = RandomByte(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    bytes.insert(v);
  }
  EXPECT_EQ(bytes.size(), 7u);
  for (int i = 0; i < 2000; ++i) {
    uint32_t v = RandomInt(10, 12);
    ASSERT_GE(v, 10u);
    ASSERT_LE(v, 12u);
  }
  SetRandomReseedSource(nullptr);
}

TEST(Random, AWideSpanLandsJustAboveTwoToThe31) {
  FixedRandom fixed(5);
  for (int i = 0; i < 1000; ++i) {
    uint32_t v = RandomInt(0, 0xFFFFFFFFu);
    ASSERT_GE(v, 0x80000000u);
    ASSERT_LE(v, 0x80000000u + 32767u);
  }
}

TEST(Random, FixedSeedAndReseedSourceReplayExactly) {
  std::vector<uint32_t> first, second;
  {
    FixedRandom fixed(2024);
    for (int i = 0; i < 200; ++i) first.push_back(RandomInt(0, 1000));
  }
  {
    FixedRandom fixed(2024);
    for (int i = 0; i < 200; ++i) second.push_back(RandomInt(0, 1000));
  }
  EXPECT_EQ(first, second);
}

TEST(Random, ReseedsWithinTheSameClockValueGiveTheSameNextValue) {
  // Find a seed whose first draw is divisible by four, so the call reseeds.
  uint32_t seed = 0;
  for (;; ++seed) {
    RandomSeed(seed);
    if (RandomRand() % 4 == 0) break;
  }
  FixedRandom fixed(seed);
  uint32_t a = RandomInt(0, 32767);
  RandomSeed(seed);
  uint32_t b = RandomInt(0, 32767);
  EXPECT_EQ(a, b);
  RandomSeed(FixedReseed());
  // The reseeding call returns the first draw after seed 12345, and the range 0 to 32767 passes
  // that draw through unchanged.
  EXPECT_EQ(a, static_cast<uint32_t>(RandomRand()));
}

TEST(Random, EachThreadHasItsOwnGenerator) {
  RandomSeed(4242);
  int other = -1;
  std::thread t([&] { other = RandomRand(); });
  t.join();
  EXPECT_EQ(other, 41);  // a new thread starts from seed 1
  EXPECT_EQ(RandomSeedState(), 4242u);
}
