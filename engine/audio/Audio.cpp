#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/EngineLog.h"

// Locking: mutex_ guards the tables and is held around the mixer calls
// that act on them. The mixer's audio thread never takes mutex_; it takes
// only a voice's gainMutex (inside the mixer's own lock), so nothing may
// call the mixer while holding a gainMutex.

namespace {

// Process-wide, so a handle stays unique even across engine restarts.
std::atomic<std::uintptr_t> NextStream{1};
std::atomic<std::uintptr_t> NextChannel{1};

constexpr int MixChunkFrames = 512;  // about 23 ms, as 1024 frames at 44.1 kHz

float VolumeFraction(int volume) { return static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f; }

}  // namespace

// One mixer channel and the gain we apply to it. The mixer's own channel
// volume stays at full; this gain is the channel's volume, so a slide to 0
// leaves the channel playing (the mixer's fade would halt it).
struct Audio::Voice {
  int index = 0;
  ChannelHandle owner = 0;
  StreamHandle stream = 0;
  int outputChannels = 2;

  std::mutex gainMutex;
  float gain = 1;
  float target = 1;
  float step = 0;
  std::int64_t framesLeft = 0;

  // Runs on the mixer's thread for every buffer of this channel.
  static void Apply(int, void* stream, int len, void* udata) {
    auto* self = static_cast<Voice*>(udata);
    auto* samples = static_cast<Sint16*>(stream);
    const int count = len / static_cast<int>(sizeof(Sint16));
    std::lock_guard<std::mutex> lock(self->gainMutex);
    if (self->framesLeft == 0) {
      if (self->gain >= 1) return;
      if (self->gain <= 0) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
      }
    }
    const int perFrame = std::max(1, self->outputChannels);
    for (int i = 0; i < count; ++i) {
      if (i % perFrame == 0 && self->framesLeft > 0) {
        self->gain += self->step;
        if (--self->framesLeft == 0) self->gain = self->target;
      }
      samples[i] = static_cast<Sint16>(static_cast<float>(samples[i]) * self->gain);
    }
  }

  void SetGain(float value) {
    std::lock_guard<std::mutex> lock(gainMutex);
    gain = target = value;
    step = 0;
    framesLeft = 0;
  }
};

Audio::Audio() = default;
Audio::~Audio() { Close(); }

void Audio::MeasurePeak(void* self, std::uint8_t* stream, int len) {
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  int peak = 0;
  for (int i = 0; i < len / static_cast<int>(sizeof(Sint16)); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  auto& stored = static_cast<Audio*>(self)->peak_;
  int old = stored.load();
  while (peak > old && !stored.compare_exchange_weak(old, peak)) {
  }
}

void Audio::Open(bool headless) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (open_) return;
  open_ = true;
  silent_ = true;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const bool dummy = headless && (!driver || !*driver);
  if (dummy) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  audioSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!audioSubsystem_) {
    EngineLog(u"Sound init failed, using no sound");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  // One fixed format, that of the game's sound files, whatever the device
  // offers (SDL converts the mixed output): loading a sound is then a copy,
  // not a resampling.
  if (Mix_OpenAudioDevice(MixFrequency, AUDIO_S16SYS, MixChannels, MixChunkFrames, nullptr, 0) != 0) {
    EngineLog(u"Sound init failed, using no sound");
    Mix_Quit();
    // SDL's audio shutdown waits about 100 ms for its device thread: it is
    // left to Close, at the program's end, not paid before the first frame.
    return;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &outputChannels_);
  const int count = Mix_AllocateChannels(InitialChannels);
  for (int i = 0; i < count; ++i) {
    voices_.push_back(std::make_unique<Voice>());
    voices_.back()->index = i;
    voices_.back()->outputChannels = outputChannels_;
  }
  Mix_SetPostMix(MeasurePeak, this);
  silent_ = false;
}

void Audio::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_) return;
  if (!silent_) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [handle, stream] : streams_)
      if (stream.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(stream.chunk));
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioSubsystem_ = false;
  streams_.clear();
  channels_.clear();
  voices_.clear();
  open_ = false;
  silent_ = true;
}

void Audio::Update(float) {}

bool Audio::IsSilent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return silent_;
}

StreamHandle Audio::Load(const void* data, std::uint32_t size) {
  if (!data || size == 0 || size > MaxStreamBytes) {
    EngineLog(u"Can't load stream");
    return 0;
  }
  bool silent;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    silent = silent_;
  }
  Mix_Chunk* chunk = nullptr;
  if (!silent) {
    // Decoding takes long; the main thread keeps playing meanwhile.
    std::lock_guard<std::mutex> load(loadMutex_);
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw) chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) {
      EngineLog(u"Can't load stream");
      return 0;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (chunk && silent_) {
    // The device closed while we decoded.
    Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  StreamHandle handle = NextStream.fetch_add(1);
  streams_[handle].chunk = chunk;
  return handle;
}

void Audio::Free(StreamHandle stream) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = streams_.find(stream);
  if (it == streams_.end()) return;
  if (it->second.channel) Retire(it->second.channel);
  if (it->second.chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(it->second.chunk));
  streams_.erase(it);
}

Audio::Voice* Audio::Find(ChannelHandle channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return nullptr;
  Voice* voice = voices_[static_cast<size_t>(it->second)].get();
  return voice->owner == channel ? voice : nullptr;
}

void Audio::Retire(ChannelHandle channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  Voice& voice = *voices_[static_cast<size_t>(it->second)];
  Mix_HaltChannel(voice.index);
  auto stream = streams_.find(voice.stream);
  if (stream != streams_.end() && stream->second.channel == channel) stream->second.channel = 0;
  voice.owner = 0;
  voice.stream = 0;
  channels_.erase(it);
}

int Audio::FreeMixerChannel() {
  for (auto& voice : voices_) {
    if (voice->owner == 0) return voice->index;
    // A channel that ended gives its mixer channel up; paused and stopped
    // ones keep theirs so they can go on.
    if (!Mix_Playing(voice->index)) {
      Retire(voice->owner);
      return voice->index;
    }
  }
  const int have = static_cast<int>(voices_.size());
  if (have >= MaxChannels) return -1;
  const int count = Mix_AllocateChannels(std::min(MaxChannels, have * 2));
  for (int i = have; i < count; ++i) {
    voices_.push_back(std::make_unique<Voice>());
    voices_.back()->index = i;
    voices_.back()->outputChannels = outputChannels_;
  }
  return count > have ? have : -1;
}

ChannelHandle Audio::Play(StreamHandle stream, bool loop, int volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = streams_.find(stream);
  if (it == streams_.end()) return 0;
  if (it->second.channel) Retire(it->second.channel);
  const ChannelHandle handle = NextChannel.fetch_add(1);
  if (!it->second.chunk) return handle;  // silent: a channel that never plays
  const int index = FreeMixerChannel();
  if (index < 0) {
    EngineLog(u"Can't play stream: no free channel");
    return 0;
  }
  Voice& voice = *voices_[static_cast<size_t>(index)];
  voice.SetGain(VolumeFraction(volume));
  // Any effect left from the channel's last sound goes; ours goes on
  // before the sound starts, so no buffer is mixed without it.
  Mix_UnregisterAllEffects(index);
  Mix_RegisterEffect(index, Voice::Apply, nullptr, &voice);
  Mix_Volume(index, MIX_MAX_VOLUME);
  if (Mix_PlayChannel(index, static_cast<Mix_Chunk*>(it->second.chunk), loop ? -1 : 0) < 0) {
    EngineLog(u"Can't play stream");
    return 0;
  }
  voice.owner = handle;
  voice.stream = stream;
  channels_[handle] = index;
  it->second.channel = handle;
  return handle;
}

void Audio::SetVolume(ChannelHandle channel, int volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* voice = Find(channel)) voice->SetGain(VolumeFraction(volume));
}

void Audio::Pause(ChannelHandle channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* voice = Find(channel)) Mix_Pause(voice->index);
}

void Audio::Resume(ChannelHandle channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* voice = Find(channel))
    if (Mix_Playing(voice->index) && Mix_Paused(voice->index)) Mix_Resume(voice->index);
}

// The game stops a channel and later resumes it where it was, so stopping
// holds the position just as pausing does.
void Audio::Stop(ChannelHandle channel) { Pause(channel); }

bool Audio::IsPlaying(ChannelHandle channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* voice = Find(channel);
  return voice && Mix_Playing(voice->index) && !Mix_Paused(voice->index);
}

void Audio::SlideTo(ChannelHandle channel, float seconds, int volume, int, float) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* voice = Find(channel);
  if (!voice) return;
  std::lock_guard<std::mutex> gain(voice->gainMutex);
  const float target = volume < 0 ? voice->gain : VolumeFraction(volume);
  const double frames = static_cast<double>(seconds) * frequency_;
  if (!(frames >= 1)) {  // also catches NaN
    voice->gain = voice->target = target;
    voice->step = 0;
    voice->framesLeft = 0;
    return;
  }
  const double capped = std::min(frames, double{INT_MAX});
  voice->target = target;
  voice->framesLeft = static_cast<std::int64_t>(capped);
  voice->step = static_cast<float>((target - voice->gain) / capped);
}

float Audio::ChannelVolume(ChannelHandle channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* voice = Find(channel);
  if (!voice) return -1;
  std::lock_guard<std::mutex> gain(voice->gainMutex);
  return voice->gain * 100;
}

int Audio::TakeOutputPeak() { return peak_.exchange(0); }

int Audio::BusyChannels() {
  std::lock_guard<std::mutex> lock(mutex_);
  int busy = 0;
  for (auto& voice : voices_)
    if (voice->owner && Mix_Playing(voice->index)) ++busy;
  return busy;
}
