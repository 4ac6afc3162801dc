#include "engine/render/Renderer.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstring>

#include "engine/core/EngineLog.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelFormat.h"

namespace {

// Process-wide, so a handle stays unique even across renderers.
std::atomic<TextureHandle> NextTexture{1};

SDL_Color ToSdlColor(std::uint32_t argb) {
  return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                   static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

// A 32-bit picture whose every texel has alpha 255 blends like a copy.
bool EveryTexelOpaque(const std::uint32_t* pixels, int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::uint32_t all = 0xFF000000u;
  for (std::size_t i = 0; i < count; ++i) all &= pixels[i];
  return all == 0xFF000000u;
}

TextureHandle CantCreate() {
  EngineLog(u"Can't create texture");
  return 0;
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() { Detach(); }

void Renderer::Attach(SDL_Renderer* renderer) {
  Detach();
  renderer_ = renderer;
  // SDL's software renderer widens 16-bit texels one way when it blends and
  // another when it copies, so there a copy would change pixels by a level:
  // it copies from 32-bit twins instead.
  SDL_RendererInfo info{};
  const bool known = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
  copyOpaque_ = known && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  copyWide_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Renderer::Detach() {
  FreeAll();
  renderer_ = nullptr;
  shown_.clear();
  current_.clear();
  shownValid_ = inScene_ = holding_ = false;
}

void Renderer::FreeAll() {
  Flush();
  for (auto& [handle, texture] : textures_) {
    SDL_DestroyTexture(texture.sdl);
    if (texture.wide) SDL_DestroyTexture(texture.wide);
  }
  textures_.clear();
}

bool Renderer::BeginScene() {
  if (!renderer_) return false;
  // A scene begun again before its end: what it held is drawn, as before.
  if (inScene_) {
    Flush();
    shownValid_ = false;
  }
  current_.clear();
  size_ = CurrentSize();
  holding_ = shownValid_ && size_ == shownSize_;
  inScene_ = true;
  return true;
}

Renderer::FrameSize Renderer::CurrentSize() const {
  FrameSize size;
  SDL_RenderGetLogicalSize(renderer_, &size.logicalW, &size.logicalH);
  SDL_GetRendererOutputSize(renderer_, &size.outputW, &size.outputH);
  return size;
}

bool Renderer::SameStep(const Step& a, const Step& b) {
  static_assert(sizeof(GfxVertex) == 5 * sizeof(float), "vertices compared as bytes");
  return a.clear == b.clear && a.quad.texture == b.quad.texture && a.quad.blend == b.quad.blend &&
         std::memcmp(a.quad.v, b.quad.v, sizeof a.quad.v) == 0;
}

bool Renderer::HoldBack(const Step& step) {
  if (!inScene_) {
    // Drawn outside a scene: whatever is on screen is no longer known.
    shownValid_ = false;
    return false;
  }
  current_.push_back(step);
  if (!holding_) return false;
  const std::size_t at = current_.size() - 1;
  if (at < shown_.size() && SameStep(shown_[at], step)) return true;
  DrawHeld(at);
  return false;
}

void Renderer::DrawHeld(std::size_t count) {
  holding_ = false;
  for (std::size_t i = 0; i < count; ++i) DrawStep(current_[i]);
}

void Renderer::DrawStep(const Step& step) {
  if (step.quad.blend == -1) DrawClear(step.clear);
  else DrawQuad(step.quad);
}

void Renderer::Clear(std::uint32_t color) {
  if (!renderer_) return;
  Step step;
  step.quad.blend = -1;
  step.clear = color;
  if (!HoldBack(step)) DrawClear(color);
}

void Renderer::DrawClear(std::uint32_t color) {
  FlushBatch();
  SDL_Color c = ToSdlColor(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void Renderer::RenderQuad(const GfxQuad& quad) {
  if (!renderer_) return;
  Step step;
  step.quad = quad;
  if (step.quad.blend == -1) step.quad.blend = BlendDefault;  // drawn alike; -1 marks a clear
  if (!HoldBack(step)) DrawQuad(quad);
}

// Every quad is drawn in the one blend mode the game uses (colour
// multiplied, straight alpha); other modes draw the same way.
void Renderer::DrawQuad(const GfxQuad& quad) {
  Texture* texture = const_cast<Texture*>(Find(quad.texture));
  if (!texture) return;
  int transparent = 0, opaque = 0;
  for (const GfxVertex& v : quad.v) {
    // SDL refuses a whole submission for one coordinate out of range (NaN
    // included), so such a quad is refused here on its own, as it always was.
    if (!(v.tx >= 0.0f && v.tx <= 1.0f && v.ty >= 0.0f && v.ty <= 1.0f)) return;
    const std::uint32_t alpha = v.color >> 24;
    transparent += alpha == 0;
    opaque += alpha == 0xFF;
  }
  if (transparent == 4 && !plain_) return;
  const bool wide = !plain_ && opaque == 4 && CopiesWide(*texture, quad);
  const bool blending = !wide && (plain_ || !(texture->opaque && opaque == 4 && (copyOpaque_ || texture->argb)));
  if (plain_ || texture != batchTexture_ || blending != batchBlending_ || wide != batchWide_) FlushBatch();
  batchTexture_ = texture;
  batchBlending_ = blending;
  batchWide_ = wide;
  const int first = static_cast<int>(batchVertices_.size());
  for (const GfxVertex& v : quad.v) {
    SDL_Vertex vertex;
    vertex.position = SDL_FPoint{v.x, v.y};
    vertex.color = ToSdlColor(v.color);
    vertex.tex_coord = SDL_FPoint{v.tx, v.ty};
    batchVertices_.push_back(vertex);
  }
  for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(first + i);
  // SDL copies a lone upright quad as a rectangle; gathered ones would go
  // through its triangle filler.
  if (plain_ || wide) FlushBatch();
}

bool Renderer::CopiesWide(const Texture& texture, const GfxQuad& quad) const {
  if (!copyWide_ || !texture.wide) return false;
  const GfxVertex* v = quad.v;
  // Corners 0 to 3 run clockwise from the top left: an upright rectangle,
  // not flipped, one colour, on the picture's upright rectangle.
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
  if (v[0].ty != v[1].ty || v[2].ty != v[3].ty || v[0].tx != v[3].tx || v[1].tx != v[2].tx) return false;
  if (v[1].x <= v[0].x || v[3].y <= v[0].y || v[1].tx <= v[0].tx || v[3].ty <= v[0].ty) return false;
  if (v[1].color != v[0].color || v[2].color != v[0].color || v[3].color != v[0].color) return false;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  const float w = (v[1].x - v[0].x) * scaleX, h = (v[3].y - v[0].y) * scaleY;
  const float texelsX = (v[1].tx - v[0].tx) * static_cast<float>(texture.width);
  const float texelsY = (v[3].ty - v[0].ty) * static_cast<float>(texture.height);
  // Texel for texel; shrunk only untinted (SDL tints a shrunk 16-bit
  // picture otherwise); never magnified.
  if (w == texelsX && h == texelsY) return true;
  return v[0].color == 0xFFFFFFFFu && w <= texelsX && h <= texelsY;
}

void Renderer::Flush() {
  if (holding_) DrawHeld(current_.size());
  FlushBatch();
}

void Renderer::FlushBatch() const {
  Texture* texture = batchTexture_;
  batchTexture_ = nullptr;
  if (!texture || batchIndices_.empty() || !renderer_) {
    batchVertices_.clear();
    batchIndices_.clear();
    return;
  }
  if (!batchWide_ && texture->blending != batchBlending_) {
    SDL_SetTextureBlendMode(texture->sdl, batchBlending_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    texture->blending = batchBlending_;
  }
  SDL_RenderGeometry(renderer_, batchWide_ ? texture->wide : texture->sdl, batchVertices_.data(),
                     static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                     static_cast<int>(batchIndices_.size()));
  ++submissions_;
  batchVertices_.clear();
  batchIndices_.clear();
}

void Renderer::EndScene() {
  if (!renderer_) return;
  const bool scene = inScene_;
  inScene_ = false;
  if (scene && holding_ && current_.size() == shown_.size()) {
    // The very frame on screen: nothing to rasterise or present.
    holding_ = false;
    ++skipped_;
    return;
  }
  Flush();
  SDL_RenderPresent(renderer_);
  shown_.swap(current_);
  shownSize_ = size_;
  shownValid_ = scene;
}

void Renderer::SetPlainDrawing(bool plain) {
  Flush();
  plain_ = plain;
  shownValid_ = false;
}

TextureHandle Renderer::LoadFromMemory(const void* data, std::size_t size, bool bits32,
                                       bool grayscale, bool) {
  if (!renderer_) return CantCreate();
  DecodedImage image;
  if (!DecodeImage(data, size, image)) return CantCreate();
  const TexturePixels pixels = MakeTexturePixels(image, bits32, grayscale);
  image = DecodedImage{};
  const void* bytes = bits32 ? static_cast<const void*>(pixels.pixels32.data())
                             : static_cast<const void*>(pixels.pixels16.data());
  return LoadFromPixels(bytes, pixels.width, pixels.height, bits32);
}

// The 32-bit twin of an R5G6B5 picture, widened as the software renderer's
// blend widens it (v * 255 / max), copied without blending; null elsewhere
// or when it cannot be made (the 16-bit texture then draws as before).
SDL_Texture* Renderer::MakeWide(const void* pixels, int width, int height) const {
  if (!copyWide_) return nullptr;
  static const std::array<std::uint32_t, 65536> widened = [] {
    std::array<std::uint32_t, 65536> table{};
    for (std::uint32_t p = 0; p < table.size(); ++p)
      table[p] = 0xFF000000u | ((p >> 11) * 255 / 31) << 16 | (((p >> 5) & 63) * 255 / 63) << 8 |
                 (p & 31) * 255 / 31;
    return table;
  }();
  SDL_Texture* wide =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!wide) return nullptr;
  const std::uint16_t* in = static_cast<const std::uint16_t*>(pixels);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = widened[in[i]];
  if (SDL_UpdateTexture(wide, nullptr, out.data(), width * 4) != 0) {
    SDL_DestroyTexture(wide);
    return nullptr;
  }
  SDL_SetTextureBlendMode(wide, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(wide, SDL_ScaleModeLinear);
  return wide;
}

TextureHandle Renderer::LoadFromPixels(const void* pixels, int width, int height, bool bits32) {
  if (!renderer_ || !pixels || !ImageSizeAllowed(width, height) || width <= 0 || height <= 0)
    return CantCreate();
  const Uint32 format = bits32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565;
  SDL_Texture* sdl = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!sdl) return CantCreate();
  const int pitch = width * (bits32 ? 4 : 2);
  if (SDL_UpdateTexture(sdl, nullptr, pixels, pitch) != 0) {
    SDL_DestroyTexture(sdl);
    return CantCreate();
  }
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
  const TextureHandle handle = NextTexture.fetch_add(1);
  SDL_Texture* wide = bits32 ? nullptr : MakeWide(pixels, width, height);
  const bool opaque = !bits32 || EveryTexelOpaque(static_cast<const std::uint32_t*>(pixels), width, height);
  textures_[handle] = Texture{sdl, width, height, opaque, bits32, true, wide};
  return handle;
}

TextureHandle Renderer::LoadMasked(const void*, std::size_t, const void*, std::size_t, bool,
                                   bool) {
  return CantCreate();
}

void Renderer::Free(TextureHandle texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  // Held quads of it draw before it goes; a frame with it can't be redrawn.
  if (holding_) DrawHeld(current_.size());
  if (batchTexture_ == &it->second) FlushBatch();
  shownValid_ = false;
  SDL_DestroyTexture(it->second.sdl);
  if (it->second.wide) SDL_DestroyTexture(it->second.wide);
  textures_.erase(it);
}

const Renderer::Texture* Renderer::Find(TextureHandle texture) const {
  auto it = textures_.find(texture);
  return it == textures_.end() ? nullptr : &it->second;
}

int Renderer::Width(TextureHandle texture, bool) const {
  const Texture* t = Find(texture);
  return t ? t->width : 0;
}

int Renderer::Height(TextureHandle texture, bool) const {
  const Texture* t = Find(texture);
  return t ? t->height : 0;
}
