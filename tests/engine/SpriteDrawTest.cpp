// Textures from image bytes and sprites, checked on the headless frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/ImageFixtures.h"
#include "engine/Sprite.h"
#include "engine/core/EngineLog.h"
#include "engine/headless/HeadlessEngine.h"
#include "support/TempDir.h"

namespace {

constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t Red = 0xFFFF0000;
constexpr uint32_t Green = 0xFF00FF00;
constexpr uint32_t Blue = 0xFF0000FF;
constexpr uint32_t White = 0xFFFFFFFF;

// Points at the running fixture's lines, since a plain function used as log sink cannot carry a
// fixture. Null between tests, when messages are dropped.
std::vector<std::u16string>* Logged = nullptr;
void CaptureLog(const char16_t* format, va_list) {
  // Stores the format itself without filling in arguments, so tests compare against the raw text.
  if (Logged) Logged->push_back(format);
}

std::string Hex(uint32_t v) {
  std::ostringstream out;
  out << std::hex << v;
  return out.str();
}

// Each of R, G, B within `tolerance` of the wanted colour (the frame is opaque).
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance = 2) {
  // Alpha is left out of the comparison, so a wanted colour's alpha has no effect.
  for (int shift : {16, 8, 0}) {
    int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
    if (std::abs(a - b) > tolerance)
      return ::testing::AssertionFailure() << "got " << Hex(got) << ", want " << Hex(want);
  }
  return ::testing::AssertionSuccess();
}

// A picture of four uniform quadrants: red, green / blue, white.
std::vector<uint32_t> Quadrants(int size) {
  std::vector<uint32_t> px;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      px.push_back(y < size / 2 ? (x < size / 2 ? Red : Green) : (x < size / 2 ? Blue : White));
  return px;
}

// Gives each test a fresh headless engine and a captured log. Tests load textures, draw sprites
// inside Frame and then read single pixels back, which stay readable after the scene has ended.
class SpriteDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    Logged = &lines_;
    SetEngineLogSink(CaptureLog);
    Hge = CreateGameEngine(EngineBackend::Headless);
    engine_ = HeadlessHge();
    ASSERT_NE(engine_, nullptr);
    ASSERT_TRUE(Hge->System_Initiate());
    // Start-up messages are dropped, so a test that expects an empty log sees only its own.
    lines_.clear();
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, hence the null check. The engine goes first while the
    // sink is still set, and the pointer to lines_ is cleared before the fixture dies.
    if (Hge) Hge->Release();
    Hge = nullptr;
    SetEngineLogSink(nullptr);
    Logged = nullptr;
  }

  TextureHandle Load(const std::string& bytes, bool bits32 = true, bool grey = false) {
    return Hge->Texture_LoadFromMemory(bytes.data(), bytes.size(), bits32, grey, false);
  }
  TextureHandle LoadArgb(int w, int h, const std::vector<uint32_t>& px, bool bits32 = true,
                         bool grey = false) {
    // Goes through a real PNG, so the decoder and the pixel conversion are both part of what is
    // tested.
    TextureHandle t = Load(EncodePngArgb(w, h, px), bits32, grey);
    EXPECT_NE(t, 0u);
    return t;
  }
  void Frame(uint32_t background, const std::function<void()>& draw) {
    // Fails the test if no scene can begin, and draw is then not called. The clear comes first so
    // that no pixel of an earlier frame remains.
    ASSERT_TRUE(Hge->Gfx_BeginScene());
    Hge->Gfx_Clear(background);
    draw();
    Hge->Gfx_EndScene();
  }
  uint32_t Pixel(int x, int y) { return engine_->Pixel(x, y); }

  HeadlessEngine* engine_ = nullptr;
  std::vector<std::u16string> lines_;
};

TEST_F(SpriteDraw, PngAndJpegFromMemoryAtTheirOwnSize) {
  TextureHandle png = LoadArgb(32, 32, Quadrants(32));
  // JPEG blocks are 8 by 8, so halves on a block edge stay clean.
  std::vector<uint32_t> halves;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) halves.push_back(x < 24 ? 0xFF0000 : 0x0000FF);
  TextureHandle jpeg = Load(EncodeJpeg(48, 16, halves));
  ASSERT_NE(jpeg, 0u);
  EXPECT_EQ(Hge->Texture_GetWidth(jpeg), 48);
  EXPECT_EQ(Hge->Texture_GetHeight(jpeg), 16);
  EXPECT_EQ(Hge->Texture_GetWidth(jpeg, true), 48);
  hgeSprite pngSprite(png, 0, 0, 32, 32);
  hgeSprite jpegSprite(jpeg, 0, 0, 48, 16);
  Frame(Black, [&] {
    pngSprite.Render(10, 10);
    jpegSprite.Render(100, 200);
  });
  struct Probe {
    int x, y;
    uint32_t want;
  };
  // The PNG covers 10 to 41 on both axes, so 41 is its last pixel and 42 is background; its
  // quadrants meet at 26. The JPEG covers 100 to 147 across and 200 to 215 down, with its colours
  // meeting at 124.
  const Probe probes[] = {
      {10, 10, Red},   {27, 10, Green}, {10, 27, Blue},   {41, 41, White}, {42, 42, Black},
      {9, 9, Black},   {26, 26, White}, {104, 204, Red},  {140, 210, Blue}, {99, 205, Black},
      {148, 205, Black}, {120, 216, Black},
  };
  // The tolerance is wider than usual because JPEG is lossy even at quality 100.
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(Pixel(p.x, p.y), p.want, 6)) << "at " << p.x << "," << p.y;
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SpriteDraw, RotationTurnsAboutTheTopLeftCorner) {
  TextureHandle t = LoadArgb(40, 20, std::vector<uint32_t>(40 * 20, White));
  hgeSprite sprite(t, 0, 0, 40, 20);
  struct Case {
    const char* name;
    float rotation;
    std::vector<std::pair<int, int>> inside, outside;
  };
  // The corner stays at (100, 100) in each case. Unturned, the sprite covers x 100 to 140 and y
  // 100 to 120; after a quarter turn x 80 to 100 and y 100 to 140; after a half turn x 60 to 100
  // and y 80 to 100. The outside points lie just beyond those edges or where the unturned sprite
  // was.
  const Case cases[] = {
      {"unturned", 0, {{105, 105}, {138, 118}}, {{95, 105}, {105, 95}, {142, 110}}},
      // A quarter turn clockwise on screen: x runs down, y runs left.
      {"quarter turn", float(M_PI / 2), {{90, 120}, {82, 138}}, {{110, 110}, {78, 120}, {90, 142}}},
      {"half turn", float(M_PI), {{80, 90}, {62, 82}}, {{110, 110}, {58, 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame(Black, [&] { sprite.Render(100, 100, c.rotation); });
    for (auto [x, y] : c.inside) EXPECT_TRUE(Near(Pixel(x, y), White)) << x << "," << y;
    for (auto [x, y] : c.outside) EXPECT_TRUE(Near(Pixel(x, y), Black)) << x << "," << y;
  }
}

TEST_F(SpriteDraw, ScaleStretchesEachAxis) {
  TextureHandle t = LoadArgb(32, 32, Quadrants(32));
  hgeSprite sprite(t, 0, 0, 32, 32);
  Frame(Black, [&] { sprite.Render(200, 100, 0, 2, 0.5f); });
  // 64 wide, 16 high; the quadrants follow.
  EXPECT_TRUE(Near(Pixel(202, 101), Red));
  EXPECT_TRUE(Near(Pixel(260, 101), Green));
  EXPECT_TRUE(Near(Pixel(202, 114), Blue));
  EXPECT_TRUE(Near(Pixel(262, 114), White));
  EXPECT_TRUE(Near(Pixel(265, 108), Black));
  EXPECT_TRUE(Near(Pixel(220, 117), Black));
  // vscale 0 takes hscale.
  Frame(Black, [&] { sprite.Render(200, 100, 0, 2, 0); });
  // Both axes now double, so the sprite ends at y 164: 162 is still white and 165 is background.
  EXPECT_TRUE(Near(Pixel(262, 162), White));
  EXPECT_TRUE(Near(Pixel(262, 165), Black));
}

TEST_F(SpriteDraw, SourceRectangleIsCutToTheTexture) {
  TextureHandle t = LoadArgb(32, 32, Quadrants(32));
  struct Case {
    const char* name;
    float sx, sy, sw, sh;
    std::vector<std::tuple<int, int, uint32_t>> probes;  // drawn at (50, 50)
  };
  // The part of the rectangle beyond the texture is left blank, neither stretched nor filled with
  // edge pixels. Starting at -8, the first 8 pixels show nothing, so red begins at 58 and ends at
  // 66. Starting at 24, only 8 of the 16 pixels exist, so white ends at 58.
  const Case cases[] = {
      {"one quadrant", 16, 0, 16, 16, {{51, 51, Green}, {64, 64, Green}, {67, 60, Black}, {60, 67, Black}}},
      {"past the right and bottom edges", 24, 24, 16, 16,
       {{51, 51, White}, {57, 57, White}, {60, 60, Black}, {64, 52, Black}}},
      {"before the left and top edges", -8, -8, 16, 16,
       {{52, 52, Black}, {56, 60, Black}, {59, 59, Red}, {65, 65, Red}, {67, 67, Black}}},
      {"wholly outside", 40, 0, 16, 16, {{51, 51, Black}, {60, 60, Black}}},
      {"empty", 0, 0, 0, 16, {{50, 55, Black}, {51, 51, Black}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hgeSprite sprite(t, 0, 0, 32, 32);
    sprite.SetTextureRect(c.sx, c.sy, c.sw, c.sh);
    // The sprite keeps the width it was asked for, even where the drawn part is cut.
    EXPECT_FLOAT_EQ(sprite.GetWidth(), c.sw);
    Frame(Black, [&] { sprite.Render(50, 50); });
    for (auto [x, y, want] : c.probes) EXPECT_TRUE(Near(Pixel(x, y), want)) << x << "," << y;
  }
}

TEST_F(SpriteDraw, StraightAlphaAndCornerColours) {
  struct Case {
    const char* name;
    uint32_t texel;
    uint32_t cornerColour;
    uint32_t background;
    uint32_t expected;
  };
  // Texel and corner colour are multiplied channel by channel, alpha included, and the result is
  // blended by its alpha. An opaque red texel with corner alpha 0x80 over blue gives 128 red and
  // 127 blue, hence 0xFF80007F. Two alphas of 0x80 multiply to about 64, hence 0x40 over black.
  const Case cases[] = {
      {"texture alpha half", 0x80FFFFFF, White, Black, 0xFF808080},
      // Straight alpha: the colour counts only as much as its alpha.
      {"faint red stays faint", 0x40FF0000, White, Black, 0xFF400000},
      {"transparent texel leaves the background", 0x00FFFFFF, White, Blue, Blue},
      {"corner alpha fades an opaque texel", Red, 0x80FFFFFF, Blue, 0xFF80007F},
      {"corner colour multiplies", White, 0xFF00FF00, Black, Green},
      {"grey corner darkens", Red, 0xFF808080, Black, 0xFF800000},
      {"both alphas multiply", 0x80FFFFFF, 0x80FFFFFF, Black, 0xFF404040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextureHandle t = LoadArgb(8, 8, std::vector<uint32_t>(64, c.texel));
    hgeSprite sprite(t, 0, 0, 8, 8);
    sprite.SetColor(c.cornerColour);
    // Eight pixels scaled by four cover 300 to 332, so 316 is the middle, away from edge effects,
    // and 290 is untouched background.
    Frame(c.background, [&] { sprite.Render(300, 300, 0, 4, 4); });
    EXPECT_TRUE(Near(Pixel(316, 316), c.expected, 3));
    EXPECT_TRUE(Near(Pixel(290, 316), c.background, 0));
    Hge->Texture_Free(t);
  }
}

TEST_F(SpriteDraw, EachCornerHasItsOwnColour) {
  TextureHandle t = LoadArgb(4, 4, std::vector<uint32_t>(16, White));
  hgeSprite sprite(t, 0, 0, 4, 4);
  // Corners are numbered clockwise from the top left, and the white texture lets their colours
  // through unchanged.
  sprite.SetColor(Red, 0);
  sprite.SetColor(Green, 1);
  sprite.SetColor(Blue, 2);
  sprite.SetColor(White, 3);
  Frame(Black, [&] { sprite.Render(400, 400, 0, 50, 50); });
  // The colours blend across the 200 pixel square, so even a pixel or two inside a corner its
  // neighbours already mix in a little; the wider tolerance allows for that.
  EXPECT_TRUE(Near(Pixel(401, 401), Red, 12));
  EXPECT_TRUE(Near(Pixel(598, 401), Green, 12));
  EXPECT_TRUE(Near(Pixel(598, 598), Blue, 12));
  EXPECT_TRUE(Near(Pixel(401, 598), White, 12));
}

TEST_F(SpriteDraw, TextureZeroAndFreedTexturesDrawNothing) {
  TextureHandle t = LoadArgb(8, 8, std::vector<uint32_t>(64, White));
  hgeSprite none(0, 0, 0, 8, 8);
  hgeSprite freed(t, 0, 0, 8, 8);
  Hge->Texture_Free(t);
  Hge->Texture_Free(t);  // twice is harmless
  EXPECT_EQ(Hge->Texture_GetWidth(t), 0);
  // A new texture never takes the freed one's handle.
  TextureHandle other = LoadArgb(8, 8, std::vector<uint32_t>(64, Red));
  // If the handle were reused, the old sprite would draw the red texture instead of nothing.
  EXPECT_NE(other, t);
  Frame(Blue, [&] {
    none.Render(10, 10, 0, 4, 4);
    freed.Render(60, 10, 0, 4, 4);
    // Also sends a quad without a texture straight to the engine, so that the result does not rest
    // on the sprite skipping the draw itself.
    GfxQuad quad = none.MakeQuad(10, 10, 0, 4, 4);
    EXPECT_EQ(quad.texture, 0u);
    Hge->Gfx_RenderQuad(quad);
  });
  EXPECT_TRUE(Near(Pixel(20, 20), Blue, 0));
  EXPECT_TRUE(Near(Pixel(70, 20), Blue, 0));
}

TEST_F(SpriteDraw, SixteenBitTexturesAreQuantisedAndOpaque) {
  // 0x123456 in R5G6B5 is (2, 13, 10), which the screen widens to (16, 52, 82).
  TextureHandle t16 = LoadArgb(4, 4, std::vector<uint32_t>(16, 0x00123456), false);
  TextureHandle t32 = LoadArgb(4, 4, std::vector<uint32_t>(16, 0xFF123456), true);
  hgeSprite s16(t16, 0, 0, 4, 4), s32(t32, 0, 0, 4, 4);
  Frame(Black, [&] {
    s16.Render(10, 10, 0, 4, 4);
    s32.Render(40, 10, 0, 4, 4);
  });
  EXPECT_TRUE(Near(Pixel(15, 15), 0xFF103452, 1));  // alpha 0 in the file, opaque here
  // The 32-bit texture must come through exactly, which shows that the loss beside it comes from
  // the 16-bit format alone.
  EXPECT_TRUE(Near(Pixel(45, 15), 0xFF123456, 0));
}

TEST_F(SpriteDraw, GreyTexturesInBothFormats) {
  struct Case {
    bool bits32;
    uint32_t texel;
    uint32_t expected;
  };
  // Greying takes the plain mean, so pure red gives 255 / 3 = 85, or 0x55, and in 32 bits the
  // texel keeps its alpha.
  const Case cases[] = {
      {true, 0xFFFF0000, 0xFF555555},
      {true, 0x80FF0000, 0xFF2B2B2B},  // half of 85 over black
      // 0xF800 greys to 0x528A: (10, 20, 10) widened to (82, 81, 82).
      {false, 0xFFFF0000, 0xFF525152},
  };
  for (const Case& c : cases) {
    TextureHandle t = LoadArgb(4, 4, std::vector<uint32_t>(16, c.texel), c.bits32, true);
    hgeSprite s(t, 0, 0, 4, 4);
    Frame(Black, [&] { s.Render(10, 10, 0, 4, 4); });
    EXPECT_TRUE(Near(Pixel(15, 15), c.expected, 1)) << c.bits32 << " " << Hex(c.texel);
  }
}

TEST_F(SpriteDraw, UnreadableBytesGiveNoTextureAndOneLogLine) {
  // Neither side is a power of two, and the reported size must still be the picture's own.
  std::string png = EncodePngArgb(300, 7, std::vector<uint32_t>(300 * 7, White));
  TextureHandle odd = Load(png);
  EXPECT_EQ(Hge->Texture_GetWidth(odd), 300);
  EXPECT_EQ(Hge->Texture_GetHeight(odd), 7);
  // The closing chunk of a PNG takes 12 bytes, so cutting 30 also removes the end of the picture
  // data. The header stays valid, and the failure shows only while the pixels are decoded.
  const std::string bad[] = {"", "not a picture at all", png.substr(0, png.size() - 30)};
  for (const std::string& bytes : bad) {
    // Cleared for each input, so the comparison proves exactly one line per failure.
    lines_.clear();
    EXPECT_EQ(Load(bytes), 0u);
    EXPECT_EQ(lines_, std::vector<std::u16string>{u"Can't create texture"});
  }
  lines_.clear();
  // A null pointer with a nonzero size must be refused before any byte is read, again with a
  // single log line.
  EXPECT_EQ(Hge->Texture_LoadFromMemory(nullptr, 10, true, false, false), 0u);
  EXPECT_EQ(lines_.size(), 1u);
}

}  // namespace
