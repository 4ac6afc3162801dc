// The first start is in full screen. Where the desktop does not give it (no
// window manager: the window keeps its 1024 by 768) and where it does (a
// window manager makes the window cover the display), the whole picture
// shows in the window the game has and the pointer maps to it: the menu's
// four buttons and player line stand where the picture puts them, and a
// click at the Play button's place opens the way page.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/screens/menu/CSceneMenu.h"
#include "screens/ProgramSupport.h"
#include "screens/wholegame/WholeRun.h"
#include "screens/wholegame/WholeRunShots.h"
#include "screens/wholegame/WindowHands.h"
#include "support/Desktop.h"
#include "support/Screenshot.h"

using namespace program_test;
using namespace whole_run;

namespace {

struct Desktop {
  const char* what;
  const char* windowManager;  // nullptr: none
  bool granted;               // the window comes to cover the display
};

struct Area {
  float x, y, w, h;
};

// The share of pixels along a row of the picture that are the buttons' white.
float WhiteShare(const Screenshot& shot, const PicturePlace& place, Area a, float y) {
  int white = 0, all = 0;
  for (float x = a.x + 30; x < a.x + a.w - 30; x += 2, ++all) {
    const Rgb p = shot.At(place.ScreenX(x), place.ScreenY(y));
    white += std::min({p.r, p.g, p.b}) >= 235;
  }
  return all ? static_cast<float>(white) / all : 0;
}

// Pixels of black text inside an area of the picture.
int TextPixels(const Screenshot& shot, const PicturePlace& place, Area a) {
  int dark = 0;
  for (int y = place.ScreenY(a.y); y < place.ScreenY(a.y + a.h); ++y)
    for (int x = place.ScreenX(a.x); x < place.ScreenX(a.x + a.w); ++x) dark += shot.At(x, y).Sum() < 150;
  return dark;
}

// What the picture of the menu showed, as the test reads it.
struct MenuPicture {
  bool taken = false;
  float buttonWhite[4][2] = {};  // each button's white share near its top and bottom edge
  int captionText[4] = {};
  int playerLineText = 0;
  PicturePlace place;
};

void ReadMenu(const std::string& scratch, const std::string& window, const std::string& name, MenuPicture& out) {
  out.place = PicturePlace::Of(window);
  std::system(("import -window root '" + ShotPath(name, "window") + "' 2>/dev/null").c_str());
  Screenshot shot;
  if (!shot.Take(scratch)) return;
  out.taken = true;
  const Area buttons[4] = {{550, 464, 400, 46}, {550, 515, 400, 46}, {550, 566, 400, 46}, {550, 615, 400, 46}};
  for (int i = 0; i < 4; ++i) {
    const Area& b = buttons[i];
    out.buttonWhite[i][0] = WhiteShare(shot, out.place, b, b.y + 9);
    out.buttonWhite[i][1] = WhiteShare(shot, out.place, b, b.y + b.h - 9);
    out.captionText[i] = TextPixels(shot, out.place, {b.x + 100, b.y + 10, b.w - 200, b.h - 20});
  }
  // The player line at (5, 5): "Player: Ann", small.
  out.playerLineText = TextPixels(shot, out.place, {5, 5, 140, 30});
}

class FullScreenWindow : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    if (std::system("command -v Xvfb import xprop >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb or X tools";
    CopySampleRun(run.path());
  }
  ScratchUserFolders users;  // no options file: a first start, in full screen
  TempDir run;
  TempDir scratch;
  TempDir managerHome;
  ScopedCurrentFolder inRun{run.path()};
  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
};

TEST_P(FullScreenWindow, AFirstStartShowsTheWholeMenuAndAClickOnPlayOpensTheWayPage) {
  const Desktop desktop = GetParam();
  PrivateDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  if (desktop.windowManager) {
    ASSERT_TRUE(display.StartWindowManager(desktop.windowManager, managerHome.str())) << desktop.windowManager;
  }
  ScopedEnv onIt{"DISPLAY", display.Name().c_str()};
  const std::string shotName = std::string("full-screen-menu-") + desktop.what;

  InChild(run.str(), [&] {
    RunDriver driver(Goal::FirstLevel);
    auto settled = [](MenuPage page) {
      return CurrentSceneId == Id(SceneId::Menu) && MenuScene.GetPage() == page &&
             MenuScene.PageFrame(page).GetAlpha() >= 245;
    };
    driver.shots = {{shotName, [&] { return settled(MenuPage::Main); }}};
    bool wayPage = false, windowed = false;
    driver.stopAt = [&] {
      wayPage = settled(MenuPage::Way);
      windowed = windowed || Hge->System_GetStateBool(EngineBoolState::Windowed);
      // Play is clicked again every little while: long enough for many tries.
      return wayPage || (driver.At() == Place{Id(SceneId::Menu), 0} && driver.FramesIn() > 1200);
    };
    MenuPicture menu;
    const int code = RunProgramInWindow(driver, [] { kill(getpid(), SIGTERM); },
                                        [&](const std::string& name, const std::string& window) {
                                          ReadMenu(scratch.str(), window, name, menu);
                                        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(driver.failure, "");
    ASSERT_TRUE(menu.taken);

    const PicturePlace& place = menu.place;
    if (desktop.granted) {
      EXPECT_EQ(place.windowWidth, 1280);
      EXPECT_EQ(place.windowHeight, 1024);
    } else {
      EXPECT_EQ(place.windowWidth, 1024);
      EXPECT_EQ(place.windowHeight, 768);
    }
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("button " + std::to_string(i));
      EXPECT_GT(menu.buttonWhite[i][0], 0.8f);
      EXPECT_GT(menu.buttonWhite[i][1], 0.8f);
      EXPECT_GT(menu.captionText[i], 40);
    }
    EXPECT_GT(menu.playerLineText, 40);
    EXPECT_TRUE(wayPage) << "the click on Play did not open the way page";
    EXPECT_FALSE(windowed);

    // The refusal is said once; the engine and the option stay in full screen.
    const std::string log = RunLog(users);
    const std::string line = "HGE      Full screen was not granted by the desktop: drawing into the 1024x768 window";
    const std::size_t refused = log.find(line);
    EXPECT_EQ(refused != std::string::npos, !desktop.granted) << log;
    if (refused != std::string::npos) {
      EXPECT_EQ(log.find(line, refused + 1), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    const std::string options =
        ReadFileBytes(users.data.path() / "Lorvane Games" / "Zemriku" / "Save" / "Options.ls");
    ASSERT_EQ(options.size(), 8u);
    EXPECT_EQ(options[1], '\x01');
  });
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenWindow,
                         ::testing::Values(Desktop{"no-window-manager", nullptr, false},
                                           Desktop{"openbox", "openbox", true}),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
