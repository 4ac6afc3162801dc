#pragma once
// The engine in a real window: SDL2 video with an accelerated renderer when
// there is one (else SDL's software renderer), a fixed 1024 by 768 logical
// screen letterboxed into any window size, SDL_mixer sound.
#include <cstdint>

#include "engine/core/EngineBase.h"
#include "engine/core/FramePacer.h"

struct SDL_Window;

class SdlEngine : public EngineBase {
 public:
  // Decoration of a fixed-size window as the display-mode choice counts it.
  static constexpr int FrameBorder = 3;
  static constexpr int Caption = 23;

  SdlEngine() = default;

  bool System_Initiate() override;
  void System_Shutdown() override;
  int System_GetMetric(EngineMetric metric) override;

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

 private:
  bool VideoUp();
  void ApplyCursor();

  SDL_Window* window_ = nullptr;
  bool videoUp_ = false;
  FramePacer pacer_;
  FramePacer::Clock::time_point lastFrame_{};
};
