// CLEngine: the frame loop, input polling into events and scene switching.
#include <cstring>

#include "framework/loop/CLEngine.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Font.h"
#include "framework/base/Log.h"
#include "framework/media/Sound.h"
#include "framework/media/Texture.h"

namespace {
// The cast matches the %d of the formats; an id above 2147483647 is therefore logged as a negative
// number.
void LogId(const char16_t* format, std::uint32_t id) {
  Log(LogInfo, FormatWString(format, static_cast<int>(id)));
}

// Uses find because operator[] would insert a null scene for an unknown id, and CLEngine::Free
// calls through every entry of the maps.
CLScene* Registered(const std::map<std::uint32_t, CLScene*>& map, std::uint32_t id) {
  auto it = map.find(id);
  return it == map.end() ? nullptr : it->second;
}

// Never null, so callers use the result unchecked; an id without a scene yields NullScene.
CLScene* CurrentScene() {
  CLScene* scene = Registered(SceneMap, CurrentSceneId);
  return scene ? scene : &NullScene;
}

// The open subscene: NullScene while none is.
CLScene* OpenSubScene() {
  CLScene* scene = CurrentSubSceneId ? Registered(SubSceneMap, CurrentSubSceneId) : nullptr;
  return scene ? scene : &NullScene;
}

// The scene that answers the exit and focus callbacks: an open subscene takes them in place of the
// scene under it.
CLScene* TopScene() { return CurrentSubSceneId ? OpenSubScene() : CurrentScene(); }

// The reverse of Open: what was resumed last is paused first.
void Close(CLScene* scene) {
  scene->Pause();
  scene->End();
}

// Resume must follow Begin. In the base scene it also prepares the textures, so the pictures are
// ready once this returns.
void Open(CLScene* scene) {
  scene->Begin();
  scene->Resume();
}

// Nothing was registered under an id that was asked for: a programming
// error, but one that must not crash the game or lose the player's data.
// NullScene stands in and the next frame ends the loop, so the program
// shuts down (and saves) as after a normal exit.
void MissingScene(const char16_t* where, bool subscene, std::uint32_t id) {
  Log(LogError, FormatWString(u"CLEngine::%s: No %s registered under id %d", where,
                              subscene ? u"subscene" : u"scene", static_cast<int>(id)));
  CurrentSceneId = 0;
  // When a scene is missing, the callers have already set the subscene id to 0 themselves.
  if (subscene) CurrentSubSceneId = 0;
}

// Half-open like the components' rectangles: at a width of 1024, x = 1023.5 is inside and x = 1024
// is outside.
bool Inside(float x, float y) { return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight; }

// Every mouse event carries the full state of the current poll; button only names the one that
// changed.
template <typename Event>
void SendMouse(CLScene* target, std::uint8_t button) {
  target->OnEvent(Event(MouseX, MouseY, MouseButtons[0], MouseButtons[1], MouseButtons[2], button,
                        MouseWheelDelta));
}

// Saves the old state before reading the new one, as events are found by comparing the two. It
// must run once per frame: a second call before SendEvents would wipe out the changes.
void PollInput() {
  PrevMouseX = MouseX;
  PrevMouseY = MouseY;
  std::memcpy(PrevMouseButtons, MouseButtons, sizeof MouseButtons);
  PrevMouseWheelDelta = MouseWheelDelta;
  std::memcpy(PrevKeyStates, KeyStates, sizeof KeyStates);
  Hge->Input_GetMousePos(&MouseX, &MouseY);
  // Virtual keys 1, 4 and 2 are the left, middle and right button, so the slots do not follow the
  // key codes.
  MouseButtons[0] = Hge->Input_GetKeyState(1) ? 1 : 0;
  MouseButtons[1] = Hge->Input_GetKeyState(4) ? 1 : 0;
  MouseButtons[2] = Hge->Input_GetKeyState(2) ? 1 : 0;
  MouseWheelDelta = Hge->Input_GetMouseWheel();
  // Starts at 5, which keeps the mouse buttons from being reported as keys too.
  for (int k = 5; k < 256; ++k) KeyStates[k] = Hge->Input_GetKeyState(k) ? 1 : 0;
}

void SendEvents(CLScene* target) {
  // After a switch a resting pointer inside the window sends a Move, from which the new scene's
  // components can set their mouse-inside flags.
  if (MouseX != PrevMouseX || MouseY != PrevMouseY || SceneChanged) {
    const bool wasInside = Inside(PrevMouseX, PrevMouseY), isInside = Inside(MouseX, MouseY);
    // Entering and leaving refer to the window here: x going from -5 to 10 at a visible height is
    // In, the way back is Out, and a move wholly outside is still a Move.
    if (!wasInside && isInside) SendMouse<CLEventMouseIn>(target, 0);
    else if (wasInside && !isInside) SendMouse<CLEventMouseOut>(target, 0);
    else SendMouse<CLEventMouseMove>(target, 0);
  }
  // Button slots are left, middle, right; events go left, right, middle.
  static const int Order[3] = {0, 2, 1};
  static const std::uint8_t Buttons[3] = {ButtonLeft, ButtonRight, ButtonMiddle};
  for (int i = 0; i < 3; ++i) {
    // Down means 1 now and 0 before, so a held button sends nothing more. All presses of a frame
    // go out before its releases.
    if (MouseButtons[Order[i]] && !PrevMouseButtons[Order[i]])
      SendMouse<CLEventMouseDown>(target, Buttons[i]);
  }
  for (int i = 0; i < 3; ++i) {
    if (!MouseButtons[Order[i]] && PrevMouseButtons[Order[i]])
      SendMouse<CLEventMouseUp>(target, Buttons[i]);
  }
  if (MouseWheelDelta != 0) SendMouse<CLEventMouseWheel>(target, ButtonWheel);
  // Takes one character per frame at most.
  if (const int c = Hge->Input_GetChar(); c != 0)
    target->OnEvent(CLEventSymbol(static_cast<std::uint16_t>(c)));
  // Keys work like buttons: one press event however long the key is held. Slots 0 to 4 stay 0 and
  // never send anything.
  for (int k = 0; k < 256; ++k) {
    if (KeyStates[k] && !PrevKeyStates[k]) target->OnEvent(CLEventKeyPress(k));
    else if (!KeyStates[k] && PrevKeyStates[k]) target->OnEvent(CLEventKeyRelease(k));
  }
}

// A scene asked for another one (GetNextScene): true when the loop ends.
bool SwitchScene(std::uint32_t next) {
  SceneChanged = true;
  LogId(u"CLEngine::FrameFunc: Closing scene - %d", CurrentSceneId);
  // The scene closes before the subscene above it here; RunScene closes the subscene first.
  Close(CurrentScene());
  if (CurrentSubSceneId != 0) {
    LogId(u"CLEngine::FrameFunc: Closing subscene - %d", CurrentSubSceneId);
    Close(OpenSubScene());
    CurrentSubSceneId = 0;
    Log(LogInfo, u"CLEngine::FrameFunc: Opening null subscene");
    Open(&NullScene);
  }
  // Waits until both are closed, and comes before the new scene opens, whose Resume prepares its
  // own textures.
  UnloadAllTextures();
  CLScene* scene = next == SceneIdClose ? nullptr : Registered(SceneMap, next);
  if (!scene) {
    if (next != SceneIdClose) MissingScene(u"FrameFunc", false, next);
    Log(LogInfo, u"CLEngine::FrameFunc: Closing null subscene");
    // NullScene has been open in the subscene's place since Start or the lines above, so it gets
    // its matching close.
    Close(&NullScene);
    return true;
  }
  CurrentSceneId = next;
  LogId(u"CLEngine::FrameFunc: Opening scene - %d", next);
  Open(scene);
  return false;
}

// The open subscene asked for another one (or SceneIdClose to close).
void SwitchSubScene(std::uint32_t next) {
  SceneChanged = true;
  LogId(u"CLEngine::FrameFunc: Closing subscene - %d", CurrentSubSceneId);
  // Must come before the id changes, because OpenSubScene looks up the current one.
  Close(OpenSubScene());
  if (next == SceneIdClose) {
    CurrentSubSceneId = 0;
    Log(LogInfo, u"CLEngine::FrameFunc: Opening null subscene");
  } else if (Registered(SubSceneMap, next)) {
    CurrentSubSceneId = next;
    LogId(u"CLEngine::FrameFunc: Opening subscene - %d", next);
  } else {
    MissingScene(u"FrameFunc", true, next);
  }
  // Serves all three outcomes: the new subscene, or NullScene where the id is now 0.
  Open(OpenSubScene());
}
}  // namespace

bool CLEngine::FrameFunc() {
  // Returning true ends the engine loop; RunScene(SceneIdClose) and MissingScene rely on this by
  // setting the id to 0.
  if (CurrentSceneId == 0) return true;
  const float delta = Hge->Timer_GetDelta();
  // A slow frame updates twice to keep up: 60 frames a second (0.017 s) give one step, 30 (0.033
  // s) give two. Two is the limit, so below that rate the game slows down.
  const int steps = static_cast<double>(delta) > 0.02 ? 2 : 1;

  // Asked before the poll, so that a new scene already receives this frame's input.
  if (const std::uint32_t next = CurrentScene()->GetNextScene(); next != 0) {
    if (SwitchScene(next)) return true;
  }

  // Fixed for this frame, even when a handler switches scenes meanwhile.
  CLScene* target = CurrentSubSceneId ? OpenSubScene() : CurrentScene();
  PollInput();
  SendEvents(target);

  // The scene stands still under an open subscene. The id is read again after the events, so a
  // subscene opened by a handler stops the scene in the same frame.
  if (CurrentSubSceneId == 0) {
    for (int i = 0; i < steps; ++i) CurrentScene()->Update();
  }
  SceneChanged = false;

  // Comes after SceneChanged is cleared, so the flag set by this switch survives until the next
  // poll.
  if (const std::uint32_t next = OpenSubScene()->GetNextScene(); next != 0) SwitchSubScene(next);
  for (int i = 0; i < steps; ++i) OpenSubScene()->Update();
  return false;
}

// The scene is drawn beneath an open subscene although it is not updated. That works because
// opening a subscene does not pause the scene, and components may draw only while running.
bool CLEngine::RenderFunc() {
  Hge->Gfx_BeginScene();
  Hge->Gfx_Clear(0xFF000000);
  CurrentScene()->Draw();
  OpenSubScene()->Draw();
  Hge->Gfx_EndScene();
  return false;
}

bool CLEngine::ExitFunc() { return TopScene()->OnExitRequest(); }

bool CLEngine::LostFocusFunc() {
  Log(LogInfo, u"CLEngine::LostFocusFunc: Focus lost");
  // The scene is told before the sounds pause, and on the way back after they resume, so both
  // handlers run with the sounds not yet or no longer paused.
  TopScene()->OnFocusLost();
  PauseAllSounds();
  return false;
}

bool CLEngine::FocusGainFunc() {
  Log(LogInfo, u"CLEngine::FocusGainFunc: Focus gained");
  ResumeAllSounds();
  TopScene()->OnFocusGained();
  return false;
}

void CLEngine::Start() {
  if (!Hge) FatalError(u"CLEngine::Start: the engine was not initialized");
  CurrentSceneId = 1;
  CurrentSubSceneId = 0;
  LogId(u"CLEngine::FrameFunc: Opening scene - %d", 1);
  // Without scene 1 the loop is still started; the first FrameFunc finds id 0 and ends it.
  if (CLScene* first = Registered(SceneMap, 1)) Open(first);
  else MissingScene(u"Start", false, 1);
  Log(LogInfo, u"CLEngine::FrameFunc: Opening null subscene");
  Open(&NullScene);
  Hge->System_Start();
  SceneChanged = true;
  UnloadAllFonts();
}

// Switches at once, inside the caller: a scene that calls this from a handler has been paused and
// ended by the time it returns. Unlike SwitchScene, it unloads no textures.
void CLEngine::RunScene(std::uint32_t id) {
  if (CurrentSubSceneId != 0) {
    LogId(u"CLEngine::RunScene: Closing subscene - %d", CurrentSubSceneId);
    Close(OpenSubScene());
    CurrentSubSceneId = 0;
    Log(LogInfo, u"CLEngine::RunScene: Running null subscene");
    Open(&NullScene);
  }
  LogId(u"CLEngine::RunScene: Closing scene - %d", CurrentSceneId);
  Close(CurrentScene());
  CurrentSceneId = id;
  SceneChanged = true;
  if (id == SceneIdClose) {
    CurrentSceneId = 0;
    return;
  }
  CLScene* scene = Registered(SceneMap, id);
  if (!scene) {
    MissingScene(u"RunScene", false, id);
    return;
  }
  LogId(u"CLEngine::RunScene: Opening scene - %d", id);
  Open(scene);
}

// Also immediate. The scene underneath stays open and resumed; only the subscene's place changes
// hands.
void CLEngine::RunSubScene(std::uint32_t id) {
  LogId(u"CLEngine::RunSubScene: Closing subscene - %d", CurrentSubSceneId);
  Close(OpenSubScene());
  CurrentSubSceneId = id;
  SceneChanged = true;
  if (!Registered(SubSceneMap, id)) {
    MissingScene(u"RunSubScene", true, id);
    // MissingScene has set the id to 0, and NullScene must be open whenever no subscene is.
    Open(&NullScene);
    return;
  }
  LogId(u"CLEngine::RunSubScene: Opening subscene - %d", id);
  Open(OpenSubScene());
}
