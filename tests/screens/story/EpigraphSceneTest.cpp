// The epigraph scene through the frame loop: how long each epigraph takes
// and where it leads, when its voice starts, what input does, and how the
// typed glyphs are drawn.
#include <gtest/gtest.h>

#include "framework/loop/SceneId.h"
#include "game/screens/story/CSceneEpigraph.h"
#include "screens/story/StorySupport.h"

using namespace story_test;

namespace {

PackWriterBlock EpigraphPack() {
  return {{"/Zemriku", 0, SolidPng(16, 12, Blue)},  Sound("/Epigraph/Pre"),
          Sound("/Epigraph/Memory"),                Sound("/Epigraph/Speed"),
          Sound("/Epigraph/Speech"),                Sound("/Epigraph/Stress"),
          Sound("/Epigraph/Post")};
}

const char* const VoiceNames[] = {"/Epigraph/Pre",    "/Epigraph/Memory", "/Epigraph/Speed",
                                  "/Epigraph/Speech", "/Epigraph/Stress", "/Epigraph/Post"};

// A character is typed every six steps; a line of n characters (its five
// trailing spaces included) is typed n * 6 - 1 steps after it starts and
// seen as typed one step later. Lead-in and lead-out take 64 steps each.
TEST(Epigraph, StepsToTheRequestAndWhereItLeads) {
  struct Case {
    const char* what;
    int id;
    const char* text;  // null: no text at all
    int lines, frames, voiceAt;  // voiceAt: frames before the voice starts
    SceneId next;
  };
  const Case cases[] = {
      // 10 characters: 60 steps, then the lead-out.
      {"the opening: no lead-in, voice at once", 0, "XXXXX", 1, 60 + 64, 0, SceneId::Dialog},
      // Line 0 (7) is typed at 41, but line 1 (10) waits for the lead-in's
      // end at 64 and starts at 65: seen typed at 65 + 59.
      {"a band: the second line waits for the lead-in", 1, "XX|XXXXX", 2, 65 + 59 + 64, 64,
       SceneId::Journal},
      {"a line longer than the lead-in", 5, "XXXXXXXXXX", 1, 90 + 64, 64, SceneId::Dialog},
      {"no lines: typed at once", 0, "", 0, 1 + 64, 0, SceneId::Dialog},
      {"no text after a lead-in", 3, nullptr, 0, 65 + 64, 64, SceneId::Journal},
      // Line k of 6 characters starts at 1 + 35k; the seventh (at 211) ends it.
      {"eight lines show seven", 0, "X|X|X|X|X|X|X|X", 7, 246 + 64, 0, SceneId::Dialog},
      {"a trailing bar makes no empty line", 2, "XXXXX|XXXXX|", 2, 65 + 59 + 64, 64,
       SceneId::Journal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSceneEpigraph scene;
    StoryEnv env(EpigraphPack(),
                 c.text ? Text("epigraph", c.id, c.text) + Text("skip", 0, "XW") : std::string());
    scene.Initialize();
    const auto id = static_cast<EpigraphId>(c.id);
    ASSERT_EQ(scene.Lines(id).size(), static_cast<std::size_t>(c.lines));
    for (const WString& line : scene.Lines(id)) EXPECT_EQ(line.substr(line.size() - 5), u"     ");
    scene.SetEpigraphId(id);
    env.Open(scene);
    int voiceAt = env.engine->Plays() > 0 ? 0 : -1;
    const int frames = env.FramesToRequest(1000, [&](int frame) {
      if (voiceAt < 0 && env.engine->Plays() > 0) voiceAt = frame - 1;
    });
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(c.next));
    EXPECT_EQ(voiceAt, c.voiceAt);
    EXPECT_EQ(env.engine->Plays(), 1);
    EXPECT_EQ(env.engine->PlayingSounds(), std::vector<std::string>{SoundBytes(VoiceNames[c.id])});
    EXPECT_EQ(scene.GetCurrentLine(), std::max(c.lines - 1, 0));
    for (int i = 0; i < CSceneEpigraph::MaxLines; ++i) EXPECT_FALSE(scene.Line(i).IsActive());
    // The voice fades over two seconds and the switch cuts it off.
    const auto slides = env.engine->CallsOf(RecordingEngine::Call::Slide);
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_FLOAT_EQ(slides[0].seconds, 2.0f);
    EXPECT_EQ(slides[0].volume, 0);
    env.Close();
    EXPECT_TRUE(env.engine->PlayingStreams().empty());
  }
}

TEST(Epigraph, InputCutsItShort) {
  struct Case {
    const char* what;
    int id;
    int atFrame;  // the input comes with this frame
    bool key;
    int frames;
    bool voiced;
  };
  const Case cases[] = {
      // Ten steps of the lead-in bring the counter to 40: ten steps down
      // and one more to end.
      {"a click in the lead-in: the voice never starts", 3, 11, false, 10 + 11, false},
      {"a key in the lead-in", 1, 31, true, 30 + 31, false},
      // From 255 the lead-out takes 64 steps, the input's own included.
      {"a key while typing", 0, 30, true, 29 + 64, true},
      {"a click while typing after the lead-in", 4, 100, false, 99 + 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSceneEpigraph scene;
    StoryEnv env(EpigraphPack(), Text("epigraph", c.id, "XXXXXXXXXXXXXXXXXXXX|XXXXXXXXXX"));
    scene.Initialize();
    scene.SetEpigraphId(static_cast<EpigraphId>(c.id));
    env.Open(scene);
    const int frames = env.FramesToRequest(1000, [&](int frame) {
      if (frame == c.atFrame) c.key ? env.engine->PressKey(32) : env.engine->SetButton(1, true);
      if (frame == c.atFrame + 1) c.key ? env.engine->ReleaseKey(32) : env.engine->SetButton(1, false);
      // A second input changes nothing.
      if (frame == c.atFrame + 2) env.engine->SetButton(2, true);
    });
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(env.engine->Plays(), c.voiced ? 1 : 0);
    EXPECT_EQ(scene.GetCurrentLine(), 0);
    const auto slides = env.engine->CallsOf(RecordingEngine::Call::Slide);
    ASSERT_EQ(slides.size(), c.voiced ? 1u : 0u);
    if (c.voiced) {
      EXPECT_FLOAT_EQ(slides[0].seconds, 2.0f);
      // Still fading when the scene ends; the switch stops it.
      EXPECT_EQ(env.engine->PlayingStreams().size(), 1u);
    }
    env.engine->SetButton(2, false);
    env.Close();
    EXPECT_TRUE(env.engine->PlayingStreams().empty());
  }
}

TEST(Epigraph, SilentOrMissingVoicesKeepTheTiming) {
  for (bool silent : {true, false}) {
    SCOPED_TRACE(silent ? "silent engine" : "no voice resources");
    CSceneEpigraph scene;
    StoryEnv env({{"/Zemriku", 0, SolidPng(16, 12, Blue)}}, Text("epigraph", 1, "XXXXX"));
    env.engine->SetSilent(silent);
    scene.Initialize();
    scene.SetEpigraphId(EpigraphId::Memory);
    env.Open(scene);
    EXPECT_EQ(env.FramesToRequest(1000), 65 + 64);
    EXPECT_TRUE(env.engine->CallsOf(RecordingEngine::Call::Load).empty());
  }
}

// The quads of line widget `line` (glyph labels first, then the settled
// label), as drawn in the last frame.
std::vector<RecordingEngine::Quad> LineQuads(const StoryEnv& env, int line) {
  std::vector<RecordingEngine::Quad> quads;
  for (const auto& q : env.TextQuads())
    if (q.y == 8 + 28 * line) quads.push_back(q);
  return quads;
}

TEST(Epigraph, FreshGlyphsBrightenAndSettle) {
  CSceneEpigraph scene;
  StoryEnv env(EpigraphPack(), Text("epigraph", 0, "XWXWXWXW|X") + Text("skip", 0, "XW"));
  scene.Initialize();
  env.Open(scene);
  // 4 x (X + W) + 5 spaces at 0.35 end at 1040.
  const float left = 1040 - (4 * 40 + 5 * 5) * 0.35f;
  struct Case {
    int frame;
    // Per quad of line 0: its x and alpha, glyph labels first.
    std::vector<std::pair<float, int>> quads;
  };
  const Case cases[] = {
      // 3 counted steps: nothing typed yet.
      {4, {}},
      // Character 0 typed, sub-step 0: invisible.
      {5, {{left, 0}}},
      // 4 typed, sub-step 1: ages 3 to 0.
      {25, {{left, 208}, {left + 3.5f, 144}, {left + 14, 80}, {left + 17.5f, 16}}},
      // 5 typed, sub-step 1: the first character has settled.
      {31,
       {{left + 3.5f, 208}, {left + 14, 144}, {left + 17.5f, 80}, {left + 28, 16}, {left, 255}}},
  };
  int frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    while (frame < c.frame) {
      env.Frame(++frame == c.frame);
    }
    const auto quads = LineQuads(env, 0);
    ASSERT_EQ(quads.size(), c.quads.size());
    for (std::size_t i = 0; i < quads.size(); ++i) {
      EXPECT_FLOAT_EQ(quads[i].x, c.quads[i].first) << "quad " << i;
      EXPECT_EQ(quads[i].Alpha(), c.quads[i].second) << "quad " << i;
    }
  }
  // Typed through: the last four (the spaces) rest at 192, 128, 64 and 0
  // and the rest is settled, ending at 1040; line 1 starts below it.
  while (scene.Line(1).Typed() < 1) env.Frame();
  env.Draw();
  std::vector<int> alphas;
  for (const auto& q : LineQuads(env, 0)) alphas.push_back(q.Alpha());
  EXPECT_EQ(alphas, (std::vector<int>{192, 128, 64, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
  const auto last = LineQuads(env, 0).back();
  EXPECT_FLOAT_EQ(last.x + last.w + 5 * 4 * 0.35f, 1040);
  ASSERT_EQ(LineQuads(env, 1).size(), 1u);
  EXPECT_FLOAT_EQ(LineQuads(env, 1)[0].x, 1040 - (10 + 5 * 5) * 0.35f);
  // The hint ends at 1010 on the bottom band.
  float hintRight = 0;
  for (const auto& q : env.TextQuads())
    if (q.y == 725) hintRight = std::max(hintRight, q.x + q.w);
  EXPECT_FLOAT_EQ(hintRight, 1010);
  // The title fills the screen from the first frame.
  bool title = false;
  for (const auto& q : env.engine->Quads())
    if (q.x == 0 && q.y == 0 && q.w == 1024 && q.h == 768 && q.Alpha() == 255) title = true;
  EXPECT_TRUE(title);
}

TEST(Epigraph, ALineAtTheConfigurationsLimitTypesWhole) {
  CSceneEpigraph scene;
  const std::string longest(MaxConfigValueLength, 'X');
  StoryEnv env(EpigraphPack(), Text("epigraph", 0, longest));
  scene.Initialize();
  ASSERT_EQ(scene.Lines(EpigraphId::Pre)[0].size(), MaxConfigValueLength + 5);
  env.Open(scene);
  const int length = static_cast<int>(MaxConfigValueLength) + 5;
  EXPECT_EQ(env.FramesToRequest(7000), 6 * length + 64);
  env.Draw();
  EXPECT_EQ(scene.Line(0).Settled().GetText().size(), static_cast<std::size_t>(length - 4));
  EXPECT_EQ(LineQuads(env, 0).size(), static_cast<std::size_t>(length));
}

TEST(Epigraph, EachShowingStartsClean) {
  CSceneEpigraph scene;
  StoryEnv env(EpigraphPack(),
               Text("epigraph", 0, "XXXXX|XXXXX") + Text("epigraph", 4, "WWWW"));
  scene.Initialize();
  env.Open(scene);
  ASSERT_GT(env.FramesToRequest(1000), 0);
  env.Close();
  // The menu opens a band's epigraph: nothing of the opening's two lines shows.
  scene.SetEpigraphId(EpigraphId::Stress);
  env.Open(scene);
  env.Frame(true);
  EXPECT_TRUE(LineQuads(env, 1).empty());
  EXPECT_TRUE(scene.Line(1).Settled().GetText().empty());
  EXPECT_EQ(scene.GetState(), EpigraphLeadIn);
  EXPECT_EQ(scene.GetPace(), 4);
}

}  // namespace
