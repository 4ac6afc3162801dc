#include "engine/Sprite.h"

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
  return colors_[(corner < 0 || corner > 3) ? 0 : corner];
}

GfxQuad hgeSprite::MakeQuad(float x, float y, float rotation, float hscale, float vscale) const {
  if (vscale == 0) vscale = hscale;
  GfxQuad quad;
  quad.texture = texture_;
  quad.blend = blend_;
  const float w = width_ * hscale, h = height_ * vscale;
  const float cornersX[4] = {0, w, w, 0};
  const float cornersY[4] = {0, 0, h, h};
  const float c = std::cos(rotation), s = std::sin(rotation);
  float texW = 0, texH = 0;
  if (texture_ && Hge) {
    texW = static_cast<float>(Hge->Texture_GetWidth(texture_));
    texH = static_cast<float>(Hge->Texture_GetHeight(texture_));
  }
  for (int i = 0; i < 4; ++i) {
    GfxVertex& v = quad.v[i];
    v.x = x + cornersX[i] * c - cornersY[i] * s;
    v.y = y + cornersX[i] * s + cornersY[i] * c;
    v.color = colors_[i];
    const float u = srcX_ + (i == 1 || i == 2 ? width_ : 0);
    const float t = srcY_ + (i >= 2 ? height_ : 0);
    v.tx = texW > 0 ? u / texW : 0;
    v.ty = texH > 0 ? t / texH : 0;
  }
  return quad;
}

void hgeSprite::Render(float x, float y, float rotation, float hscale, float vscale) const {
  if (!Hge) return;
  Hge->Gfx_RenderQuad(MakeQuad(x, y, rotation, hscale, vscale));
}
