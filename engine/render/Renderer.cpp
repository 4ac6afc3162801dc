#include "engine/render/Renderer.h"

#include <SDL.h>

#include "engine/core/EngineLog.h"

namespace {
SDL_Texture* AsSdl(TextureHandle texture) { return reinterpret_cast<SDL_Texture*>(texture); }

SDL_Color ToSdlColor(std::uint32_t argb) {
  return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                   static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}
}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() { Detach(); }

void Renderer::Attach(SDL_Renderer* renderer) {
  Detach();
  renderer_ = renderer;
}

void Renderer::Detach() { renderer_ = nullptr; }

bool Renderer::BeginScene() { return renderer_ != nullptr; }

void Renderer::Clear(std::uint32_t color) {
  if (!renderer_) return;
  SDL_Color c = ToSdlColor(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void Renderer::RenderQuad(const GfxQuad& quad) {
  if (!renderer_) return;
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i].position = SDL_FPoint{quad.v[i].x, quad.v[i].y};
    vertices[i].color = ToSdlColor(quad.v[i].color);
    vertices[i].tex_coord = SDL_FPoint{quad.v[i].tx, quad.v[i].ty};
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_Texture* texture = AsSdl(quad.texture);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void Renderer::EndScene() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

TextureHandle Renderer::LoadFromMemory(const void*, std::size_t, bool, bool, bool) {
  EngineLog(u"Can't create texture");
  return 0;
}

TextureHandle Renderer::LoadMasked(const void*, std::size_t, const void*, std::size_t, bool,
                                   bool) {
  EngineLog(u"Can't create texture");
  return 0;
}

void Renderer::Free(TextureHandle texture) {
  if (texture) SDL_DestroyTexture(AsSdl(texture));
}

int Renderer::Width(TextureHandle texture, bool) const {
  int w = 0;
  if (texture) SDL_QueryTexture(AsSdl(texture), nullptr, nullptr, &w, nullptr);
  return w;
}

int Renderer::Height(TextureHandle texture, bool) const {
  int h = 0;
  if (texture) SDL_QueryTexture(AsSdl(texture), nullptr, nullptr, nullptr, &h);
  return h;
}
