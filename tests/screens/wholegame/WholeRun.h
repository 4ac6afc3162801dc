#pragma once
// A whole run of the real program as a player makes it, decided afresh
// before every frame from what is on the screen: the scene and subscene
// up, their widgets and the level rules' variables. The player's goals
// follow each other (first start to a won level 1, level 2 through the
// shop and lost, level 2 again through pause and confirmation to the main
// menu, the credits, the exit); the driver notes every scene it saw and
// takes a picture of each scene it is asked to, once it has settled.
//
// It only decides and feeds the input steps one at a time; the caller's
// hands deliver them: to the headless engine, or by xdotool to a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/loop/CLEngine.h"
#include "framework/loop/SceneId.h"
#include "game/level/CSceneGame.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/screens/menu/CSceneMenu.h"
#include "game/screens/menu/CSceneProfileSelect.h"
#include "game/screens/shop/CSceneLevelUps.h"
#include "game/screens/story/CSceneEpigraph.h"
#include "game/screens/story/CSceneJournal.h"
#include "support/ScriptedPlayer.h"

namespace whole_run {

using scripted_player::Action;
using scripted_player::InputStep;
using scripted_player::InputSteps;

constexpr std::uint32_t Id(SceneId id) { return static_cast<std::uint32_t>(id); }

// What the player is after, in the order of the run.
enum class Goal {
  FirstLevel,   // from the first start to a won level 1 and back on the map
  LoseLevel2,   // level 2 through the shop, lost by waiting
  QuitLevel2,   // level 2 again: the question, cookbook, pause, restart, pause, quit
  Credits,      // the credits from the main menu
  Exit,         // the exit button, then the exit logo
  Second,       // a later start: straight to the menu, then out again
};

// A widget's middle on the screen (its parents' offsets added).
inline scripted_player::Action ClickOn(CLComponent& c, const std::string& what) {
  float x = c.GetX() + c.GetWidth() / 2, y = c.GetY() + c.GetHeight() / 2;
  for (CLComponent* p = c.GetParent(); p; p = p->GetParent()) {
    x += p->GetX();
    y += p->GetY();
  }
  return {Action::Click, x, y, 0, {}, what};
}
inline Action ClickAt(float x, float y, const std::string& what) { return {Action::Click, x, y, 0, {}, what}; }
inline Action Press(int key, const std::string& what) { return {Action::Key, 0, 0, key, {}, what}; }
inline Action Type(const std::string& text) { return {Action::Type, 0, 0, 0, text, "type " + text}; }
inline Action Wait(const std::string& why) { return {Action::Wait, 0, 0, 0, {}, why}; }

// Where a scene or subscene stands: the scene's id and the open subscene's.
struct Place {
  std::uint32_t scene = 0, sub = 0;
  bool operator<(const Place& o) const { return scene != o.scene ? scene < o.scene : sub < o.sub; }
  bool operator==(const Place& o) const { return scene == o.scene && sub == o.sub; }
};

class RunDriver {
 public:
  // The picture of a scene, with the name it is saved under; `ready` says
  // when the scene shows what the picture is for.
  struct Shot {
    std::string name;
    std::function<bool()> ready;
  };

  explicit RunDriver(Goal first) : goal_(first) {}

  // Called before each frame.
  void BeforeFrame();

  // Steps the hands deliver; the driver refills it when it is empty.
  std::vector<InputStep> pending;
  // Frames the hands still need for the last step (typed text).
  int busyFrames = 0;
  // Frames to leave between two steps (a window wants its events in).
  int stepGap = 0;
  // Set when a picture is due this frame (the caller draws and saves it).
  std::function<void(const std::string& name)> shoot;
  // Pictures the run takes, once each, when their condition first holds.
  std::vector<Shot> shots;
  // Ends the run early at the first frame that `stopAt` holds (the close tests).
  std::function<bool()> stopAt;
  std::function<void()> onStop;
  bool stopped = false;

  // A picture not taken yet is ready: the frames now are to be drawn.
  bool ShotNear() const {
    for (const Shot& shot : shots)
      if (!done_.count(shot.name) && shot.ready()) return true;
    return false;
  }
  Goal goal() const { return goal_; }
  Place At() const { return at_; }
  int FramesIn() const { return framesIn_; }
  const std::vector<Place>& Seen() const { return seen_; }
  const std::vector<std::string>& Taken() const { return taken_; }
  std::string failure;
  std::string lastAction;

  // Values seen along the way, for the test's checks.
  std::int32_t coinsBeforeWinCard = -1, coinsAfterWinCard = -1;
  std::uint32_t bonusOfWinCard = 0;
  bool levelTwoOpenOnMap = false;
  int boughtPowerup = -1;
  std::vector<int> epigraphs, journalPages;  // as each opened
  int mostClients = 0;
  int namesTyped = 0;
  bool sawQuestion = false, sawCookBook = false, restarted = false;
  std::uint64_t ticksAtPause = 0;

 private:
  // On opening a scene or subscene (before its first frame).
  void Arrive(Place at);
  // From frame `from` on, true once a second (a press the scene may ignore
  // while it still fades in is made again).
  bool Every(int framesIn, int from);
  Action Decide(Place at, int framesIn);
  Action Menu();
  Action Level(int framesIn);
  Action Shop();
  Action SubScene(Place at, int framesIn);

  Goal goal_;
  Place at_{};
  int framesIn_ = 0;
  int gapLeft_ = 0;
  int holdFrames_ = 0;
  int questionFrames_ = 0;
  int lastPress_ = -1000;  // since the question window opened  // no input while a picture is taken
  int idleFrames_ = 0;
  std::vector<Place> seen_;
  std::vector<std::string> taken_;
  std::set<std::string> done_;
  std::string armed_;
  // Level 2's second round: what is still to do before the pause.
  int pauses_ = 0;
  MenuPage menuPage_ = MenuPage::None;
  int menuSettle_ = 0;
  bool bookOpened_ = false, questionOpened_ = false;
};

}  // namespace whole_run

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace whole_run {

// Runs `body` in a child process: each start of the program is a process
// of its own, as a player's starts are (the program's scenes and their
// widgets live once per process). The child's test failures are reported
// in this one.
inline void InChild(const std::string& scratch, const std::function<void()>& body) {
  const std::string failures = scratch + "/child-failures.txt";
  std::remove(failures.c_str());
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    class Forward : public ::testing::EmptyTestEventListener {
     public:
      explicit Forward(std::string file) : file_(std::move(file)) {}
      void OnTestPartResult(const ::testing::TestPartResult& r) override {
        if (!r.failed()) return;
        std::ofstream out(file_, std::ios::app);
        out << (r.file_name() ? r.file_name() : "?") << ":" << r.line_number() << ": " << r.message()
            << "\n\x1e\n";
      }

     private:
      std::string file_;
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new Forward(failures));
    body();
    std::fflush(nullptr);
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child ended with status " << status;
  std::ifstream in(failures);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t start = 0, end; (end = text.find("\n\x1e\n", start)) != std::string::npos; start = end + 3)
    ADD_FAILURE() << text.substr(start, end - start);
}

}  // namespace whole_run
