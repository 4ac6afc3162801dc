#pragma once
// A picture cut from a texture: a source rectangle in texels, four corner
// colours (ARGB, multiplied with the texture) and a blend mode, drawn as one
// quad through Hge. The hot spot is the top-left corner.
#include <cstdint>

#include "engine/GameEngine.h"

class hgeSprite {
 public:
  // Source rectangle (x, y, width, height) in texels of the texture. The
  // part of it outside the texture is cut off (what is left is drawn where
  // it would have been); a texture of 0 or an empty rectangle draws nothing.
  hgeSprite(TextureHandle texture, float x, float y, float width, float height);

  void SetTexture(TextureHandle texture) { texture_ = texture; }
  TextureHandle GetTexture() const { return texture_; }
  // Changes the source rectangle; the sprite's size follows it.
  void SetTextureRect(float x, float y, float width, float height);
  // One corner (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left) or,
  // with corner -1, all four.
  void SetColor(std::uint32_t color, int corner = -1);
  std::uint32_t GetColor(int corner = 0) const;
  void SetBlendMode(int blend) { blend_ = blend; }
  int GetBlendMode() const { return blend_; }
  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  float GetTextureX() const { return srcX_; }
  float GetTextureY() const { return srcY_; }

  // Top-left corner at (x, y), turned by rotation radians about it and
  // scaled by hscale and vscale (vscale 0 takes hscale).
  void Render(float x, float y, float rotation = 0, float hscale = 1, float vscale = 0) const;
  // The quad Render would draw, for tests and for callers that batch; its
  // texture is 0 when there is nothing to draw.
  GfxQuad MakeQuad(float x, float y, float rotation, float hscale, float vscale) const;

 private:
  TextureHandle texture_;
  float srcX_ = 0, srcY_ = 0, width_ = 0, height_ = 0;
  std::uint32_t colors_[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  int blend_ = BlendDefault;
};
