/*
 * Feeds PNG and JPEG bytes to the decoder and compares the pixels, laid out as 0xAARRGGBB, with
 * listed values or with the source picture. Good input is encoded in memory from fixtures, and
 * most bad input is made by cutting or patching that, so no picture files are needed. DecodeImage
 * covers the whole picture, ReadImageSize the headers alone, and both have to refuse sizes past
 * the cap.
 */
#include "engine/render/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include <zlib.h>

#include "engine/ImageFixtures.h"

namespace {

DecodedImage Decode(const std::string& bytes) {
  DecodedImage image;
  // EXPECT rather than ASSERT, since a function returning a value cannot use ASSERT; after a
  // failure the caller goes on with whatever image holds.
  EXPECT_TRUE(DecodeImage(bytes.data(), bytes.size(), image));
  return image;
}

// Big-endian 16-bit sample bytes.
void Push16(std::vector<uint8_t>& raw, uint16_t v) {
  raw.push_back(static_cast<uint8_t>(v >> 8));
  raw.push_back(static_cast<uint8_t>(v));
}

struct PngCase {
  const char* name;
  PngFixture fixture;
  std::vector<uint32_t> expected;
};

std::vector<PngCase> PngCases() {
  std::vector<PngCase> cases;
  {
    PngFixture f;
    f.width = 2;
    // Bytes run red, green, blue, alpha, and alpha moves to the top: 255, 0, 0, 128 gives
    // 0x80FF0000.
    f.raw = {255, 0, 0, 128, 0, 255, 0, 255};
    cases.push_back({"rgba8", f, {0x80FF0000, 0xFF00FF00}});
  }
  {
    PngFixture f;
    f.width = 2;
    f.colorType = PNG_COLOR_TYPE_RGB;
    f.raw = {1, 2, 3, 250, 251, 252};
    cases.push_back({"rgb8 is opaque", f, {0xFF010203, 0xFFFAFBFC}});
  }
  {
    PngFixture f;
    f.width = 3;
    f.colorType = PNG_COLOR_TYPE_GRAY;
    f.raw = {0, 77, 255};
    cases.push_back({"grey8", f, {0xFF000000, 0xFF4D4D4D, 0xFFFFFFFF}});
  }
  {
    PngFixture f;
    f.width = 8;
    f.colorType = PNG_COLOR_TYPE_GRAY;
    f.bitDepth = 1;
    f.raw = {0xA0};  // 1 0 1 0 0 0 0 0
    cases.push_back({"grey1 widens to 0 and 255", f,
                     {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000,
                      0xFF000000, 0xFF000000}});
  }
  {
    PngFixture f;
    f.width = 2;
    f.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Grey 10 at alpha 0 comes out as 0x000A0A0A: colour is kept under full transparency, not
    // multiplied by alpha.
    f.raw = {10, 0, 200, 99};
    cases.push_back({"grey with alpha", f, {0x000A0A0A, 0x63C8C8C8}});
  }
  {
    PngFixture f;
    f.width = 3;
    f.colorType = PNG_COLOR_TYPE_PALETTE;
    f.bitDepth = 4;
    f.palette = {{255, 0, 0}, {0, 0, 255}, {9, 8, 7}};
    f.paletteAlpha = {64};  // entries past the tRNS list stay opaque
    f.raw = {0x01, 0x20};   // indices 0 1 2, padded
    cases.push_back({"palette with tRNS", f, {0x40FF0000, 0xFF0000FF, 0xFF090807}});
  }
  {
    PngFixture f;
    f.width = 3;
    f.colorType = PNG_COLOR_TYPE_RGB;
    f.bitDepth = 16;
    for (uint16_t v : {0xFFFF, 0x0000, 0x8000, 0x0000, 0xFFFF, 0x0000, 0x0000, 0x0000, 0xFFFF})
      Push16(f.raw, v);
    cases.push_back({"rgb16 narrows to 8 bits", f, {0xFFFF0080, 0xFF00FF00, 0xFF0000FF}});
  }
  {
    PngFixture f;
    f.width = 2;
    f.colorType = PNG_COLOR_TYPE_RGB;
    // The second pixel misses the key by one in red and must stay opaque; the match is exact, and
    // the keyed pixel keeps its colour with alpha 0.
    f.raw = {10, 20, 30, 11, 20, 30};
    f.colorKey = true;
    f.key.red = 10;
    f.key.green = 20;
    f.key.blue = 30;
    cases.push_back({"rgb colour key becomes transparent", f, {0x000A141E, 0xFF0B141E}});
  }
  {
    PngFixture f;
    f.width = 1;
    f.colorType = PNG_COLOR_TYPE_GRAY;
    f.bitDepth = 16;
    Push16(f.raw, 0xFFFF);
    f.colorKey = true;
    f.key.gray = 0xFFFF;
    cases.push_back({"grey16 colour key", f, {0x00FFFFFF}});
  }
  return cases;
}

TEST(ImageDecoder, PngColourTypesExpandToArgb) {
  for (const PngCase& c : PngCases()) {
    SCOPED_TRACE(c.name);
    std::string bytes = EncodePng(c.fixture);
    DecodedImage image = Decode(bytes);
    EXPECT_EQ(image.width, c.fixture.width);
    EXPECT_EQ(image.height, c.fixture.height);
    EXPECT_EQ(image.pixels, c.expected);
  }
}

// A picture whose every pixel differs, so a wrongly placed pass shows.
std::vector<uint32_t> Pattern(int width, int height) {
  // Red and green fit a byte up to x = 19 and y = 15 (247 and 255). Beyond that they spill into
  // the next channel, which is harmless here because larger pictures only have their size read.
  std::vector<uint32_t> px;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      px.push_back(0xFF000000u | uint32_t(x * 13) << 16 | uint32_t(y * 17) << 8 |
                   uint32_t((x * 7 + y * 3) & 0xFF));
  return px;
}

TEST(ImageDecoder, InterlacedPngMatchesPlainOne) {
  // Odd sizes, not powers of two, and the picture keeps them.
  std::vector<uint32_t> px = Pattern(11, 9);
  // Compared with the source picture itself, so a misplaced pass cannot be hidden by the same
  // mistake in a plain decode.
  DecodedImage image = Decode(EncodePngArgb(11, 9, px, true));
  EXPECT_EQ(image.width, 11);
  EXPECT_EQ(image.height, 9);
  EXPECT_EQ(image.pixels, px);
}

TEST(ImageDecoder, JpegDecodesNearItsColours) {
  struct Case {
    const char* name;
    int components;
    uint32_t input;
    uint32_t expected;
  };
  const Case cases[] = {
      {"red", 3, 0xFF0000, 0xFFFE0000},
      {"grey picture", 1, 0x80, 0xFF808080},
      {"white", 3, 0xFFFFFF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> px(24 * 8, c.input);
    DecodedImage image = Decode(EncodeJpeg(24, 8, px, c.components));
    // These stop the test before index 100 is read from an image that failed to decode.
    ASSERT_EQ(image.width, 24);
    ASSERT_EQ(image.height, 8);
    ASSERT_EQ(image.pixels.size(), 24u * 8u);
    // Pixel 100 is row 4, column 4. JPEG is lossy, so each channel may be off by 3; shift 24
    // checks alpha, which the input colours do not carry.
    for (int shift : {24, 16, 8, 0}) {
      int got = (image.pixels[100] >> shift) & 0xFF;
      int want = (c.expected >> shift) & 0xFF;
      EXPECT_NEAR(got, want, 3) << "shift " << shift;
    }
  }
}

TEST(ImageDecoder, ReadImageSizeReadsHeadersOnly) {
  std::string png = EncodePngArgb(300, 2, std::vector<uint32_t>(600, 0xFF000000));
  std::string jpeg = EncodeJpeg(17, 33, std::vector<uint32_t>(17 * 33, 0));
  int w = -1, h = -1;
  ASSERT_TRUE(ReadImageSize(png.data(), png.size(), w, h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 2);
  ASSERT_TRUE(ReadImageSize(jpeg.data(), jpeg.size(), w, h));
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 33);
  // The header alone is enough: the pixel data may be missing.
  std::string pngHead = png.substr(0, 33);  // signature and IHDR
  // 33 is 8 signature bytes plus the IHDR chunk: 4 length, 4 type, 13 data and 4 CRC.
  ASSERT_TRUE(ReadImageSize(pngHead.data(), pngHead.size(), w, h));
  EXPECT_EQ(w, 300);
}

TEST(ImageDecoder, ReadImageSizeWorksFromManyThreads) {
  std::string png = EncodePngArgb(40, 30, Pattern(40, 30));
  std::string jpeg = EncodeJpeg(21, 12, Pattern(21, 12));
  std::vector<std::thread> threads;
  // One slot per thread, so the counts need no lock and are read only after the joins.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        int w = 0, h = 0;
        const std::string& bytes = (i + t) % 2 ? png : jpeg;
        if (!ReadImageSize(bytes.data(), bytes.size(), w, h)) ++failures[t];
        else if (&bytes == &png ? (w != 40 || h != 30) : (w != 21 || h != 12)) ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(ImageDecoder, SizeCapBoundaries) {
  struct Case {
    int64_t w, h;
    bool allowed;
  };
  // Two limits act together: 8192 on a side and 16777216 pixels in all. 8192 x 2048 and 4096 x
  // 4096 reach the second exactly, and 4096 x 4097 fails on it with both sides in range. 2^31 does
  // not fit a signed 32-bit int, so the check must come before any narrowing.
  const Case cases[] = {
      {1, 1, true},         {8192, 2048, true},   {2048, 8192, true},  {4096, 4096, true},
      {8193, 1, false},     {1, 8193, false},     {4096, 4097, false}, {0, 10, false},
      {10, 0, false},       {-5, 10, false},      {int64_t{1} << 31, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImageSizeAllowed(c.w, c.h), c.allowed) << c.w << " x " << c.h;
}

// Rewrites the width and height of a PNG's IHDR (the CRC is fixed up, so
// only the size check can refuse it).
std::string WithPngSize(std::string png, uint32_t w, uint32_t h) {
  // Width sits at byte 16, after 8 of signature, 4 of length and 4 of type; height follows at 20,
  // both big-endian.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12,
  // stored at 29.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// Rewrites the frame size in a JPEG's SOF0 marker.
std::string WithJpegSize(std::string jpeg, uint16_t w, uint16_t h) {
  size_t at = jpeg.find("\xFF\xC0");
  EXPECT_NE(at, std::string::npos);
  // Behind the two marker bytes come a 2-byte length and 1 byte of precision, then height before
  // width.
  jpeg[at + 5] = static_cast<char>(h >> 8);
  jpeg[at + 6] = static_cast<char>(h);
  jpeg[at + 7] = static_cast<char>(w >> 8);
  jpeg[at + 8] = static_cast<char>(w);
  return jpeg;
}

TEST(ImageDecoder, DamagedOrForeignBytesAreRefused) {
  std::string png = EncodePngArgb(16, 16, Pattern(16, 16));
  std::string jpeg = EncodeJpeg(16, 16, Pattern(16, 16));
  std::string badCrc = png;
  badCrc[30] ^= 0x55;
  std::string badPixels = png;
  badPixels[png.size() - 20] ^= 0x7F;  // inside the compressed pixel data
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not an image", "GIF89a and some more bytes"},
      {"png signature only", png.substr(0, 8)},
      {"png cut in the pixel data", png.substr(0, png.size() / 2)},
      {"png with a broken header crc", badCrc},
      {"png with damaged pixel data", badPixels},
      {"png claiming 100000 x 100000", WithPngSize(png, 100000, 100000)},
      {"png claiming 2^31 x 1", WithPngSize(png, 0x80000000u, 1)},
      {"png claiming 0 x 16", WithPngSize(png, 0, 16)},
      {"jpeg claiming 65535 x 65535", WithJpegSize(jpeg, 65535, 65535)},
      {"jpeg header without a frame", jpeg.substr(0, 20)},
      {"jpeg marker then junk", std::string("\xFF\xD8\xFF") + std::string(64, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage image;
    // Stale contents on purpose: a failed decode has to empty the image, not leave the old pixels.
    image.width = 5;
    image.pixels.assign(3, 1);
    EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
  }
  // Sizes past the cap are refused by the header reader too.
  for (const std::string& bytes : {WithPngSize(png, 100000, 100000), WithJpegSize(jpeg, 9000, 9)}) {
    int w = 7, h = 7;
    // 9000 x 9 is few pixels, so only the side limit refuses it.
    EXPECT_FALSE(ReadImageSize(bytes.data(), bytes.size(), w, h));
    // Unlike DecodeImage, a refused read leaves the outputs as they were.
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 7);
  }
  DecodedImage image;
  EXPECT_FALSE(DecodeImage(nullptr, 100, image));
}

}  // namespace
