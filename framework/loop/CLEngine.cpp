// CLEngine: start-up, display mode, shutdown and the process-wide state.
#include "framework/loop/CLEngine.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "framework/loop/CLScene.h"
#include "framework/base/Log.h"
#include "framework/base/Random.h"

// Starts the engine, picks the display mode and shuts everything down, keeping its state in
// process-wide variables. Initialize seeds the random generators and opens the log before it
// creates the engine, then measures the desktop, chooses a size and mode from those measurements
// and starts the engine. The scene maps get their empty entry only once that start has worked.
// Free runs the other way round: scenes first, engine last. SetFullscreen changes the mode later,
// using the metrics and screen size that Initialize stored.
std::map<std::uint32_t, CLScene*> SceneMap;
std::map<std::uint32_t, CLScene*> SubSceneMap;
std::uint32_t CurrentSceneId = 0;
std::uint32_t CurrentSubSceneId = 0;
// Starts as true so that the first poll sends a mouse event even if the pointer has not moved.
bool SceneChanged = true;
float MouseX = 0, MouseY = 0, PrevMouseX = 0, PrevMouseY = 0;
std::uint8_t MouseButtons[3] = {};
std::uint8_t PrevMouseButtons[3] = {};
int MouseWheelDelta = 0, PrevMouseWheelDelta = 0;
std::uint8_t KeyStates[256] = {};
std::uint8_t PrevKeyStates[256] = {};
std::uint16_t ScreenWidth = 0, ScreenHeight = 0;
bool HgeRunning = false;
int FrameBorderWidth = 0, FrameBorderHeight = 0, CaptionHeight = 0, DesktopWidth = 0,
    DesktopHeight = 0;

namespace {
EngineBackend Backend = EngineBackend::Sdl;

void EngineLogToLog(const char16_t* format, va_list args) {
  Log(LogHge, FormatWStringV(format, args));
}

// The sizes are those of the drawing area, so the borders count twice and the caption once: with
// borders of 4 and a caption of 23, 1024x768 needs a desktop of at least 1032x799.
bool WindowFits(int width, int height) {
  return width + 2 * FrameBorderWidth <= DesktopWidth &&
         height + 2 * FrameBorderHeight + CaptionHeight <= DesktopHeight;
}

// Strictly above 1.5: 1920x1080 (1.78) is wide, 1440x960 (exactly 1.5) and 1280x1024 (1.25) are
// not. A desktop height of 0 counts as not wide and is never divided by.
bool DesktopIsWide() {
  return DesktopHeight > 0 &&
         static_cast<float>(DesktopWidth) / static_cast<float>(DesktopHeight) > 1.5f;
}

struct DisplayChoice {
  bool fullscreen;
  std::uint16_t width, height;
};

// Expects at least one complete size, which Initialize checks first. The result may be full screen
// although a window was asked for, but never the reverse.
DisplayChoice ChooseDisplay(bool fullscreen, std::uint16_t w1, std::uint16_t h1,
                            std::uint16_t w2, std::uint16_t h2) {
  const bool has1 = w1 != 0 && h1 != 0, has2 = w2 != 0 && h2 != 0;
  if (!has1 || !has2) {
    const std::uint16_t w = has1 ? w1 : w2, h = has1 ? h1 : h2;
    return {fullscreen || !WindowFits(w, h), w, h};
  }
  // With two sizes, the second is the one for wide desktops and the first for all others.
  const bool wide = DesktopIsWide();
  const DisplayChoice byDesktop{fullscreen, wide ? w2 : w1, wide ? h2 : h1};
  if (fullscreen) return byDesktop;
  const bool fits1 = WindowFits(w1, h1), fits2 = WindowFits(w2, h2);
  if (fits1 && fits2) return byDesktop;
  // When just one size fits as a window, it wins even against the desktop's shape.
  if (fits2) return {false, w2, h2};
  if (fits1) return {false, w1, h1};
  // Neither fits: on a 1024x768 desktop, 1024x768 and 1280x720 both fail once borders are added,
  // so the first is used in full screen.
  return {true, byDesktop.width, byDesktop.height};
}

void ConfigureMode(bool fullscreen) {
  Hge->System_SetStateBool(EngineBoolState::Windowed, !fullscreen);
  Hge->System_SetStateInt(EngineIntState::FrameRate, fullscreen ? FrameRateVSync : 60);
}

// Current and previous values are cleared together, so the two sets agree and show no change.
void ResetInput() {
  MouseX = MouseY = PrevMouseX = PrevMouseY = 0;
  std::memset(MouseButtons, 0, sizeof MouseButtons);
  std::memset(PrevMouseButtons, 0, sizeof PrevMouseButtons);
  MouseWheelDelta = PrevMouseWheelDelta = 0;
  std::memset(KeyStates, 0, sizeof KeyStates);
  std::memset(PrevKeyStates, 0, sizeof PrevKeyStates);
}
}  // namespace

// Must come before Initialize, which reads the choice once when it creates the engine.
void CLEngine::UseBackend(EngineBackend backend) { Backend = backend; }

bool CLEngine::Initialize(const WString& company, const WString& product, const WString& title,
                          bool fullscreen, std::uint16_t width1, std::uint16_t height1,
                          std::uint16_t width2, std::uint16_t height2) {
  // Every draw of the game goes through the helpers' own generator, so that
  // is the one to seed; the C library's is seeded alike for any other user.
  const std::uint32_t seed = RandomReseedValue();
  // Seeds the calling thread's generator only; other threads keep their own state.
  RandomSeed(seed);
  std::srand(static_cast<unsigned>(seed));
  InitializeLog(company, product);

  Hge = CreateGameEngine(Backend);
  if (!Hge) {
    Log(LogError, u"CLEngine::Initialize: HGE init error!");
    return false;
  }
  Hge->System_SetLogSink(EngineLogToLog);
  Hge->System_SetStateFunc(EngineFuncState::Frame, FrameFunc);
  Hge->System_SetStateFunc(EngineFuncState::Render, RenderFunc);
  Hge->System_SetStateFunc(EngineFuncState::Exit, ExitFunc);
  Hge->System_SetStateFunc(EngineFuncState::FocusLost, LostFocusFunc);
  Hge->System_SetStateFunc(EngineFuncState::FocusGain, FocusGainFunc);
  Hge->System_SetStateString(EngineStringState::Title, title.c_str());
  Hge->System_SetStateString(EngineStringState::Icon, u"108");

  Hge->System_SetWindowClass(product.c_str());
  if (const std::string base = GetUserBaseFolder(); !base.empty()) {
    const std::string folder = base + "/" + WStringToUtf8(company) + "/" + WStringToUtf8(product);
    Hge->System_SetInstanceFolder(folder.c_str());
  }
  // Checked before the engine starts, so a second copy ends without starting its own engine.
  if (WindowHandle other = Hge->System_FindWindow()) {
    Log(LogInfo, u"CLEngine::Initialize: Game already started");
    Hge->System_RestoreWindow(other);
    return false;
  }
  if (const char16_t* problem = Hge->System_GetInstanceProblem()) {
    // Without the lock nothing would keep a second copy from saving over
    // this one's progress: stop as a second copy does.
    Log(LogError, FormatWString(u"CLEngine::Initialize: Can't take the single-copy lock - %s", problem));
    return false;
  }

  // ChooseDisplay and SetFullscreen both work from these values, so they must be read before a
  // size is chosen.
  FrameBorderWidth = Hge->System_GetMetric(EngineMetric::FrameBorderWidth);
  FrameBorderHeight = Hge->System_GetMetric(EngineMetric::FrameBorderHeight);
  CaptionHeight = Hge->System_GetMetric(EngineMetric::CaptionHeight);
  DesktopWidth = Hge->System_GetMetric(EngineMetric::DesktopWidth);
  DesktopHeight = Hge->System_GetMetric(EngineMetric::DesktopHeight);

  if ((width1 == 0 || height1 == 0) && (width2 == 0 || height2 == 0)) {
    Log(LogError, FormatWString(u"CLEngine::Initialize: Display Should Support %dx%d or %dx%d",
                                int{width1}, int{height1}, int{width2}, int{height2}));
    return false;
  }
  const DisplayChoice choice = ChooseDisplay(fullscreen, width1, height1, width2, height2);
  ScreenWidth = choice.width;
  ScreenHeight = choice.height;
  Hge->System_SetStateInt(EngineIntState::ScreenWidth, ScreenWidth);
  Hge->System_SetStateInt(EngineIntState::ScreenHeight, ScreenHeight);
  Hge->System_SetStateInt(EngineIntState::ScreenBpp, 32);
  ConfigureMode(choice.fullscreen);

  if (!Hge->System_Initiate()) {
    // The other mode may work where this one does not (no display mode).
    ConfigureMode(!choice.fullscreen);
    // The second try changes only the mode and frame rate; the chosen size stays.
    if (!Hge->System_Initiate()) {
      Log(LogError, u"CLEngine::Initialize: HGE init error!");
      return false;
    }
  }

  HgeRunning = true;
  Log(LogInfo, u"CLEngine::Initialize: Window Created");
  SceneMap[0] = &NullScene;
  SubSceneMap[0] = &NullScene;
  ResetInput();
  return true;
}

void CLEngine::Free() {
  Log(LogInfo, u"CLEngine::Free: Freeing Scenes");
  // Scenes go while the engine still exists and HgeRunning is still set, because engine handles
  // may be freed only then. Every map entry must be a valid pointer.
  for (auto& [id, scene] : SceneMap) scene->Free();
  Log(LogInfo, u"CLEngine::Free: Freeing SubScenes");
  for (auto& [id, scene] : SubSceneMap) scene->Free();
  if (Hge) {
    Hge->System_Shutdown();
    Hge->Release();
  }
  Hge = nullptr;
  HgeRunning = false;
}

bool CLEngine::SetFullscreen(bool fullscreen) {
  if (!Hge) return false;
  // A window that does not fit is refused, but full screen never is: after
  // Alt+Enter into such a window the game must be able to get back.
  const bool windowFits =
      static_cast<std::uint16_t>(ScreenWidth + 2 * FrameBorderWidth) <= DesktopWidth &&
      static_cast<std::uint16_t>(ScreenHeight + 2 * FrameBorderHeight + CaptionHeight) <=
          DesktopHeight;
  if (!fullscreen && !windowFits) return false;
  // Asks the engine rather than a remembered wish, since start-up may have ended in the other
  // mode. A request for the current mode changes nothing and gives false.
  const bool isFullscreen = !Hge->System_GetStateBool(EngineBoolState::Windowed);
  if (isFullscreen == fullscreen) return false;
  Hge->System_SetStateInt(EngineIntState::FrameRate, fullscreen ? FrameRateVSync : 60);
  Hge->System_SetStateBool(EngineBoolState::Windowed, !fullscreen);
  return true;
}
