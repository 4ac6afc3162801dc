// A window made larger than can be drawn, from outside the game and with no
// window manager to stop it, is set back before a frame is drawn at that
// size, with either SDL renderer: the game goes on.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/SdlEngine.h"
#include "support/Desktop.h"

namespace {

std::vector<std::string> Lines;
void Sink(const char16_t* format, va_list) {
  std::string narrow;
  for (const char16_t* p = format; *p; ++p) narrow += static_cast<char>(*p);
  Lines.push_back(narrow);
}

SDL_Window* OurWindow() {
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

// Resizes its window by xdotool, once before the events of frame 10 are
// read and once while frame 40 waits to be drawn.
class ResizedEngine : public SdlEngine {
 public:
  int frame = 0;
  std::string window;

 protected:
  bool PumpEvents() override {
    if (++frame == 10) Resize();
    return SdlEngine::PumpEvents();
  }
  double WaitForFrame() override {
    const double seconds = SdlEngine::WaitForFrame();
    if (frame == 40) Resize();
    return seconds;
  }

 private:
  void Resize() {
    window = FindWindowByClass("ZemrikuSize");
    EXPECT_TRUE(Xdo("windowsize " + window + " 32767 32767"));
  }
};

ResizedEngine* Engine = nullptr;
int DrawnAfterResizes = 0;
int WidestDrawn = 0, TallestDrawn = 0;

bool Frame() { return Engine->frame >= 80; }
bool Render() {
  int w = 0, h = 0;
  SDL_GetWindowSize(OurWindow(), &w, &h);
  WidestDrawn = std::max(WidestDrawn, w);
  TallestDrawn = std::max(TallestDrawn, h);
  if (Engine->frame > 40) ++DrawnAfterResizes;
  Engine->Gfx_BeginScene();
  Engine->Gfx_Clear(0xFF204060);
  Engine->Gfx_EndScene();
  return false;
}

}  // namespace

TEST(SdlWindowSize, AWindowResizedBeyondTheDisplayIsSetBackAndTheGameGoesOn) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  DesktopLock desktop;
  alarm(120);
  const char* chosen = std::getenv("SDL_RENDER_DRIVER");
  const std::string inherited = chosen ? chosen : "";
  // The renderer the environment picks (accelerated by default), then SDL's software one.
  for (const std::string& driver : {inherited, std::string("software")}) {
    SCOPED_TRACE("renderer '" + driver + "'");
    if (driver.empty()) unsetenv("SDL_RENDER_DRIVER");
    else setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
    Lines.clear();
    DrawnAfterResizes = WidestDrawn = TallestDrawn = 0;
    Engine = new ResizedEngine();
    Engine->System_SetLogSink(Sink);
    Engine->System_SetWindowClass(u"ZemrikuSize");
    Engine->System_SetStateFunc(EngineFuncState::Frame, Frame);
    Engine->System_SetStateFunc(EngineFuncState::Render, Render);
    ASSERT_TRUE(Engine->System_Initiate());
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_TRUE(Engine->System_Start());  // a crash in the driver ends the test here

    EXPECT_FALSE(Engine->window.empty());
    const std::string info = CommandOutput("xwininfo -id " + Engine->window);
    auto field = [&](const std::string& name) {
      const std::size_t at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    EXPECT_EQ(field("Width: "), display.w) << info;
    EXPECT_EQ(field("Height: "), display.h) << info;
    EXPECT_LE(WidestDrawn, display.w);
    EXPECT_LE(TallestDrawn, display.h);
    EXPECT_GT(DrawnAfterResizes, 30);
    EXPECT_EQ(std::count(Lines.begin(), Lines.end(),
                         std::string("Window size %dx%d is larger than can be drawn (%dx%d): set back")),
              2);
    Engine->System_Shutdown();
    Engine->Release();
    Engine = nullptr;
  }
  if (inherited.empty()) unsetenv("SDL_RENDER_DRIVER");
  else setenv("SDL_RENDER_DRIVER", inherited.c_str(), 1);
  alarm(0);
}
