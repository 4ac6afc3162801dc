// The journal scene through the frame loop: fades, the hold with and
// without a voice, and input in each state.
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/loop/SceneId.h"
#include "game/screens/story/CSceneJournal.h"
#include "screens/story/StorySupport.h"

using namespace story_test;

namespace {

// Pages are numbered from 01 here, while the scene's page indexes start at 0. With voices false
// the sound entries are left out, so the pages have no voice to play.
PackWriterBlock JournalPack(bool voices) {
  PackWriterBlock pack;
  for (int i = 1; i <= 20; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/Journal/Img%02d", i);
    pack.push_back({name, 0, SolidPng(8 + i, 6, Green)});
    std::snprintf(name, sizeof name, "/Journal/Snd%02d", i);
    if (voices) pack.push_back(Sound(name));
  }
  return pack;
}

// Within a fade each step moves the alpha by 4, so a fade-in cut at 80 needs 20 steps up and 20
// down, 40 frames in all. From the hold the fade-out takes its full 63: a click with frame 101
// gives 100 + 63 = 163.
TEST(Journal, FadesHoldsAndLeadsToTheLevel) {
  struct Case {
    const char* what;
    bool voice;
    int clickAt;     // input with this frame (0: none)
    int voiceEndsAt; // the voice ends after this frame (0: never)
    int frames;      // to the request for the level, -1: none
    std::vector<std::pair<int, int>> alphas;  // page alpha after these frames
    // Play and Slide calls over the whole run; a click during the fade-in leaves both at 0, as the
    // voice has not started by then.
    int plays, slides;
  };
  const Case cases[] = {
      // 63 steps in, the hold until the step after the voice ends, 63 out.
      {"no input, with a voice", true, 0, 163, 63 + 101 + 63,
       {{1, 4}, {62, 248}, {63, 248}, {100, 255}, {164, 255}, {165, 248}, {226, 4}}, 1, 0},
      {"no input, no voice: the page waits", false, 0, 0, -1, {{63, 248}, {1500, 255}}, 0, 0},
      {"a click at fade-in step 20 fades out from there", true, 21, 0, 40,
       {{20, 80}, {21, 76}, {39, 4}}, 0, 0},
      {"a click in the first frame ends at the next step", true, 1, 0, 1, {}, 0, 0},
      {"a click in the hold fades the voice over two seconds", true, 101, 0, 163,
       {{100, 255}, {101, 248}, {162, 4}}, 1, 1},
      {"a click in the hold of a page without a voice", false, 101, 0, 163, {{101, 248}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSceneJournal scene;
    // Declared after the scene so that it is destroyed first: its destructor pauses and ends the
    // scene, which must still exist.
    StoryEnv env(JournalPack(c.voice), Text("skip", 1, "XW"));
    scene.Initialize();
    scene.SetPage(0);
    env.Open(scene);
    EXPECT_EQ(scene.HasVoice(), c.voice);
    const int frames = env.FramesToRequest(1500, [&](int frame) {
      if (frame == c.clickAt) env.engine->SetButton(1, true);
      if (frame == c.clickAt + 1) env.engine->SetButton(1, false);
      // Without the second condition, a case with 0 would match frame 1 and try to end a voice
      // there.
      if (frame == c.voiceEndsAt + 1 && c.voiceEndsAt > 0) {
        ASSERT_TRUE(env.engine->StreamPlaying(scene.Voice().stream));
        env.engine->EndStream(scene.Voice().stream);
      }
      // This runs before its frame, so the alpha after 100 frames is read at frame 101.
      for (const auto& [after, alpha] : c.alphas)
        if (frame == after + 1) {
          EXPECT_EQ(scene.Page().GetAlpha(), alpha) << "after " << after;
        }
    });
    EXPECT_EQ(frames, c.frames);
    if (frames > 0) {
      EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Game));
      // Nothing still sounds when the level starts.
      EXPECT_TRUE(env.engine->PlayingStreams().empty());
    } else {
      EXPECT_EQ(scene.GetState(), JournalHold);
    }
    // The callback's last frame is 1500, so a value after 1500 frames can only be checked once the
    // loop is over.
    for (const auto& [after, alpha] : c.alphas)
      if (after == 1500) {
        EXPECT_EQ(scene.Page().GetAlpha(), alpha);
      }
    EXPECT_EQ(env.engine->Plays(), c.plays);
    const auto slides = env.engine->CallsOf(RecordingEngine::Call::Slide);
    ASSERT_EQ(static_cast<int>(slides.size()), c.slides);
    if (c.slides) {
      EXPECT_FLOAT_EQ(slides[0].seconds, 2.0f);
    }
  }
}

TEST(Journal, ShowsThePageTheMenuChose) {
  struct Case {
    int page;
    int shown;  // page index shown
  };
  // Both ends of the range, one page between, and two indexes outside it that fall back to page 0
  // and account for the two log lines expected at the end.
  const Case cases[] = {{0, 0}, {19, 19}, {7, 7}, {20, 0}, {-1, 0}};
  CSceneJournal scene;
  StoryEnv env(JournalPack(true), "");
  scene.Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    scene.SetPage(c.page);
    env.Open(scene);
    EXPECT_EQ(scene.Page().GetTexture(), &scene.PageTexture(c.shown));
    EXPECT_EQ(scene.Page().GetWidth(), 1024);
    // Runs the whole fade-in, so that the voice is playing when it is checked.
    env.Frames(63);
    char voice[32];
    std::snprintf(voice, sizeof voice, "/Journal/Snd%02d", c.shown + 1);
    EXPECT_EQ(env.engine->PlayingSounds(), std::vector<std::string>{SoundBytes(voice)});
    env.Close();
  }
  EXPECT_EQ(env.env.LogLines("CSceneJournal::Begin: No journal page").size(), 2u);
}

// The pack has voices, yet HasVoice is false, so no voice end can close the hold.
TEST(Journal, ASilentEngineWaitsForInput) {
  CSceneJournal scene;
  StoryEnv env(JournalPack(true), "");
  env.engine->SetSilent(true);
  scene.Initialize();
  env.Open(scene);
  EXPECT_FALSE(scene.HasVoice());
  EXPECT_EQ(env.FramesToRequest(600), -1);
  env.Key(32);
  // Key has already run the first of the 63 fade-out steps.
  EXPECT_EQ(env.FramesToRequest(100), 62);
  EXPECT_TRUE(env.engine->CallsOf(RecordingEngine::Call::Load).empty());
}

}  // namespace
