/*
 * Turns a rectangle of a texture into one coloured quad on the screen. MakeQuad does the clamping,
 * scaling and rotating, and Render passes its result to Hge only if the quad carries a texture.
 * The setters store rectangles unchecked, so an empty one shows up only as a quad without texture.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

hgeSprite::hgeSprite(TextureHandle texture, float x, float y, float width, float height)
    : texture_(texture) {
  SetTextureRect(x, y, width, height);
}

void hgeSprite::SetTextureRect(float x, float y, float width, float height) {
  srcX_ = x;
  srcY_ = y;
  width_ = width;
  height_ = height;
}

void hgeSprite::SetColor(std::uint32_t color, int corner) {
  if (corner < 0 || corner > 3) {
    for (auto& c : colors_) c = color;
  } else {
    colors_[corner] = color;
  }
}

std::uint32_t hgeSprite::GetColor(int corner) const {
  // An index outside 0 to 3 reads the top-left corner, although SetColor with such an index writes
  // all four.
  return colors_[(corner < 0 || corner > 3) ? 0 : corner];
}

GfxQuad hgeSprite::MakeQuad(float x, float y, float rotation, float hscale, float vscale) const {
  if (vscale == 0) vscale = hscale;
  GfxQuad quad;
  quad.blend = blend_;
  if (!texture_ || !Hge) return quad;
  const float texW = static_cast<float>(Hge->Texture_GetWidth(texture_));
  const float texH = static_cast<float>(Hge->Texture_GetHeight(texture_));
  // The source rectangle clamped to the texture, in texels.
  const float u0 = std::clamp(srcX_, 0.0f, texW), u1 = std::clamp(srcX_ + width_, 0.0f, texW);
  const float t0 = std::clamp(srcY_, 0.0f, texH), t1 = std::clamp(srcY_ + height_, 0.0f, texH);
  if (!(u1 > u0) || !(t1 > t0)) return quad;  // also a texture of size 0, and NaN
  quad.texture = texture_;
  // Corners relative to the sprite's top-left corner, before rotation.
  const float left = (u0 - srcX_) * hscale, right = (u1 - srcX_) * hscale;
  // Measured from the unclamped origin, so a cut edge leaves a gap instead of shifting the
  // picture: srcY_ -10, height 30 and vscale 2 on a texture 64 high give top 20 and bottom 60.
  const float top = (t0 - srcY_) * vscale, bottom = (t1 - srcY_) * vscale;
  const float cornersX[4] = {left, right, right, left};
  const float cornersY[4] = {top, top, bottom, bottom};
  const float cornersU[4] = {u0, u1, u1, u0};
  const float cornersT[4] = {t0, t0, t1, t1};
  const float c = std::cos(rotation), s = std::sin(rotation);
  for (int i = 0; i < 4; ++i) {
    GfxVertex& v = quad.v[i];
    // With y growing downwards, a positive rotation turns clockwise: at a quarter turn the corner
    // (10, 0) lands at (x, y + 10).
    v.x = x + cornersX[i] * c - cornersY[i] * s;
    v.y = y + cornersX[i] * s + cornersY[i] * c;
    v.color = colors_[i];
    // No division by zero here: a texture of size 0 has already returned above.
    v.tx = cornersU[i] / texW;
    v.ty = cornersT[i] / texH;
  }
  return quad;
}

void hgeSprite::Render(float x, float y, float rotation, float hscale, float vscale) const {
  if (!Hge || !texture_) return;
  const GfxQuad quad = MakeQuad(x, y, rotation, hscale, vscale);
  if (quad.texture) Hge->Gfx_RenderQuad(quad);
}
