/*
 * Runs the engine without a window: frames are drawn by SDL's software renderer into a surface in
 * memory, which can be read back as pixels or saved as a PNG. The events, the clock and the screen
 * metrics come from values set by the caller, so a run does not depend on real time. Pictures can
 * be read only between System_Initiate and System_Shutdown, while the surface exists.
 */
#include "engine/headless/HeadlessEngine.h"

#include <png.h>
#include <SDL.h>

#include "engine/core/EngineLog.h"
#include "engine/core/EngineText.h"

HeadlessEngine::HeadlessEngine() = default;

HeadlessEngine::~HeadlessEngine() {
  if (initiated_) System_Shutdown();
}

HeadlessEngine* HeadlessHge() { return dynamic_cast<HeadlessEngine*>(Hge); }

bool HeadlessEngine::System_Initiate() {
  if (initiated_) return true;
  // Checked before anything is created, so a refused start leaves nothing to free and can be tried
  // again.
  if ((windowed_ && failWindow_) || (!windowed_ && failFullScreen_)) {
    EngineLog(u"Can't create the %s", windowed_ ? u"window" : u"full-screen display");
    return false;
  }
  // The surface keeps the default size; width_ and height_ only set the logical size that is
  // scaled onto it. Pixel therefore takes surface coordinates, while MoveMouse takes logical ones.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, DefaultWidth, DefaultHeight, 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!renderer) {
    EngineLog(u"Can't create the software renderer");
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return false;
  }
  SDL_RenderSetLogicalSize(renderer, width_, height_);
  renderer_.Attach(renderer);
  audio_.Open(true);
  initiated_ = true;
  EngineLog(u"Init done.");
  return true;
}

void HeadlessEngine::System_Shutdown() {
  if (!initiated_) return;
  audio_.Close();
  // Fetched before Detach, as it is still needed for destroying. The renderer goes before the
  // surface it draws into.
  SDL_Renderer* renderer = renderer_.Sdl();
  renderer_.Detach();
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  initiated_ = false;
}

int HeadlessEngine::System_GetMetric(EngineMetric metric) {
  const int index = static_cast<int>(metric);
  return index >= 0 && index < 9 ? metrics_[index] : 0;
}

void HeadlessEngine::SetMetric(EngineMetric metric, int value) {
  const int index = static_cast<int>(metric);
  if (index >= 0 && index < 9) metrics_[index] = value;
}

void HeadlessEngine::SetDesktopSize(int width, int height) {
  SetMetric(EngineMetric::DesktopWidth, width);
  SetMetric(EngineMetric::DesktopHeight, height);
}

void HeadlessEngine::FailInitiate(bool inWindow, bool inFullScreen) {
  failWindow_ = inWindow;
  failFullScreen_ = inFullScreen;
}

void HeadlessEngine::MoveMouse(float x, float y) {
  pointerX_ = x;
  pointerY_ = y;
  ApplyMousePosition();
}

void HeadlessEngine::ApplyMousePosition() {
  // The far edges are outside: at width 1024, x = 1023.5 is over the window and 1024 is not.
  const bool over = pointerX_ >= 0 && pointerX_ < width_ && pointerY_ >= 0 && pointerY_ < height_;
  MovePointer(pointerX_, pointerY_, over);
}

void HeadlessEngine::TypeText(const std::string& utf8) { QueueChars(EngineUtf16(utf8)); }

bool HeadlessEngine::System_Start() {
  frames_ = 0;
  return EngineBase::System_Start();
}

bool HeadlessEngine::PumpEvents() {
  // With a limit of 3 the callback gets frames 0, 1 and 2, and the fourth call ends the loop. A
  // limit of 0 or less never ends it.
  if (frameLimit_ > 0 && frames_ >= frameLimit_) return false;
  const int frame = frames_++;
  if (beforeFrame_) beforeFrame_(frame);
  return true;
}

// Returns at once with the set frame time, without sleeping.
double HeadlessEngine::WaitForFrame() { return frameTime_; }

// Reading the picture mid-frame sees what was asked for so far, as if
// nothing had been held back.
void HeadlessEngine::FinishDrawing() const {
  // Flushing changes the renderer, yet the const picture readers need it, hence the cast.
  Renderer& renderer = const_cast<Renderer&>(renderer_);
  renderer.Flush();
  if (renderer.Sdl()) SDL_RenderFlush(renderer.Sdl());
}

std::uint32_t HeadlessEngine::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  FinishDrawing();
  // The pitch counts bytes and may exceed the row's pixels, so the row is found on a byte pointer
  // before the cast.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::vector<std::uint32_t> HeadlessEngine::CopyPixels() const {
  std::vector<std::uint32_t> out;
  if (!surface_) return out;
  FinishDrawing();
  out.reserve(static_cast<std::size_t>(surface_->w) * surface_->h);
  for (int y = 0; y < surface_->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                             y * surface_->pitch);
    out.insert(out.end(), row, row + surface_->w);
  }
  return out;
}

bool HeadlessEngine::SavePng(const std::string& path) const {
  if (!surface_) return false;
  FinishDrawing();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface_->w);
  image.height = static_cast<png_uint_32>(surface_->h);
  // ARGB words in memory on a little-endian machine are B, G, R, A bytes.
  image.format = PNG_FORMAT_BGRA;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, surface_->pixels,
                                          surface_->pitch, nullptr) != 0;
  png_image_free(&image);
  return ok;
}
