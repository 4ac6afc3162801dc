#pragma once
// Sounds and music: each CLSound plays an owned copy of a resource's bytes
// through an engine stream. A sound is in the music or the effects group;
// its engine volume (0..100) is its group's volume (0..10) times its own
// (0..10). Loaded sounds are listed in the sound registry so that group
// volumes and focus changes reach them all. The loading worker loads
// sounds (and so extends the registry) while the main thread walks it.
#include <cstdint>
#include <memory>

#include "engine/GameEngine.h"
#include "framework/media/PointerRegistry.h"
#include "framework/base/WString.h"

class CLResource;

class CLSound {
 public:
  static constexpr std::uint8_t MaxVolume = 10;

  CLSound() = default;
  virtual ~CLSound();
  CLSound(const CLSound&) = delete;
  CLSound& operator=(const CLSound&) = delete;

  // Loads the named resource; a missing name is a warning and changes nothing.
  void Initialize(const WString& name, bool isMusic, bool looped);
  void InitializeFromResource(CLResource* resource, bool isMusic, bool looped);
  // Ends the load. The playing flag and channel are left as they are.
  void Free();

  // From the start, stopping the channel it played on before. Does nothing
  // while not loaded.
  void Play();
  // Stops the channel when playing and clears playing.
  void Stop();
  bool IsPlaying() const;
  // Slides to silence over the given time; the channel goes on playing.
  void FadeOut(float seconds);

  // The engine volume this sound plays at now: group volume times own
  // volume (clamped to 0..10).
  int EngineVolume() const;

  // Owners read and set these directly (the own volume applies from the
  // next Play, FadeOut or group-volume change; a stopped channel is marked
  // by clearing playing).
  bool music = false;
  std::uint8_t volume = MaxVolume;
  bool loop = false;
  bool loaded = false;
  bool playing = false;
  bool resumeOnFocus = false;
  StreamHandle stream = 0;
  ChannelHandle channel = 0;
  std::uint32_t size = 0;
  std::unique_ptr<std::uint8_t[]> bytes;
};

// Group volumes, 0..10 (10 until the options are applied).
extern std::uint8_t MusicVolume;
extern std::uint8_t SoundVolume;

// Every loaded sound once, in loading order.
PointerRegistry<CLSound>& SoundRegistry();

// Set a group volume (values above 10 count as 10), then give every
// playing sound of either group its volume.
void SetMusicVolume(std::uint8_t value);
void SetSoundVolume(std::uint8_t value);
// Focus lost: pause every playing sound, remembering which still played.
void PauseAllSounds();
// Focus gained: resume the sounds that were still playing when paused.
void ResumeAllSounds();
