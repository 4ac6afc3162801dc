#pragma once
// Sound streams and their channels over SDL_mixer. Without a usable device
// the engine runs silent: loads still give handles, nothing is heard.
#include <cstdint>

#include "engine/GameEngine.h"

class Audio {
 public:
  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // headless: play into no device (tests). Logs "... using no sound" and
  // stays silent when no device can be opened; never fails.
  void Open(bool headless);
  void Close();
  // Once per frame, with the frame's time (volume slides).
  void Update(float seconds);
  bool IsSilent() const { return silent_; }

  StreamHandle Load(const void* data, std::uint32_t size);
  void Free(StreamHandle stream);
  ChannelHandle Play(StreamHandle stream, bool loop, int volume);
  void SetVolume(ChannelHandle channel, int volume);
  void Pause(ChannelHandle channel);
  void Resume(ChannelHandle channel);
  void Stop(ChannelHandle channel);
  bool IsPlaying(ChannelHandle channel);
  void SlideTo(ChannelHandle channel, float seconds, int volume, int pan, float pitch);

 private:
  bool silent_ = true;
};
