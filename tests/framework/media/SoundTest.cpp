// Sounds over the headless engine (real streams on SDL's dummy audio
// device); the engine is wrapped so the tests see the volumes it was given.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "framework/media/MediaSupport.h"
#include "framework/media/Sound.h"

using namespace media_test;
using namespace std::chrono_literals;

namespace {

// A mono 16-bit PCM WAV file of a sine tone.
std::string Wav(double seconds, int rate = 22050) {
  // The cast drops a part frame: 0.05 s at 22050 Hz is 1102.5, so the tone has 1102 frames and
  // 2204 data bytes.
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    auto s = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 440 * i / rate));
    // Samples are stored low byte first, as WAV wants. The peak of 16000 stays well inside the
    // signed 16-bit range.
    data.push_back(static_cast<char>(s & 0xFF));
    data.push_back(static_cast<char>((s >> 8) & 0xFF));
  }
  std::string out = "RIFF";
  // The RIFF size counts what follows this word: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data chunk header, together 36, plus the samples. The 0.05 s tone gives 36 + 2204 = 2240.
  AppendPackWord(out, 36 + static_cast<uint32_t>(data.size()));
  out += "WAVEfmt ";
  AppendPackWord(out, 16);
  // The length 4 is needed because the literal holds zero bytes; without it the string would end
  // at the first one. The two words say PCM and one channel.
  out += std::string("\x01\x00\x01\x00", 4);
  AppendPackWord(out, rate);
  // Bytes per second: one channel of two bytes a sample, so 44100 at the default rate.
  AppendPackWord(out, rate * 2);
  out += std::string("\x02\x00\x10\x00", 4);
  out += "data";
  AppendPackWord(out, static_cast<uint32_t>(data.size()));
  return out + data;
}

// Polls every 5 ms and gives up with false after 5 s. The condition is tested before the clock, so
// one that already holds returns at once.
bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// The headless engine, remembering what the sounds asked of it.
class RecordingEngine : public HeadlessEngine {
 public:
  // What was asked of one channel. The -1 defaults keep "never asked" apart from a real request
  // for volume 0.
  struct Channel {
    int volume = -1;        // the last volume given at play or set
    int slideTarget = -1;   // the last slide's target
    float slideSeconds = 0;
    int pauses = 0, resumes = 0, stops = 0;
  };

  ChannelHandle Stream_Play(StreamHandle stream, bool loop, int volume) override {
    // The base call comes first because the handle it returns is the key of the record. It also
    // runs outside the lock, as in the other overrides, so the mutex covers the bookkeeping alone.
    ChannelHandle c = HeadlessEngine::Stream_Play(stream, loop, volume);
    std::lock_guard<std::mutex> lock(mutex_);
    ++plays_;
    channels_[c].volume = volume;
    return c;
  }
  void Channel_SetVolume(ChannelHandle c, int volume) override {
    HeadlessEngine::Channel_SetVolume(c, volume);
    std::lock_guard<std::mutex> lock(mutex_);
    channels_[c].volume = volume;
  }
  void Channel_SlideTo(ChannelHandle c, float seconds, int volume, int pan, float pitch) override {
    HeadlessEngine::Channel_SlideTo(c, seconds, volume, pan, pitch);
    std::lock_guard<std::mutex> lock(mutex_);
    // The target goes into its own field and leaves the recorded volume as it was, so a test can
    // tell a fade from a direct volume change.
    channels_[c].slideTarget = volume;
    channels_[c].slideSeconds = seconds;
    // These checks sit in the override so that a slide with another pan or pitch fails whichever
    // test caused it.
    EXPECT_EQ(pan, -101);
    EXPECT_EQ(pitch, -1);
  }
  void Channel_Pause(ChannelHandle c) override {
    HeadlessEngine::Channel_Pause(c);
    std::lock_guard<std::mutex> lock(mutex_);
    ++channels_[c].pauses;
  }
  void Channel_Resume(ChannelHandle c) override {
    HeadlessEngine::Channel_Resume(c);
    std::lock_guard<std::mutex> lock(mutex_);
    ++channels_[c].resumes;
  }
  void Channel_Stop(ChannelHandle c) override {
    HeadlessEngine::Channel_Stop(c);
    std::lock_guard<std::mutex> lock(mutex_);
    ++channels_[c].stops;
  }
  StreamHandle Stream_Load(const void* data, std::uint32_t size) override {
    StreamHandle s = HeadlessEngine::Stream_Load(data, size);
    std::lock_guard<std::mutex> lock(mutex_);
    ++loads_;
    return s;
  }
  void Stream_Free(StreamHandle s) override {
    HeadlessEngine::Stream_Free(s);
    std::lock_guard<std::mutex> lock(mutex_);
    ++frees_;
  }

  // Returns a copy taken under the lock, so the caller can read it while other threads go on. An
  // unknown handle gets a fresh default entry, which is why asking about a sound that never played
  // gives zero counts.
  Channel Of(ChannelHandle c) {
    std::lock_guard<std::mutex> lock(mutex_);
    return channels_[c];
  }
  int Plays() {
    std::lock_guard<std::mutex> lock(mutex_);
    return plays_;
  }
  int Frees() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frees_;
  }

 protected:
  // Protected, so a test can neither put this engine on the stack nor delete it through this type.
  ~RecordingEngine() override = default;

 private:
  // Guards the map and the counters, since a worker thread may load and free streams while the
  // main thread pauses, resumes and sets volumes.
  std::mutex mutex_;
  std::map<ChannelHandle, Channel> channels_;
  int plays_ = 0, loads_ = 0, frees_ = 0;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = new RecordingEngine;
    env.StartEngine(engine);
    // A fatal failure here ends SetUp, and the test framework then does not run the test body.
    ASSERT_FALSE(Hge->Sound_IsSilent()) << "the dummy audio driver should open";
    // The two-second sounds outlast the short steps of a test, while the 0.05 s one is there to
    // end by itself.
    env.OpenPack({{{"/Music", 2, Wav(2.0)}, {"/Effect", 2, Wav(2.0)}, {"/Blip", 2, Wav(0.05)}}});
  }

  // Declared before env so that the variable is set before the engine starts, and restored only
  // after env is gone.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  MediaEnv env;
  RecordingEngine* engine = nullptr;
};

// Own and group volume both run from 0 to 10 and are capped there, so their product is the
// engine's 0 to 100. An own volume of 200 with group 4 gives 10 * 4 = 40.
TEST_F(SoundTest, VolumeIsGroupTimesOwn) {
  struct Case {
    const char* name;
    bool music;
    uint8_t own, musicGroup, effectsGroup;
    int engineVolume;
  };
  const Case cases[] = {
      {"music 9 times own 10", true, 10, 9, 10, 90},
      {"effects 0 silences an effect", false, 10, 10, 0, 0},
      {"effects 0 leaves music alone", true, 10, 10, 0, 100},
      {"music 0 leaves effects alone", false, 10, 0, 6, 60},
      {"own 7 times music 10", true, 7, 10, 10, 70},
      {"own volume above 10 counts as 10", false, 200, 10, 4, 40},
      {"group volume above 10 counts as 10", true, 10, 77, 10, 100},
      {"own 0", true, 0, 10, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetMusicVolume(c.musicGroup);
    SetSoundVolume(c.effectsGroup);
    // The setter itself caps the stored group volume: after a request for 77 it may not exceed 10.
    EXPECT_LE(MusicVolume, 10);
    CLSound s;
    s.Initialize(c.music ? u"/Music" : u"/Effect", c.music, false);
    s.volume = c.own;
    s.Play();
    EXPECT_EQ(engine->Of(s.channel).volume, c.engineVolume);
    s.Stop();
  }
}

TEST_F(SoundTest, GroupVolumeChangesReachPlayingSoundsAndKeepTheirOwnVolume) {
  SetMusicVolume(10);
  SetSoundVolume(10);
  CLSound music, effect;
  music.Initialize(u"/Music", true, true);
  effect.Initialize(u"/Effect", false, false);
  // The music's own volume differs from 10 so that losing it would show: 7 * 10 = 70 and then 7 *
  // 5 = 35, where a forgotten own volume would give 50.
  music.volume = 7;
  music.Play();
  effect.Play();
  EXPECT_EQ(engine->Of(music.channel).volume, 70);
  SetMusicVolume(5);
  EXPECT_EQ(engine->Of(music.channel).volume, 35);
  EXPECT_EQ(engine->Of(effect.channel).volume, 100);
  SetSoundVolume(0);
  EXPECT_EQ(engine->Of(effect.channel).volume, 0);
  EXPECT_EQ(engine->Of(music.channel).volume, 35);
  EXPECT_TRUE(music.IsPlaying());
}

TEST_F(SoundTest, PlayStopAndIsPlaying) {
  CLSound s;
  EXPECT_FALSE(s.IsPlaying()) << "never played";
  s.Play();
  EXPECT_EQ(engine->Plays(), 0) << "not loaded: nothing to play";
  EXPECT_FALSE(s.playing);

  s.Initialize(u"/Effect", false, false);
  s.Play();
  // Kept because the next Play overwrites the sound's channel, and the old one must still be
  // checked.
  const ChannelHandle first = s.channel;
  EXPECT_TRUE(s.IsPlaying());
  s.Play();  // from the start again, on a new channel
  EXPECT_NE(s.channel, first);
  EXPECT_EQ(engine->Of(first).stops, 1);
  EXPECT_FALSE(Hge->Channel_IsPlaying(first));
  EXPECT_TRUE(s.IsPlaying());
  s.Stop();
  EXPECT_FALSE(s.playing);
  EXPECT_FALSE(s.IsPlaying());

  s.Free();
  // Earlier plays have already raised the counter, so the check compares against this value
  // instead of zero.
  const int plays = engine->Plays();
  s.Play();
  EXPECT_EQ(engine->Plays(), plays) << "freed: nothing to play";
  EXPECT_FALSE(s.IsPlaying());

  CLSound blip;
  blip.Initialize(u"/Blip", false, false);
  blip.Play();
  EXPECT_TRUE(WaitUntil([&] { return !blip.IsPlaying(); })) << "an unlooped sound ends";
  EXPECT_TRUE(blip.playing) << "only the engine knows it ended";
}

TEST_F(SoundTest, FocusLossPausesAndRegainResumesOnlyWhatStillPlayed) {
  CLSound music, blip, idle;
  music.Initialize(u"/Music", true, true);
  blip.Initialize(u"/Blip", false, false);
  idle.Initialize(u"/Effect", false, false);
  music.Play();
  blip.Play();
  // The blip must have ended before the pause. Its playing flag is still true then, so a pause
  // that went by the flag alone would mark it for resuming.
  ASSERT_TRUE(WaitUntil([&] { return !blip.IsPlaying(); }));

  PauseAllSounds();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(music.resumeOnFocus);
  EXPECT_FALSE(blip.resumeOnFocus);
  EXPECT_EQ(engine->Of(music.channel).pauses, 1);
  EXPECT_EQ(engine->Of(idle.channel).pauses, 0) << "never played";

  ResumeAllSounds();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(engine->Of(music.channel).resumes, 1);
  EXPECT_EQ(engine->Of(blip.channel).resumes, 0) << "an ended effect does not start again";
  EXPECT_FALSE(blip.IsPlaying());
  EXPECT_FALSE(idle.IsPlaying());
}

TEST_F(SoundTest, FadeOutKeepsPlayingSilentlyUntilAGroupVolumeChange) {
  SetMusicVolume(8);
  CLSound music;
  music.Initialize(u"/Music", true, true);
  music.Play();
  music.FadeOut(0.05f);
  // The recorded volume is still 8 * 10 = 80 because the fade reached the engine as a slide to 0,
  // not as a new volume.
  EXPECT_EQ(engine->Of(music.channel).volume, 80);
  EXPECT_EQ(engine->Of(music.channel).slideTarget, 0);
  EXPECT_FLOAT_EQ(engine->Of(music.channel).slideSeconds, 0.05f);
  // Three times the length of the slide, so the fade is over when the state is checked.
  std::this_thread::sleep_for(150ms);
  EXPECT_TRUE(music.playing);
  EXPECT_TRUE(music.IsPlaying()) << "faded, not stopped";
  // A group change sets the volume directly, 6 * 10 = 60, and so brings the faded sound back.
  SetMusicVolume(6);
  EXPECT_EQ(engine->Of(music.channel).volume, 60);

  CLSound never;  // fading what does not play does nothing
  never.Initialize(u"/Effect", false, false);
  never.FadeOut(1);
  EXPECT_EQ(never.channel, 0u);
}

TEST_F(SoundTest, TheRegistryHoldsEachLoadedSoundOnceInLoadingOrder) {
  CLSound a, b, c;
  a.Initialize(u"/Music", true, true);
  b.Initialize(u"/Effect", false, false);
  c.Initialize(u"/Missing", false, false);
  EXPECT_EQ(env.LogLines("CLSound::Initialize: resource /Missing doesn't exist").size(), 1u);
  EXPECT_FALSE(c.loaded);
  EXPECT_EQ(SoundRegistry().Snapshot(), (std::vector<CLSound*>{&a, &b}));

  a.Initialize(u"/Blip", false, false);  // a new load ends the old one
  // A reload takes the sound out and adds it at the end, so a now follows b. The one freed stream
  // is its old one.
  EXPECT_EQ(SoundRegistry().Snapshot(), (std::vector<CLSound*>{&b, &a}));
  EXPECT_EQ(engine->Frees(), 1);
  EXPECT_FALSE(a.music);

  b.Initialize(u"/Missing", true, true);  // a missing name changes nothing
  EXPECT_TRUE(b.loaded);
  EXPECT_FALSE(b.music);

  b.Free();
  b.Free();
  EXPECT_FALSE(b.loaded);
  EXPECT_EQ(b.size, 0u);
  EXPECT_EQ(b.bytes, nullptr);
  // One stream from reloading a and one from b. Neither the failed load of b nor its second Free
  // added to the count.
  EXPECT_EQ(engine->Frees(), 2);
  EXPECT_EQ(SoundRegistry().Snapshot(), (std::vector<CLSound*>{&a}));

  // Once the engine has stopped, the stream is the engine's to drop.
  HgeRunning = false;
  a.Free();
  // With the engine marked as stopped, Free still drops the bytes and the registry entry but does
  // not ask for the stream to be freed, so the count stays at 2.
  EXPECT_EQ(engine->Frees(), 2);
  EXPECT_EQ(a.bytes, nullptr);
  EXPECT_EQ(SoundRegistry().Size(), 0u);
}

TEST_F(SoundTest, TheWorkerLoadsWhileTheMainThreadWalks) {
  CLSound music;
  music.Initialize(u"/Music", true, true);
  music.Play();
  constexpr int Count = 200;
  // Sized before the worker starts and not resized later, because the registry holds pointers to
  // these elements.
  std::vector<CLSound> sounds(Count);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < Count; ++i) sounds[i].Initialize(i % 2 ? u"/Effect" : u"/Blip", false, i % 3 == 0);
    // Reloading frees while the main thread may still hold the old entry.
    for (int i = 0; i < Count; i += 2) sounds[i].Initialize(u"/Blip", false, false);
    // Set after both loading passes, so the main thread's walks can overlap the reloads too.
    done = true;
  });
  int walks = 0;
  // At least 10 walks are made even if the worker finishes first.
  while (!done || walks < 10) {
    PauseAllSounds();
    ResumeAllSounds();
    // The remainder runs through 0 to 10, the whole range of a group volume.
    SetMusicVolume(static_cast<uint8_t>(walks % 11));
    ++walks;
  }
  worker.join();
  // All 200 sounds plus the music: the 100 reloads replaced their entries and did not add second
  // ones.
  EXPECT_EQ(SoundRegistry().Size(), static_cast<size_t>(Count + 1));
  // Each pause in the loop is followed by a resume, so the music must be running when the walks
  // end.
  EXPECT_TRUE(music.IsPlaying());
}

}  // namespace
