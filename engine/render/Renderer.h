#pragma once
// Drawing and texture storage over one SDL renderer (a window's or a
// software one into memory); both backends hold one, so they draw alike.
#include <cstddef>
#include <cstdint>

#include "engine/GameEngine.h"

struct SDL_Renderer;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Starts drawing through an SDL renderer (not owned). Detach frees every
  // texture; call it before the SDL renderer is destroyed.
  void Attach(SDL_Renderer* renderer);
  void Detach();
  SDL_Renderer* Sdl() const { return renderer_; }

  bool BeginScene();
  void Clear(std::uint32_t color);
  void RenderQuad(const GfxQuad& quad);
  void EndScene();

  TextureHandle LoadFromMemory(const void* data, std::size_t size, bool bits32, bool grayscale,
                               bool mipmaps);
  TextureHandle LoadMasked(const void* data, std::size_t size, const void* mask,
                           std::size_t maskSize, bool grayscale, bool mipmaps);
  void Free(TextureHandle texture);
  int Width(TextureHandle texture, bool original) const;
  int Height(TextureHandle texture, bool original) const;

 private:
  SDL_Renderer* renderer_ = nullptr;
};
