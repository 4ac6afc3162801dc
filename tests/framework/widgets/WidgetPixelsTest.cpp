// A scene of every kind of widget: its pictures are decoded when the scene
// opens, so the first draw only uploads them; images sharing a texture in
// two colourings make nothing again per frame; and every frame, hover fades
// and pressed states included, keeps the pixels of plain drawing.
#include <gtest/gtest.h>

#include "framework/widgets/CLCButton.h"
#include "framework/widgets/CLCCheckBox.h"
#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/widgets/WidgetSupport.h"
#include "support/SamePixels.h"

using namespace widget_test;

namespace {

PackWriterBlock Pictures() {
  PackWriterBlock block = StatePictures();
  std::vector<std::uint32_t> ground;
  // Every texel has its own colour (red 2x up to 254, green 2y up to 190), so a shifted or
  // stretched draw changes pixels that a plain colour would hide.
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) ground.push_back(0xFF000000u | std::uint32_t(x * 2) << 16 | std::uint32_t(y * 2) << 8 | 0x40);
  block.push_back({"/Ground", 0, EncodePngArgb(128, 96, ground)});
  block.push_back({"/Spare", 1, SolidPng(8, 8, White)});
  return block;
}

// The scene is built but not opened here; each test opens it, so the state between opening and the
// first draw can be checked. The widgets are set up after Initialize, as WidgetEnv expects of
// their owners.
class WidgetPixels : public ::testing::Test {
 protected:
  WidgetPixels() : w(Pictures()) {
    ground = w.Texture(u"/Ground");
    spare = w.Texture(u"/Spare");
    for (int i = 0; i < 4; ++i) states[i] = w.Texture(StateNames[i]);
    w.Add(&background);
    w.Add(&frame);
    frame.AddChild(&greyCopy);
    frame.AddChild(&hiddenImage);
    w.Add(&button);
    w.Add(&label);
    w.Initialize();
    background.SetTexture(ground);
    background.SetRect(0, 0, 1024, 768);
    // The same texture as the background, here grey and turned: one picture in two colourings
    // within a frame.
    greyCopy.SetTexture(ground);
    greyCopy.SetRect(10, 10, 200, 150);
    greyCopy.EnableGrayscale();
    greyCopy.rotation = 0.2f;
    hiddenImage.SetTexture(states[WidgetPressed]);
    hiddenImage.Hide();
    frame.SetRect(300, 200, 400, 300);
    frame.SetAlpha(170);
    for (std::uint32_t s = 0; s < 4; ++s)
      button.SetStateStyle(s, states[s], RGBColor{255, 255, 0}, s == WidgetHover ? 120 : 220,
                           EffectOutline, RGBColor{0, 0, 80}, 1.5f);
    button.SetCaption(u"XWX", w.font.get(), 1.25f, AlignCenter);
    button.SetRect(100, 500, 160, 60);
    label.SetupWithoutText(w.font.get(), 0.8f, 230, RGBColor{255, 80, 0}, AlignRight);
    label.SetText(u"WXXW XW");
    label.SetEffect(EffectShadow, RGBColor{0, 0, 0}, 2.0f);
    label.SetRect(500, 600, 300, 40);
  }

  // The order must follow the widget state constants, since they index the textures loaded from
  // these names, as in states[WidgetPressed].
  static constexpr const char16_t* StateNames[4] = {u"/Disabled", u"/Normal", u"/Hover", u"/Pressed"};
  CLCImage background, greyCopy, hiddenImage;
  CLCFrame frame;
  CLCButton button;
  CLCLabel label;
  // Declared after the widgets and so destroyed before them: its destructor ends the scene while
  // the components still exist.
  WidgetEnv w;
  CLTexture *ground = nullptr, *spare = nullptr, *states[4] = {};
};

TEST_F(WidgetPixels, PicturesAreDecodedWhenTheSceneOpensAndDroppedWhenItChanges) {
  w.Open();
  // Open runs no frame, so nothing has been drawn yet. The two checks together demand a picture
  // that is prepared but not loaded.
  for (CLTexture* t : {ground, states[0], states[1], states[2], states[3]}) {
    EXPECT_TRUE(t->IsPrepared() || t->IsLoaded()) << "a picture of the scene was not decoded";
    EXPECT_FALSE(t->IsLoaded()) << "decoding ahead must not make the engine texture";
  }
  EXPECT_FALSE(spare->IsPrepared()) << "a texture no component shows was decoded";
  const long decodes = CLTexture::DecodeCount();
  w.Frame();
  // (130, 520) is inside the button's rectangle, so its hover and pressed pictures come into use
  // here for the first time and would show a late decode.
  w.MoveTo(130, 520);
  w.Press();
  EXPECT_EQ(CLTexture::DecodeCount(), decodes) << "a frame decoded a picture";
  EXPECT_TRUE(ground->IsLoaded());
  UnloadAllTextures();
  EXPECT_FALSE(ground->IsLoaded());
  EXPECT_FALSE(states[WidgetPressed]->IsPrepared() || states[WidgetPressed]->IsLoaded());
}

TEST_F(WidgetPixels, EveryFrameKeepsThePixelsOfPlainDrawing) {
  w.Open();
  // RenderFunc draws without a step or input, so the comparison repeats the state the last frame
  // left, and a fade stays where it was.
  auto expectSame = [&](const char* when) {
    EXPECT_TRUE(same_pixels::SameAsPlain(w.Engine(), [] { CLEngine::RenderFunc(); })) << when;
  };
  w.Frame();
  expectSame("at rest");
  w.MoveTo(130, 520);
  w.Frames(4);
  expectSame("fading in");
  w.Frames(20);
  expectSame("hovered");
  w.Press();
  expectSame("pressed");
  w.Release();
  w.MoveTo(5, 5);
  w.Frames(3);
  expectSame("fading out");
  button.Disable();
  label.SetAlpha(3);  // its copies round down to alpha 0
  w.Frame();
  expectSame("disabled, text almost gone");
}

}  // namespace
