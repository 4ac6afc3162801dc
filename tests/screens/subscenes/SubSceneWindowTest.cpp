// The subscenes over a level in a real window under the virtual display,
// with xdotool clicks and keys: the pause scroll, a cookbook page, the win
// card and, on the next level, the loss card, each saved as a screenshot in
// the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "game/level/LevelHandOver.h"
#include "level/InAWindow.h"
#include "screens/subscenes/SubSceneFixture.h"
#include "support/Desktop.h"

using namespace subscene_test;

namespace {

struct WindowStep {
  const char* what;
  std::function<void()> act;
  std::function<bool()> seen;
  const char* shot;  // screenshot name once seen, or null
};

std::string ShotPath(const std::string& name) {
  return std::string(ZEMRIKU_BINARY_DIR) + "/" + name + ".png";
}

// Runs the steps from inside the level's drawing, which goes on under
// every subscene.
class StepRunner : public CLComponent {
 public:
  void Draw() override {
    if (++draws < 10 || next >= steps.size()) return;
    if (window.empty()) window = FindWindowByClass("Zemriku");
    if (window.empty()) return;
    const WindowStep& step = steps[next];
    if (!started) {
      started = true;
      waited = 0;
      if (step.act) step.act();
    } else if (step.seen()) {
      // The frame that shows it is presented after this draw: shoot a few later.
      if (step.shot && ++settled < 5) return;
      if (step.shot)
        std::system(("import -window root " + ShotPath(step.shot) + " 2>/dev/null").c_str());
      settled = 0;
      ++next;
      started = false;
      if (next == steps.size()) Xdo("key alt+F4");
    } else if (++waited > 900) {
      failedAt = step.what;
      next = steps.size();
      Xdo("key alt+F4");
    }
  }
  void ClickAt(float x, float y) {
    Xdo("mousemove --window " + window + " " + std::to_string(static_cast<int>(x)) + " " +
        std::to_string(static_cast<int>(y)) + " click 1");
  }

  std::vector<WindowStep> steps;
  std::string window, failedAt;
  std::size_t next = 0;
  bool started = false;
  int draws = 0, waited = 0, settled = 0;
};

// Scene 1 hands over to the level, and so does the menu after a result card.
class BackToLevel : public CLScene {
 public:
  explicit BackToLevel(std::uint32_t id) : id_(id) {}
  std::uint32_t GetId() override { return id_; }
  std::uint32_t GetNextScene() override { return Id(SceneId::Game); }

 private:
  std::uint32_t id_;
};

class SubScenesInAWindow : public InAWindow<SubScenes> {
 public:
  StepRunner runner;
  BackToLevel launcher{Id(SceneId::Splash)}, backFromMenu{Id(SceneId::Menu)};
};

TEST_F(SubScenesInAWindow, PauseCookBookWinAndLossCards) {
  alarm(150);
  CSceneGame& s = Scene();
  auto centre = [this](CLComponent& c) {
    runner.ClickAt(c.GetX() + c.GetWidth() / 2, c.GetY() + c.GetHeight() / 2);
  };
  auto playing = [&s] { return CurrentSubSceneId == 0 && s.state == GameSceneState::Playing; };
  runner.steps = {
      {"pause", [&] { centre(s.pauseButton); },
       [] { return CurrentSubSceneId == Id(SceneId::Pause); }, "subscene-pause"},
      {"resume by Escape", [] { Xdo("key Escape"); }, playing, nullptr},
      {"open the book", [&] { centre(s.bookButton); },
       [] { return CurrentSubSceneId == Id(SceneId::CookBook); }, nullptr},
      {"next page", [&] { centre(book->NextButton()); }, [] { return CookBookPage == 1; },
       "subscene-cookbook"},
      {"close the book", [] { Xdo("key Escape"); }, playing, nullptr},
      {"win", [] { LevelBalance = 9950; },
       [this] { return CurrentSubSceneId == Id(SceneId::Win) && win->GetPhase() == WinDone; },
       "subscene-win"},
      {"continue", [this, centre] { centre(win->ContinueButton()); },
       [&s] { return CurrentSubSceneId == 0 && s.state == GameSceneState::Playing && LevelTicks > 30; },
       nullptr},
      {"lose", [] { LevelBalance = 3; },
       [] { return CurrentSubSceneId == Id(SceneId::Loose); }, "subscene-loss"},
  };
  runner.Initialize();
  s.AddComponent(&runner);
  SceneMap[1] = &launcher;
  SceneMap[2] = &backFromMenu;
  CurrentWayIndex = 0;
  ProgressRecord record = QuietRecord();
  record.coins = 1200;
  ProgressRecords[0] = record;
  CurrentLevel = 12;
  CLEngine::Start();
  SceneMap.erase(1);
  SceneMap.erase(2);
  EXPECT_EQ(runner.failedAt, "");
  EXPECT_EQ(runner.next, runner.steps.size());
  EXPECT_EQ(ProgressRecords[0].coins, 2700);
}

}  // namespace
