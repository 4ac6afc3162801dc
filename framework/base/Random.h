#pragma once
// Random helpers over a C-runtime-style generator whose state belongs to each
// thread. Everything random in the game draws through here, so a test that
// fixes the seed and the reseed source replays a run exactly.
#include <cstdint>

// A value in lo..hi (closed). hi < lo gives 0 and hi == lo gives lo, both
// without touching the generator. About one call in four reseeds it.
int8_t RandomByte(int8_t lo, int8_t hi);
uint32_t RandomInt(uint32_t lo, uint32_t hi);

// The generator itself: seed = seed * 214013 + 2531011, result 0..32767.
void RandomSeed(uint32_t seed);  // this thread's generator
int RandomRand();                 // the next raw value of this thread's generator
uint32_t RandomSeedState();       // this thread's current seed, for tests

// The value a reseed uses: the time in seconds XOR the processor clock,
// unless a test has set its own source (nullptr restores the clock).
using RandomReseedSource = uint32_t (*)();
void SetRandomReseedSource(RandomReseedSource source);
uint32_t RandomReseedValue();
