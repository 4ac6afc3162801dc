// The credits through the frame loop: which pages there are, the fades of
// lines and logo, input and the menu's music.
#include <gtest/gtest.h>

#include "framework/loop/SceneId.h"
#include "game/screens/story/CSceneAuthors.h"
#include "screens/story/StorySupport.h"

using namespace story_test;

namespace {

PackWriterBlock AuthorsPack() {
  return {{"/Background", 0, SolidPng(16, 12, Blue)},
          {"/Authors/Sonavell", 1, SolidPng(77, 36, Red)},
          Sound("/Menu/Music")};
}

// The default text has two glyphs, so each line on a page adds 2 to the glyph counts expected
// below.
std::string Line(int group, int index, const std::string& text = "XW") {
  return Text("author" + std::to_string(group), index, text);
}

// Kept at namespace scope because the hook is a plain function, which cannot capture a test's own
// variable.
std::vector<unsigned> Pauses;
void RecordPause(unsigned ms) { Pauses.push_back(ms); }

class Authors : public ::testing::Test {
 protected:
  void SetUp() override {
    Pauses.clear();
    // Puts a recorder in place of the real wait, so the tests can check the pause without sitting
    // through it.
    CSceneAuthors::SetPauseFunction(RecordPause);
  }
  // The hook belongs to the class and not to one scene, so it would stay set for later tests if it
  // were not cleared here.
  void TearDown() override { CSceneAuthors::SetPauseFunction(nullptr); }
};

// One page in steps: the hold begins at 191 and lasts until 319, then alpha falls by 4 a step to 7
// at step 381, and the next step ends the page.
constexpr int PageSteps = 382;

TEST_F(Authors, PagesRunToTheLogoPageThenTheMenu) {
  struct Case {
    const char* what;
    std::string texts;
    int lastPage;
    std::size_t logoPageGlyphs;
  };
  // The logo page is one past the highest group that has a line beyond index 0: group 2 gives page
  // 3, group 6 gives page 7. First lines alone do not add a page, though they are drawn when their
  // page is shown.
  const Case cases[] = {
      {"no texts: page 0 has the logo", "", 0, 0},
      {"only first lines", Line(0, 0) + Line(3, 0) + Line(6, 0), 0, 2},
      {"groups 0 to 2", Line(0, 0) + Line(0, 1) + Line(1, 2) + Line(2, 5) + Line(3, 0), 3, 2},
      {"a line of the last group: the logo page lies past the list", Line(6, 3), 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSceneAuthors scene;
    StoryEnv env(AuthorsPack(), c.texts);
    // The texts must be in place by now, since the last page is settled here, before the scene
    // opens.
    scene.Initialize();
    EXPECT_EQ(scene.GetLastPage(), c.lastPage);
    env.Open(scene);
    // The limit leaves room for the longest case, 8 pages of 382 steps, or 3056.
    const int frames = env.FramesToRequest(4000, [&](int frame) {
      // Frames 1 to 382 belong to page 0, and frame 383 is the first of page 1.
      const int page = (frame - 1) / PageSteps;
      ASSERT_EQ(scene.GetPage(), page);
      // The logo page drawn in its hold: only the logo and whatever lines
      // exist there.
      if ((frame - 1) % PageSteps == 250 && page == c.lastPage) {
        env.Draw();
        EXPECT_EQ(env.engine->QuadsOf(scene.Logo().GetTexture()->GetHandle()).size(), 1u);
        EXPECT_EQ(env.TextQuads().size(), c.logoPageGlyphs);
      }
    });
    EXPECT_EQ(frames, (c.lastPage + 1) * PageSteps);
    EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Menu));
    // The last step hides the logo again.
    EXPECT_EQ(scene.Logo().GetAlpha(), 0);
  }
}

// The alpha and x of each line of the page drawn now, by its y.
std::map<float, std::pair<int, float>> DrawnLines(const StoryEnv& env) {
  std::map<float, std::pair<int, float>> lines;
  for (const auto& q : env.TextQuads())
    if (!lines.count(q.y)) lines[q.y] = {q.Alpha(), q.x};
  return lines;
}

TEST_F(Authors, LinesFadeInOneAfterAnotherAndTheLogoOnItsPage) {
  CSceneAuthors scene;
  std::string texts;
  for (int i = 0; i < 6; ++i) texts += Line(0, i);
  // Group 1 has only its first line, so the last page stays 1, given by group 0.
  StoryEnv env(AuthorsPack(), texts + Line(1, 0));
  scene.Initialize();
  ASSERT_EQ(scene.GetLastPage(), 1);
  env.Open(scene);
  // The lines start 16 steps apart and gain 4 a step: after 40 steps the first has 4 * 40 = 160,
  // the second 4 * 24 = 96, the third 4 * 8 = 32, and the fourth has yet to start at 48.
  env.Frames(40);
  env.Draw();
  // Centred: "XW" is 24 wide at 0.6 and 40 at 1.0.
  using Drawn = std::map<float, std::pair<int, float>>;
  EXPECT_EQ(DrawnLines(env), (Drawn{{230, {160, 500}}, {280, {96, 492}}, {385, {32, 500}},
                                    {420, {0, 500}}, {455, {0, 500}}, {490, {0, 500}}}));
  EXPECT_FALSE(scene.Logo().IsVisible());
  struct Case {
    int frame;  // frames since the start
    std::vector<int> lines;
    int logo;  // -1: hidden
  };
  const Case cases[] = {
      {96, {255, 255, 255, 192, 128, 64}, -1},
      {191, {255, 255, 255, 255, 255, 255}, -1},  // the hold begins
      {319 + 10, {215, 215, 215, 215, 215, 215}, -1},
      {PageSteps - 1, {7, 7, 7, 7, 7, 7}, -1},
      // Page 1 holds only its first line, and the logo.
      {PageSteps + 31, {124}, 0},
      {PageSteps + 40, {160}, 32},
      {PageSteps + 96, {255}, 255},
      {PageSteps + 200, {255}, 255},
  };
  // The cases give frames since the start and only the difference is run, so they must stay in
  // rising order.
  int frame = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    env.Frames(c.frame - frame);
    frame = c.frame;
    env.Draw();
    std::vector<int> alphas;
    // The map is sorted by y, so the alphas come out from the top line down, as the cases list
    // them.
    for (const auto& [y, drawn] : DrawnLines(env)) alphas.push_back(drawn.first);
    EXPECT_EQ(alphas, c.lines);
    // On its page the logo counts as visible even at alpha 0. It starts 32 steps in, like a third
    // line, so step 40 gives 4 * 8 = 32.
    EXPECT_EQ(scene.Logo().IsVisible(), c.logo >= 0);
    if (c.logo >= 0) {
      const auto logo = env.engine->QuadsOf(scene.Logo().GetTexture()->GetHandle());
      ASSERT_EQ(logo.size(), 1u);
      EXPECT_EQ(logo[0].Alpha(), c.logo);
      EXPECT_EQ(logo[0].x, 127);
      EXPECT_EQ(logo[0].y, 300);
    }
  }
}

TEST_F(Authors, InputLeavesForTheMenuAfterOnePause) {
  struct Case {
    const char* what;
    bool key;
    int button;
  };
  const Case cases[] = {{"a key", true, 0}, {"the left button", false, 1}, {"the right button", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test, so each case has to empty the record itself.
    Pauses.clear();
    CSceneAuthors scene;
    CLSound music;
    StoryEnv env(AuthorsPack(), Line(0, 1) + Line(1, 1));
    music.Initialize(u"/Menu/Music", true, true);
    music.Play();
    scene.SetMusic(&music);
    scene.Initialize();
    env.Open(scene);
    // The last page is 2 here, so after 100 frames the credits are far from ending on their own
    // and only the input can ask for the menu.
    env.Frames(100);
    EXPECT_TRUE(Pauses.empty());
    if (c.key) env.Key(13);
    else env.Click(c.button);
    EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Menu));
    EXPECT_EQ(Pauses, std::vector<unsigned>{500});
    env.Close();
    // The music belongs to the menu: the scene plays what it is handed but must not stop it on
    // leaving.
    EXPECT_TRUE(env.engine->StreamPlaying(music.stream));
  }
}

TEST_F(Authors, TheMenusMusicStartsOnlyWhenSilent) {
  struct Case {
    const char* what;
    bool handedIn, playing;
    int plays;
  };
  const Case cases[] = {
      {"from the menu, its music playing", true, true, 0},
      {"after the ending dialog, the music stopped", true, false, 1},
      {"no music handed in", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSceneAuthors scene;
    CLSound music;
    StoryEnv env(AuthorsPack(), "");
    music.Initialize(u"/Menu/Music", true, true);
    if (c.playing) music.Play();
    if (c.handedIn) scene.SetMusic(&music);
    scene.Initialize();
    // Forgets the test's own Play above, so that only what the scene starts is counted.
    env.engine->ClearSoundCalls();
    env.Open(scene);
    // Several frames run, so a scene that started the music anew on each one would show more than
    // one play.
    env.Frames(10);
    EXPECT_EQ(env.engine->Plays(), c.plays);
    EXPECT_EQ(env.engine->StreamPlaying(music.stream), c.playing || c.plays > 0);
  }
}

}  // namespace
