/*
 * Holds the part of the engine that needs no windowing code: settings, the frame loop, input
 * state, the single-instance query and file loading. Drawing and sound calls go straight to
 * renderer_ and audio_. System_Start repeats RunFrame, which pumps events, waits for the frame,
 * runs the game's callbacks and then ages the input. The On... hooks and PumpEvents, WaitForFrame
 * and CanDraw are the places where window-specific behaviour comes in. Setters called before the
 * engine is initiated just store their value; afterwards some also run a hook.
 */
#include "engine/core/EngineBase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/EngineLog.h"
#include "engine/core/EngineText.h"

void ForgetSharedEngine(EngineBase* engine);  // EngineFactory.cpp

EngineBase::EngineBase() = default;
EngineBase::~EngineBase() = default;

void EngineBase::Release() {
  // Shutdown runs here and not in the destructor, where a virtual call would no longer reach a
  // derived class. Hge is cleared only if it points at this object, so another engine set there
  // stays. Nothing may touch a member after the delete.
  if (--refs_ > 0) return;
  if (initiated_) System_Shutdown();
  ForgetSharedEngine(this);
  if (Hge == this) Hge = nullptr;
  delete this;
}

// --- settings --------------------------------------------------------

void EngineBase::System_SetStateFunc(EngineFuncState state, EngineCallback func) {
  // Null takes a callback out. RunFrame tests the pointers on each pass, so a callback may be
  // changed while the loop runs.
  switch (state) {
    case EngineFuncState::Frame: frameFunc_ = func; break;
    case EngineFuncState::Render: renderFunc_ = func; break;
    case EngineFuncState::FocusLost: focusLostFunc_ = func; break;
    case EngineFuncState::FocusGain: focusGainFunc_ = func; break;
    case EngineFuncState::Exit: exitFunc_ = func; break;
    case EngineFuncState::DisplayLost: displayLostFunc_ = func; break;
  }
}

void EngineBase::System_SetStateBool(EngineBoolState state, bool value) {
  switch (state) {
    case EngineBoolState::Windowed:
      // Setting the mode it already has must not run the window hook again.
      if (windowed_ == value) return;
      windowed_ = value;
      if (initiated_) OnWindowedChanged();
      break;
    case EngineBoolState::HideMouse:
      hideMouse_ = value;
      if (initiated_) OnHideMouseChanged();
      break;
  }
}

bool EngineBase::System_GetStateBool(EngineBoolState state) {
  return state == EngineBoolState::Windowed ? windowed_ : hideMouse_;
}

void EngineBase::System_SetStateInt(EngineIntState state, int value) {
  switch (state) {
    // The screen size is fixed once the window exists.
    case EngineIntState::ScreenWidth:
      if (!initiated_ && value > 0) width_ = value;
      break;
    case EngineIntState::ScreenHeight:
      if (!initiated_ && value > 0) height_ = value;
      break;
    case EngineIntState::ScreenBpp: bpp_ = value; break;
    // Unlike the size, the rate may change while running. Negative values pass, since
    // FrameRateVSync is -1.
    case EngineIntState::FrameRate:
      frameRate_ = value;
      if (initiated_) OnFrameRateChanged();
      break;
  }
}

int EngineBase::System_GetStateInt(EngineIntState state) {
  switch (state) {
    case EngineIntState::ScreenWidth: return width_;
    case EngineIntState::ScreenHeight: return height_;
    case EngineIntState::ScreenBpp: return bpp_;
    case EngineIntState::FrameRate: return frameRate_;
  }
  return 0;
}

void EngineBase::System_SetStateString(EngineStringState state, const char16_t* value) {
  std::u16string text = value ? value : u"";
  if (state == EngineStringState::Title) {
    title_ = text;
    if (initiated_) OnTitleChanged();
  } else {
    // Only stored: no hook runs for the icon as it does for the title.
    icon_ = text;
  }
}

void EngineBase::System_Log(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  EngineLogV(format, args);
  va_end(args);
}

void EngineBase::System_SetLogSink(EngineLogSink sink) { SetEngineLogSink(sink); }

// --- single instance -------------------------------------------------

void EngineBase::System_SetWindowClass(const char16_t* name) {
  std::u16string text = name ? name : u"";
  // The limit counts UTF-16 units, so the UTF-8 name given to instance_ can be longer than 255
  // bytes.
  if (text.size() > 255) text.resize(255);
  windowClass_ = text;
  instance_.SetName(EngineUtf8(windowClass_));
}

WindowHandle EngineBase::System_FindWindow() {
  const bool other = instance_.OtherIsRunning();
  // Kept in a member because System_GetInstanceProblem hands out a pointer into it; that pointer
  // holds until the next query.
  instanceProblem_ = EngineUtf16(instance_.Problem());
  // The handle is a mere flag, 1 for "another copy runs"; System_RestoreWindow tests it only
  // against 0.
  return other ? 1 : 0;
}

const char16_t* EngineBase::System_GetInstanceProblem() {
  return instanceProblem_.empty() ? nullptr : instanceProblem_.c_str();
}

void EngineBase::System_RestoreWindow(WindowHandle window) {
  if (window) instance_.AskOtherToRaise();
}

void EngineBase::System_SetInstanceFolder(const char* folder) {
  instance_.SetFallbackFolder(folder ? folder : "");
}

// --- loop ------------------------------------------------------------

float EngineBase::ReportedDelta(double measured, bool vsync) {
  // Keeps a stall from becoming one huge game step: a measured 0.35 s is reported as 0.016 s, or
  // 0.01 s under vertical sync.
  if (measured > LongFrame) return vsync ? VSyncFrame : ClockFrame;
  return static_cast<float>(measured);
}

bool EngineBase::System_Start() {
  if (!initiated_) {
    EngineLog(u"System_Start: the engine was not started");
    return false;
  }
  if (!frameFunc_) {
    EngineLog(u"System_Start: no frame function");
    return false;
  }
  // Cleared so that the loop can be started again after an earlier run ended.
  quit_ = false;
  while (RunFrame()) {
  }
  return true;
}

// Events come before the wait and the callbacks, so the game sees this frame's input. Without
// focus the frame callback rests, but drawing goes on while CanDraw allows it. The frame that ends
// the loop is not drawn.
bool EngineBase::RunFrame() {
  if (quit_) return false;
  if (!PumpEvents()) quit_ = true;
  while (instance_.TakeRaiseRequest()) OnRaiseRequest();
  if (quit_) return false;
  delta_ = ReportedDelta(WaitForFrame(), VSync());
  audio_.Update(delta_);
  ApplyMousePosition();
  if (active_ && frameFunc_ && frameFunc_()) quit_ = true;
  if (!quit_ && renderFunc_ && CanDraw()) renderFunc_();
  // Input lasts one frame, seen or not. One typed unit goes per frame, so "abc" arriving at once
  // is read over three frames.
  wheel_ = 0;
  if (!chars_.empty()) chars_.pop_front();
  // Only an active frame has shown the keys to the frame callback, so an unseen press waits until
  // then.
  if (active_) SettleKeys();
  return !quit_;
}

void EngineBase::SetActive(bool active) {
  if (active == active_) return;
  // Set before the callback, so a nested call with the same value returns at once.
  active_ = active;
  EngineCallback func = active ? focusGainFunc_ : focusLostFunc_;
  if (func) func();
}

void EngineBase::DisplayLost() {
  EngineLog(u"The display was lost");
  EngineCallback func = displayLostFunc_;
  displayLostFunc_ = nullptr;  // once
  if (func) func();
}

void EngineBase::RequestClose() {
  if (!exitFunc_ || exitFunc_()) quit_ = true;
}

// --- input -----------------------------------------------------------

void EngineBase::MouseRule(float x, float y, bool overWindow, bool buttonHeld, int width,
                           int height, float* outX, float* outY) {
  // With width 800 and a button held, x = 803 becomes 799 and x = -5 becomes 0; outside with no
  // button both pass unchanged. Width and height must be at least 1, or the clamp's bounds would
  // cross.
  if (overWindow || buttonHeld) {
    x = std::clamp(x, 0.0f, static_cast<float>(width - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(height - 1));
  }
  *outX = x;
  *outY = y;
}

void EngineBase::MovePointer(float x, float y, bool overWindow) {
  const bool held = keys_[1] || keys_[2] || keys_[4];
  MouseRule(x, y, overWindow, held, width_, height_, &mouseX_, &mouseY_);
}

void EngineBase::Input_GetMousePos(float* x, float* y) {
  if (x) *x = mouseX_;
  if (y) *y = mouseY_;
}

bool EngineBase::Input_GetKeyState(int key) {
  return key >= 0 && key < static_cast<int>(keys_.size()) && keys_[key];
}

// Only looks at the front unit, so repeated calls within a frame agree; RunFrame removes it.
int EngineBase::Input_GetChar() { return chars_.empty() ? 0 : chars_.front(); }

// Takes effect at once and drops the pending marks, so SettleKeys cannot undo it.
void EngineBase::SetKey(int key, bool down) {
  if (key < 0 || key >= static_cast<int>(keys_.size())) return;
  keys_[key] = down;
  pressUnseen_[key] = releaseWaiting_[key] = false;
}

// Keeps a quick tap visible. Down and up before one frame leave the key down with its release
// waiting; the frame callback sees it, then SettleKeys lets it go. A repeated down on a held key
// is no new press, so its release acts at once.
void EngineBase::SetKeyFromDevice(int key, bool down) {
  if (key < 0 || key >= static_cast<int>(keys_.size())) return;
  if (down) {
    if (!keys_[key]) pressUnseen_[key] = true;
    keys_[key] = true;
    releaseWaiting_[key] = false;
  } else if (pressUnseen_[key]) {
    releaseWaiting_[key] = true;
  } else {
    keys_[key] = false;
  }
}

void EngineBase::SettleKeys() {
  for (size_t key = 0; key < keys_.size(); ++key) {
    if (releaseWaiting_[key]) keys_[key] = false;
    releaseWaiting_[key] = pressUnseen_[key] = false;
  }
}

void EngineBase::ReleaseAllKeys() {
  keys_.fill(false);
  pressUnseen_.fill(false);
  releaseWaiting_.fill(false);
}

void EngineBase::QueueChars(const std::u16string& units) {
  for (char16_t c : units) {
    // Zero is Input_GetChar's "nothing typed", so it can't be queued.
    if (c != 0) chars_.push_back(c);
  }
}

// --- drawing, textures and sound go to their parts -------------------

bool EngineBase::Gfx_BeginScene(TextureHandle) { return renderer_.BeginScene(); }
void EngineBase::Gfx_Clear(std::uint32_t color) { renderer_.Clear(color); }
void EngineBase::Gfx_RenderQuad(const GfxQuad& quad) { renderer_.RenderQuad(quad); }
void EngineBase::Gfx_EndScene() { renderer_.EndScene(); }

TextureHandle EngineBase::Texture_LoadFromMemory(const void* data, std::size_t size, bool bits32,
                                                 bool grayscale, bool mipmaps) {
  return renderer_.LoadFromMemory(data, size, bits32, grayscale, mipmaps);
}
TextureHandle EngineBase::Texture_LoadFromPixels(const void* pixels, int width, int height,
                                                 bool bits32) {
  return renderer_.LoadFromPixels(pixels, width, height, bits32);
}
TextureHandle EngineBase::Texture_LoadMasked(const void* data, std::size_t size, const void* mask,
                                             std::size_t maskSize, bool grayscale, bool mipmaps) {
  return renderer_.LoadMasked(data, size, mask, maskSize, grayscale, mipmaps);
}
void EngineBase::Texture_Free(TextureHandle texture) { renderer_.Free(texture); }
int EngineBase::Texture_GetWidth(TextureHandle texture, bool original) {
  return renderer_.Width(texture, original);
}
int EngineBase::Texture_GetHeight(TextureHandle texture, bool original) {
  return renderer_.Height(texture, original);
}

bool EngineBase::Sound_IsSilent() { return audio_.IsSilent(); }
StreamHandle EngineBase::Stream_Load(const void* data, std::uint32_t size) {
  return audio_.Load(data, size);
}
void EngineBase::Stream_Free(StreamHandle stream) { audio_.Free(stream); }
// In silent mode a loaded stream still gives a nonzero channel; Channel_IsPlaying tells whether it
// sounds.
ChannelHandle EngineBase::Stream_Play(StreamHandle stream, bool loop, int volume) {
  return audio_.Play(stream, loop, volume);
}
void EngineBase::Channel_SetVolume(ChannelHandle channel, int volume) {
  audio_.SetVolume(channel, volume);
}
void EngineBase::Channel_Pause(ChannelHandle channel) { audio_.Pause(channel); }
void EngineBase::Channel_Resume(ChannelHandle channel) { audio_.Resume(channel); }
// Holds the position as a pause does, so Channel_Resume can go on from there.
void EngineBase::Channel_Stop(ChannelHandle channel) { audio_.Stop(channel); }
bool EngineBase::Channel_IsPlaying(ChannelHandle channel) { return audio_.IsPlaying(channel); }
void EngineBase::Channel_SlideTo(ChannelHandle channel, float seconds, int volume, int pan,
                                 float pitch) {
  audio_.SlideTo(channel, seconds, volume, pan, pitch);
}

// --- files -----------------------------------------------------------

void* EngineBase::Resource_LoadFile(const char16_t* name, std::uint32_t* size) {
  // Zeroed first, so each failure return leaves a size of 0.
  if (size) *size = 0;
  const char16_t* shown = name ? name : u"";
  const std::string path = EngineUtf8(shown);
  // Never blocking on a pipe or device; only a plain file is read.
  const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "rb");
  // Once fdopen succeeds, fclose closes the descriptor too; only when it fails must it be closed
  // here.
  if (fd >= 0 && !file) ::close(fd);
  struct stat info {};
  if (!file || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    if (file) std::fclose(file);
    EngineLog(u"Can't load resource: %s", shown);
    return nullptr;
  }
  // The size is reported in 32 bits: 4294967295 bytes still fit, one more would wrap to 0.
  if (static_cast<unsigned long long>(info.st_size) >= 0x100000000ULL) {
    std::fclose(file);
    EngineLog(u"File too large!");
    return nullptr;
  }
  const auto length = static_cast<std::size_t>(info.st_size);
  // An empty file gives a one-byte block and size 0, since malloc(0) may return null, which
  // callers read as failure.
  void* block = std::malloc(length ? length : 1);
  // A short read, as when the file shrank meanwhile, fails the whole load; no partial block is
  // returned.
  if (!block || std::fread(block, 1, length, file) != length) {
    std::free(block);
    std::fclose(file);
    EngineLog(u"Can't load resource: %s", shown);
    return nullptr;
  }
  std::fclose(file);
  if (size) *size = static_cast<std::uint32_t>(length);
  return block;
}

void EngineBase::Resource_Free(void* data) { std::free(data); }
