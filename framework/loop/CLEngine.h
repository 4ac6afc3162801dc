#pragma once
// The glue between the game engine and the scenes: start-up and the display
// mode, the engine's frame, render, exit and focus callbacks, the polling of
// input into events, and the switching between scenes and subscenes by id.
// A static class: its state is the process-wide variables below, touched by
// the main thread only.
#include <cstdint>
#include <map>

#include "engine/EngineFactory.h"
#include "engine/GameEngine.h"
#include "framework/loop/SceneId.h"
#include "framework/base/WString.h"

class CLScene;

class CLEngine {
 public:
  CLEngine() = delete;

  // Opens the log, creates the engine and starts it in a mode chosen from
  // the two candidate sizes (a 0 width or height is no size) and the
  // desktop. False when another copy runs (it is asked to come forward),
  // when no size was given or when the engine starts in neither mode.
  static bool Initialize(const WString& company, const WString& product, const WString& title,
                         bool fullscreen, std::uint16_t width1, std::uint16_t height1,
                         std::uint16_t width2, std::uint16_t height2);
  // Frees every registered scene and subscene, then the engine.
  static void Free();
  // True when it switched. Going to full screen is always allowed; going
  // to a window is refused when the window would not fit the desktop.
  static bool SetFullscreen(bool fullscreen);

  // The engine's callbacks.
  static bool FrameFunc();
  static bool RenderFunc();
  static bool ExitFunc();
  static bool LostFocusFunc();
  static bool FocusGainFunc();

  // Opens scene 1 and runs the engine loop until it ends.
  static void Start();
  // Immediate switches for game code; RunScene(SceneIdClose) ends the
  // program at the next frame. An id that nothing was registered under is
  // logged as an ERROR and ends the program cleanly at the next frame.
  static void RunScene(std::uint32_t id);
  static void RunSubScene(std::uint32_t id);

  // Which engine Initialize creates: the real window unless told otherwise.
  static void UseBackend(EngineBackend backend);
};

// Scenes and subscenes by id (not owned); key 0 is NullScene in both.
extern std::map<std::uint32_t, CLScene*> SceneMap;
extern std::map<std::uint32_t, CLScene*> SubSceneMap;
extern std::uint32_t CurrentSceneId;     // 0: none (the next frame ends the loop)
extern std::uint32_t CurrentSubSceneId;  // 0: none open (NullScene stands in)
// Set by every switch: the next poll sends a mouse event even without movement.
extern bool SceneChanged;

// Input of this frame and of the previous one. Mouse positions are screen
// pixels, outside 0..ScreenWidth-1 / 0..ScreenHeight-1 while the pointer is
// outside the window. Buttons: [0] left, [1] middle, [2] right, 1 when down.
extern float MouseX, MouseY, PrevMouseX, PrevMouseY;
extern std::uint8_t MouseButtons[3];
extern std::uint8_t PrevMouseButtons[3];
extern int MouseWheelDelta, PrevMouseWheelDelta;
// 1 while virtual key k is down, for k = 5..255 (0..4 stay 0).
extern std::uint8_t KeyStates[256];
extern std::uint8_t PrevKeyStates[256];

// The logical screen chosen at start-up.
extern std::uint16_t ScreenWidth, ScreenHeight;
// Set while the engine runs: engine handles may be freed only then.
extern bool HgeRunning;
// System metrics read once at start-up.
extern int FrameBorderWidth, FrameBorderHeight, CaptionHeight, DesktopWidth, DesktopHeight;
