#pragma once
// The game engine's interface: window, frame loop, timing, input, drawing,
// textures and sound streams. Everything above engine/ reaches the engine
// only through this class (and hgeSprite), never through SDL.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Handles are opaque; 0 is "none" for all three.
using TextureHandle = std::uintptr_t;
using StreamHandle = std::uintptr_t;
using ChannelHandle = std::uintptr_t;
// A top-level window of another running copy of the game (0 when none).
using WindowHandle = std::uintptr_t;

// Callback slots of System_SetStateFunc.
enum class EngineFuncState : int {
  Frame = 8,
  Render = 9,
  FocusLost = 10,
  FocusGain = 11,
  Exit = 13,
  // The display went away under the window: called once, on the main
  // thread, and the process ends (exit code 1) when it returns.
  DisplayLost = 14,
};

// System_SetStateBool / System_GetStateBool.
enum class EngineBoolState : int {
  Windowed = 1,
  HideMouse = 6,
};

// System_SetStateInt / System_GetStateInt.
enum class EngineIntState : int {
  ScreenWidth = 17,
  ScreenHeight = 18,
  ScreenBpp = 19,
  FrameRate = 24,  // 60 paces by the clock; FrameRateVSync waits for the display
};
inline constexpr int FrameRateVSync = -1;

// System_SetStateString.
enum class EngineStringState : int {
  Icon = 26,   // the program's icon resource (a number as text, or a picture file)
  Title = 27,  // the window title
};

// System_GetMetric: the desktop and the decoration of a fixed-size window,
// read at start-up to choose the display mode.
enum class EngineMetric : int {
  DesktopWidth = 0,
  DesktopHeight = 1,
  CaptionHeight = 4,
  FrameBorderWidth = 7,
  FrameBorderHeight = 8,
};

// A callback of the loop: the frame callback's true ends the loop, the exit
// callback's true lets the window close; the others' results are not used.
using EngineCallback = bool (*)();

// Where System_Log messages go: the format and its arguments, formatted by
// the receiver with the wide printf rules ("%s" takes const char16_t*).
using EngineLogSink = void (*)(const char16_t* format, va_list args);

// Blend mode of a quad: colour multiplied by the texture, alpha blended.
// The game draws with nothing else.
inline constexpr int BlendDefault = 2;

// One corner of a textured quad: logical screen pixels, colour as ARGB,
// texture coordinates 0..1.
struct GfxVertex {
  float x = 0, y = 0;
  std::uint32_t color = 0xFFFFFFFF;
  float tx = 0, ty = 0;
};

// Corners in order top-left, top-right, bottom-right, bottom-left.
struct GfxQuad {
  GfxVertex v[4];
  TextureHandle texture = 0;
  int blend = BlendDefault;
};

class GameEngine {
 public:
  // Drops one reference to the shared engine; the last one deletes it.
  virtual void Release() = 0;

  // --- System ---------------------------------------------------------
  // Opens the window (or the headless surface), the renderer and sound.
  virtual bool System_Initiate() = 0;
  virtual void System_Shutdown() = 0;
  // Runs the loop until the frame callback returns true or the window
  // closes with the exit callback's consent.
  virtual bool System_Start() = 0;
  virtual void System_SetStateFunc(EngineFuncState state, EngineCallback func) = 0;
  virtual void System_SetStateBool(EngineBoolState state, bool value) = 0;
  virtual bool System_GetStateBool(EngineBoolState state) = 0;
  virtual void System_SetStateInt(EngineIntState state, int value) = 0;
  virtual int System_GetStateInt(EngineIntState state) = 0;
  virtual void System_SetStateString(EngineStringState state, const char16_t* value) = 0;
  // Formats with the wide printf rules and hands the line to the log sink.
  virtual void System_Log(const char16_t* format, ...) = 0;
  virtual void System_SetLogSink(EngineLogSink sink) = 0;
  // The name under which this copy's window is known to others (at most
  // 255 units); set before System_Initiate.
  virtual void System_SetWindowClass(const char16_t* name) = 0;
  // The single-instance query: the window of another running copy of the
  // game with the same window class, or 0 when this copy is the only one
  // (and from then on it holds the claim, so a later start finds it).
  virtual WindowHandle System_FindWindow() = 0;
  // Why the last System_FindWindow could not take the claim (its lock is no
  // plain file, or cannot be opened or locked), or null when it could, or
  // another copy holds it. The game must not run without the claim.
  virtual const char16_t* System_GetInstanceProblem() = 0;
  // Asks that window to restore itself and come to the front.
  virtual void System_RestoreWindow(WindowHandle window) = 0;
  // Folder for the single-instance lock: beside the saves it guards
  // ($XDG_RUNTIME_DIR only when none is set).
  virtual void System_SetInstanceFolder(const char* folder) = 0;
  virtual int System_GetMetric(EngineMetric metric) = 0;

  // --- Timer ----------------------------------------------------------
  // The last frame's time in seconds; a frame longer than 0.2 s is
  // reported as one normal frame (0.016 s, or 0.01 s under vertical sync).
  virtual float Timer_GetDelta() = 0;

  // --- Input ----------------------------------------------------------
  // Logical screen pixels; outside the window (no button held) the
  // position follows the pointer and may be negative or past the screen.
  virtual void Input_GetMousePos(float* x, float* y) = 0;
  // Wheel notches of this frame (positive away from the player).
  virtual int Input_GetMouseWheel() = 0;
  // Live state of a virtual-key code: 1 left, 2 right, 4 middle button,
  // 8 Backspace, 13 Enter, 27 Escape, 'A'..'Z', '0'..'9' and so on.
  virtual bool Input_GetKeyState(int key) = 0;
  // The UTF-16 unit typed this frame, 0 when none.
  virtual int Input_GetChar() = 0;

  // --- Graphics -------------------------------------------------------
  virtual bool Gfx_BeginScene(TextureHandle target = 0) = 0;
  virtual void Gfx_Clear(std::uint32_t color) = 0;
  virtual void Gfx_RenderQuad(const GfxQuad& quad) = 0;
  virtual void Gfx_EndScene() = 0;

  // --- Textures -------------------------------------------------------
  // Image file bytes (PNG, JPEG) into a texture; the caller keeps the bytes.
  virtual TextureHandle Texture_LoadFromMemory(const void* data, std::size_t size, bool bits32,
                                               bool grayscale, bool mipmaps) = 0;
  // Pixels decoded beforehand (any thread may decode; this call uploads):
  // width times height values, rows without padding, 0xAARRGGBB words with
  // bits32, else R5G6B5. The caller keeps the pixels.
  virtual TextureHandle Texture_LoadFromPixels(const void* pixels, int width, int height,
                                               bool bits32) = 0;
  // Colour image with its alpha taken from a second (mask) image.
  virtual TextureHandle Texture_LoadMasked(const void* data, std::size_t size, const void* mask,
                                           std::size_t maskSize, bool grayscale, bool mipmaps) = 0;
  virtual void Texture_Free(TextureHandle texture) = 0;
  // The texture's size; with original set, the image's own size.
  virtual int Texture_GetWidth(TextureHandle texture, bool original = false) = 0;
  virtual int Texture_GetHeight(TextureHandle texture, bool original = false) = 0;

  // --- Sound ----------------------------------------------------------
  // True when the engine runs without a sound device.
  virtual bool Sound_IsSilent() = 0;
  // Sound file bytes into a stream; the caller keeps the bytes until Stream_Free.
  virtual StreamHandle Stream_Load(const void* data, std::uint32_t size) = 0;
  virtual void Stream_Free(StreamHandle stream) = 0;
  // Plays from the start at volume 0..100 and gives the channel.
  virtual ChannelHandle Stream_Play(StreamHandle stream, bool loop, int volume = 100) = 0;
  virtual void Channel_SetVolume(ChannelHandle channel, int volume) = 0;
  virtual void Channel_Pause(ChannelHandle channel) = 0;
  virtual void Channel_Resume(ChannelHandle channel) = 0;
  virtual void Channel_Stop(ChannelHandle channel) = 0;
  virtual bool Channel_IsPlaying(ChannelHandle channel) = 0;
  // Slides volume (0..100), pan (-100..100) and pitch over the given time;
  // pan -101 and pitch -1 keep the current values.
  virtual void Channel_SlideTo(ChannelHandle channel, float seconds, int volume, int pan = -101,
                               float pitch = -1) = 0;

  // --- Files ----------------------------------------------------------
  // The whole file in a new block (free it with Resource_Free), or null.
  virtual void* Resource_LoadFile(const char16_t* name, std::uint32_t* size = nullptr) = 0;
  virtual void Resource_Free(void* data) = 0;

 protected:
  virtual ~GameEngine() = default;
};

// The engine in use, set by the framework at start-up (null before).
extern GameEngine* Hge;
