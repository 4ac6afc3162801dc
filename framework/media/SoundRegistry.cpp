#include <algorithm>

#include "framework/media/Sound.h"

std::uint8_t MusicVolume = CLSound::MaxVolume;
std::uint8_t SoundVolume = CLSound::MaxVolume;

PointerRegistry<CLSound>& SoundRegistry() {
  // Never destroyed: sounds that are static objects free themselves (and
  // leave the registry) during the program's own exit.
  static auto* registry = new PointerRegistry<CLSound>;
  return *registry;
}

namespace {
// What a walk needs of a sound, read under the registry's lock: the worker
// may free or load sounds meanwhile, and the engine is called without it.
struct SoundState {
  CLSound* sound;
  bool playing;
  bool resumeOnFocus;
  ChannelHandle channel;
  int volume;
};

std::vector<SoundState> ReadSounds() {
  return SoundRegistry().Read([](CLSound* s) {
    return SoundState{s, s->playing, s->resumeOnFocus, s->channel, s->EngineVolume()};
  });
}

void ApplyVolumes() {
  if (!Hge) return;
  for (const SoundState& s : ReadSounds())
    if (s.channel) Hge->Channel_SetVolume(s.channel, s.volume);
}
}  // namespace

void SetMusicVolume(std::uint8_t value) {
  MusicVolume = std::min(value, CLSound::MaxVolume);
  ApplyVolumes();
}

void SetSoundVolume(std::uint8_t value) {
  SoundVolume = std::min(value, CLSound::MaxVolume);
  ApplyVolumes();
}

void PauseAllSounds() {
  if (!Hge) return;
  for (const SoundState& s : ReadSounds()) {
    if (!s.playing) continue;
    // Only the focus handlers on the main thread touch this flag.
    s.sound->resumeOnFocus = Hge->Channel_IsPlaying(s.channel);
    Hge->Channel_Pause(s.channel);
  }
}

void ResumeAllSounds() {
  if (!Hge) return;
  for (const SoundState& s : ReadSounds())
    if (s.playing && s.resumeOnFocus) Hge->Channel_Resume(s.channel);
}
