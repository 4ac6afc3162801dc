/*
 * Copies a resource's bytes, opens an engine stream on the copy and plays it on one channel at a
 * time. Loaded and playing are separate flags: Play needs the first, while Stop and FadeOut look
 * only at the second. Playing records that Play was called without a later Stop, so IsPlaying also
 * asks the engine whether the channel still sounds.
 */
#include "framework/media/Sound.h"

#include <algorithm>

#include "framework/loop/CLEngine.h"
#include "framework/resources/CLResource.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/SourceBytes.h"

CLSound::~CLSound() { Free(); }

void CLSound::Initialize(const WString& name, bool isMusic, bool looped) {
  CLResource* resource = FindResource(name);
  if (!resource) {
    Log(LogWarning, FormatWString(u"CLSound::Initialize: resource %s doesn't exist", name.c_str()));
    return;
  }
  InitializeFromResource(resource, isMusic, looped);
}

void CLSound::InitializeFromResource(CLResource* resource, bool isMusic, bool looped) {
  // The former sound goes even when the new resource is null or unreadable.
  Free();
  if (!resource) return;
  SourceBytes copy;
  if (!ReadSourceBytes(resource->source.get(), copy)) {
    Log(LogWarning, FormatWString(u"CLSound::InitializeFromResource: can't read resource %s",
                                  resource->GetName().c_str()));
    return;
  }
  bytes = std::move(copy.data);
  size = copy.size;
  // Without an engine the stream is 0, yet the sound still counts as loaded.
  stream = Hge ? Hge->Stream_Load(bytes.get(), size) : 0;
  music = isMusic;
  loop = looped;
  loaded = true;
  // Last: a walker that finds the sound in the registry sees it whole.
  SoundRegistry().Add(this);
}

void CLSound::Free() {
  if (!loaded) return;
  // First out of the registry, so no walk reaches a stream being freed.
  SoundRegistry().Remove(this);
  // The stream is freed before the bytes it was made from.
  if (HgeRunning && Hge && stream) Hge->Stream_Free(stream);
  stream = 0;
  bytes.reset();
  size = 0;
  loaded = false;
}

int CLSound::EngineVolume() const {
  const int group = music ? MusicVolume : SoundVolume;
  // Group 7 and own volume 5 give 35; a group of 12 counts as 10.
  return std::min<int>(group, MaxVolume) * std::min<int>(volume, MaxVolume);
}

void CLSound::Play() {
  if (!loaded || !Hge) return;
  if (playing) {
    Hge->Channel_Stop(channel);
    playing = false;
  }
  channel = Hge->Stream_Play(stream, loop, EngineVolume());
  playing = true;
}

void CLSound::Stop() {
  if (!playing) return;
  if (Hge) Hge->Channel_Stop(channel);
  playing = false;
}

bool CLSound::IsPlaying() const { return playing && Hge && Hge->Channel_IsPlaying(channel); }

void CLSound::FadeOut(float seconds) {
  if (!playing || !Hge) return;
  // Sets the slide's starting level from the volumes as they are now.
  Hge->Channel_SetVolume(channel, EngineVolume());
  Hge->Channel_SlideTo(channel, seconds, 0, -101, -1);
}
