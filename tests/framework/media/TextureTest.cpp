// Pictures bound to pack resources and byte sources, created at their first
// draw and checked on the headless frame.
#include <gtest/gtest.h>

#include <thread>

#include "engine/ImageFixtures.h"
#include "framework/resources/LDataSource.h"
#include "framework/media/MediaSupport.h"
#include "framework/media/Texture.h"

using namespace media_test;

namespace {

// 256 by 128: four upright bands of 64 pixels, red, green, blue, white.
std::string Bands() {
  std::vector<uint32_t> px;
  const uint32_t band[4] = {Red, Green, Blue, White};
  // Rows go from top to bottom, and x / 64 picks the band: 0 to 63 give index 0, and 192 to 255
  // give index 3.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) px.push_back(band[x / 64]);
  return EncodePngArgb(256, 128, px);
}

std::string Solid(int w, int h, uint32_t argb) {
  return EncodePngArgb(w, h, std::vector<uint32_t>(w * h, argb));
}

class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override { env.StartEngine(); }

  // The whole picture at (x, y) in the given size.
  static void Draw(CLTexture& t, float x, float y, float w, float h, uint8_t alpha = 255) {
    // The size is known from the binding, before an engine texture exists, so even the first draw
    // can pass the full source rectangle.
    t.Render(x, y, w, h, 0, alpha, 0, 0, 0, 0, t.GetWidth(), t.GetHeight());
  }

  MediaEnv env;
};

struct Probe {
  int x, y;
  uint32_t want;
};

// The width and height given to Render are the size the whole picture would take; the source
// rectangle then cuts a part out at that scale. Asking for 256 with a 128 wide source therefore
// covers just 100 to 227, and x = 234 stays black. At double width each band is 128 wide: red from
// 100, green from 228, blue from 356, white from 484.
TEST_F(TextureTest, StretchAndSourceRectangle) {
  env.OpenPack({{{"/Bands", 1, Bands()}}});
  CLTexture t;
  t.LoadFromResource(u"/Bands");
  ASSERT_EQ(t.GetWidth(), 256);
  ASSERT_EQ(t.GetHeight(), 128);
  struct Case {
    const char* name;
    float w, h, sx, sy, sw, sh;
    // Points on the frame, not in the picture. Black ones check that nothing was drawn there.
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"whole picture at twice its width", 512, 128, 0, 0, 256, 128,
       {{150, 160, Red}, {290, 160, Green}, {420, 160, Blue}, {550, 160, White}, {616, 160, Black},
        {150, 232, Black}, {96, 160, Black}}},
      {"left half at natural size", 256, 128, 0, 0, 128, 128,
       {{130, 160, Red}, {196, 160, Green}, {234, 160, Black}}},
      {"right half lands on (x, y)", 256, 128, 128, 0, 128, 128,
       {{130, 160, Blue}, {196, 160, White}, {234, 160, Black}}},
      {"upper half", 256, 128, 0, 0, 256, 64,
       {{130, 130, Red}, {130, 158, Red}, {130, 170, Black}, {330, 130, White}}},
      {"half width, twice the height", 128, 256, 0, 0, 256, 128,
       {{116, 340, Red}, {148, 340, Green}, {116, 362, Black}, {236, 200, Black}}},
      {"source partly left of the picture is cut, not smeared", 256, 128, -64, 0, 128, 128,
       {{110, 160, Black}, {158, 160, Black}, {170, 160, Red}, {222, 160, Red}, {234, 160, Black}}},
      {"source past the picture's right edge", 256, 128, 192, 0, 128, 128,
       {{130, 160, White}, {170, 160, Black}}},
      {"zero height draws nothing", 256, 0, 0, 0, 256, 128, {{130, 101, Black}, {130, 160, Black}}},
      {"zero width draws nothing", 0, 128, 0, 0, 256, 128, {{100, 160, Black}, {101, 101, Black}}},
      {"empty source draws nothing", 256, 128, 0, 0, 0, 128, {{130, 160, Black}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A source from -64 to 64 has no pixels for its first half: 100 to 163 stay black and red
    // starts at 164, so the cut part keeps its place and the rest is not moved left.
    env.Frame([&] { t.Render(100, 100, c.w, c.h, 0, 255, 0, 0, c.sx, c.sy, c.sw, c.sh); });
    for (const Probe& p : c.probes)
      EXPECT_TRUE(Near(env.Pixel(p.x, p.y), p.want)) << "at " << p.x << "," << p.y;
  }
}

TEST_F(TextureTest, AlphaRotationAndTheOtherArgumentOrder) {
  env.OpenPack({{{"/White", 1, Solid(40, 20, White)}}});
  CLTexture t;
  t.LoadFromResource(u"/White");
  env.Frame([&] { Draw(t, 100, 100, 40, 20, 128); });
  // White at alpha 128 over black gives 128 in each channel, which is 0x80; the tolerance of 3
  // allows for rounding.
  EXPECT_TRUE(Near(env.Pixel(120, 110), 0xFF808080, 3));
  // A quarter turn about (x, y): the picture now runs down and to the left.
  env.Frame([&] { CLTexture::Render(&t, float(M_PI / 2), 255, 100, 100, 40, 20, 20, 10, 0, 0, 40, 20); });
  // Turned about (100, 100), the 40 by 20 picture covers x 80 to 100 and y 100 to 140. The
  // arguments 20 and 10 do not shift it; otherwise this point would be missed.
  EXPECT_TRUE(Near(env.Pixel(90, 130), White));
  EXPECT_TRUE(Near(env.Pixel(110, 110), Black));
  // A null texture is accepted and draws nothing.
  env.Frame([&] { CLTexture::Render(nullptr, 0, 255, 100, 100, 40, 20, 0, 0, 0, 0, 40, 20); });
  EXPECT_TRUE(Near(env.Pixel(110, 110), Black));
}

TEST_F(TextureTest, GreyVariantsOfBothTypes) {
  env.OpenPack({{{"/Opaque", 0, Solid(16, 16, Red)}, {"/Alpha", 1, Solid(16, 16, Red)}}});
  struct Case {
    const char* name;
    const char16_t* resource;
    bool grey;
    // The grey value is the mean of the three channels: 255 / 3 = 85 = 0x55 for the 32-bit
    // texture.
    uint32_t want;
  };
  const Case cases[] = {
      {"32-bit in colour", u"/Alpha", false, Red},
      {"32-bit grey: (255 + 0 + 0) / 3", u"/Alpha", true, 0xFF555555},
      {"16-bit in colour", u"/Opaque", false, Red},
      // R5G6B5 red expands to 248 before greying: 248 / 3 = 82.
      {"16-bit grey", u"/Opaque", true, 0xFF525252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLTexture t;
    t.LoadFromResource(c.resource);
    // Set before the first draw, since that is when the texture is made and the choice is applied.
    t.SetGrayscale(c.grey);
    env.Frame([&] { Draw(t, 10, 10, 16, 16); });
    // The tolerance is 8 because 16-bit red comes back as 248, which is 7 below 0xFF.
    EXPECT_TRUE(Near(env.Pixel(18, 18), c.want, 8));
  }
  // A changed choice takes effect once the texture is made again.
  CLTexture t;
  t.LoadFromResource(u"/Alpha");
  env.Frame([&] { Draw(t, 10, 10, 16, 16); });
  t.SetGrayscale(true);
  env.Frame([&] { Draw(t, 10, 10, 16, 16); });
  // Still red: the texture made by the first draw is in use until Unload forces a new one.
  EXPECT_TRUE(Near(env.Pixel(18, 18), Red));
  t.Unload();
  env.Frame([&] { Draw(t, 10, 10, 16, 16); });
  EXPECT_TRUE(Near(env.Pixel(18, 18), 0xFF555555));
}

TEST_F(TextureTest, CreatedAtFirstDrawUnloadedAndCreatedAgain) {
  env.OpenPack({{{"/A", 1, Solid(8, 8, Green)}, {"/B", 1, Solid(8, 8, Blue)}}});
  CLTexture a, b;
  a.LoadFromResource(u"/A");
  b.LoadFromResource(u"/B");
  EXPECT_TRUE(a.IsBound());
  EXPECT_FALSE(a.IsLoaded());
  // Binding a resource makes no engine texture and no registry entry; both wait for the first
  // draw.
  EXPECT_EQ(a.GetHandle(), 0u);
  EXPECT_EQ(TextureRegistry().Size(), 0u);

  env.Frame([&] {
    Draw(a, 0, 0, 8, 8);
    Draw(b, 20, 0, 8, 8);
  });
  EXPECT_TRUE(a.IsLoaded());
  // Saved because Unload sets the texture's own handle to 0, and the engine has to be asked about
  // the old one.
  const TextureHandle first = a.GetHandle();
  EXPECT_NE(first, 0u);
  EXPECT_TRUE(TextureRegistry().Contains(&a));
  EXPECT_TRUE(TextureRegistry().Contains(&b));

  a.Unload();
  a.Unload();  // harmless
  EXPECT_FALSE(a.IsLoaded());
  EXPECT_EQ(a.GetHandle(), 0u);
  EXPECT_TRUE(a.IsBound());
  EXPECT_FALSE(TextureRegistry().Contains(&a));
  EXPECT_EQ(Hge->Texture_GetWidth(first), 0) << "the engine texture was freed";

  env.Frame([&] { Draw(a, 0, 0, 8, 8); });
  EXPECT_TRUE(a.IsLoaded());
  EXPECT_NE(a.GetHandle(), 0u);
  EXPECT_TRUE(Near(env.Pixel(4, 4), Green));

  // A change of scene drops every loaded texture; each comes back at its next draw.
  UnloadAllTextures();
  EXPECT_FALSE(a.IsLoaded());
  EXPECT_FALSE(b.IsLoaded());
  EXPECT_EQ(TextureRegistry().Size(), 0u);
  env.Frame([&] { Draw(b, 20, 0, 8, 8); });
  EXPECT_TRUE(Near(env.Pixel(24, 4), Blue));
  // Only b was drawn after the unloading, so a stays bound but not loaded.
  EXPECT_FALSE(a.IsLoaded());
}

TEST_F(TextureTest, DrawsNothingWithoutAPicture) {
  const std::string junk = "not a picture at all";
  env.OpenPack({{{"/Good", 1, Solid(32, 32, White)},
                 {"/Junk", 1, junk},
                 {"/Font", 3, std::string(20, '\0')}}});
  {
    SCOPED_TRACE("never bound: nothing drawn, nothing logged");
    CLTexture t;
    const size_t lines = env.AllLogLines().size();
    env.Frame([&] { t.Render(0, 0, 64, 64, 0, 255, 0, 0, 0, 0, 64, 64); });
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_TRUE(Near(env.Pixel(10, 10), Black));
    EXPECT_EQ(env.AllLogLines().size(), lines);
  }
  {
    SCOPED_TRACE("a missing name keeps the former picture");
    CLTexture t;
    t.LoadFromResource(u"/Good");
    t.LoadFromResource(u"/Missing");
    // The failed load is logged once and leaves the earlier binding in place, so the white picture
    // is still drawn below.
    EXPECT_EQ(env.LogLines("CLTexture::LoadFromResource: Trying to load resource, which doesn't exist - "
                           "/Missing")
                  .size(),
              1u);
    env.Frame([&] { Draw(t, 0, 0, 32, 32); });
    EXPECT_TRUE(Near(env.Pixel(10, 10), White));
  }
  {
    SCOPED_TRACE("bytes that are no picture: no size, no engine texture, no white box");
    CLTexture t;
    t.LoadFromResource(u"/Good");
    t.LoadFromResource(u"/Junk");
    EXPECT_EQ(t.GetWidth(), 0);
    EXPECT_EQ(t.GetHeight(), 0);
    // The source size is written out because Draw would pass the picture's own size, 0 by 0, and
    // an empty source draws nothing anyway.
    env.Frame([&] { t.Render(0, 0, 64, 64, 0, 255, 0, 0, 0, 0, 32, 32); });
    // A failed creation still counts as loaded, with handle 0. That state is what keeps the next
    // draw from trying and logging again.
    EXPECT_TRUE(t.IsLoaded());
    EXPECT_EQ(t.GetHandle(), 0u);
    EXPECT_TRUE(Near(env.Pixel(10, 10), Black));
    env.Frame([&] { t.Render(0, 0, 64, 64, 0, 255, 0, 0, 0, 0, 32, 32); });
    EXPECT_EQ(env.LogLines("Can't create texture").size(), 1u) << "not retried at every draw";
  }
  {
    SCOPED_TRACE("a type that is no picture: one ERROR, then counted");
    CLTexture t;
    t.LoadFromResource(u"/Font");
    for (int i = 0; i < 5; ++i) env.Frame([&] { Draw(t, 0, 0, 32, 32); });
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_EQ(env.LogLines("ERROR").size(), 1u);
    EXPECT_EQ(env.LogLines("CLTexture::Initialize: Resource is not png or jpeg").size(), 1u);
    // Here the texture never becomes loaded, so each of the five draws fails: the first is logged
    // and the other four are counted.
    EXPECT_EQ(t.RepeatedErrors(), 4);
  }
}

TEST_F(TextureTest, BoundOnAnotherThreadDrawnHere) {
  const std::string png = Solid(24, 12, Blue);
  // A copy that can be changed, since the source takes a non-const pointer. It and the source are
  // declared before the texture and so outlive it.
  std::string bytes = png;
  LDataSource source(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  CLTexture t;
  // Binding on the worker reads the size but needs no engine texture. The join comes before the
  // first use here, so the two threads never touch the texture together.
  std::thread worker([&] { t.Bind(&source, ResourceImageAlpha); });
  worker.join();
  EXPECT_EQ(t.GetWidth(), 24);
  EXPECT_EQ(t.GetHeight(), 12);
  EXPECT_FALSE(t.IsLoaded());
  env.Frame([&] { Draw(t, 50, 50, 24, 12); });
  EXPECT_TRUE(Near(env.Pixel(60, 55), Blue));
  // A new binding unloads first.
  t.Bind(&source, ResourceImageAlpha);
  EXPECT_FALSE(t.IsLoaded());
  EXPECT_FALSE(TextureRegistry().Contains(&t));
}

TEST_F(TextureTest, UnloadAfterTheEngineStoppedLeavesItsTexturesAlone) {
  env.OpenPack({{{"/A", 1, Solid(8, 8, Green)}}});
  CLTexture t;
  t.LoadFromResource(u"/A");
  env.Frame([&] { Draw(t, 0, 0, 8, 8); });
  ASSERT_TRUE(t.IsLoaded());
  // Taken before Unload clears it, to check that the engine still knows the texture and its width
  // of 8.
  const TextureHandle handle = t.GetHandle();
  HgeRunning = false;
  t.Unload();
  EXPECT_FALSE(t.IsLoaded());
  EXPECT_FALSE(TextureRegistry().Contains(&t));
  EXPECT_EQ(Hge->Texture_GetWidth(handle), 8) << "left to the engine's own shutdown";
}

}  // namespace
