/*
 * Drives Audio against SDL's own test drivers, so no sound card is needed. Most of the tests run
 * on a fixture that opens the dummy driver, which throws the mixed sound away but takes time over
 * it as a device would; the last two tests make the opening fail and expect a silent object
 * instead. Sounds are built in memory or read from a small file, loaded to a stream handle and
 * played to a channel handle, and the results are read back through the volume, the busy count and
 * the output peak. Log messages go through one global pointer, which each test must aim at its own
 * list and clear before that list dies.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EngineLog.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// A mono 16-bit PCM WAV file of a sine tone.
std::string MakeWav(double seconds, double amplitude = 0.5, int rate = 22050) {
  // A part of a frame is dropped: 0.05 s at 22050 is 1102.5, so 1102 frames.
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    // The peak is amplitude times 32767, about 16383 for the default 0.5; the peak thresholds in
    // the tests are chosen from this. An amplitude above 1 would not fit the 16 bits.
    auto s = static_cast<int16_t>(amplitude * 32767 * std::sin(2 * M_PI * 440 * i / rate));
    data.push_back(static_cast<char>(s & 0xFF));
    data.push_back(static_cast<char>((s >> 8) & 0xFF));
  }
  // WAV numbers are stored low byte first whatever the machine: 22050 is 0x5622 and becomes 22 56
  // 00 00 in hex.
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The header is 44 bytes, and the RIFF size leaves out the first 8, hence 36 plus the data. Two
  // seconds give 44100 frames, 88200 data bytes and a RIFF size of 88236. The byte rate is rate *
  // 2 because a mono frame is 2 bytes.
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
         u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(data.size())) + data;
}

std::string OggTone() {  // 0.3 s, 440 Hz, mono
  return ReadFileBytes(ZEMRIKU_SOURCE_DIR "/tests/engine/data/tone.ogg");
}

// Polls every 5 ms and returns false once the limit has passed, so a sound that never ends fails
// the test and does not hang it. The condition is tested before the clock, so it runs at least
// once; it runs many times, so it must bear being repeated.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

std::vector<std::u16string>* Logged = nullptr;
// Keeps the bare format and ignores the arguments, so expected lines are compared with the
// unformatted text.
void CaptureLog(const char16_t* format, va_list) {
  if (Logged) Logged->push_back(format);
}

// Members are built in order and destroyed in reverse: the driver choice is in place before the
// Audio exists and outlasts it, and so does the list of log lines.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list and the sink come before Open, so that messages from the opening are caught too.
    Logged = &lines_;
    SetEngineLogSink(CaptureLog);
    audio_.Open(true);
    // A fatal failure here skips the test's body, though TearDown still runs.
    ASSERT_FALSE(audio_.IsSilent()) << "the dummy audio driver should open";
  }
  void TearDown() override {
    // Closed while the sink still has a live list to write to.
    audio_.Close();
    SetEngineLogSink(nullptr);
    Logged = nullptr;
  }
  StreamHandle Load(const std::string& bytes) {
    return audio_.Load(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  std::vector<std::u16string> lines_;
  Audio audio_;
};

TEST_F(AudioTest, WavAndOggPlayTogetherAndEnd) {
  StreamHandle wav = Load(MakeWav(0.3));
  StreamHandle ogg = Load(OggTone());
  ASSERT_NE(wav, 0u);
  ASSERT_NE(ogg, 0u);
  EXPECT_NE(wav, ogg);
  ChannelHandle a = audio_.Play(wav, false, 100);
  ChannelHandle b = audio_.Play(ogg, false, 100);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(audio_.IsPlaying(a));
  EXPECT_TRUE(audio_.IsPlaying(b));
  EXPECT_EQ(audio_.BusyChannels(), 2);
  // The WAV alone peaks near 16383 at full volume, so 10000 is within its reach.
  EXPECT_TRUE(WaitUntil([&] { return audio_.TakeOutputPeak() > 10000; })) << "nothing was mixed";
  EXPECT_TRUE(WaitUntil([&] { return !audio_.IsPlaying(a) && !audio_.IsPlaying(b); }));
  EXPECT_EQ(audio_.BusyChannels(), 0);
}

TEST_F(AudioTest, ReplayingAStreamRestartsItOnANewChannel) {
  // Two seconds is far longer than the test takes, so the first channel can only have stopped
  // because the second Play retired it.
  StreamHandle s = Load(MakeWav(2.0));
  ChannelHandle first = audio_.Play(s, false, 100);
  ChannelHandle second = audio_.Play(s, false, 100);
  EXPECT_NE(first, second);
  EXPECT_FALSE(audio_.IsPlaying(first));
  EXPECT_TRUE(audio_.IsPlaying(second));
  EXPECT_EQ(audio_.BusyChannels(), 1);
  // The retired handle cannot touch the new channel.
  audio_.Stop(first);
  audio_.SetVolume(first, 0);
  EXPECT_TRUE(audio_.IsPlaying(second));
  EXPECT_FLOAT_EQ(audio_.ChannelVolume(second), 100);
}

TEST_F(AudioTest, StaleHandlesDoNothingAfterEndAndAfterFree) {
  StreamHandle shortOne = Load(MakeWav(0.05));
  ChannelHandle ended = audio_.Play(shortOne, false, 100);
  ASSERT_TRUE(WaitUntil([&] { return !audio_.IsPlaying(ended); }));

  // The next sound takes the mixer channel the ended one had.
  StreamHandle longOne = Load(MakeWav(3.0));
  ChannelHandle live = audio_.Play(longOne, false, 80);
  ASSERT_TRUE(audio_.IsPlaying(live));
  audio_.Pause(ended);
  audio_.Stop(ended);
  audio_.SetVolume(ended, 5);
  audio_.SlideTo(ended, 0.01f, 0, -101, -1);
  audio_.Resume(ended);
  EXPECT_FALSE(audio_.IsPlaying(ended));
  EXPECT_TRUE(audio_.IsPlaying(live));
  EXPECT_FLOAT_EQ(audio_.ChannelVolume(live), 80);
  // A handle that no longer names a channel reports -1, which no real volume can be, since those
  // stay within 0 to 100.
  EXPECT_FLOAT_EQ(audio_.ChannelVolume(ended), -1);

  // Freeing a stream ends its channel; neither handle comes back.
  audio_.Free(longOne);
  EXPECT_FALSE(audio_.IsPlaying(live));
  EXPECT_EQ(audio_.Play(longOne, false, 100), 0u);
  audio_.Free(longOne);  // twice is harmless
  StreamHandle again = Load(MakeWav(0.05));
  // Handle numbers are not used again after a Free; otherwise an old copy could reach a newer
  // sound.
  EXPECT_NE(again, longOne);
  EXPECT_NE(again, shortOne);
  ChannelHandle fresh = audio_.Play(again, false, 100);
  EXPECT_NE(fresh, live);
  EXPECT_NE(fresh, ended);

  // Handle 0 and handles of the other kind are nothing.
  for (ChannelHandle h : {ChannelHandle{0}, ChannelHandle{again}}) {
    audio_.Pause(h);
    audio_.Resume(h);
    audio_.Stop(h);
    audio_.SetVolume(h, 50);
    audio_.SlideTo(h, 1, 0, -101, -1);
    EXPECT_FALSE(audio_.IsPlaying(h)) << h;
  }
  audio_.Free(0);
  EXPECT_EQ(audio_.Play(0, false, 100), 0u);
}

// Stop is held to the same rule as Pause: Resume continues the sound. About 100 ms of the 400 are
// played before the hold, which leaves some 300 ms to play after it.
TEST_F(AudioTest, PauseAndStopKeepThePositionForResume) {
  for (bool useStop : {false, true}) {
    SCOPED_TRACE(useStop ? "stop" : "pause");
    StreamHandle s = Load(MakeWav(0.4));
    ChannelHandle ch = audio_.Play(s, false, 100);
    std::this_thread::sleep_for(100ms);
    if (useStop) audio_.Stop(ch);
    else audio_.Pause(ch);
    EXPECT_FALSE(audio_.IsPlaying(ch));
    // Held well past its length: had it run on, it would have ended.
    std::this_thread::sleep_for(600ms);
    EXPECT_FALSE(audio_.IsPlaying(ch));
    audio_.Resume(ch);
    EXPECT_TRUE(audio_.IsPlaying(ch));
    const auto resumed = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return !audio_.IsPlaying(ch); }));
    // It went on from where it was, so less than the whole sound was left.
    EXPECT_LT(std::chrono::steady_clock::now() - resumed, 2000ms);
    // An ended channel stays ended.
    audio_.Resume(ch);
    EXPECT_FALSE(audio_.IsPlaying(ch));
    audio_.Free(s);
  }
}

TEST_F(AudioTest, SlideToSilenceKeepsPlaying) {
  StreamHandle s = Load(MakeWav(0.5, 0.9));
  // Looped, so the half-second tone cannot end by itself and be mistaken for silence from the
  // slide.
  ChannelHandle ch = audio_.Play(s, true, 100);
  ASSERT_TRUE(WaitUntil([&] { return audio_.TakeOutputPeak() > 20000; }));
  audio_.SlideTo(ch, 0.3f, 0, -101, -1);
  // Both bounds matter: below 90 the slide has begun, above 0 it has not finished. A jump straight
  // to 0 would never meet them, and neither would the -1 of a dead handle.
  ASSERT_TRUE(WaitUntil([&] {
    float v = audio_.ChannelVolume(ch);
    return v > 0 && v < 90;
  })) << "the volume should pass through the middle of the slide";
  ASSERT_TRUE(WaitUntil([&] { return audio_.ChannelVolume(ch) == 0; }));
  EXPECT_TRUE(audio_.IsPlaying(ch));
  // Reading the peak also resets it, so this call throws away what was mixed before the volume
  // reached 0.
  audio_.TakeOutputPeak();
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(audio_.TakeOutputPeak(), 0) << "a channel at volume 0 must be silent";
  EXPECT_TRUE(audio_.IsPlaying(ch));
  // A new volume brings it back.
  audio_.SetVolume(ch, 100);
  EXPECT_TRUE(WaitUntil([&] { return audio_.TakeOutputPeak() > 20000; }));
}

TEST_F(AudioTest, VolumeIsClampedAndScalesTheOutput) {
  StreamHandle s = Load(MakeWav(0.5, 0.8));
  ChannelHandle ch = audio_.Play(s, true, 250);
  EXPECT_FLOAT_EQ(audio_.ChannelVolume(ch), 100);
  audio_.SetVolume(ch, -20);
  EXPECT_FLOAT_EQ(audio_.ChannelVolume(ch), 0);
  audio_.SetVolume(ch, 25);
  EXPECT_FLOAT_EQ(audio_.ChannelVolume(ch), 25);
  audio_.TakeOutputPeak();
  std::this_thread::sleep_for(150ms);
  // The tone peaks near 0.8 of full scale; a quarter of that is about 6550.
  int peak = audio_.TakeOutputPeak();
  // The bounds tell a linear scale from others: full volume would give about 26200, and a squared
  // curve (a sixteenth) about 1640.
  EXPECT_GT(peak, 4000);
  EXPECT_LT(peak, 9000);
  // A slide of no time jumps; a negative target keeps the volume.
  audio_.SlideTo(ch, 0, 60, -101, -1);
  EXPECT_FLOAT_EQ(audio_.ChannelVolume(ch), 60);
  audio_.SlideTo(ch, 0.5f, -1, -101, -1);
  EXPECT_FLOAT_EQ(audio_.ChannelVolume(ch), 60);
}

TEST_F(AudioTest, DamagedSoundBytesGiveNoStream) {
  std::string wav = MakeWav(0.2);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Twenty bytes of the WAV end just after the length of its format block, so none of the format
  // itself is left.
  const Case cases[] = {
      {"not a sound", std::string(200, 'z')},
      {"wav header cut short", wav.substr(0, 20)},
      {"ogg cut after its first page", OggTone().substr(0, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so the comparison demands exactly one message per failed load.
    lines_.clear();
    EXPECT_EQ(Load(c.bytes), 0u);
    EXPECT_EQ(lines_, std::vector<std::u16string>{u"Can't load stream"});
  }
  EXPECT_EQ(audio_.Load(nullptr, 10), 0u);
  EXPECT_EQ(audio_.Load(wav.data(), 0), 0u);
}

TEST_F(AudioTest, LoadingOnAWorkerWhilePlaying) {
  const std::string wav = MakeWav(0.1);
  const std::string ogg = OggTone();
  std::vector<StreamHandle> loaded;
  // Only the worker touches the list of handles until the join, so it needs no lock.
  std::thread worker([&] {
    for (int i = 0; i < 30; ++i) {
      const std::string& bytes = i % 2 ? ogg : wav;
      loaded.push_back(audio_.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
  });
  StreamHandle mine = Load(MakeWav(0.05));
  // Each Play retires the channel of the pass before. What IsPlaying returns depends on timing and
  // is not checked; the loop is there to overlap these calls with the loads.
  for (int i = 0; i < 200; ++i) {
    ChannelHandle ch = audio_.Play(mine, false, 50);
    audio_.Pause(ch);
    audio_.Resume(ch);
    audio_.IsPlaying(ch);
  }
  worker.join();
  // A set drops repeats, so 30 entries mean that no two loads got the same handle.
  std::set<StreamHandle> distinct(loaded.begin(), loaded.end());
  EXPECT_EQ(distinct.size(), 30u);
  EXPECT_EQ(distinct.count(0), 0u);
  EXPECT_EQ(distinct.count(mine), 0u);
  for (StreamHandle s : loaded) EXPECT_NE(audio_.Play(s, false, 10), 0u);
}

TEST_F(AudioTest, MoreSoundsThanTheFirstChannelsAllPlay) {
  const std::string wav = MakeWav(0.2);
  std::vector<ChannelHandle> channels;
  // Every pass loads its own stream, because playing one stream again would retire its earlier
  // channel. Looping keeps them all busy until the count.
  for (int i = 0; i < Audio::InitialChannels + 8; ++i)
    channels.push_back(audio_.Play(Load(wav), true, 1));
  for (ChannelHandle ch : channels) EXPECT_TRUE(audio_.IsPlaying(ch));
  EXPECT_EQ(audio_.BusyChannels(), Audio::InitialChannels + 8);
}

// Without a device, Load and Play still give handles other than 0, so callers need no special
// case; only IsPlaying tells that nothing sounds. The fixture is not used because its SetUp
// demands a device that opens.
TEST(AudioSilent, NoDeviceMeansSilentAndHarmless) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  std::vector<std::u16string> lines;
  Logged = &lines;
  SetEngineLogSink(CaptureLog);
  Audio audio;
  audio.Open(true);
  EXPECT_TRUE(audio.IsSilent());
  EXPECT_EQ(lines, std::vector<std::u16string>{u"Sound init failed, using no sound"});
  const std::string wav = MakeWav(0.2);
  StreamHandle s = audio.Load(wav.data(), static_cast<uint32_t>(wav.size()));
  EXPECT_NE(s, 0u);
  ChannelHandle ch = audio.Play(s, false, 100);
  EXPECT_NE(ch, 0u);
  EXPECT_FALSE(audio.IsPlaying(ch));
  audio.SetVolume(ch, 50);
  audio.SlideTo(ch, 1, 0, -101, -1);
  audio.Pause(ch);
  audio.Resume(ch);
  audio.Stop(ch);
  EXPECT_FALSE(audio.IsPlaying(ch));
  audio.Free(s);
  audio.Close();
  SetEngineLogSink(nullptr);
  // The list is a local of this test, so the global must not keep pointing at it.
  Logged = nullptr;
}

// A device that starts but does not open (the disk driver writing into a
// folder that is not there): silent, and SDL's audio is shut down only at
// the close, not in the start-up.
TEST(AudioSilent, ADeviceThatDoesNotOpenIsShutDownOnlyAtTheClose) {
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", "/no/such/folder/zemriku.raw");
  std::vector<std::u16string> lines;
  Logged = &lines;
  SetEngineLogSink(CaptureLog);
  Audio audio;
  audio.Open(false);
  EXPECT_TRUE(audio.IsSilent());
  EXPECT_EQ(lines, std::vector<std::u16string>{u"Sound init failed, using no sound"});
  // The driver itself started, so a failed open must leave the subsystem up until Close.
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "still up after the failed open";
  audio.Close();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "shut down at the close";
  audio.Open(false);
  EXPECT_TRUE(audio.IsSilent()) << "and it may open again";
  audio.Close();
  // SDL counts the starts of a subsystem, so 0 here shows that the second failed open was matched
  // by its own shutdown as well.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  SetEngineLogSink(nullptr);
  Logged = nullptr;
}

}  // namespace
