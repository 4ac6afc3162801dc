// The story dialog through the frame loop: timed and voiced steps, input,
// the two modes, the picture's motion, the bubble and the dissolve.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "framework/loop/SceneId.h"
#include "game/screens/story/CSceneDialog.h"
#include "screens/story/StorySupport.h"

using namespace story_test;

namespace {

std::string Numbered(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// Pictures, captions, the music and the voices of the modes asked for,
// leaving out the voice names in `missing`.
PackWriterBlock DialogPack(bool preVoices, bool postVoices, std::set<std::string> missing = {}) {
  PackWriterBlock pack = {Sound("/Dialog/DialogBack")};
  const std::uint32_t colors[5] = {Red, Green, Blue, White, 0xFF808080};
  for (int i = 0; i < 5; ++i) pack.push_back({Numbered("/Dialog/Back%d", i), 0, SolidPng(32, 24, colors[i])});
  for (int step = 0; step < 11; ++step) {
    pack.push_back({Numbered("/Dialog/Pre/Txt%02d", step), 1, SolidPng(40 + step, 20, White)});
    pack.push_back({Numbered("/Dialog/Post/Txt%02d", step), 1, SolidPng(60 + step, 20, White)});
    for (const char* format : {"/Dialog/Pre/Snd%02d", "/Dialog/Post/Snd%02d"}) {
      const std::string name = Numbered(format, step);
      const bool wanted = format[9] == 'r' ? preVoices : postVoices;
      if (wanted && !missing.count(name)) pack.push_back(Sound(name));
    }
  }
  return pack;
}

class Dialog : public ::testing::Test {
 protected:
  void Start(const PackWriterBlock& pack) {
    env = std::make_unique<StoryEnv>(pack, Text("skip", 2, "XW"));
    scene.Initialize();
    env->Open(scene);
  }
  // The voices heard now, by name.
  std::vector<std::string> Heard() const {
    std::vector<std::string> heard;
    for (const std::string& bytes : env->engine->PlayingSounds())
      if (bytes != SoundBytes("/Dialog/DialogBack")) heard.push_back(bytes.substr(6));
    return heard;
  }
  void EndVoice() { env->engine->EndStream(scene.Voice().stream); }

  CSceneDialog scene;
  std::unique_ptr<StoryEnv> env;
};

TEST_F(Dialog, TimedStepsTakeTheirCountsAndTheSecondShowingIsTheEnding) {
  Start(DialogPack(false, false));
  // The frame at which each step ends.
  const std::vector<int> ends = {300, 600, 660, 960, 1020, 1320, 1380, 1680, 1930, 2230, 2480};
  for (const auto& [mode, next] : {std::pair{DialogMode::Pre, SceneId::ProfileSelect},
                                   std::pair{DialogMode::Post, SceneId::Authors}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    EXPECT_EQ(scene.GetMode(), mode);
    EXPECT_FALSE(scene.InVoiceMode());
    std::vector<int> seen;
    int step = scene.GetStep();
    const int frames = env->FramesToRequest(3000, [&](int frame) {
      if (scene.GetStep() != step) {
        step = scene.GetStep();
        seen.push_back(frame - 1);
      }
    });
    seen.push_back(frames);
    EXPECT_EQ(seen, ends);
    EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(next));
    EXPECT_EQ(scene.GetStep(), 10);
    // Only the music sounds, looped in the effects group.
    EXPECT_EQ(Heard(), std::vector<std::string>{});
    EXPECT_TRUE(env->engine->StreamPlaying(scene.Music().stream));
    EXPECT_FALSE(scene.Music().music);
    env->Close();
    EXPECT_FALSE(env->engine->StreamPlaying(scene.Music().stream));
    env->Open(scene);
  }
  // The ending stays the mode for the rest of the run.
  EXPECT_EQ(scene.GetMode(), DialogMode::Post);
}

TEST_F(Dialog, VoicedStepsEndWithTheirVoices) {
  Start(DialogPack(true, false, {"/Dialog/Pre/Snd05"}));
  ASSERT_TRUE(scene.InVoiceMode());
  EXPECT_EQ(Heard(), std::vector<std::string>{"/Dialog/Pre/Snd00"});
  // Long past any timed length, the voice holds the step.
  env->Frames(700);
  EXPECT_EQ(scene.GetStep(), 0);
  for (int step = 1; step <= 10; ++step) {
    SCOPED_TRACE(step);
    if (step == 3) {
      // A left click stops the voice: the same frame's step begins the next.
      env->Click(1);
    } else if (step == 6) {
      // Step 5 has no voice: nothing sounds (not step 4's again), and it
      // ends at the next step.
      EXPECT_TRUE(Heard().empty());
      env->Frame();
    } else {
      EndVoice();
      env->Frame();
    }
    EXPECT_EQ(scene.GetStep(), step);
    EXPECT_EQ(Heard(), step == 5 ? std::vector<std::string>{}
                                 : std::vector<std::string>{Numbered("/Dialog/Pre/Snd%02d", step)});
    EXPECT_EQ(scene.GetNextScene(), 0u);
  }
  EndVoice();
  env->Frame();
  EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::ProfileSelect));

  // The ending has no voices: it is timed and silent but for the music,
  // though the last opening voice was never freed by a skip.
  env->Close();
  env->engine->ClearSoundCalls();
  env->Open(scene);
  EXPECT_FALSE(scene.InVoiceMode());
  EXPECT_EQ(env->engine->Plays(), 1);
  EXPECT_EQ(env->engine->PlayingSounds(), std::vector<std::string>{SoundBytes("/Dialog/DialogBack")});
  env->Frames(400);
  EXPECT_EQ(scene.GetStep(), 1);
  EXPECT_EQ(env->engine->Plays(), 1);
}

TEST_F(Dialog, EscapeAndTheRightButtonSkipWithoutANewVoice) {
  struct Case {
    const char* what;
    bool secondShowing;
    bool key;  // Escape, else the right button
    SceneId next;
  };
  const Case cases[] = {
      {"Escape in the opening", false, true, SceneId::ProfileSelect},
      {"the right button in the opening", false, false, SceneId::ProfileSelect},
      {"Escape in the ending", true, true, SceneId::Authors},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSceneDialog dialog;
    StoryEnv story(DialogPack(true, true), "");
    dialog.Initialize();
    story.Open(dialog);
    if (c.secondShowing) {
      story.Close();
      story.Open(dialog);
    }
    story.Frames(30);
    story.engine->ClearSoundCalls();
    if (c.key) story.Key(27);
    else story.Click(2);
    EXPECT_EQ(dialog.GetNextScene(), static_cast<std::uint32_t>(c.next));
    EXPECT_EQ(dialog.GetStep(), 0);
    EXPECT_TRUE(story.engine->CallsOf(RecordingEngine::Call::Load).empty());
    EXPECT_EQ(story.engine->Plays(), 0);
    EXPECT_EQ(story.engine->CallsOf(RecordingEngine::Call::Stop).size(), 1u);
    // The next frame switches away; the music stops with the scene.
    story.Close();
    EXPECT_TRUE(story.engine->PlayingStreams().empty());
  }
}

TEST_F(Dialog, ATimedClickHoldsTheLongStepsBack) {
  Start(DialogPack(false, false));
  env->Frames(100);
  env->Click(1);  // frame 101 of step 0: the count jumps to 360
  EXPECT_EQ(scene.GetStep(), 1);
  // The rest of the steps run timed: step 8 from frame 1481 on, its count
  // continuing from 300 to 550 (at frame 1731).
  env->Frames(1725 - 101);
  ASSERT_EQ(scene.GetStep(), 8);
  env->Click(1);  // the count goes back from 545 to 360
  EXPECT_EQ(scene.GetTicks(), 361);
  env->Frames(188);
  EXPECT_EQ(scene.GetStep(), 8);
  env->Frame();
  EXPECT_EQ(scene.GetStep(), 9);
}

TEST_F(Dialog, PictureMovesByItsStepsMotion) {
  Start(DialogPack(false, false));
  struct Case {
    int frame;  // after this many frames
    int step, background;
    float x, y, width;
  };
  const Case cases[] = {
      // kind 0, m = 1.1: fixed on (256, 384)
      {250, 0, 4, -25.6f, -38.4f, 1126.4f},
      // kind 1 without panning, m = 1.12
      {600, 2, 2, -86.016f, -46.08f, 1146.88f},
      // kind 1 panning in step 2: 30 counts, m = 1.132
      {630, 2, 2, 9 - 94.6176f, -50.688f, 1159.168f},
      // kind 2, m = 1.04: the centre
      {1480, 7, 2, -20.48f, -15.36f, 1064.96f},
      // kind 3, m = 1.02
      {1980, 9, 1, -5.12f, -3.072f, 1044.48f},
  };
  int frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    env->Frames(c.frame - frame);
    frame = c.frame;
    ASSERT_EQ(scene.GetStep(), c.step);
    const CLCImage& picture = scene.Picture();
    EXPECT_EQ(const_cast<CLCImage&>(picture).GetTexture(), &scene.BackgroundTexture(c.background));
    const RectF rect = const_cast<CLCImage&>(picture).GetRect();
    EXPECT_NEAR(rect.x, c.x, 0.01);
    EXPECT_NEAR(rect.y, c.y, 0.01);
    EXPECT_NEAR(rect.width, c.width, 0.01);
    EXPECT_NEAR(rect.height, c.width * 0.75f, 0.01);
  }
}

TEST_F(Dialog, TheBubbleRidesOnThePictureUnderTheCaptionBefore) {
  Start(DialogPack(false, false));
  env->Frames(600);  // step 2 begins at m = 1.12
  ASSERT_EQ(scene.GetStep(), 2);
  CLCImage& bubble = scene.Bubble();
  ASSERT_TRUE(bubble.IsVisible());
  EXPECT_EQ(bubble.GetTexture(), &scene.TextTexture(DialogMode::Pre, 2));
  const float pictureX = scene.Picture().GetX(), pictureY = scene.Picture().GetY();
  EXPECT_NEAR(bubble.GetX(), pictureX + 291.2f - 5, 0.01);
  EXPECT_NEAR(bubble.GetY(), pictureY + 350.56f - 87, 0.01);
  EXPECT_EQ(scene.Caption().GetTexture(), &scene.TextTexture(DialogMode::Pre, 1));
  EXPECT_FLOAT_EQ(scene.Caption().GetX(), 0);
  EXPECT_FLOAT_EQ(scene.Caption().GetY(), 439);
  EXPECT_FLOAT_EQ(scene.Caption().GetWidth(), 41);
  // Step 4's speaker is at 380: the tail is 175 pixels in.
  env->Frames(1020 - 600 - 60);
  ASSERT_EQ(scene.GetStep(), 4);
  const float x4 = scene.Picture().GetX();
  const float m4 = scene.Picture().GetWidth() / 1024;
  EXPECT_NEAR(scene.Bubble().GetX(), x4 + 380 * m4 - 175, 0.01);
  // Step 10's caption sits one pixel higher.
  env->Frames(2230 - 960);
  ASSERT_EQ(scene.GetStep(), 10);
  EXPECT_FLOAT_EQ(scene.Caption().GetY(), 438);
  EXPECT_FALSE(scene.Bubble().IsVisible());
}

TEST_F(Dialog, TheOldPictureDissolvesOverTheNewOne) {
  Start(DialogPack(false, false));
  env->Frames(659);
  EXPECT_FALSE(scene.PreviousPicture().IsVisible());
  const float oldX = scene.Picture().GetX(), oldY = scene.Picture().GetY();
  const float oldBubbleX = scene.Bubble().GetX();
  env->Frame(true);  // frame 660: step 3
  ASSERT_EQ(scene.GetStep(), 3);
  CLCImage& previous = scene.PreviousPicture();
  ASSERT_TRUE(previous.IsVisible());
  EXPECT_EQ(previous.GetAlpha(), 250);
  EXPECT_EQ(previous.GetTexture(), &scene.BackgroundTexture(2));
  // It keeps moving as it did in step 2, one count further.
  EXPECT_NEAR(previous.GetX(), oldX + 0.3f - 716.8f * 0.0004f, 0.01);
  EXPECT_NEAR(previous.GetY(), oldY - 384 * 0.0004f, 0.01);
  EXPECT_EQ(scene.OldCaption().GetTexture(), &scene.TextTexture(DialogMode::Pre, 1));
  EXPECT_EQ(scene.OldBubble().GetTexture(), &scene.TextTexture(DialogMode::Pre, 2));
  EXPECT_NEAR(scene.OldBubble().GetX(), oldBubbleX + 0.3f - 716.8f * 0.0004f + 260 * 0.0004f, 0.01);
  EXPECT_EQ(scene.OldBubble().GetAlpha(), 250);
  EXPECT_EQ(scene.Caption().GetTexture(), &scene.TextTexture(DialogMode::Pre, 3));
  EXPECT_EQ(scene.Picture().GetTexture(), &scene.BackgroundTexture(0));
  // Drawn over the new picture and its caption.
  std::vector<TextureHandle> order;
  for (const auto& q : env->engine->Quads()) order.push_back(q.texture);
  auto at = [&](const CLTexture& t) {
    return std::find(order.begin(), order.end(), t.GetHandle()) - order.begin();
  };
  EXPECT_LT(at(scene.BackgroundTexture(0)), at(scene.TextTexture(DialogMode::Pre, 3)));
  EXPECT_LT(at(scene.TextTexture(DialogMode::Pre, 3)), at(scene.BackgroundTexture(2)));
  EXPECT_LT(at(scene.BackgroundTexture(2)), at(scene.TextTexture(DialogMode::Pre, 2)));
  EXPECT_LT(at(scene.TextTexture(DialogMode::Pre, 2)), static_cast<long>(order.size()));
  // 51 drawn steps: 250 down to 0, then gone.
  env->Frames(50);
  EXPECT_EQ(previous.GetAlpha(), 0);
  EXPECT_TRUE(previous.IsVisible());
  env->Frame();
  EXPECT_FALSE(previous.IsVisible());
  EXPECT_FALSE(scene.OldCaption().IsVisible());
  EXPECT_FALSE(scene.OldBubble().IsVisible());
}

TEST_F(Dialog, ASilentEngineTimesEveryStep) {
  auto pack = DialogPack(true, true);
  env = std::make_unique<StoryEnv>(pack, "");
  env->engine->SetSilent(true);
  scene.Initialize();
  env->Open(scene);
  EXPECT_FALSE(scene.InVoiceMode());
  EXPECT_EQ(env->FramesToRequest(3000), 2480);
  EXPECT_TRUE(env->engine->CallsOf(RecordingEngine::Call::Load).empty());
}

}  // namespace
