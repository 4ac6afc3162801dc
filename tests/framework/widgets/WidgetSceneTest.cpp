// The widgets together on a page laid out like the options page, drawn
// from the generated sample content and driven by scripted mouse input.
// The frame is saved as widgets-options.png in the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/CLCCheckBox.h"
#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/widgets/CLCSlider.h"
#include "framework/widgets/WidgetSupport.h"

using namespace widget_test;

namespace {

const std::string MainPack = std::string(ZEMRIKU_BINARY_DIR) + "/run/Zemriku.pak";

struct OptionsPage {
  CLCFrame page;
  CLCImage background;
  CLCCheckBox cursorBox, fullScreenBox;
  CLCSlider effects, music;
  CLCBlinkButton back;
  CLCLabel heading, labels[4];
  CLCImage cursor;
  CLTexture backgroundTexture, tick, thumb, line, square, arrow;

  void Build(CLScene& scene) {
    page.AddChild(&background);
    for (CLComponent* c : std::initializer_list<CLComponent*>{&cursorBox, &fullScreenBox, &effects,
                                                              &music, &back, &heading})
      page.AddChild(c);
    for (CLCLabel& label : labels) page.AddChild(&label);
    scene.AddComponent(&page);
    scene.AddComponent(&cursor);

    backgroundTexture.LoadFromResource(u"/Menu/Options/Background");
    tick.LoadFromResource(u"/Menu/Options/Tick");
    thumb.LoadFromResource(u"/Menu/Options/Slider");
    line.LoadFromResource(u"/Menu/Options/Line");
    square.LoadFromResource(u"/Menu/Options/Square");
    arrow.LoadFromResource(u"/Arrow");
    for (CLCCheckBox* box : {&cursorBox, &fullScreenBox})
      for (int i = 0; i < 4; ++i) {
        box->boxTextures[i] = &square;
        box->checkTextures[i] = &tick;
      }
    scene.Initialize();

    background.SetTexture(&backgroundTexture);
    cursor.SetTexture(&arrow);
    effects.Setup(&line, &thumb, &thumb, &thumb, &thumb, 0, 10, 10);
    music.Setup(&line, &thumb, &thumb, &thumb, &thumb, 0, 10, 9);
    back.Setup(u"Back", &StyloFont, 0.65f, AlignCenter, RGBColor{}, EffectNone, RGBColor{}, 0);
    back.SetRect(262, 524, 500, 46);
    heading.Setup(LabelStyle{&StyloFont, 0.8f, 255, RGBColor{}, AlignCenter, u"Options"});
    heading.SetRect(0, 190, 1024, 50);
    const char16_t* texts[4] = {u"Custom cursor", u"Full screen", u"Effects volume", u"Music volume"};
    const float ys[4] = {261, 324, 387, 438};
    for (int i = 0; i < 4; ++i) {
      labels[i].Setup(LabelStyle{&StyloFont, 0.65f, 255, RGBColor{}, AlignRight, texts[i]});
      labels[i].SetRect(0, ys[i], 512, 30);
    }
    page.SetRect(0, 0, 1024, 768);
    cursorBox.SetRect(614, 276, 47, 47);
    fullScreenBox.SetRect(614, 339, 47, 47);
    effects.SetRect(602, 402, 198, 25);
    music.SetRect(602, 453, 198, 25);
  }
};

// Red clearly above green and blue: the thumb's colour.
bool Reddish(std::uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > g + 60 && r > b + 60;
}
// Green above red: the tick.
bool Greenish(std::uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF;
  return g > r + 20;
}

TEST(WidgetScene, OptionsPageFromTheSampleContent) {
  if (!std::filesystem::exists(MainPack)) GTEST_SKIP() << "no generated content at " << MainPack;
  OptionsPage page;
  WidgetEnv w;
  OpenResourceFile(Utf8ToWString(MainPack), 0);
  OpenResourceFile(Utf8ToWString(MainPack), 1);
  StyloFont.Setup(u"/Fonts/Stylo");
  page.Build(w.scene);
  w.Open();

  w.Click(614 + 20, 276 + 20);   // the custom-cursor box on
  w.MoveTo(602 + 120, 402 + 12);  // the effects slider to 6
  w.Press();
  w.Release();
  w.MoveTo(500, 540);  // over the back button, a few steps into its pulse
  w.Frames(5);
  page.cursor.SetPosition(500, 540);
  w.Render();
  const std::string shot = std::string(ZEMRIKU_BINARY_DIR) + "/widgets-options.png";
  EXPECT_TRUE(w.Engine()->SavePng(shot)) << shot;

  EXPECT_TRUE(page.cursorBox.checked);
  EXPECT_FALSE(page.fullScreenBox.checked);
  EXPECT_EQ(page.effects.GetValue(), 6);
  EXPECT_EQ(page.music.GetValue(), 9);
  // The tick shows in the checked box only.
  EXPECT_TRUE(Greenish(w.env.Pixel(614 + 20, 276 + 32)));
  EXPECT_FALSE(Greenish(w.env.Pixel(614 + 20, 339 + 32)));
  // Each thumb covers the 18-pixel band of its value.
  EXPECT_TRUE(Reddish(w.env.Pixel(602 + 6 * 18 + 9, 402 + 14)));
  EXPECT_TRUE(Reddish(w.env.Pixel(602 + 9 * 18 + 9, 453 + 14)));
  EXPECT_FALSE(Reddish(w.env.Pixel(602 + 3 * 18 + 9, 402 + 14)));
  // The arrow's tip sits on the pointer.
  // The arrow: its outline runs down from the pointer, white inside it.
  EXPECT_TRUE(Near(w.env.Pixel(500, 544), 0xFF3D2B1F, 40));
  EXPECT_TRUE(Near(w.env.Pixel(502, 547), White, 40));
}

}  // namespace
