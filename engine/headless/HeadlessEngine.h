#pragma once
// The engine without a window: SDL's software renderer draws into a
// 1024 by 768 ARGB surface in memory, and the test scripts the input, the
// focus, close requests and the clock. Scripted input takes effect at once,
// as if its window message had just arrived; the loop runs one frame per
// StepFrame (or, in System_Start, until it ends or hits the frame limit).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineBase.h"

struct SDL_Surface;

class HeadlessEngine : public EngineBase {
 public:
  HeadlessEngine();

  bool System_Initiate() override;
  void System_Shutdown() override;
  // Counts its frames from 0 (for the frame limit and the hook) each time.
  bool System_Start() override;
  int System_GetMetric(EngineMetric metric) override;

  // --- input ---
  // Logical pixels; a position off the screen is a pointer outside the window.
  void MoveMouse(float x, float y);
  // key 1 left, 2 right, 4 middle.
  void SetButton(int key, bool down) { SetKey(key, down); }
  // As the window's event queue delivers it (see SetKeyFromDevice).
  void DeviceButton(int key, bool down) { SetKeyFromDevice(key, down); }
  void ScrollWheel(int notches) { AddWheel(notches); }
  void PressKey(int key) { SetKey(key, true); }
  void ReleaseKey(int key) { SetKey(key, false); }
  // UTF-8 text, typed one UTF-16 unit per frame.
  void TypeText(const std::string& utf8);
  void SetFocus(bool active) { SetActive(active); }
  void Close() { RequestClose(); }
  // As a window exposed or resized: the next frame is drawn even if unchanged.
  void Expose() { RedrawNextFrame(); }

  // --- clock and loop ---
  // The measured time of every following frame (1/60 s to begin with).
  void SetFrameTime(double seconds) { frameTime_ = seconds; }
  // One pass of the loop; false once it has ended.
  bool StepFrame() { return RunFrame(); }
  // Called before each frame that System_Start runs, with the frame's number (0 first).
  void SetBeforeFrame(std::function<void(int)> hook) { beforeFrame_ = std::move(hook); }
  // System_Start ends by itself after this many of its frames (0: no limit).
  void SetFrameLimit(int frames) { frameLimit_ = frames; }
  int FramesRun() const { return frames_; }

  // --- start-up ---
  void SetMetric(EngineMetric metric, int value);
  void SetDesktopSize(int width, int height);
  // System_Initiate fails in the given mode (to test the fall-back).
  void FailInitiate(bool inWindow, bool inFullScreen);
  int RaiseRequests() const { return raiseRequests_; }

  // --- the picture ---
  int SurfaceWidth() const { return EngineBase::DefaultWidth; }
  int SurfaceHeight() const { return EngineBase::DefaultHeight; }
  // ARGB of one pixel of the last frame drawn (0 outside the surface).
  std::uint32_t Pixel(int x, int y) const;
  bool SavePng(const std::string& path) const;
  // The whole last frame, row after row.
  std::vector<std::uint32_t> CopyPixels() const;
  // Every quad drawn on its own and blended, as the game asks for it: the
  // renderer's shortcuts off, to check they leave the picture as it was.
  void SetPlainDrawing(bool plain) { renderer_.SetPlainDrawing(plain); }
  // Draw submissions handed to SDL so far.
  long DrawSubmissions() const { return renderer_.Submissions(); }
  // Frames left undrawn because they were the picture already shown.
  long SkippedFrames() const { return renderer_.SkippedFrames(); }

 protected:
  ~HeadlessEngine() override;
  bool PumpEvents() override;
  double WaitForFrame() override;
  void OnRaiseRequest() override { ++raiseRequests_; }
  void ApplyMousePosition() override;

 private:
  void FinishDrawing() const;
  SDL_Surface* surface_ = nullptr;
  float pointerX_ = 0, pointerY_ = 0;
  double frameTime_ = 1.0 / 60.0;
  std::function<void(int)> beforeFrame_;
  int frameLimit_ = 0;
  int frames_ = 0;
  int raiseRequests_ = 0;
  int metrics_[9] = {1920, 1080, 0, 0, 23, 0, 0, 3, 3};
  bool failWindow_ = false;
  bool failFullScreen_ = false;
};

// The headless engine behind Hge, or null when Hge is another backend.
HeadlessEngine* HeadlessHge();
