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
#include "screens/wholegame/WindowHands.h"
#include "support/Desktop.h"

using namespace program_test;
using namespace whole_run;

namespace {

class WholeRunWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Until both checks pass the tear-down has nothing to undo.
    skipped_ = true;
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
    skipped_ = false;
    for (const char* name : {"Config.xml", "Zemriku.pak", "English.pak"})
      fs::copy_file(SampleRunFolder() / name, run.path() / name);
    // In a window (the virtual display has no window manager for a full
    // screen), the game's cursor, no profile yet: a first start.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(SaveFolder());
    WriteFileBytes(SaveFolder() / "Options.ls", std::string("\x01\x00\x09\x0a\x00\x00\x00\x00", 8));
  }
  void TearDown() override {
    if (!skipped_) unsetenv("SDL_AUDIODRIVER");
  }
  fs::path SaveFolder() const { return users.data.path() / "Lorvane Games" / "Zemriku" / "Save"; }

  // `close` is how the driver's stop is carried out (Alt+F4 by default).
  int Run(RunDriver& driver, std::function<void()> close = {}) {
    return RunProgramInWindow(driver, close, [](const std::string& name, const std::string& window) {
      EXPECT_EQ(std::system(("import -window " + window + " '" + ShotPath(name, "window") + "' 2>/dev/null").c_str()),
                0);
    });
  }

  ScratchUserFolders users;
  TempDir run;
  bool skipped_ = false;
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
