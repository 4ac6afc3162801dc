#include "engine/audio/Audio.h"

#include "engine/core/EngineLog.h"

Audio::Audio() = default;
Audio::~Audio() { Close(); }

void Audio::Open(bool) { silent_ = true; }
void Audio::Close() {}
void Audio::Update(float) {}

StreamHandle Audio::Load(const void*, std::uint32_t) { return 0; }
void Audio::Free(StreamHandle) {}
ChannelHandle Audio::Play(StreamHandle, bool, int) { return 0; }
void Audio::SetVolume(ChannelHandle, int) {}
void Audio::Pause(ChannelHandle) {}
void Audio::Resume(ChannelHandle) {}
void Audio::Stop(ChannelHandle) {}
bool Audio::IsPlaying(ChannelHandle) { return false; }
void Audio::SlideTo(ChannelHandle, float, int, int, float) {}
