#pragma once
// Drawing and texture storage over one SDL renderer (a window's or a
// software one into memory); both backends hold one, so they draw alike.
//
// Textures are made at the picture's own size (no power-of-two rounding)
// in the format asked for: 32-bit ARGB, or R5G6B5 whose pixels really are
// quantised to 16 bits first. They are filtered linearly, so pictures and
// text drawn scaled or at a window size other than the logical screen's
// stay smooth; drawn at their own size on whole pixels they come out
// texel for texel.
//
// Texture handles are never reused: a freed or unknown handle draws
// nothing and has size 0. Everything here runs on the main thread.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/GameEngine.h"

struct SDL_Renderer;
struct SDL_Texture;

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
  // Straight-alpha blending, the corner colours multiplied with the
  // texture. A quad without a live texture draws nothing.
  void RenderQuad(const GfxQuad& quad);
  void EndScene();

  // PNG or JPEG bytes. Failure logs "Can't create texture" and gives 0.
  TextureHandle LoadFromMemory(const void* data, std::size_t size, bool bits32, bool grayscale,
                               bool mipmaps);
  // Not offered: logs "Can't create texture" and gives 0.
  TextureHandle LoadMasked(const void* data, std::size_t size, const void* mask,
                           std::size_t maskSize, bool grayscale, bool mipmaps);
  void Free(TextureHandle texture);
  int Width(TextureHandle texture, bool original) const;
  int Height(TextureHandle texture, bool original) const;
  int TextureCount() const { return static_cast<int>(textures_.size()); }

 private:
  struct Texture {
    SDL_Texture* sdl = nullptr;
    int width = 0;
    int height = 0;
  };
  const Texture* Find(TextureHandle texture) const;
  void FreeAll();

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<TextureHandle, Texture> textures_;
};
