#pragma once
// What both backends share: the engine's settings, the frame loop and its
// frame-time rules, the focus, exit and input state fed by the backend, the
// single-instance claim, and the forwarding of drawing to the Renderer and
// of sound to Audio. A backend supplies the window (or none), the events
// and the clock.
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/GameEngine.h"
#include "engine/audio/Audio.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Renderer.h"

class EngineBase : public GameEngine {
 public:
  // The logical screen is fixed; a larger or full-screen window scales it.
  static constexpr int DefaultWidth = 1024;
  static constexpr int DefaultHeight = 768;
  // A frame longer than this is reported as one normal frame.
  static constexpr double LongFrame = 0.2;
  static constexpr float ClockFrame = 0.016f;  // frame length at rate 60
  static constexpr float VSyncFrame = 0.01f;   // reported under vertical sync

  EngineBase();

  void AddRef() { ++refs_; }
  void Release() override;

  bool System_Start() override;
  void System_SetStateFunc(EngineFuncState state, EngineCallback func) override;
  void System_SetStateBool(EngineBoolState state, bool value) override;
  bool System_GetStateBool(EngineBoolState state) override;
  void System_SetStateInt(EngineIntState state, int value) override;
  int System_GetStateInt(EngineIntState state) override;
  void System_SetStateString(EngineStringState state, const char16_t* value) override;
  void System_Log(const char16_t* format, ...) override;
  void System_SetLogSink(EngineLogSink sink) override;
  void System_SetWindowClass(const char16_t* name) override;
  WindowHandle System_FindWindow() override;
  const char16_t* System_GetInstanceProblem() override;
  void System_RestoreWindow(WindowHandle window) override;
  void System_SetInstanceFolder(const char* folder) override;

  float Timer_GetDelta() override { return delta_; }

  void Input_GetMousePos(float* x, float* y) override;
  int Input_GetMouseWheel() override { return wheel_; }
  bool Input_GetKeyState(int key) override;
  int Input_GetChar() override;

  bool Gfx_BeginScene(TextureHandle target = 0) override;
  void Gfx_Clear(std::uint32_t color) override;
  void Gfx_RenderQuad(const GfxQuad& quad) override;
  void Gfx_EndScene() override;

  TextureHandle Texture_LoadFromMemory(const void* data, std::size_t size, bool bits32,
                                       bool grayscale, bool mipmaps) override;
  TextureHandle Texture_LoadFromPixels(const void* pixels, int width, int height,
                                       bool bits32) override;
  TextureHandle Texture_LoadMasked(const void* data, std::size_t size, const void* mask,
                                   std::size_t maskSize, bool grayscale, bool mipmaps) override;
  void Texture_Free(TextureHandle texture) override;
  int Texture_GetWidth(TextureHandle texture, bool original = false) override;
  int Texture_GetHeight(TextureHandle texture, bool original = false) override;

  bool Sound_IsSilent() override;
  StreamHandle Stream_Load(const void* data, std::uint32_t size) override;
  void Stream_Free(StreamHandle stream) override;
  ChannelHandle Stream_Play(StreamHandle stream, bool loop, int volume = 100) override;
  void Channel_SetVolume(ChannelHandle channel, int volume) override;
  void Channel_Pause(ChannelHandle channel) override;
  void Channel_Resume(ChannelHandle channel) override;
  void Channel_Stop(ChannelHandle channel) override;
  bool Channel_IsPlaying(ChannelHandle channel) override;
  void Channel_SlideTo(ChannelHandle channel, float seconds, int volume, int pan = -101,
                       float pitch = -1) override;

  void* Resource_LoadFile(const char16_t* name, std::uint32_t* size = nullptr) override;
  void Resource_Free(void* data) override;

  // The frame time the engine reports for a measured one.
  static float ReportedDelta(double measured, bool vsync);
  // Where the mouse is reported for a pointer at (x, y) in logical pixels.
  static void MouseRule(float x, float y, bool overWindow, bool buttonHeld, int width, int height,
                        float* outX, float* outY);

  // Runs one pass of the loop: events, waiting for the frame, the frame
  // and render callbacks. False once the loop has ended.
  bool RunFrame();

  // The drawing part, for benchmarks that compare it with bare SDL.
  Renderer& GetRenderer() { return renderer_; }
  bool IsActive() const { return active_; }
  bool IsRunning() const { return initiated_; }
  bool LoopEnded() const { return quit_; }
  const std::u16string& Title() const { return title_; }
  const std::u16string& WindowClass() const { return windowClass_; }
  bool VSync() const { return !windowed_ && frameRate_ == FrameRateVSync; }

  // --- fed by the backend (and by the headless scripting) ---
  // An activation change; the focus callback runs once per real change.
  void SetActive(bool active);
  // The close button or Alt+F4: the exit callback decides.
  void RequestClose();
  // A virtual-key code went down or up (1, 2, 4 are the mouse buttons).
  void SetKey(int key, bool down);
  // The same from the device's event queue: a press and its release that
  // arrive between two frames (a touchpad tap) still show as down for one
  // frame; the release waits until a frame has polled.
  void SetKeyFromDevice(int key, bool down);
  void ReleaseAllKeys();
  // After a frame has polled: its presses are seen, waiting releases happen.
  void SettleKeys();
  void AddWheel(int notches) { wheel_ += notches; }
  // UTF-16 units typed; each frame reports one, the rest wait their turn.
  void QueueChars(const std::u16string& units);
  // The pointer at (x, y) logical pixels, over the window or not.
  void MovePointer(float x, float y, bool overWindow);
  // The window's display is gone: logs it and runs the display-lost
  // callback (once); the backend ends the process afterwards.
  void DisplayLost();

 protected:
  ~EngineBase() override;

  // Backend hooks.
  // Handles waiting window messages; false when the quit message came.
  virtual bool PumpEvents() = 0;
  // Waits until a frame is due; gives the seconds since the last frame.
  virtual double WaitForFrame() = 0;
  virtual void OnWindowedChanged() {}
  virtual void OnFrameRateChanged() {}
  virtual void OnTitleChanged() {}
  virtual void OnHideMouseChanged() {}
  // Another copy asked for this window.
  virtual void OnRaiseRequest() {}
  virtual void ApplyMousePosition() {}
  // False while a frame must not be drawn (the render callback is skipped).
  virtual bool CanDraw() { return true; }
  // What is on screen may be gone (exposed, resized, full screen switched,
  // focus changed): the next frame is drawn even if nothing moved.
  void RedrawNextFrame() { renderer_.ForgetLastFrame(); }

  Renderer renderer_;
  Audio audio_;
  SingleInstance instance_;
  bool initiated_ = false;
  bool quit_ = false;
  bool active_ = true;
  bool windowed_ = true;
  bool hideMouse_ = false;
  int width_ = DefaultWidth;
  int height_ = DefaultHeight;
  int bpp_ = 32;
  int frameRate_ = 60;
  std::u16string title_;
  std::u16string icon_;
  std::u16string windowClass_ = u"LORVANE__WNDCLASS";
  std::u16string instanceProblem_;

 private:
  int refs_ = 1;
  EngineCallback frameFunc_ = nullptr;
  EngineCallback renderFunc_ = nullptr;
  EngineCallback focusLostFunc_ = nullptr;
  EngineCallback focusGainFunc_ = nullptr;
  EngineCallback exitFunc_ = nullptr;
  EngineCallback displayLostFunc_ = nullptr;
  float delta_ = 0;
  float mouseX_ = 0, mouseY_ = 0;
  int wheel_ = 0;
  std::array<bool, 256> keys_{};
  // Device presses no frame has seen yet, and releases waiting for them.
  std::array<bool, 256> pressUnseen_{};
  std::array<bool, 256> releaseWaiting_{};
  std::deque<char16_t> chars_;
};
