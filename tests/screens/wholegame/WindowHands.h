#pragma once
// The real program in a real window, driven by a RunDriver whose steps are
// delivered by xdotool: the engine with a scripted clock (each frame counts a
// sixtieth of a second) and the hands that carry each step out once the game
// has taken the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "engine/EngineFactory.h"
#include "engine/sdl/SdlEngine.h"
#include "game/screens/Program.h"
#include "screens/wholegame/WholeRun.h"
#include "support/Desktop.h"

namespace whole_run {

// Where the 1024 by 768 picture lies in a window: as large as fits,
// centred, the rest black.
struct PicturePlace {
  float left = 0, top = 0, scale = 1;
  int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;  // on the screen

  static PicturePlace Of(const std::string& window) {
    const std::string where = CommandOutput("xdotool getwindowgeometry --shell " + window);
    auto field = [&](const char* name) {
      const std::size_t at = where.find(name);
      return at == std::string::npos ? 0 : std::atoi(where.c_str() + at + std::strlen(name));
    };
    PicturePlace place;
    place.windowX = field("X=");
    place.windowY = field("Y=");
    place.windowWidth = field("WIDTH=");
    place.windowHeight = field("HEIGHT=");
    if (place.windowWidth <= 0 || place.windowHeight <= 0) return place;
    place.scale = std::min(place.windowWidth / 1024.0f, place.windowHeight / 768.0f);
    place.left = std::floor((place.windowWidth - 1024 * place.scale) / 2);
    place.top = std::floor((place.windowHeight - 768 * place.scale) / 2);
    return place;
  }
  // A point of the picture on the screen.
  int ScreenX(float x) const { return windowX + static_cast<int>(left + x * scale); }
  int ScreenY(float y) const { return windowY + static_cast<int>(top + y * scale); }
};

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

inline std::string XdoKeyName(int code) {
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
      case InputStep::Move: {
        // The picture's place in the window, as big as the window really is.
        const PicturePlace place = PicturePlace::Of(window);
        InputStep at = step_;
        at.x = place.left + step_.x * place.scale;
        at.y = place.top + step_.y * place.scale;
        Xdo(scripted_player::XdoArguments(at, window));
        break;
      }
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

// Runs the program with the driver at the controls; `close` carries out the
// driver's stop (Alt+F4 by default), `shoot` takes its pictures.
inline int RunProgramInWindow(RunDriver& driver, std::function<void()> close,
                              std::function<void(const std::string& name, const std::string& window)> shoot) {
  auto* engine = new HookedSdlEngine();
  if (!AdoptGameEngine(engine, EngineBackend::Sdl)) {
    engine->Release();
    ADD_FAILURE() << "another engine is shared";
    return -1;
  }
  CLEngine::UseBackend(EngineBackend::Sdl);
  WindowHands hands(driver);
  driver.shoot = [&](const std::string& name) { shoot(name, hands.window); };
  driver.onStop = close ? close : [] { Xdo("key alt+F4"); };
  engine->beforeFrame = [&] { hands.BeforeFrame(); };
  // Reach our engine through CreateGameEngine, then drop our reference.
  const int code = RunProgram();
  engine->beforeFrame = nullptr;
  engine->Release();
  CLEngine::UseBackend(EngineBackend::Headless);
  return code;
}

}  // namespace whole_run
