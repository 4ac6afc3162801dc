#pragma once
// Quads of an opaque picture (16-bit, or 32-bit with every texel opaque)
// and of an alpha picture, of every kind the renderer may copy unblended,
// gather or must keep blended, for the pixel-identity tests of both
// renderers. Each case draws over whatever the frame holds.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Sprite.h"

namespace opaque_cases {

struct Case {
  const char* name;
  std::function<void(TextureHandle opaque, TextureHandle alpha)> draw;
};

// A picture with every channel varying, so filtering and blending show.
inline std::vector<uint32_t> Gradient(int w, int h, bool alpha) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = alpha ? static_cast<uint32_t>((x * 7 + y * 3) & 0xFF) : 0xFF;
      px.push_back(a << 24 | static_cast<uint32_t>(x * 255 / w) << 16 |
                   static_cast<uint32_t>(y * 255 / h) << 8 | static_cast<uint32_t>((x ^ y) & 0xFF));
    }
  return px;
}

// A frame's clear and a background of the opaque picture blended at half
// alpha, so that what is drawn over it has something to blend with.
inline void Ground(TextureHandle opaque) {
  Hge->Gfx_Clear(0xFF203040);
  hgeSprite ground(opaque, 0, 0, 300, 200);
  ground.SetColor(0x80FFFFFF);
  ground.Render(0, 0, 0, 3.5f, 3.9f);
}

// The opaque picture is 300 by 200, the alpha one 128 by 64.
inline std::vector<Case> Cases() {
  return {
      {"opaque picture at its own size",
       [](TextureHandle o, TextureHandle) { hgeSprite(o, 0, 0, 300, 200).Render(11, 7); }},
      {"opaque picture stretched, rotated and cut",
       [](TextureHandle o, TextureHandle) {
         hgeSprite s(o, 13, 21, 170, 90);
         s.Render(400, 300, 0.3f, 1.7f, 2.3f);
         s.Render(50, 500, 0, 0.61f, 1.33f);
         s.Render(700.5f, 20.25f, 0, 2, 2);
       }},
      {"opaque picture with tinted corners",
       [](TextureHandle o, TextureHandle) {
         hgeSprite s(o, 0, 0, 300, 200);
         s.SetColor(0xFF80C0FF, 0);
         s.SetColor(0xFF204060, 2);
         s.Render(100, 100, 0, 1.5f, 1.5f);
       }},
      {"opaque picture fading (blended)",
       [](TextureHandle o, TextureHandle) {
         hgeSprite s(o, 0, 0, 300, 200);
         for (uint32_t a : {0x01u, 0x80u, 0xFEu}) {
           s.SetColor(a << 24 | 0xFFFFFF);
           s.Render(static_cast<float>(a) * 2, 300, 0, 1.2f, 1.2f);
         }
         s.SetColor(0x00FFFFFF, 1);  // one corner transparent: still drawn
         s.Render(600, 400);
       }},
      {"alpha pictures at alpha 0 among visible ones",
       [](TextureHandle, TextureHandle a) {
         hgeSprite s(a, 0, 0, 128, 64);
         for (int i = 0; i < 12; ++i) {
           s.SetColor((i % 3 == 0 ? 0u : static_cast<uint32_t>(40 + i * 17)) << 24 | 0xFFFFFF);
           s.Render(30.0f + i * 41, 60.0f + i * 13, i * 0.2f, 1.3f, 1.3f);
         }
       }},
      {"runs of glyphs in several colours, overlapping, between two textures",
       [](TextureHandle o, TextureHandle a) {
         hgeSprite glyph(a, 0, 0, 10, 16);
         hgeSprite plate(o, 0, 0, 40, 40);
         for (int copy = 0; copy < 6; ++copy) {
           for (int i = 0; i < 30; ++i) {
             glyph.SetTextureRect(static_cast<float>((i * 11) % 118), static_cast<float>((i * 5) % 48), 10, 16);
             glyph.SetColor(static_cast<uint32_t>(copy == 5 ? 255 : 42) << 24 |
                            static_cast<uint32_t>(copy * 40) << 16 | 0x3080);
             glyph.Render(200.0f + i * 7.5f + (copy % 2), 600.0f + (copy % 3), 0, 1.1f, 1.1f);
           }
           if (copy % 2) plate.Render(210.0f + copy * 20, 605);
         }
       }},
      {"opaque picture off the pixel grid, by a hair shrunk or magnified",
       [](TextureHandle o, TextureHandle) {
         hgeSprite s(o, 0, 0, 300, 200);
         s.Render(400.5f, 30.25f);
         s.Render(20, 300, 0, 0.999f, 1.001f);
         s.Render(620, 500, 0, 1.001f, 0.999f);
       }},
      {"opaque picture turned and flipped",
       [](TextureHandle o, TextureHandle) {
         hgeSprite s(o, 0, 0, 300, 200);
         s.Render(500, 200, 0.4f, 0.9f, 0.9f);
         s.Render(900, 300, 0, -0.8f, 0.8f);
         s.Render(300, 700, 0, 0.8f, -0.8f);
       }},
      {"opaque picture tinted evenly",
       [](TextureHandle o, TextureHandle) {
         hgeSprite s(o, 0, 0, 300, 200);
         s.SetColor(0xFF80C0FF);
         s.Render(100.25f, 100);
       }},
  };
}

}  // namespace opaque_cases
