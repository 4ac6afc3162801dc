/*
 * Turns a sound recipe into a mono 16-bit WAV file. MakeSound picks the maker by name: the
 * synthesisers return a float buffer, which is then scaled to its peak, faded at the end unless it
 * loops, and written by WriteWav. Speech takes another path: Voice runs the espeak-ng program,
 * which writes the file itself, and ToMixerFormat converts the result if its format differs.
 * Chime, Music and the tonal part of Noise are sums of AddTone calls. Random choices come from a
 * seeded generator, so a recipe sounds the same on each run.
 */
#include "tools/contentgen/Sound.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

constexpr float kPi = 3.14159265358979f;

// Deterministic noise, the same on every run.
struct Lcg {
  uint32_t s;
  // The multiplication spreads neighbouring seeds far apart. Unsigned arithmetic wraps modulo
  // 2^32, which the generator relies on.
  explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 1) {}
  float Next() {  // -1 .. 1
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xFFFF) / 32768.f - 1.f;
  }
  int Below(int n) {
    s = s * 1664525u + 1013904223u;
    // Uses the upper 16 bits, because the low bits of such a generator repeat after short periods.
    // The result is 0 to n - 1, and n must be positive.
    return static_cast<int>((s >> 16) % static_cast<uint32_t>(n));
  }
};

// Note names such as "A4", "C#5"; plain numbers are Hz.
float NoteHz(const std::string& n) {
  if (n.empty()) throw std::runtime_error("empty note");
  if (std::isdigit(static_cast<unsigned char>(n[0]))) return std::stof(n);
  // Semitones above C, since octave numbers change at C and not at A.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  if (letter < 'A' || letter > 'G') throw std::runtime_error("bad note " + n);
  int semis = base[letter - 'A'];
  size_t i = 1;
  if (i < n.size() && n[i] == '#') semis++, i++;
  else if (i < n.size() && n[i] == 'b') semis--, i++;
  int octave = std::stoi(n.substr(i));
  // A4 gives (4 + 1) * 12 + 9 = 69, the reference of 440 Hz; C#5 gives 73, four semitones higher,
  // about 554 Hz.
  int midi = (octave + 1) * 12 + semis;
  return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}


// A soft plucked tone: a few harmonics under an exponential decay.
void AddTone(std::vector<float>& buf, size_t start, float hz, float seconds, float decay, float gain,
             const std::string& wave, bool wrap) {
  size_t n = static_cast<size_t>(seconds * kSampleRate);
  float attack = 0.006f * kSampleRate;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // The 6 ms ramp starts the note from zero, which avoids a click at its onset.
    float env = std::exp(-t / decay) * std::min(1.f, i / attack);
    float tail = n - i < 200 ? (n - i) / 200.f : 1.f;  // no click at the cut
    float ph = 2 * kPi * hz * t;
    float v;
    if (wave == "bell") {
      // The upper partials are not whole multiples of the pitch, which makes the tone metallic.
      // They also fade sooner than the fundamental, so the note starts bright and ends almost
      // pure.
      v = std::sin(ph) + 0.5f * std::sin(ph * 2.76f) * std::exp(-t / (decay * 0.4f)) +
          0.25f * std::sin(ph * 5.4f) * std::exp(-t / (decay * 0.2f));
      // The three parts can add up to 1.75, and the factor brings that down to about 1. The soft
      // wave's 1.4 is scaled by 0.75 for the same reason.
      v *= 0.6f;
    } else if (wave == "soft") {
      v = std::sin(ph) + 0.3f * std::sin(2 * ph) + 0.1f * std::sin(3 * ph);
      v *= 0.75f;
    } else {
      v = std::sin(ph);
    }
    size_t at = start + i;
    // Past the end, a one-shot sound drops the rest of the note, while a loop carries it on from
    // the start of the buffer. Wrapping needs a buffer that is not empty, as its size is the
    // divisor.
    if (at >= buf.size()) {
      if (!wrap) break;
      at %= buf.size();
    }
    buf[at] += v * env * tail * gain;
  }
}

void Normalize(std::vector<float>& buf, float peak) {
  float m = 0;
  for (float v : buf) m = std::max(m, std::fabs(v));
  // Quiet buffers are raised as well as loud ones lowered. Pure silence is left alone, which
  // avoids a division by zero.
  if (m > 0) for (float& v : buf) v *= peak / m;
}

bool WriteWav(const std::string& path, const std::vector<float>& buf) {
  std::string data;
  // Bytes are put out lowest first by shifting, so the file is little-endian whatever the
  // machine's own byte order.
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto put16 = [&](uint16_t v) { data += static_cast<char>(v & 0xFF); data += static_cast<char>(v >> 8); };
  uint32_t bytes = static_cast<uint32_t>(buf.size() * 2);
  data += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the samples.
  // For 1000 samples that is 36 + 2000 = 2036.
  put32(36 + bytes);
  data += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kSampleRate);
  put32(kSampleRate * 2);
  put16(2);
  put16(16);
  data += "data";
  put32(bytes);
  for (float v : buf) {
    // Clamping comes before scaling, so the result always fits 16 bits: 1 becomes 32767 and -1
    // becomes -32767.
    long s = std::lround(std::clamp(v, -1.f, 1.f) * 32767.f);
    put16(static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

std::vector<float> Chime(const Recipe& r) {
  std::vector<std::string> notes = Tokenize(r.Get("notes", "C5"));
  float step = r.Num("step", 0.08f), decay = r.Num("decay", 0.3f);
  // Room for the steps plus four decay times of ringing. Three notes with the default step and
  // decay give 0.24 + 1.2 = 1.44 seconds.
  float length = r.Num("length", step * notes.size() + decay * 4);
  bool loop = r.Get("loop") == "1";
  std::vector<float> buf(static_cast<size_t>(length * kSampleRate), 0.f);
  for (size_t i = 0; i < notes.size(); ++i) {
    if (notes[i] == "-") continue;  // a rest
    // Five decay times let the note sink below one percent of its level before it is cut. The
    // start depends on the position in the list, so a rest still takes up its step.
    AddTone(buf, static_cast<size_t>(i * step * kSampleRate), NoteHz(notes[i]), decay * 5, decay,
            1.f, r.Get("wave", "bell"), loop);
  }
  return buf;
}

std::vector<float> Gong(const Recipe& r) {
  float hz = r.Num("freq", 110), length = r.Num("length", 2.5f);
  std::vector<float> buf(static_cast<size_t>(length * kSampleRate), 0.f);
  const float ratios[] = {1.f, 1.48f, 2.03f, 2.74f, 3.51f, 4.16f};
  const float gains[] = {1.f, 0.6f, 0.5f, 0.35f, 0.25f, 0.15f};
  for (size_t i = 0; i < buf.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float v = 0;
    for (int k = 0; k < 6; ++k) {
      float wob = 1 + 0.002f * std::sin(2 * kPi * 3.1f * t + k);
      // Higher partials die away faster, from a rate of 0.8 per second for the lowest to 3.3 for
      // the highest, so the strike is bright and the hum that remains is deep.
      v += gains[k] * std::sin(2 * kPi * hz * ratios[k] * wob * t) * std::exp(-t * (0.8f + k * 0.5f));
    }
    // The last 0.3 seconds fade out, since the low partial may still be sounding when the buffer
    // ends.
    float fade = std::min(1.f, (buf.size() - i) / (0.3f * kSampleRate));
    buf[i] = v * std::min(1.f, i / 80.f) * fade;
  }
  return buf;
}

// Filtered noise with a falling or rising brightness: paper, swishes.
std::vector<float> Noise(const Recipe& r) {
  float length = r.Num("length", 0.3f), from = r.Num("from", 3000), to = r.Num("to", 800);
  // When notes are given as well, Chime reads the same length and decay keys but has its own
  // defaults for them.
  float decay = r.Num("decay", length / 3);
  Lcg rng(static_cast<uint32_t>(r.Num("seed", 1)));
  std::vector<float> buf(static_cast<size_t>(length * kSampleRate), 0.f);
  float lp = 0, lp2 = 0;
  for (size_t i = 0; i < buf.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // The cutoff moves in a straight line over the sound: with the defaults it falls from 3000 to
    // 800 Hz and passes 1900 Hz halfway.
    float cut = from + (to - from) * t / length;
    // The smoothing factor of a one-pole low-pass filter at this cutoff. It is worked out anew for
    // each sample because the cutoff moves, and the filter runs twice in a row for a steeper
    // slope.
    float a = 1 - std::exp(-2 * kPi * cut / kSampleRate);
    lp += a * (rng.Next() - lp);
    lp2 += a * (lp - lp2);
    float env = std::min(1.f, t / 0.01f) * std::exp(-t / decay);
    float fade = std::min(1.f, (buf.size() - i) / 300.f);
    buf[i] = lp2 * env * fade;
  }
  if (r.params.count("notes")) {
    std::vector<float> tone = Chime(r);
    // The longer of the two parts sets the length, so neither the noise nor the ringing notes are
    // cut short.
    buf.resize(std::max(buf.size(), tone.size()), 0.f);
    for (size_t i = 0; i < tone.size(); ++i) buf[i] += tone[i] * r.Num("tone", 0.5f);
  }
  return buf;
}

// A seamless loop on a pentatonic scale: melody, bass and a soft pad,
// rendered into a ring so the last notes ring on into the first bar.
std::vector<float> Music(const Recipe& r) {
  float tempo = r.Num("tempo", 92);
  int bars = static_cast<int>(r.Num("bars", 8));
  float root = NoteHz(r.Get("root", "A3"));
  Lcg rng(static_cast<uint32_t>(r.Num("seed", 7)));
  // Two octaves of the major pentatonic scale, in semitones above the root. Its ten entries are
  // the reason the melody's degree is clamped to 0..9.
  const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
  float beat = 60.f / tempo;
  // Four beats to a bar: the default 8 bars at tempo 92 last 32 * 60 / 92, about 20.9 seconds.
  size_t total = static_cast<size_t>(bars * 4 * beat * kSampleRate);
  std::vector<float> buf(total, 0.f);
  auto hz = [&](int semis) { return root * std::pow(2.f, semis / 12.f); };
  std::string wave = r.Get("wave", "soft");
  float mdecay = r.Num("decay", 0.5f);
  int degree = 4;
  const int bassLine[] = {0, -5, -3, -5, 0, -8, -5, -7};  // root, fifth below, ...
  for (int bar = 0; bar < bars; ++bar) {
    size_t barStart = static_cast<size_t>(bar * 4 * beat * kSampleRate);
    int bass = bassLine[bar % 8];
    // The bass sounds an octave below the bar's chord. The second note, on the third beat, lies 7
    // semitones above it, a fifth.
    AddTone(buf, barStart, hz(bass - 12), beat * 4, beat * 1.5f, 0.55f, "soft", true);
    AddTone(buf, barStart + static_cast<size_t>(2 * beat * kSampleRate), hz(bass - 5), beat * 2, beat, 0.3f, "soft", true);
    // Pad: the chord on the bar's bass, quiet and slow.
    for (int k : {0, 4, 7}) AddTone(buf, barStart, hz(bass + k), beat * 4, beat * 3, 0.08f, "sine", true);
    float pos = 0;
    while (pos < 4) {
      // One beat, half a beat and one and a half are equally likely. The random calls share one
      // sequence, so adding, removing or reordering any of them changes the tune that a given seed
      // produces.
      float len = (rng.Below(3) == 0) ? 1.f : (rng.Below(2) ? 0.5f : 1.5f);
      // A note that would cross the bar line is shortened: at position 3.5 a length of 1.5 becomes
      // 0.5. Thus each bar's melody fills exactly four beats.
      if (pos + len > 4) len = 4 - pos;
      // The melody moves at most two scale steps at a time and carries its place over into the
      // next bar. It moves even when a rest follows.
      degree = std::clamp(degree + rng.Below(5) - 2, 0, 9);
      bool rest = rng.Below(7) == 0;
      if (!rest) {
        // A note rings for three times its written length, so neighbours overlap and the line
        // sounds connected.
        AddTone(buf, barStart + static_cast<size_t>(pos * beat * kSampleRate), hz(scale[degree]), len * beat * 3,
                mdecay, 0.5f, wave, true);
      }
      pos += len;
    }
  }
  return buf;
}

// The caller must make sure that the bytes lie inside the string; nothing is checked here.
uint32_t LeWord(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// Rewrites a 16-bit PCM WAV of another rate or channel count as mono at
// kSampleRate (channels averaged, linear interpolation).
void ToMixerFormat(const std::string& path, const Recipe& r) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint32_t channels = 0, rate = 0, bits = 0;
  std::string data;
  // Chunks start after the 12-byte RIFF header, and the loop goes on only while a whole 8-byte
  // chunk header is left.
  for (size_t at = 12; b.size() >= 12 && at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    // The stated size is cut to what the file really holds, so a chunk that claims more cannot
    // lead to a read past the end.
    const uint32_t size = std::min<uint32_t>(LeWord(b, at + 4, 4), static_cast<uint32_t>(b.size() - at - 8));
    if (id == "fmt " && size >= 16) {
      channels = LeWord(b, at + 10, 2);
      rate = LeWord(b, at + 12, 4);
      bits = LeWord(b, at + 22, 2);
    } else if (id == "data") {
      data = b.substr(at + 8, size);
    }
    // Chunks are padded to an even length: one with 5 bytes of content takes up 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (bits != 16 || channels == 0 || rate == 0) throw std::runtime_error(r.Where() + ": espeak-ng wrote no 16-bit PCM WAV");
  // A file already in the right format stays as it was written.
  if (channels == 1 && rate == static_cast<uint32_t>(kSampleRate)) return;
  const size_t frames = data.size() / (2 * channels);
  std::vector<float> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (uint32_t c = 0; c < channels; ++c)
      sum += static_cast<int16_t>(LeWord(data, (f * channels + c) * 2, 2)) / 32768.f;
    mono[f] = sum / channels;
  }
  // The product is formed in double, because a float cannot hold large sample counts exactly.
  std::vector<float> out(static_cast<size_t>(static_cast<double>(frames) * kSampleRate / rate));
  for (size_t i = 0; i < out.size(); ++i) {
    // The output sample's position in the source. If the source has half the target rate, sample 3
    // falls at 1.5 and is the mean of frames 1 and 2. Beyond the last frame, that frame is used
    // again.
    const double at = static_cast<double>(i) * rate / kSampleRate;
    const size_t k = static_cast<size_t>(at);
    const float t = static_cast<float>(at - k);
    out[i] = mono[k] * (1 - t) + (k + 1 < frames ? mono[k + 1] : mono[k]) * t;
  }
  if (!WriteWav(path, out)) throw std::runtime_error("cannot write " + path);
}

// Returns false when the speech program is absent or cannot be started, and throws when it ran but
// failed, so a caller can tell a missing tool from a broken recipe.
bool Voice(const std::string& path, const std::string& words, const std::string& espeak, const Recipe& r) {
  if (espeak.empty()) return false;
  std::string text;
  // Each bar character becomes a sentence end: "one|two" is spoken as "one. two".
  for (char ch : words) text += ch == '|' ? std::string(". ") : std::string(1, ch);
  std::string speed = r.Get("speed", "145"), voice = r.Get("voice", "en");
  // The arguments go to the program directly, without a shell, so quotes in the text need no
  // escaping. The "--" keeps a text that starts with a dash from being taken as an option.
  std::vector<std::string> args = {espeak, "-v", voice, "-s", speed, "-w", path, "--", text};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must be complete by now and stay unchanged
  // until the program has been started.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(r.Where() + ": espeak-ng failed");
  }
  if (access(path.c_str(), R_OK) != 0) throw std::runtime_error(r.Where() + ": espeak-ng wrote no file");
  ToMixerFormat(path, r);
  return true;
}

}  // namespace

// The first match in PATH order wins, and an unset PATH means /usr/bin. The empty result for no
// match is what makes Voice return false.
std::string FindEspeak() {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "/usr/bin");
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    std::string p = dir + "/espeak-ng";
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

// False can come only from Voice; the other makers either write the file or throw.
bool MakeSound(const Recipe& r, const std::string& path, const std::string& words, const std::string& espeak) {
  if (r.maker == "voice") return Voice(path, words, espeak, r);
  std::vector<float> buf;
  if (r.maker == "chime") buf = Chime(r);
  else if (r.maker == "gong") buf = Gong(r);
  else if (r.maker == "noise") buf = Noise(r);
  else if (r.maker == "music") buf = Music(r);
  else throw std::runtime_error(r.Where() + ": unknown sound maker " + r.maker);
  Normalize(buf, r.Num("peak", 0.7f));
  // Music counts as a loop without being told. A loop gets no fade, which would be heard as a gap
  // each time it starts over.
  bool loop = r.maker == "music" || r.Get("loop") == "1";
  // Counts back from the end: the last sample is multiplied by 0, the one before by 1/300, and so
  // on up to almost full level. The fade follows the scaling so that it does not affect the
  // measured peak.
  for (size_t i = 0; !loop && i < 300 && i < buf.size(); ++i) buf[buf.size() - 1 - i] *= i / 300.f;
  if (!WriteWav(path, buf)) throw std::runtime_error("cannot write " + path);
  return true;
}
