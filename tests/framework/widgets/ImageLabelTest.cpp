// The picture and text widgets on the headless engine: what they draw, as
// pixels and as the quads handed to the engine.
#include <gtest/gtest.h>

#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/widgets/WidgetSupport.h"

using namespace widget_test;

namespace {

// 40 by 40: the upper half red, the lower half blue.
std::string Halves() {
  std::vector<std::uint32_t> px(40 * 40);
  // Pixels are stored row by row, so (x, y) is at y * 40 + x and row 20 is the first blue one.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) px[y * 40 + x] = y < 20 ? Red : Blue;
  return EncodePngArgb(40, 40, px);
}

class ImageTest : public ::testing::Test {
 protected:
  ImageTest() : w({{"/Halves", 1, Halves()}, {"/Green", 1, SolidPng(10, 10, Green)}}) {}
  // Draws the image directly inside one engine frame, without a scene. The pixels and quads read
  // afterwards belong to that frame.
  void Draw(CLCImage& image) {
    w.DrawFrame([&] { image.Draw(); });
  }
  WidgetEnv w;
};

TEST_F(ImageTest, TakesThePicturesSizeAndDrawsStretchedOrInPart) {
  CLTexture* halves = w.Texture(u"/Halves");
  CLCImage image;
  image.InitializeWithTexture(halves);
  image.Resume();
  EXPECT_EQ(image.GetWidth(), 40);
  EXPECT_EQ(image.GetHeight(), 40);
  EXPECT_EQ(image.srcHeight, 40);
  // The hot spot is set to the middle of the picture, half of 40.
  EXPECT_EQ(image.hotX, 20);

  // The probes are screen positions. Doubled in size, the picture turns blue at y 140 instead of
  // 120, so y 130 is still red and x 185 lies past the right edge at 180.
  struct Case {
    const char* what;
    float w, h, srcH;
    std::vector<std::tuple<int, int, std::uint32_t>> probes;
  } cases[] = {
      {"own size", 40, 40, 40, {{110, 105, Red}, {110, 135, Blue}, {145, 110, Black}}},
      {"stretched to twice the size", 80, 80, 40,
       {{170, 130, Red}, {170, 170, Blue}, {185, 110, Black}}},
      {"the upper half at natural size", 40, 40, 20,
       {{110, 105, Red}, {110, 118, Red}, {110, 125, Black}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.SetRect(100, 100, c.w, c.h);
    // A smaller source height cuts the picture and does not stretch the rest to fill the
    // rectangle. With 20 of 40 rows the drawing ends at y 120, so y 125 stays black.
    image.srcHeight = c.srcH;
    Draw(image);
    for (auto [x, y, want] : c.probes) EXPECT_TRUE(Near(w.env.Pixel(x, y), want)) << x << "," << y;
  }
}

// Removing the texture keeps the sizes taken from the old one. Drawing is then allowed and still
// counted, but hands no quad to the engine.
TEST_F(ImageTest, NoTextureKeepsTheSizeAndDrawsNothing) {
  CLCImage image;
  image.InitializeWithTexture(w.Texture(u"/Green"));
  image.Resume();
  image.SetTexture(nullptr);
  EXPECT_EQ(image.GetWidth(), 10);
  EXPECT_EQ(image.srcWidth, 10);
  Draw(image);
  EXPECT_TRUE(w.Quads().empty());
  EXPECT_EQ(image.GetDrawCount(), 1);
}

TEST_F(ImageTest, PauseFreesTheTextureOnlyWhenItPauses) {
  CLTexture* green = w.Texture(u"/Green");
  CLCImage image;
  image.InitializeWithTexture(green);
  image.Resume();
  Draw(image);
  ASSERT_TRUE(green->IsLoaded());
  EXPECT_TRUE(image.Pause());
  EXPECT_FALSE(green->IsLoaded());
  // Loaded again by someone else, then a second pause: warned, kept.
  green->Initialize();
  EXPECT_FALSE(image.Pause());
  EXPECT_TRUE(green->IsLoaded());
  // Exactly one warning also shows that the first Pause, made while the image was running, logged
  // none.
  EXPECT_EQ(w.env.LogLines("WARNING  CLComponent::Pause: Pause in notloaded state").size(), 1u);
  // An image can be resumed after a pause and draws again without being given its texture a second
  // time.
  image.Resume();
  Draw(image);
  EXPECT_TRUE(Near(w.env.Pixel(5, 5), Green));
  // Unlike Pause, Free also lets go of the texture pointer.
  image.Free();
  EXPECT_EQ(image.GetTexture(), nullptr);
  EXPECT_EQ(image.GetState(), StateUninitialized);
}

// The colouring belongs to the image, but the picture is shared, so drawing the two in turn
// switches the texture back and forth. Both versions must be kept, or each frame would build them
// again.
TEST_F(ImageTest, TwoImagesOfOneTextureInDifferentColouringKeepBoth) {
  CLTexture* green = w.Texture(u"/Green");
  CLCImage grey, colour;
  grey.InitializeWithTexture(green);
  colour.InitializeWithTexture(green);
  colour.SetPosition(20, 0);
  grey.EnableGrayscale();
  grey.Resume();
  colour.Resume();
  TextureHandle greyHandle = 0, colourHandle = 0;
  long decodes = 0;
  for (int frame = 0; frame < 3; ++frame) {
    w.DrawFrame([&] {
      grey.Draw();
      // The texture reports the handle of the version used last, so it has to be read right after
      // each draw, before the other image switches it.
      const TextureHandle g = green->GetHandle();
      colour.Draw();
      const TextureHandle c = green->GetHandle();
      if (frame == 0) {
        greyHandle = g;
        colourHandle = c;
        // Counted after both images have drawn once, so the first load is left out and any later
        // decode shows up as a difference.
        decodes = CLTexture::DecodeCount();
      }
      EXPECT_NE(g, c);
      EXPECT_EQ(g, greyHandle) << "frame " << frame << ": the grey version was made again";
      EXPECT_EQ(c, colourHandle) << "frame " << frame << ": the colour version was made again";
    });
  }
  EXPECT_EQ(CLTexture::DecodeCount(), decodes) << "a switch of colouring decoded the picture";
  // The expected grey is 85 in each channel, a third of 255, as the plain mean of 0, 255 and 0
  // gives.
  EXPECT_TRUE(Near(w.env.Pixel(5, 5), 0xFF555555));
  EXPECT_TRUE(Near(w.env.Pixel(25, 5), Green));
  // Both go with the texture.
  green->Unload();
  // A width of 0 shows that the engine no longer knows the handle. Both are checked because the
  // texture reports only one of its versions at a time.
  EXPECT_EQ(Hge->Texture_GetWidth(greyHandle), 0);
  EXPECT_EQ(Hge->Texture_GetWidth(colourHandle), 0);
}

TEST(ImageDeathTest, DrawingBeforeResumeEndsTheProgram) {
  CLCImage image;
  image.Initialize();
  EXPECT_EXIT(image.Draw(), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(image.Initialize(), ::testing::ExitedWithCode(3), "");
}

// The label is drawn on its own, without a scene. A test calls Start once to initialise and resume
// it, then Restyle to change the running label.
class LabelTest : public ::testing::Test {
 protected:
  // A running label of "XXXXXXXX" (80 pixels at scale 1) in (100, 200, 200, 30).
  void Start(TextAlign alignment, const WString& text = u"XXXXXXXX") {
    label.InitializeWithStyle(Style(alignment, text));
    label.SetRect(100, 200, 200, 30);
    label.Resume();
  }
  // The same on the running label.
  void Restyle(TextAlign alignment, const WString& text) {
    label.Setup(Style(alignment, text));
    // The rectangle has to come after Setup, which sets the size to zero. In the other order the
    // text would be aligned in a width of 0.
    label.SetRect(100, 200, 200, 30);
  }
  LabelStyle Style(TextAlign alignment, const WString& text) {
    return LabelStyle{w.font.get(), 1.0f, 255, RGBColor{255, 0, 0}, alignment, text};
  }
  void Draw() {
    w.DrawFrame([&] { label.Draw(); });
  }
  WidgetEnv w;
  CLCLabel label;
};

// An X is 10 wide and a W 30 at scale 1. Centred, 80 in a width of 200 starts at 100 + (200 - 80)
// / 2 = 160. Text of 300 is not clipped or pushed back to the left edge: centred it starts at 50,
// and aligned right at 0.
TEST_F(LabelTest, AlignsInItsWidth) {
  struct Case {
    const char* what;
    TextAlign alignment;
    WString text;
    float firstX;
  } cases[] = {
      {"left", AlignLeft, u"XXXXXXXX", 100},
      {"centred", AlignCenter, u"XXXXXXXX", 160},
      {"right", AlignRight, u"XXXXXXXX", 220},
      {"wider than the label, centred", AlignCenter, u"WWWWWWWWWW", 50},
      {"wider than the label, right", AlignRight, u"WWWWWWWWWW", 0},
  };
  Start(AlignLeft);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restyle(c.alignment, c.text);
    Draw();
    const std::vector<Quad> glyphs = w.TextQuads();
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(glyphs.front().x, c.firstX);
    // Alignment is horizontal only: the text starts at the top of the label, although the label is
    // 30 high.
    EXPECT_FLOAT_EQ(glyphs.front().y, 200);
    EXPECT_EQ(glyphs.front().rgb, 0xFF0000u);
  }
  // The centred text on the frame: lit from x 160 to 240 only.
  Restyle(AlignCenter, u"XXXXXXXX");
  Draw();
  EXPECT_TRUE(Near(w.env.Pixel(162, 208), Red));
  EXPECT_TRUE(Near(w.env.Pixel(237, 208), Red));
  EXPECT_TRUE(Near(w.env.Pixel(156, 208), Black));
  EXPECT_TRUE(Near(w.env.Pixel(244, 208), Black));
}

TEST_F(LabelTest, AnUnknownAlignmentDrawsNothing) {
  // The cast makes a value outside the enumeration, which the label must take without falling back
  // to some other alignment.
  Start(static_cast<TextAlign>(7));
  Draw();
  EXPECT_TRUE(w.Quads().empty());
}

// The outline is four copies on the diagonals and the shadow one copy to the lower right, drawn
// first so that the text covers them. Their alpha follows the label's: 255 / 6 gives 42 for the
// outline and 255 / 4 gives 63 for the shadow. At alpha 5 the outline rounds down to 0, yet its
// copies are still drawn.
TEST_F(LabelTest, OutlineAndShadowCopies) {
  struct Copy {
    float dx, dy;
    int alpha;
    std::uint32_t rgb;
  };
  struct Case {
    const char* what;
    TextEffect effect;
    std::uint8_t alpha;
    std::vector<Copy> copies;  // in drawing order, the text itself last
  } cases[] = {
      {"outline", EffectOutline, 255,
       {{3, 3, 42, 0x00FF00}, {3, -3, 42, 0x00FF00}, {-3, -3, 42, 0x00FF00},
        {-3, 3, 42, 0x00FF00}, {0, 0, 255, 0xFF0000}}},
      {"shadow", EffectShadow, 255, {{3, 3, 63, 0x00FF00}, {0, 0, 255, 0xFF0000}}},
      {"outline of a faint label", EffectOutline, 5,
       {{3, 3, 0, 0x00FF00}, {3, -3, 0, 0x00FF00}, {-3, -3, 0, 0x00FF00},
        {-3, 3, 0, 0x00FF00}, {0, 0, 5, 0xFF0000}}},
      {"no effect", EffectNone, 255, {{0, 0, 255, 0xFF0000}}},
      {"an unknown effect draws the text alone", static_cast<TextEffect>(9), 255,
       {{0, 0, 255, 0xFF0000}}},
  };
  // A single letter makes one quad per copy, so the quads can be compared with the list one to
  // one.
  Start(AlignLeft, u"X");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    label.SetAlpha(c.alpha);
    label.SetEffect(c.effect, RGBColor{0, 255, 0}, 3);
    Draw();
    const std::vector<Quad> glyphs = w.TextQuads();
    ASSERT_EQ(glyphs.size(), c.copies.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_FLOAT_EQ(glyphs[i].x, 100 + c.copies[i].dx) << i;
      EXPECT_FLOAT_EQ(glyphs[i].y, 200 + c.copies[i].dy) << i;
      EXPECT_EQ(glyphs[i].alpha, c.copies[i].alpha) << i;
      EXPECT_EQ(glyphs[i].rgb, c.copies[i].rgb) << i;
    }
  }
  // Setup switches the effect off again.
  label.Setup(LabelStyle{w.font.get(), 1.0f, 255, RGBColor{}, AlignLeft, u"X"});
  Draw();
  EXPECT_EQ(w.TextQuads().size(), 1u);
}

// The position stays at x 100 while the width becomes 0. Four letters at half scale measure 20, so
// the text starts at 100 + (0 - 20) / 2 = 90.
TEST_F(LabelTest, SetupZeroesTheSizeSoACentredLabelCentresOnItsX) {
  Start(AlignCenter);
  label.Setup(LabelStyle{w.font.get(), 0.5f, 255, RGBColor{}, AlignCenter, u"XXXX"});
  EXPECT_EQ(label.GetWidth(), 0);
  EXPECT_FLOAT_EQ(label.GetTextWidth(), 20);
  Draw();
  EXPECT_FLOAT_EQ(w.TextQuads().front().x, 90);
}

TEST_F(LabelTest, WithoutAFontItMeasuresNothingDrawsNothingLogsNothing) {
  // Taken before the label is initialised, so a line logged by any of the calls below would be
  // noticed.
  const std::size_t linesBefore = w.env.AllLogLines().size();
  label.InitializeWithoutText(nullptr, 1.0f, 255, RGBColor{}, AlignRight);
  label.SetText(u"XXXX");
  label.Resume();
  EXPECT_EQ(label.GetTextWidth(), 0);
  Draw();
  EXPECT_TRUE(w.Quads().empty());
  EXPECT_EQ(label.GetDrawCount(), 1);
  EXPECT_EQ(w.env.AllLogLines().size(), linesBefore);
  // Free forgets the font.
  label.SetFont(w.font.get());
  label.Free();
  EXPECT_EQ(label.GetFont(), nullptr);
}

}  // namespace
