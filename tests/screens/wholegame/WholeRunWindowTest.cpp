// The whole run of the headless test once more in a real window on the
// virtual display: the same scripted player, its clicks and keys delivered
// by xdotool, a picture of each scene saved under the build folder's
// artefacts. The clock is scripted here too (each frame counts a
// sixtieth of a second however long it took), so the run goes at the
// pace the drawing allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>
#include <signal.h>

#include "engine/EngineFactory.h"
#include "engine/sdl/SdlEngine.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/Program.h"
#include "screens/ProgramSupport.h"
#include "screens/wholegame/WholeRun.h"
#include "screens/wholegame/WholeRunShots.h"
#include "support/Desktop.h"

using namespace program_test;
using namespace whole_run;

namespace {

class HookedSdlEngine : public SdlEngine {
 public:
  std::function<void()> beforeFrame;

 protected:
  bool PumpEvents() override {
    if (beforeFrame) beforeFrame();
    return SdlEngine::PumpEvents();
  }
  // A frame that is the picture on screen again is not drawn and takes next
  // to no time: it is given a drawn frame's few milliseconds, so that the
  // run's frame counts still stand for some real time (a sound that must
  // end, the loading worker).
  double WaitForFrame() override {
    if (renderer_.SkippedFrames() != skipped_) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    skipped_ = renderer_.SkippedFrames();
    return 1.0 / 60.0;
  }

 private:
  long skipped_ = 0;
};

std::string XdoKeyName(int code) {
  switch (code) {
    case 8: return "BackSpace";
    case 13: return "Return";
    case 27: return "Escape";
    case 32: return "space";
    default: return std::to_string(code);
  }
}

// Delivers the driver's steps by xdotool, each once the game has taken the
// one before (the pointer where it was sent, the button as it was set).
class WindowHands {
 public:
  explicit WindowHands(RunDriver& driver) : driver_(driver) {}

  void BeforeFrame() {
    if (window.empty()) {
      window = FindWindowByClass("Zemriku");
      if (window.empty()) return;
      Xdo("windowfocus --sync " + window);
    }
    driver_.BeforeFrame();
    // While the player only waits in a level, every eighth frame is drawn:
    // the level's long waits then go at the pace of its steps.
    const bool idle = CurrentSceneId == 4 && CurrentSubSceneId == 0 && driver_.pending.empty() &&
                      waiting_ == 0 && !driver_.ShotNear();
    Hge->System_SetStateFunc(EngineFuncState::Render, !idle || ++frame_ % 8 == 0 ? CLEngine::RenderFunc : nullptr);
    if (waiting_ > 0 && !Taken() && --waiting_ > 0) return;
    waiting_ = 0;
    if (driver_.pending.empty()) return;
    step_ = driver_.pending.front();
    driver_.pending.erase(driver_.pending.begin());
    switch (step_.kind) {
      case InputStep::KeyDown: Xdo("keydown " + XdoKeyName(step_.code)); break;
      case InputStep::KeyUp: Xdo("keyup " + XdoKeyName(step_.code)); break;
      default: Xdo(scripted_player::XdoArguments(step_, window)); break;
    }
    if (step_.kind == InputStep::Text) driver_.busyFrames = 10;
    waiting_ = 60;
  }

  std::string window;

 private:
  bool Taken() const {
    switch (step_.kind) {
      case InputStep::Move: return std::fabs(MouseX - step_.x) < 1.5f && std::fabs(MouseY - step_.y) < 1.5f;
      case InputStep::Down: return MouseButtons[step_.code == 2 ? 1 : 0] != 0;
      case InputStep::Up: return MouseButtons[step_.code == 2 ? 1 : 0] == 0;
      default: return waiting_ < 55;  // keys and text: a few frames
    }
  }

  RunDriver& driver_;
  InputStep step_;
  int waiting_ = 0;
  int frame_ = 0;
};

class WholeRunWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
    for (const char* name : {"Config.xml", "Zemriku.pak", "English.pak"})
      fs::copy_file(SampleRunFolder() / name, run.path() / name);
    // In a window (the virtual display has no window manager for a full
    // screen), the game's cursor, no profile yet: a first start.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(SaveFolder());
    WriteFileBytes(SaveFolder() / "Options.ls", std::string("\x01\x00\x09\x0a\x00\x00\x00\x00", 8));
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
  fs::path SaveFolder() const { return users.data.path() / "Lorvane Games" / "Zemriku" / "Save"; }

  // `close` is how the driver's stop is carried out (Alt+F4 by default).
  int Run(RunDriver& driver, std::function<void()> close = {}) {
    auto* engine = new HookedSdlEngine();
    if (!AdoptGameEngine(engine, EngineBackend::Sdl)) {
      engine->Release();
      ADD_FAILURE() << "another engine is shared";
      return -1;
    }
    CLEngine::UseBackend(EngineBackend::Sdl);
    WindowHands hands(driver);
    driver.shoot = [&](const std::string& name) {
      EXPECT_EQ(std::system(("import -window " + hands.window + " '" + ShotPath(name, "window") +
                             "' 2>/dev/null").c_str()),
                0);
    };
    driver.onStop = close ? close : [] { Xdo("key alt+F4"); };
    engine->beforeFrame = [&] { hands.BeforeFrame(); };
    // Reach our engine through CreateGameEngine, then drop our reference.
    const int code = RunProgram();
    engine->beforeFrame = nullptr;
    engine->Release();
    CLEngine::UseBackend(EngineBackend::Headless);
    return code;
  }

  ScratchUserFolders users;
  TempDir run;
  ScopedCurrentFolder inRun{run.path()};
};

TEST_F(WholeRunWindow, TheWholeRunWithRealClicksAndPicturesOfEachScene) {
  DesktopLock desktop;
  InChild(run.str(), [&] {
    RunDriver first(Goal::FirstLevel);
    first.shots = SceneShots(first);
    EXPECT_EQ(Run(first), 0);
    EXPECT_EQ(first.failure, "");
    EXPECT_EQ(first.goal(), Goal::Exit);
    for (const RunDriver::Shot& shot : first.shots)
      EXPECT_NE(std::find(first.Taken().begin(), first.Taken().end(), shot.name), first.Taken().end()) << shot.name;
    EXPECT_GT(first.coinsAfterWinCard, first.coinsBeforeWinCard);
  });
  // The later start ends by a termination signal on the menu: in order, saved.
  InChild(run.str(), [&] {
    RunDriver second(Goal::Second);
    second.stopAt = [&] { return second.At() == Place{Id(SceneId::Menu), 0} && second.FramesIn() >= 30; };
    EXPECT_EQ(Run(second, [] { kill(getpid(), SIGTERM); }), 0);
    EXPECT_TRUE(second.stopped);
    EXPECT_EQ(second.namesTyped, 0);
  });
  const std::string profile = ReadFileBytes(SaveFolder() / "Profile01.ls");
  ASSERT_TRUE(ApplyProfileImage(profile));
  EXPECT_EQ(PlayerName, u"Ann");
  EXPECT_EQ(ProgressRecords[0].levelsCompleted, 1u);
  EXPECT_GE(ProgressRecords[0].rating[0], 1);
  const std::string log = RunLog(users);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

}  // namespace
