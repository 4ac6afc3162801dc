// The renderer's shortcuts (invisible quads dropped, opaque pictures copied
// without blending, quads of one texture gathered into one submission) give
// the very pixels of drawing every quad on its own, blended, and the test
// engine above still sees every quad that was asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/ImageFixtures.h"
#include "engine/OpaqueQuadCases.h"
#include "engine/Sprite.h"
#include "support/RecordingEngine.h"
#include "support/SamePixels.h"

namespace {

using opaque_cases::Gradient;

class DrawShortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = RecordingEngine::Install();
    ASSERT_NE(engine, nullptr);
    Hge = engine;
    ASSERT_TRUE(Hge->System_Initiate());
    const std::string opaqueBytes = EncodePngArgb(300, 200, Gradient(300, 200, false));
    const std::string alphaBytes = EncodePngArgb(128, 64, Gradient(128, 64, true));
    opaque = Hge->Texture_LoadFromMemory(opaqueBytes.data(), opaqueBytes.size(), false, false, false);
    alpha = Hge->Texture_LoadFromMemory(alphaBytes.data(), alphaBytes.size(), true, false, false);
    ASSERT_NE(opaque, 0u);
    ASSERT_NE(alpha, 0u);
  }
  void TearDown() override {
    Hge->Release();
    Hge = nullptr;
  }
  // A frame over a background of the opaque picture blended at half alpha,
  // so that what is drawn over it has something to blend with.
  void Frame(const std::function<void()>& draw) {
    Hge->Gfx_BeginScene();
    opaque_cases::Ground(opaque);
    draw();
    Hge->Gfx_EndScene();
  }

  RecordingEngine* engine = nullptr;
  TextureHandle opaque = 0, alpha = 0;
};

TEST_F(DrawShortcuts, EveryKindOfQuadGivesThePixelsOfPlainDrawing) {
  for (const opaque_cases::Case& c : opaque_cases::Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(same_pixels::SameAsPlain(engine, [&] { Frame([&] { c.draw(opaque, alpha); }); }));
  }
}

// On the software renderer an opaque picture drawn upright, at alpha 255
// and not magnified is copied from a 32-bit twin: every 16-bit value, at
// every size and place such a draw takes, and the draws next to it that
// must stay blended, give the pixels of blending the 16-bit picture.
TEST_F(DrawShortcuts, OpaquePicturesCopiedFromTheirWideTwinKeepTheBlendedPixels) {
  // Every R5G6B5 value once, in a scrambled order.
  std::vector<uint32_t> noise(256 * 256);
  for (uint32_t i = 0; i < noise.size(); ++i) {
    const uint32_t p = (i * 40503u) & 0xFFFF;
    noise[i] = 0xFF000000u | ((p >> 11) << 19) | (((p >> 5) & 63) << 10) | ((p & 31) << 3);
  }
  const std::string bytes = EncodePngArgb(256, 256, noise);
  const TextureHandle pic = Hge->Texture_LoadFromMemory(bytes.data(), bytes.size(), false, false, false);
  ASSERT_NE(pic, 0u);
  struct Case {
    const char* name;
    float x, y, rotation, hscale, vscale;
    uint32_t color;
    float cutX = 0, cutY = 0, cutW = 256, cutH = 256;
  };
  const Case cases[] = {
      {"own size", 10, 20, 0, 1, 1, 0xFFFFFFFF},
      {"own size off the pixel grid", 10.5f, 20.25f, 0, 1, 1, 0xFFFFFFFF},
      {"cut from the picture", 300.75f, 40, 0, 1, 1, 0xFFFFFFFF, 17, 33, 101, 77},
      {"shrunk", 5, 300, 0, 0.5f, 0.73f, 0xFFFFFFFF},
      {"shrunk by a hair", 400.3f, 300.6f, 0, 0.999f, 0.999f, 0xFFFFFFFF},
      {"tinted evenly", 700, 20, 0, 1, 1, 0xFF80C0FF},
      {"tinted off the pixel grid", 700.5f, 200.75f, 0, 1, 1, 0xFF405060},
      {"tinted and shrunk (blended)", 700, 400, 0, 0.8f, 0.6f, 0xFF405060},
      {"magnified by a hair (blended)", 10, 500, 0, 1.001f, 1.001f, 0xFFFFFFFF},
      {"magnified one way (blended)", 300, 420, 0, 0.5f, 1.5f, 0xFFFFFFFF},
      {"magnified (blended)", 600, 300, 0, 1.7f, 1.4f, 0xFFFFFFFF},
      {"turned (blended)", 500, 200, 0.4f, 0.9f, 0.9f, 0xFFFFFFFF},
      {"fading (blended)", 50, 50, 0, 1, 1, 0xC0FFFFFF},
      {"flipped (blended)", 900, 200, 0, -0.8f, 0.8f, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(same_pixels::SameAsPlain(engine, [&] {
      Frame([&] {
        hgeSprite s(pic, c.cutX, c.cutY, c.cutW, c.cutH);
        s.SetColor(c.color);
        s.Render(c.x, c.y, c.rotation, c.hscale, c.vscale);
        // Overlapped by a second copy, and corners of different tints.
        s.Render(c.x + 31, c.y + 17, c.rotation, c.hscale, c.vscale);
        s.SetColor(0xFFFF8040, 2);
        s.Render(c.x + 60, c.y + 40, c.rotation, c.hscale, c.vscale);
      });
    }));
  }
}

// A 32-bit picture whose every texel is opaque is copied unblended under
// four opaque corners, and gives the pixels of blending it.
TEST_F(DrawShortcuts, OpaqueArgbPicturesCopiedUnblendedKeepTheBlendedPixels) {
  const std::string bytes = EncodePngArgb(300, 200, opaque_cases::Gradient(300, 200, false));
  const TextureHandle pic = Hge->Texture_LoadFromMemory(bytes.data(), bytes.size(), true, false, false);
  const TextureHandle grey = Hge->Texture_LoadFromMemory(bytes.data(), bytes.size(), true, true, false);
  ASSERT_NE(pic, 0u);
  ASSERT_NE(grey, 0u);
  for (const opaque_cases::Case& c : opaque_cases::Cases()) {
    for (TextureHandle t : {pic, grey}) {
      SCOPED_TRACE(std::string(c.name) + (t == grey ? ", grey" : ""));
      EXPECT_TRUE(same_pixels::SameAsPlain(engine, [&] { Frame([&] { c.draw(t, alpha); }); }));
    }
  }
  // The copy really happened: SDL holds the picture unblended now.
  Frame([&] { hgeSprite(pic, 0, 0, 300, 200).Render(5, 5); });
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(engine->GetRenderer().SdlTexture(pic), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
}

TEST_F(DrawShortcuts, TheRecordingSeesWhatTheRendererLeavesOutOrGathers) {
  hgeSprite glyph(alpha, 0, 0, 8, 8);
  auto frame = [&] {
    Frame([&] {
      for (int i = 0; i < 40; ++i) {
        glyph.SetColor(i < 10 ? 0x00FFFFFF : 0xFFFFFFFF);  // the first ten invisible
        glyph.Render(10.0f + i * 9, 700);
      }
      // A quad SDL would refuse is refused alone; the run goes on past it.
      GfxQuad bad = glyph.MakeQuad(500, 700, 0, 1, 1);
      bad.v[2].tx = 1.5f;
      Hge->Gfx_RenderQuad(bad);
      glyph.Render(600, 700);
    });
  };
  const long before = engine->DrawSubmissions();
  frame();
  EXPECT_EQ(engine->Quads().size(), 1u + 40 + 1 + 1) << "every quad asked for is recorded";
  EXPECT_EQ(engine->DrawSubmissions() - before, 2) << "the background, then all visible glyphs";
  EXPECT_TRUE(same_pixels::SameAsPlain(engine, frame));
}

}  // namespace
