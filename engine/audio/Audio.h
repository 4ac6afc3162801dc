#pragma once
// Sound streams and their channels over SDL_mixer. A stream is a decoded
// sound; playing it gives a channel on one of the mixer's channels, so any
// number of streams sound at once. A stream has at most one channel at a
// time: playing it again restarts it on a new channel handle and retires
// the old one.
//
// Handles are never reused: a handle that is 0, stale (its stream freed,
// its channel ended or replaced) or of the other kind does nothing and
// reads as not playing. Without a usable device the engine runs silent:
// loads still give stream handles and plays give channel handles, but
// nothing sounds and nothing reads as playing.
//
// Stream_Load may run on the loading worker while the main thread plays;
// every call here is safe from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/GameEngine.h"

class Audio {
 public:
  // The mixer's channel count to start with and the most it grows to.
  static constexpr int InitialChannels = 32;
  static constexpr int MaxChannels = 512;
  // The mixer's format, fixed: 16-bit mono at 22.05 kHz. Sound files in
  // it load without conversion; others are converted as they load.
  static constexpr int MixFrequency = 22050;
  static constexpr int MixChannels = 1;
  // Compressed sound files larger than this are refused.
  static constexpr std::uint32_t MaxStreamBytes = 256u << 20;

  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // headless: without SDL_AUDIODRIVER set, use SDL's dummy driver (sound is
  // mixed in real time but heard nowhere). Logs "... using no sound" and
  // stays silent when no device can be opened; never fails.
  void Open(bool headless);
  void Close();
  // Once per frame. Slides run in the mixer itself, so nothing waits for it.
  void Update(float seconds);
  bool IsSilent() const;

  StreamHandle Load(const void* data, std::uint32_t size);
  void Free(StreamHandle stream);
  ChannelHandle Play(StreamHandle stream, bool loop, int volume);
  // 0..100, clamped; ends a slide in progress.
  void SetVolume(ChannelHandle channel, int volume);
  // Pause and Stop both hold the channel where it is; Resume goes on from
  // there. A channel that has ended stays ended.
  void Pause(ChannelHandle channel);
  void Resume(ChannelHandle channel);
  void Stop(ChannelHandle channel);
  // False when ended, paused or stopped.
  bool IsPlaying(ChannelHandle channel);
  // Moves the volume linearly to `volume` (0..100; below 0 keeps it) over
  // `seconds`; the channel goes on playing, at volume 0 if that is the
  // target. Pan and pitch are not supported and keep their values.
  void SlideTo(ChannelHandle channel, float seconds, int volume, int pan, float pitch);

  // --- for tests ---
  // The current volume of a channel (0..100, following a slide), -1 when
  // the handle is not a live channel.
  float ChannelVolume(ChannelHandle channel);
  // The largest absolute sample the mixer has put out since the last call.
  int TakeOutputPeak();
  // Mixer channels in use by live channels.
  int BusyChannels();

 private:
  struct Voice;
  struct Stream {
    void* chunk = nullptr;  // Mix_Chunk, null while silent
    ChannelHandle channel = 0;
  };

  // All below with mutex_ held.
  Voice* Find(ChannelHandle channel);
  int FreeMixerChannel();
  void Retire(ChannelHandle channel);

  static void MeasurePeak(void* self, std::uint8_t* stream, int len);

  mutable std::mutex mutex_;
  std::atomic<int> peak_{0};
  // Serialises the decoders, which run outside mutex_.
  std::mutex loadMutex_;
  bool open_ = false;
  bool silent_ = true;
  bool audioSubsystem_ = false;
  int frequency_ = 0;
  int outputChannels_ = 0;
  std::unordered_map<StreamHandle, Stream> streams_;
  std::unordered_map<ChannelHandle, int> channels_;  // handle -> mixer channel
  std::vector<std::unique_ptr<Voice>> voices_;     // one per mixer channel
};
