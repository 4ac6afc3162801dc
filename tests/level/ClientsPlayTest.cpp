// Levels played by the scripted player, headless and in a real window
// under the virtual display with xdotool: on level 1 the first client is
// served and pays; four clients with their bubbles, the recipe popup and
// the question window with its red line are shot; on level 2 the test code
// makes client 0 ask, and the right answer raises its satisfaction by 1000
// less the time penalty. Screenshots go to the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/ClientsSupport.h"
#include "level/InAWindow.h"
#include "support/Desktop.h"
#include "support/ScriptedPlayer.h"

using namespace level_test;
using namespace scripted_player;

namespace {

struct Phase {
  const char* what;
  std::function<void()> start;   // once, as the phase begins
  std::function<Action()> act;   // one action of its own, after start
  bool play;                     // the scripted player acts until done
  std::function<bool()> done;
  const char* shot;              // a screenshot once done
};

std::string ShotPath(const std::string& name) { return std::string(ZEMRIKU_BINARY_DIR) + "/" + name + ".png"; }

// Runs the phases from inside the level's drawing, so the same script
// drives the headless engine (input steps applied to it) and a window
// (xdotool). One input step every other frame.
class PhaseRunner : public CLComponent {
 public:
  void Draw() override {
    if (watch) watch();
    if (++draws < 10 || finished) return;
    if (!pending.empty()) {
      if (++gap < 2) return;
      gap = 0;
      Send(pending.front());
      pending.erase(pending.begin());
      return;
    }
    if (next >= phases.size()) return Finish();
    Phase& p = phases[next];
    if (!started) {
      started = true;
      waited = 0;
      if (p.start) p.start();
      if (p.act) Queue(p.act());
      return;
    }
    if (p.done()) {
      // The frame that shows it is presented after this draw: shoot later.
      if (p.shot && ++settled < 5) return;
      if (p.shot) Shoot(p.shot);
      settled = 0;
      ++next;
      started = false;
      return;
    }
    if (++waited > 4000) {
      failedAt = std::string(p.what) + " (last: " + lastAction + ")";
      return Finish();
    }
    if (p.play) Queue(player->Next());
  }

  std::vector<Phase> phases;
  std::function<void()> watch;  // every frame
  ScriptedPlayer* player = nullptr;
  HeadlessEngine* engine = nullptr;  // null in a window
  std::string window, failedAt, lastAction;
  bool finished = false;

  // The headless engine's hook before each frame.
  void ApplyQueued() {
    for (const InputStep& step : toApply) ApplyHeadless(step, *engine);
    toApply.clear();
  }

 private:
  void Queue(const Action& a) {
    pending = InputSteps(a);
    lastAction = a.what;
  }
  // Headless input waits for the start of the next frame: a unit typed
  // during a frame would be dropped at its end.
  void Send(const InputStep& step) {
    if (engine) toApply.push_back(step);
    else Xdo(XdoArguments(step, window));
  }
  void Shoot(const std::string& name) {
    if (engine) {
      EXPECT_TRUE(engine->SavePng(ShotPath(name + "-headless")));
    } else {
      EXPECT_EQ(std::system(("import -window root " + ShotPath(name + "-window") + " 2>/dev/null").c_str()), 0);
    }
  }
  void Finish() {
    finished = true;
    if (!engine) Xdo("key alt+F4");
  }

  std::vector<InputStep> pending, toApply;
  std::size_t next = 0;
  bool started = false;
  int draws = 0, gap = 0, waited = 0, settled = 0;
};

// Scene 1 only hands over to the level.
class Launcher : public CLScene {
 public:
  std::uint32_t GetId() override { return 1; }
  std::uint32_t GetNextScene() override { return static_cast<std::uint32_t>(SceneId::Game); }
};

// What the phases saw, checked once the run is over.
struct Seen {
  int price = 0;
  int lowest = StartBalance;
  bool moneyWaited = false;
  int satisfaction = 0, questionTimer = 0;  // of client 0, while it answers
  int frames = 0;
};

int MoneyOnCounter() {
  int money = 0;
  for (const ClientData& c : Clients) money += c.state == ClientState::MoneyWaiting ? c.money : 0;
  return money;
}

// A figure's big bubble, sign or the like, to click.
Action ClickOn(CLComponent& c, const char* what) {
  return {Action::Click, c.GetX() + c.GetWidth() / 2, c.GetY() + c.GetHeight() / 2, 0, {}, what};
}

std::vector<Phase> LevelOnePhases(CSceneGame& s, Seen& seen) {
  auto after = [&seen](int frames) { return [&seen, frames] { return ++seen.frames > frames; }; };
  auto own = [](PowerupId id) {
    ProgressRecord record = GetCurrentRecord();
    record.powerupOwned[static_cast<int>(id)] = true;
    SetCurrentRecord(record);
  };
  return {
      {"the first client waits", nullptr, nullptr, false,
       [] { return !Clients.empty() && Clients[0].state == ClientState::Waiting; }, nullptr},
      {"serve it and collect its money",
       [&seen] { seen.price = GetRecipe(Clients[0].order[0].recipe).price; }, nullptr, true,
       [&seen] { return seen.moneyWaited && MoneyOnCounter() == 0 && LevelBalance > StartBalance - seen.price; },
       nullptr},
      {"four clients at the counter",
       [&seen] {
         seen.frames = 0;
         Clients = {MakeClient(ClientKind::Man1, ClientState::Waiting, 0, 9000, {{0, 2}, {1, 1}}),
                    MakeClient(ClientKind::Girl, ClientState::Waiting, 1, 6000, {{2, 1}, {1, 3}}),
                    MakeClient(ClientKind::Ded, ClientState::Waiting, 2, 3000, {{1, 1}, {0, 1}}),
                    MakeClient(ClientKind::Woman2, ClientState::Waiting, 3, 1500, {{2, 4}, {0, 1}})};
         Clients[1].plate = {{0, 1}};
       },
       nullptr, false, after(30), "clients-four"},
      {"the recipe popup",
       [&, own] {
         seen.frames = 0;
         own(PowerupId::RecipePopup);
       },
       [&s] { return ClickOn(s.clients[2].think[3], "the third client's bubble"); }, false,
       [&s, after] { return s.popupTimer > 0 && after(20)(); }, "clients-popup"},
      {"the second client asks",
       [&, own] {
         own(PowerupId::StrikeWrongAnswer);
         Clients[1].state = ClientState::Asking;
         Clients[1].questionId = 0;
         Clients[1].answerRanks[0] = 1;
         Clients[1].answerRanks[1] = 3;
         Clients[1].answerRanks[2] = 0;
         Clients[1].answerRanks[3] = 2;
         Clients[1].struckSlot = 1;
       },
       nullptr, false, [&s] { return s.clients[1].questionSign.IsVisible(); }, nullptr},
      {"the question window with its red line", nullptr,
       [&s] { return ClickOn(s.clients[1].questionSign, "the second client's sign"); }, false,
       [&s] { return s.state == GameSceneState::Question && s.questionWindow.openCounter == 40; },
       "clients-question"},
      {"answer it", nullptr, nullptr, true, [] { return Clients[1].state == ClientState::QuestionHiding; },
       nullptr},
  };
}

std::vector<Phase> LevelTwoPhases(CSceneGame& s, Seen& seen) {
  return {
      {"type the test code", nullptr, [] { return Action{Action::Type, 0, 0, 0, "pelqo", "type"}; }, false,
       [] { return QuestionTestMode; }, nullptr},
      {"client 0 asks", nullptr, nullptr, false,
       [] { return !Clients.empty() && Clients[0].state == ClientState::Asking; }, nullptr},
      {"open its question by the sign", nullptr, nullptr, true,
       [&s] { return s.state == GameSceneState::Question && s.questionClient == 0; }, nullptr},
      {"answer right", [&seen] { Clients[0].satisfaction = seen.satisfaction = 5000; }, nullptr, true,
       [] { return Clients[0].state == ClientState::QuestionHiding; }, nullptr},
  };
}

// Keeps what the phases check at the end.
std::function<void()> Watch(Seen& seen) {
  return [&seen] {
    seen.lowest = std::min(seen.lowest, LevelBalance);
    if (MoneyOnCounter() > 0) seen.moneyWaited = true;
    if (!Clients.empty() && Clients[0].state == ClientState::Answering) {
      seen.satisfaction = Clients[0].satisfaction;
      seen.questionTimer = Clients[0].questionTimer;
    }
  };
}

void ExpectLevelOne(const Seen& seen) {
  EXPECT_GT(seen.price, 0);
  EXPECT_EQ(seen.lowest, StartBalance - seen.price);  // the sushi was paid for...
  EXPECT_TRUE(seen.moneyWaited);                      // ...and its money collected
  EXPECT_GT(LevelBalance, StartBalance - seen.price);
}

void ExpectLevelTwo(const Seen& seen) {
  // The right answer: 1000, less (level + 60) × the steps it took / 300.
  EXPECT_EQ(Clients[0].satisfaction, seen.satisfaction + 1000 - (2 + 60) * seen.questionTimer / 300);
  EXPECT_GT(seen.questionTimer, 0);
}

class ClientsPlay : public ClientsFixture {
 protected:
  void Run(std::uint32_t level, std::vector<Phase> phases, PlayerStyle style = {}) {
    StartLevel(level);
    player_ = std::make_unique<ScriptedPlayer>(Scene(), style);
    runner.player = player_.get();
    runner.engine = engine;
    engine->SetBeforeFrame([this](int) { runner.ApplyQueued(); });
    runner.phases = std::move(phases);
    runner.watch = Watch(seen);
    runner.Initialize();
    runner.Resume();
    Scene().AddComponent(&runner);
    for (int frames = 0; !runner.finished && frames < 30000; ++frames) Frames(1);
    EXPECT_TRUE(runner.finished);
    EXPECT_EQ(runner.failedAt, "");
  }
  Seen seen;
  std::unique_ptr<ScriptedPlayer> player_;
  PhaseRunner runner;  // the scene holds it until the fixture's tear-down
};

TEST_F(ClientsPlay, LevelOneServedAndPaid) {
  Run(1, LevelOnePhases(Scene(), seen));
  ExpectLevelOne(seen);
  EXPECT_EQ(Clients[1].state, ClientState::QuestionHiding);
}

TEST_F(ClientsPlay, LevelTwoQuestionAnsweredRight) {
  PlayerStyle style;
  style.makeSushi = false;
  Run(2, LevelTwoPhases(Scene(), seen), style);
  ExpectLevelTwo(seen);
}

class ClientsPlayWindow : public InAWindow<LevelFixture> {
 public:
  void Run(std::uint32_t level, std::vector<Phase> phases, PlayerStyle style = {}) {
    alarm(240);
    player_ = std::make_unique<ScriptedPlayer>(Scene(), style);
    runner.player = player_.get();
    runner.phases = std::move(phases);
    runner.phases.insert(runner.phases.begin(),
                         Phase{"find the window", nullptr, nullptr, false,
                               [this] {
                                 if (runner.window.empty()) runner.window = FindWindowByClass("Zemriku");
                                 return !runner.window.empty();
                               },
                               nullptr});
    runner.watch = Watch(seen);
    runner.Initialize();
    Scene().AddComponent(&runner);
    SceneMap[1] = &launcher;
    CurrentWayIndex = 0;
    ProgressRecords[0] = QuietRecord();
    CurrentLevel = level;
    RandomSeed(12345);
    CLEngine::Start();
    SceneMap.erase(1);
    EXPECT_TRUE(runner.finished);
    EXPECT_EQ(runner.failedAt, "");
  }
  Seen seen;
  std::unique_ptr<ScriptedPlayer> player_;
  PhaseRunner runner;
  Launcher launcher;
};

TEST_F(ClientsPlayWindow, LevelOneServedAndPaid) {
  Run(1, LevelOnePhases(Scene(), seen));
  ExpectLevelOne(seen);
}

TEST_F(ClientsPlayWindow, LevelTwoQuestionAnsweredRight) {
  PlayerStyle style;
  style.makeSushi = false;
  Run(2, LevelTwoPhases(Scene(), seen), style);
  ExpectLevelTwo(seen);
}

}  // namespace
