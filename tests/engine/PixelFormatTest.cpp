/*
 * Pins down the exact integer results of turning 32-bit pixels into 16-bit ones and of greying
 * either format. Fixed examples come first, then a second statement of the 16-bit grey rule is
 * compared with the real one over all 65536 values. The last test checks that building a texture
 * combines these steps in the right order.
 */
#include "engine/render/PixelFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelFormat, GreyExamples) {
  EXPECT_EQ(GreyR5G6B5(0xF800), 0x528A);
  // White does not stay white: the channels widen to 248, 252 and 248, their mean is 249, and its
  // green bits pack to 0xFFDF.
  EXPECT_EQ(GreyR5G6B5(0xFFFF), 0xFFDF);
  EXPECT_EQ(GreyR5G6B5(0x0000), 0x0000);
  EXPECT_EQ(GreyArgb(0x80FF0000), 0x80555555u);
  EXPECT_EQ(GreyArgb(0x00FFFFFF), 0x00FFFFFFu);
  EXPECT_EQ(GreyArgb(0xFF010203), 0xFF020202u);
}

// The byte-wise statement of the 16-bit grey rule, over the pixel's low
// and high bytes.
uint16_t GreyByBytes(uint16_t pixel) {
  unsigned lo = pixel & 0xFF, hi = pixel >> 8;
  unsigned r8 = hi & 0xF8;
  unsigned g8 = ((hi & 7) * 32) | ((lo / 8) & 0x1C);
  unsigned b8 = (lo * 8) & 0xFF;
  unsigned grey = (r8 + g8 + b8) / 3;
  hi = (grey & 0xF8) | (grey / 32);
  lo = ((grey & 0x1C) * 8) | (grey / 8);
  return static_cast<uint16_t>(hi << 8 | lo);
}

TEST(PixelFormat, GreyR5G6B5AgreesWithTheByteRuleEverywhere) {
  int mismatches = 0;
  // The counter is wider than a pixel, because a 16-bit one would wrap at 0xFFFF and never end the
  // loop.
  for (uint32_t p = 0; p <= 0xFFFF; ++p)
    if (GreyR5G6B5(static_cast<uint16_t>(p)) != GreyByBytes(static_cast<uint16_t>(p))) ++mismatches;
  EXPECT_EQ(mismatches, 0);
}

TEST(PixelFormat, R5G6B5TruncatesAndDropsAlpha) {
  struct Case {
    uint32_t argb;
    uint16_t expected;
  };
  const Case cases[] = {
      {0xFFFF0000, 0xF800}, {0xFF00FF00, 0x07E0}, {0xFF0000FF, 0x001F},
      {0x00FFFFFF, 0xFFFF},  // alpha plays no part
      {0xFF070307, 0x0000},  // below one step of each channel
      {0x80080408, 0x0821},  // exactly one step of each
  };
  for (const Case& c : cases) EXPECT_EQ(ArgbToR5G6B5(c.argb), c.expected) << std::hex << c.argb;
}

TEST(PixelFormat, MakeTexturePixelsPicksFormatAndGreys) {
  DecodedImage image;
  image.width = 2;
  image.height = 1;
  image.pixels = {0x80FF0000, 0xFFFFFFFF};
  struct Case {
    bool bits32, grey;
    std::vector<uint32_t> p32;
    std::vector<uint16_t> p16;
  };
  // Grey 16-bit pixels are packed first and greyed after: red gives 0xF800, then 0x528A. Greying
  // first would give 0x555555, which packs to 0x52AA. The vector of the unused format must stay
  // empty.
  const Case cases[] = {
      {true, false, {0x80FF0000, 0xFFFFFFFF}, {}},
      {true, true, {0x80555555, 0xFFFFFFFF}, {}},
      {false, false, {}, {0xF800, 0xFFFF}},
      {false, true, {}, {0x528A, 0xFFDF}},
  };
  for (const Case& c : cases) {
    TexturePixels t = MakeTexturePixels(image, c.bits32, c.grey);
    EXPECT_EQ(t.width, 2);
    EXPECT_EQ(t.height, 1);
    EXPECT_EQ(t.argb32, c.bits32);
    EXPECT_EQ(t.pixels32, c.p32);
    EXPECT_EQ(t.pixels16, c.p16);
  }
}

}  // namespace
