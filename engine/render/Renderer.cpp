#include "engine/render/Renderer.h"

#include <SDL.h>

#include <atomic>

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
}

void Renderer::Detach() {
  FreeAll();
  renderer_ = nullptr;
}

void Renderer::FreeAll() {
  for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture.sdl);
  textures_.clear();
}

bool Renderer::BeginScene() { return renderer_ != nullptr; }

void Renderer::Clear(std::uint32_t color) {
  if (!renderer_) return;
  SDL_Color c = ToSdlColor(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

// Every quad is drawn in the one blend mode the game uses (colour
// multiplied, straight alpha); other modes draw the same way.
void Renderer::RenderQuad(const GfxQuad& quad) {
  const Texture* texture = renderer_ ? Find(quad.texture) : nullptr;
  if (!texture) return;
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i].position = SDL_FPoint{quad.v[i].x, quad.v[i].y};
    vertices[i].color = ToSdlColor(quad.v[i].color);
    vertices[i].tex_coord = SDL_FPoint{quad.v[i].tx, quad.v[i].ty};
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture->sdl, vertices, 4, indices, 6);
}

void Renderer::EndScene() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

TextureHandle Renderer::LoadFromMemory(const void* data, std::size_t size, bool bits32,
                                       bool grayscale, bool) {
  if (!renderer_) return CantCreate();
  DecodedImage image;
  if (!DecodeImage(data, size, image)) return CantCreate();
  const TexturePixels pixels = MakeTexturePixels(image, bits32, grayscale);
  image = DecodedImage{};
  const Uint32 format = bits32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565;
  SDL_Texture* sdl =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
  if (!sdl) return CantCreate();
  const void* bytes = bits32 ? static_cast<const void*>(pixels.pixels32.data())
                             : static_cast<const void*>(pixels.pixels16.data());
  const int pitch = pixels.width * (bits32 ? 4 : 2);
  if (SDL_UpdateTexture(sdl, nullptr, bytes, pitch) != 0) {
    SDL_DestroyTexture(sdl);
    return CantCreate();
  }
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
  const TextureHandle handle = NextTexture.fetch_add(1);
  textures_[handle] = Texture{sdl, pixels.width, pixels.height};
  return handle;
}

TextureHandle Renderer::LoadMasked(const void*, std::size_t, const void*, std::size_t, bool,
                                   bool) {
  return CantCreate();
}

void Renderer::Free(TextureHandle texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second.sdl);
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
