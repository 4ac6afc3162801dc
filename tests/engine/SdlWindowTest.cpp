// The SDL backend in a real window on the virtual display: it opens at
// 1024 by 768 under the window class, logs its start-up, Alt+Enter flips
// full screen and back without touching the frame rate, and Alt+F4 and
// SIGTERM go through the exit callback, which may refuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "support/Desktop.h"

namespace {
std::vector<std::string> Lines;
int Frames = 0;
int ExitAsks = 0;
std::string Window;

void Sink(const char16_t* format, va_list) {
  std::string narrow;
  for (const char16_t* p = format; *p; ++p) narrow += static_cast<char>(*p);
  Lines.push_back(narrow);
}

bool Render() { return false; }
bool Exit() { return ++ExitAsks >= 2; }  // refuse the first request

std::vector<bool> WindowedSeen;

bool Frame() {
  ++Frames;
  const bool windowed = Hge->System_GetStateBool(EngineBoolState::Windowed);
  if (WindowedSeen.empty() || WindowedSeen.back() != windowed) WindowedSeen.push_back(windowed);
  if (Frames == 5) {
    Window = FindWindowByClass("ZemrikuTest");
    if (Window.empty()) return true;
    Xdo("windowfocus --sync " + Window);
    Xdo("key alt+Return");
  }
  if (Frames == 60) Xdo("key alt+Return");
  if (Frames == 120) Xdo("key --window " + Window + " alt+F4");
  // A logout's SIGTERM asks the same way, so the game can end in order.
  if (Frames > 120 && Frames % 30 == 0 && ExitAsks == 1) raise(SIGTERM);
  return Frames > 2000;  // a safety net, a failure below
}
}  // namespace

TEST(SdlWindow, OpensARealWindowAndClosesThroughTheExitCallback) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  DesktopLock desktop;
  alarm(120);
  GameEngine* engine = CreateGameEngine(EngineBackend::Sdl);
  Hge = engine;
  engine->System_SetLogSink(Sink);
  engine->System_SetWindowClass(u"ZemrikuTest");
  engine->System_SetStateString(EngineStringState::Title, u"Zemriku \u0436");
  engine->System_SetStateFunc(EngineFuncState::Frame, Frame);
  engine->System_SetStateFunc(EngineFuncState::Render, Render);
  engine->System_SetStateFunc(EngineFuncState::Exit, Exit);
  engine->System_SetStateInt(EngineIntState::ScreenWidth, 1024);
  engine->System_SetStateInt(EngineIntState::ScreenHeight, 768);
  EXPECT_GT(engine->System_GetMetric(EngineMetric::DesktopWidth), 0);
  ASSERT_TRUE(engine->System_Initiate());
  EXPECT_TRUE(engine->System_Start());
  ASSERT_FALSE(Window.empty()) << "no window with the class name";
  EXPECT_EQ(ExitAsks, 2);
  EXPECT_EQ(WindowedSeen, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(engine->System_GetStateInt(EngineIntState::FrameRate), 60);
  EXPECT_LT(Frames, 2000);
  const std::string info = CommandOutput("xwininfo -id " + Window);
  EXPECT_NE(info.find("Width: 1024"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 768"), std::string::npos) << info;
  bool initDone = false, renderer = false;
  for (const std::string& line : Lines) {
    initDone = initDone || line == "Init done.";
    renderer = renderer || line.rfind("Renderer: ", 0) == 0;
  }
  EXPECT_TRUE(initDone);
  EXPECT_TRUE(renderer);
  engine->System_Shutdown();
  EXPECT_TRUE(FindWindowByClass("ZemrikuTest").empty());
  engine->Release();
}
