#pragma once
// Synthesized sounds: short effects and seamless music loops, written as
// 16-bit mono PCM WAV; voices are spoken by espeak-ng when it is there.
#include <string>

#include "tools/contentgen/Recipe.h"

// The game's mixer runs at this rate in mono, so every sound is written in
// it and loads without resampling; voices are converted when espeak-ng
// writes another format.
constexpr int kSampleRate = 22050;

// Makes the sound of a recipe (makers: chime, gong, noise, music, voice)
// into `path`. Returns false when the sound is optional and cannot be made
// here (a voice without espeak-ng).
bool MakeSound(const Recipe& r, const std::string& path, const std::string& words, const std::string& espeak);
// The espeak-ng program on PATH, or empty.
std::string FindEspeak();
