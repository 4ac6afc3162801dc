// A short play of level 1 on way 0, once headless and once in a real
// window under the virtual display with xdotool: rice, shrimp and wasabi
// on the mat make recipe 1, which is stored, taken back and binned. Both
// save screenshots in the build folder: the bowl's tooltip, an item in
// flight, the held sushi and a tip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "level/InAWindow.h"
#include "level/LevelFixture.h"
#include "support/Desktop.h"

using namespace level_test;

namespace {
struct PlayStep {
  const char* what;
  bool click;  // else only a move
  float x, y;
  std::function<bool(CSceneGame&)> seen;
  const char* shot;  // screenshot name once seen, or null
};

std::vector<PlayStep> PlayScript(CSceneGame& s) {
  const float wasabiX = s.spiceSlots[0].x + 20, wasabiY = s.spiceSlots[0].y + 15;
  auto holds = [](ItemKind kind, int index) {
    return [kind, index](CSceneGame& g) { return g.heldItem.kind == kind && g.heldItem.index == index; };
  };
  auto landed = [](int place) { return [place](CSceneGame& g) { return g.matImages[place].IsVisible(); }; };
  return {
      {"hover the rice bowl", false, 323, 616,
       [](CSceneGame& g) { return g.toolTip.IsVisible() && g.toolTip.text.GetText() == GetIngredientName(0); },
       "level-tooltip"},
      {"take rice", true, 323, 616, holds(ItemKind::Ingredient, 0), nullptr},
      {"rice to the mat", true, 680, 520,
       // Placed; the shot a few frames later catches it halfway (slow builds may see it landed).
       [](CSceneGame& g) { return g.matItems[0].kind == ItemKind::Ingredient && g.matItems[0].index == 0; },
       "level-in-flight"},
      {"rice lands", false, 680, 520, landed(0), nullptr},
      {"take shrimp", true, 323, 676, holds(ItemKind::Ingredient, 1), nullptr},
      {"shrimp to the mat", true, 680, 520, landed(1), nullptr},
      {"take wasabi", true, wasabiX, wasabiY, holds(ItemKind::Spice, 0), nullptr},
      {"wasabi to the mat: recipe 1", true, 680, 520,
       [](CSceneGame& g) {
         return g.heldItem.kind == ItemKind::Sushi && g.heldItem.index == 1 && LevelBalance == 2995 &&
                g.redDragonImage.GetY() > 24;
       },
       "level-held-sushi"},
      {"the tip on the made sushi", false, 680, 520,
       [](CSceneGame& g) {
         return g.tutorialTip.state == TipShown && (g.tutorialTip.id == 7 || g.tutorialTip.id == 15);
       },
       "level-tip"},
      {"store it", true, 390, 530, [](CSceneGame&) { return SushiStorage == std::vector<int>{1}; }, nullptr},
      {"take it back", true, 220, 464,
       [](CSceneGame& g) { return SushiStorage.empty() && g.heldItem.kind == ItemKind::Sushi; }, nullptr},
      {"bin it", true, 200, 650,
       [](CSceneGame& g) { return g.heldItem.kind == ItemKind::None && HeldCount == 0; }, nullptr},
  };
}

// Only the tips on a made sushi are still to see (7 when a client ordered
// it, 15 when nobody did).
ProgressRecord PlayRecord() {
  ProgressRecord record = QuietRecord();
  record.tipShown[7] = record.tipShown[15] = false;
  return record;
}

std::string ShotPath(const std::string& name) { return std::string(ZEMRIKU_BINARY_DIR) + "/" + name + ".png"; }

class LevelPlay : public LevelFixture {};

TEST_F(LevelPlay, RecipeOneIsMadeStoredRetakenAndBinned) {
  StartLevel(1, PlayRecord());
  Frames(2);
  for (const PlayStep& step : PlayScript(Scene())) {
    SCOPED_TRACE(step.what);
    if (step.click) Click(step.x, step.y);
    else MoveTo(step.x, step.y);
    int waited = 0;
    while (!step.seen(Scene()) && waited++ < 60) Frames(1);
    ASSERT_TRUE(step.seen(Scene()));
    if (step.shot) {
      EXPECT_TRUE(engine->SavePng(ShotPath(std::string(step.shot) + "-headless")));
    }
  }
}

// Runs the script from inside the level's drawing, one step at a time.
class ScriptRunner : public CLComponent {
 public:
  void Draw() override {
    if (++draws < 10 || next >= steps.size()) return;
    const PlayStep& step = steps[next];
    if (!started) {
      started = true;
      waited = 0;
      const std::string at = std::to_string(static_cast<int>(step.x)) + " " + std::to_string(static_cast<int>(step.y));
      Xdo("mousemove --window " + window + " " + at + (step.click ? " click 1" : ""));
    } else if (step.seen(*scene)) {
      // The frame that shows it is presented after this draw: shoot a few later.
      if (step.shot && ++settled < 5) return;
      if (step.shot)
        std::system(("import -window root " + ShotPath(std::string(step.shot) + "-window") + " 2>/dev/null").c_str());
      settled = 0;
      ++next;
      started = false;
      if (next == steps.size()) Xdo("key alt+F4");
    } else if (++waited > 600) {
      failedAt = step.what;
      next = steps.size();
      Xdo("key alt+F4");
    }
  }
  CSceneGame* scene = nullptr;
  std::vector<PlayStep> steps;
  std::string window, failedAt;
  std::size_t next = 0;
  bool started = false;
  int draws = 0, waited = 0, settled = 0;
};

// Scene 1 only hands over to the level.
class Launcher : public CLScene {
 public:
  std::uint32_t GetId() override { return 1; }
  std::uint32_t GetNextScene() override { return static_cast<std::uint32_t>(SceneId::Game); }
};

class LevelPlayWindow : public InAWindow<LevelFixture> {
 public:
  // Members: the scene holds the runner until the fixture's tear-down frees it.
  ScriptRunner runner;
  Launcher launcher;
};

TEST_F(LevelPlayWindow, TheSameScriptWithRealClicks) {
  alarm(150);
  runner.scene = &Scene();
  runner.steps = PlayScript(Scene());
  runner.Initialize();
  Scene().AddComponent(&runner);
  SceneMap[1] = &launcher;
  CurrentWayIndex = 0;
  ProgressRecords[0] = PlayRecord();
  CurrentLevel = 1;
  runner.window = "";
  // The window exists once the engine started: look it up at the first step.
  runner.steps.insert(runner.steps.begin(),
                      PlayStep{"find the window", false, 900, 300,
                               [this](CSceneGame&) {
                                 if (runner.window.empty()) runner.window = FindWindowByClass("Zemriku");
                                 return !runner.window.empty();
                               },
                               nullptr});
  CLEngine::Start();
  SceneMap.erase(1);
  EXPECT_EQ(runner.failedAt, "");
  EXPECT_EQ(runner.next, runner.steps.size());
  EXPECT_EQ(LevelBalance, 2995);
}

}  // namespace
