#include "engine/sdl/SdlEngine.h"

#include <SDL.h>

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/core/EngineLog.h"
#include "engine/core/EngineText.h"
#include "engine/sdl/KeyMap.h"
#include "engine/sdl/RendererChoice.h"

namespace {
int MouseKey(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

std::u16string SdlError() { return EngineUtf16(SDL_GetError()); }

// With no display answering SDL falls back to drivers that show nothing:
// the game would run unseen and hold its lock. Only the player's own
// SDL_VIDEODRIVER may choose one.
bool ShowsNothing(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"})
    if (driver && SDL_strcasecmp(driver, name) == 0) return true;
  return false;
}
bool DriverChosenByPlayer() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && *asked;
}
std::u16string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  return EngineUtf16(value ? value : "");
}

// Window changes after which the picture on screen may be damaged or stale.
bool LosesPicture(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: return true;
    default: return false;
  }
}

// A closed terminal (SIGHUP) ends the game as SIGTERM does: the next pump
// asks to close, so the shutdown saves. A hangup ignored from outside
// (nohup) stays ignored.
volatile std::sig_atomic_t HangupArrived = 0;
void OnHangup(int) { HangupArrived = 1; }
void CatchHangup() {
  struct sigaction old {};
  if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = OnHangup;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

// While the window is up nothing of ours calls exit(): when the display
// goes away, Xlib's error handlers do, from inside an event or drawing call.
// This guard runs first among the exit handlers (it is registered once the
// window exists), lets the program save, and ends the process before the
// static destructors (a joinable worker thread would abort) and the leak
// check run.
SdlEngine* GuardedEngine = nullptr;
pthread_t GuardedThread;
void OnUnexpectedExit() {
  SdlEngine* engine = GuardedEngine;
  if (!engine || !pthread_equal(pthread_self(), GuardedThread)) return;
  GuardedEngine = nullptr;
  engine->DisplayLost();
  std::fflush(nullptr);
  std::_Exit(1);
}
void GuardExit(SdlEngine* engine) {
  static bool registered = false;
  if (!registered) registered = std::atexit(OnUnexpectedExit) == 0;
  GuardedThread = pthread_self();
  GuardedEngine = engine;
}
}  // namespace

// SDL video stays up until the process ends: closing it unloads the GL
// driver, whose one-time allocations could then not be named by a leak check.
SdlEngine::~SdlEngine() {
  if (initiated_) System_Shutdown();
}

bool SdlEngine::VideoUp() {
  if (videoUp_) return true;
  if (noDisplay_) return false;
  // The window class names the window for the desktop (WM_CLASS / app id).
  const std::string appName = EngineUtf8(windowClass_);
  SDL_SetHint(SDL_HINT_APP_NAME, appName.c_str());
  setenv("SDL_VIDEO_X11_WMCLASS", appName.c_str(), 1);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", appName.c_str(), 1);
  // Closing the window goes through the exit callback once (no second
  // request from SDL's own quit event). SIGTERM and SIGINT still arrive as
  // that quit event (SIGHUP through CatchHangup), so a logout ends the game
  // the orderly way, saves included.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL's software renderer shows its picture through the X server's own
  // image copy, not through a hidden GL context: GL sizes its buffers by
  // the window's size on the server at any moment, so a resize from outside
  // that lands while a frame is shown would have it draw at that size. It
  // is also far cheaper where GL rasterises in software. SDL's own
  // variable still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    EngineLog(u"Can't start SDL video: %s", SdlError().c_str());
    return false;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver) && !DriverChosenByPlayer()) {
    EngineLog(u"Can't start SDL video: no display answers (DISPLAY \"%s\", WAYLAND_DISPLAY \"%s\"), "
              u"only SDL's %s driver, which shows no window",
              EnvironmentText("DISPLAY").c_str(), EnvironmentText("WAYLAND_DISPLAY").c_str(),
              EngineUtf16(driver).c_str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    noDisplay_ = true;
    return false;
  }
  videoUp_ = true;
  CatchHangup();
  return true;
}

int SdlEngine::System_GetMetric(EngineMetric metric) {
  switch (metric) {
    case EngineMetric::FrameBorderWidth:
    case EngineMetric::FrameBorderHeight: return FrameBorder;
    case EngineMetric::CaptionHeight: return Caption;
    case EngineMetric::DesktopWidth:
    case EngineMetric::DesktopHeight: {
      SDL_DisplayMode mode{};
      if (!VideoUp() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
      return metric == EngineMetric::DesktopWidth ? mode.w : mode.h;
    }
  }
  return 0;
}

bool SdlEngine::System_Initiate() {
  if (initiated_) return true;
  if (!VideoUp()) return false;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (!windowed_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const std::string title = EngineUtf8(title_);
  // An OpenGL window from the start: SDL would otherwise make the window
  // again when the GL renderer comes, which doubles the time to the first
  // frame. Without GL, a plain window and the software renderer; so too
  // for a window where GL is a software rasteriser (RendererChoice.h).
  const Uint32 vsync = frameRate_ == FrameRateVSync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = nullptr;
  // Set before the window exists (setting it may drop the events waiting).
  SDL_SetEventFilter(HoldOversize, this);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                             height_, flags | SDL_WINDOW_OPENGL);
  if (window_ && PreferSoftwareRenderer(window_, !windowed_)) renderer = SoftwareRenderer(window_);
  if (window_ && !renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!renderer) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width_, height_, flags);
    if (!window_) {
      EngineLog(u"Can't create window: %s", SdlError().c_str());
      SDL_SetEventFilter(nullptr, nullptr);
      return false;
    }
    renderer = SoftwareRenderer(window_);
  }
  if (!renderer) {
    EngineLog(u"Can't create renderer: %s", SdlError().c_str());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_SetEventFilter(nullptr, nullptr);
    return false;
  }
  SDL_RenderSetLogicalSize(renderer, width_, height_);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  renderer_.Attach(renderer);
  if (!windowed_) FollowRealSize(true);
  KeepDrawable();
  audio_.Open(false);
  SDL_StartTextInput();
  lastFrame_ = FramePacer::Clock::now();
  pacer_.Start(lastFrame_);
  initiated_ = true;
  GuardExit(this);
  ApplyCursor();
  EngineLog(u"Renderer: %s", EngineUtf16(info.name ? info.name : "unknown").c_str());
  EngineLog(u"Init done.");
  return true;
}

void SdlEngine::System_Shutdown() {
  if (!initiated_) return;
  if (GuardedEngine == this) GuardedEngine = nullptr;
  SDL_SetEventFilter(nullptr, nullptr);
  audio_.Close();
  SDL_StopTextInput();
  SDL_Renderer* renderer = renderer_.Sdl();
  renderer_.Detach();
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  initiated_ = false;
}

bool SdlEngine::PumpEvents() {
  if (HangupArrived) {
    HangupArrived = 0;
    RequestClose();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: RequestClose(); break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: RedrawNextFrame(); break;
      case SDL_WINDOWEVENT:
        if (event.window.windowID != SDL_GetWindowID(window_)) break;
        if (LosesPicture(event.window.event)) RedrawNextFrame();
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: OnSizeChanged(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetActive(true);
            ApplyCursor();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys released while another window has the keyboard never reach us.
            ReleaseAllKeys();
            SetActive(false);
            ApplyCursor();
            break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keysym& key = event.key.keysym;
        const bool alt = (key.mod & KMOD_ALT) != 0;
        if (down && alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
          if (!event.key.repeat) System_SetStateBool(EngineBoolState::Windowed, !windowed_);
          break;
        }
        if (down && alt && key.sym == SDLK_F4) {
          if (!event.key.repeat) RequestClose();
          break;
        }
        if (const int vk = VirtualKeyFromSdl(key.sym, key.scancode)) SetKeyFromDevice(vk, down);
        break;
      }
      case SDL_TEXTINPUT: QueueChars(EngineUtf16(event.text.text)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (const int vk = MouseKey(event.button.button))
          SetKeyFromDevice(vk, event.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.y;
        AddWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        break;
      }
      default: break;
    }
  }
  return true;
}

void SdlEngine::ApplyMousePosition() {
  if (!window_) return;
  int wx = 0, wy = 0;
  bool over = SDL_GetMouseFocus() == window_;
  if (over) {
    SDL_GetMouseState(&wx, &wy);
  } else {
    // Outside the window no motion arrives: follow the pointer on the desktop.
    int gx = 0, gy = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &left, &top);
    wx = gx - left;
    wy = gy - top;
  }
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(renderer_.Sdl(), wx, wy, &lx, &ly);
  MovePointer(lx, ly, over);
}

double SdlEngine::WaitForFrame() {
  // A frame is due 16 ms after the last at rate 60; under vertical sync the
  // display paces it, but never faster than that on a high-refresh display.
  int periodMs = 0;
  if (VSync()) periodMs = 1000 / 60;
  else if (frameRate_ > 0) periodMs = 1000 / frameRate_;
  FramePacer::WaitUntil(pacer_.Next(FramePacer::Clock::now(), std::chrono::milliseconds(periodMs)));
  const FramePacer::Clock::time_point now = FramePacer::Clock::now();
  const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  return seconds;
}

void SdlEngine::OnWindowedChanged() {
  if (!window_) return;
  RedrawNextFrame();
  SDL_SetWindowFullscreen(window_, windowed_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (windowed_) {
    SDL_SetWindowSize(window_, width_, height_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    FollowRealSize(true);
  }
}

// SDL lays a full-screen window out for the whole desktop whether or not
// the desktop gave it (no window manager, or one that ignores the request).
// Then SDL's full screen is left and SDL told the size the window has, so
// the picture is letterboxed into it and the pointer maps to it; the
// engine's own mode stays full screen, as asked.
void SdlEngine::FollowRealSize(bool fullScreenAsked) {
  const WindowSize real = RealWindowSize(window_);
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) && !(SdlWindowSize(window_) == real)) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, real.w, real.h);
  }
  if (fullScreenAsked && !CoversItsDisplay(window_, real))
    EngineLog(u"Full screen was not granted by the desktop: drawing into the %dx%d window", real.w, real.h);
}

void SdlEngine::OnSizeChanged() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) FollowRealSize(false);
  KeepDrawable();
}

// A window larger than the renderer can hold crashes the driver, and
// nothing enforces a size hint without a window manager. Size events above
// the limit never reach the renderers (they would make their buffers at
// that size at once, SDL's software renderer while the events are read);
// the window is set back before the next frame instead, and no frame is
// drawn while it stays larger.
int SdlEngine::HoldOversize(void* engine, SDL_Event* event) {
  auto* self = static_cast<SdlEngine*>(engine);
  if (event->type != SDL_WINDOWEVENT || !self->window_ || self->limit_.w <= 0 ||
      event->window.windowID != SDL_GetWindowID(self->window_))
    return 1;
  if (event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED &&
      event->window.event != SDL_WINDOWEVENT_RESIZED)
    return 1;
  if (event->window.data1 <= self->limit_.w && event->window.data2 <= self->limit_.h) return 1;
  self->oversizeHeld_ = true;
  return 0;
}

void SdlEngine::KeepDrawable() {
  oversizeHeld_ = false;
  limit_ = DrawableLimit(renderer_.Sdl());
  auto larger = [&](WindowSize a, WindowSize b) { return WindowSize{std::max(a.w, b.w), std::max(a.h, b.h)}; };
  WindowSize size = larger(RealWindowSize(window_), SdlWindowSize(window_));
  oversized_ = size.w > limit_.w || size.h > limit_.h;
  if (oversized_) {
    RedrawNextFrame();
    EngineLog(u"Window size %dx%d is larger than can be drawn (%dx%d): set back", size.w, size.h,
              limit_.w, limit_.h);
    SDL_SetWindowSize(window_, std::min(size.w, limit_.w), std::min(size.h, limit_.h));
    size = larger(RealWindowSize(window_), SdlWindowSize(window_));
    oversized_ = size.w > limit_.w || size.h > limit_.h;
  }
  checkedSize_ = SdlWindowSize(window_);
}

// Events read now, just before the frame is drawn and again before it is
// shown: the frame waited since the last reading, and drawing takes time.
bool SdlEngine::CanDraw() {
  if (!window_) return true;
  SDL_PumpEvents();
  if (oversizeHeld_ || !(SdlWindowSize(window_) == checkedSize_)) KeepDrawable();
  return !oversized_;
}

void SdlEngine::Gfx_EndScene() {
  renderer_.SubmitDrawn();
  if (SDL_Renderer* renderer = renderer_.Sdl()) SDL_RenderFlush(renderer);
  if (CanDraw()) EngineBase::Gfx_EndScene();
}

void SdlEngine::OnFrameRateChanged() {
  if (renderer_.Sdl()) SDL_RenderSetVSync(renderer_.Sdl(), frameRate_ == FrameRateVSync ? 1 : 0);
}

void SdlEngine::OnTitleChanged() {
  if (window_) SDL_SetWindowTitle(window_, EngineUtf8(title_).c_str());
}

void SdlEngine::OnHideMouseChanged() { ApplyCursor(); }

void SdlEngine::ApplyCursor() {
  if (initiated_) SDL_ShowCursor(hideMouse_ && active_ ? SDL_DISABLE : SDL_ENABLE);
}

void SdlEngine::OnRaiseRequest() {
  if (!window_) return;
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}
