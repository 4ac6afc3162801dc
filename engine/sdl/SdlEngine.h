#pragma once
// The engine in a real window: SDL2 video with an accelerated renderer when
// there is one (else SDL's software renderer), a fixed 1024 by 768 logical
// screen letterboxed into any window size, SDL_mixer sound.
#include <cstdint>

#include "engine/core/EngineBase.h"
#include "engine/sdl/WindowFit.h"
#include "engine/core/FramePacer.h"

struct SDL_Window;
union SDL_Event;

class SdlEngine : public EngineBase {
 public:
  // Decoration of a fixed-size window as the display-mode choice counts it.
  static constexpr int FrameBorder = 3;
  static constexpr int Caption = 23;

  SdlEngine() = default;

  bool System_Initiate() override;
  void System_Shutdown() override;
  int System_GetMetric(EngineMetric metric) override;
  void Gfx_EndScene() override;

 protected:
  ~SdlEngine() override;
  bool PumpEvents() override;
  double WaitForFrame() override;
  void OnWindowedChanged() override;
  void OnFrameRateChanged() override;
  void OnTitleChanged() override;
  void OnHideMouseChanged() override;
  void OnRaiseRequest() override;
  void ApplyMousePosition() override;
  bool CanDraw() override;

 private:
  bool VideoUp();
  void ApplyCursor();
  // Drawing and the pointer follow the size the window really has.
  void FollowRealSize(bool fullScreenAsked);
  void OnSizeChanged();
  void KeepDrawable();
  static int HoldOversize(void* engine, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  bool videoUp_ = false;
  bool noDisplay_ = false;  // SDL found only drivers that show nothing
  bool oversized_ = false;  // larger than can be drawn: no frame is drawn
  bool oversizeHeld_ = false;  // a size event above the limit was held back
  WindowSize limit_;
  WindowSize checkedSize_;  // SDL's size when KeepDrawable last looked
  FramePacer pacer_;
  FramePacer::Clock::time_point lastFrame_{};
};
