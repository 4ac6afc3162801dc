/*
 * Draws pseudo-random numbers from a linear congruential generator that keeps one seed per thread.
 * The two ranged helpers share a draw that may reseed first, from a settable source or the clocks.
 * That source is one atomic pointer for the whole process, while seeding touches only the calling
 * thread.
 */
#include "framework/base/Random.h"

#include <atomic>
#include <ctime>

namespace {
thread_local uint32_t Seed = 1;
std::atomic<RandomReseedSource> ReseedSource{nullptr};

// Shared by both helpers: the optional reseed and the draw that follows.
int DrawWithReseed() {
  // This draw only decides on the reseed and is not returned: 41 is no multiple of 4, so one
  // further value is thrown away.
  int r = RandomRand();
  if (r % 4 == 0) RandomSeed(RandomReseedValue());
  else RandomRand();
  return RandomRand();
}
}  // namespace

void RandomSeed(uint32_t seed) { Seed = seed; }

int RandomRand() {
  Seed = Seed * 214013u + 2531011u;
  return static_cast<int>((Seed >> 16) & 0x7FFF);
}

uint32_t RandomSeedState() { return Seed; }

void SetRandomReseedSource(RandomReseedSource source) { ReseedSource.store(source); }

uint32_t RandomReseedValue() {
  if (RandomReseedSource source = ReseedSource.load()) return source();
  return static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(std::clock());
}

int8_t RandomByte(int8_t lo, int8_t hi) {
  if (hi < lo) return 0;
  if (hi == lo) return lo;
  int r = DrawWithReseed();
  return static_cast<int8_t>(lo + r % (hi - lo + 1));
}

uint32_t RandomInt(uint32_t lo, uint32_t hi) {
  if (hi < lo) return 0;
  if (hi == lo) return lo;
  uint32_t r = static_cast<uint32_t>(DrawWithReseed());
  uint32_t span = hi - lo;
  if (span < (1u << 30)) return lo + r % (span + 1);
  uint32_t v = r + (1u << 31);
  while (v < lo) v += span;
  while (v > hi) v -= span;
  return v;
}
