// The blinking text button in a scene driven by the real frame loop: the
// pulse while hovered and after leaving, the disabled state, clicks from
// the mouse and from the program, and the picture under the caption.
#include <gtest/gtest.h>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/WidgetSupport.h"

using namespace widget_test;

namespace {

constexpr float InX = 120, InY = 110, OutX = 400, OutY = 400;

class BlinkButtonTest : public ::testing::Test {
 protected:
  BlinkButtonTest() : w(StatePictures()) {
    Calls = {};
    w.Add(&button);
    w.Initialize();
    picture = w.Texture(u"/Normal");
    button.Setup(u"XX", w.font.get(), 1.0f, AlignCenter, RGBColor{255, 255, 0}, EffectNone,
                 RGBColor{}, 0);
    button.SetRect(100, 100, 80, 20);
    button.SetCallback([](CLCBlinkButton*) { ++Calls.clicks; });
    w.Open();
    w.MoveTo(10, 10);
  }
  // The caption's alpha in the last frame drawn.
  int CaptionAlpha() {
    const std::vector<Quad> text = w.TextQuads();
    return text.empty() ? -1 : text.front().alpha;
  }

  CLCBlinkButton button;  // before the scene, which closes it at the end
  WidgetEnv w;
  CLTexture* picture = nullptr;
};

TEST_F(BlinkButtonTest, PulsesWhileHovered) {
  std::vector<int> seen;
  w.MoveTo(InX, InY);
  seen.push_back(CaptionAlpha());
  for (int i = 1; i < 53; ++i) {
    w.Frame();
    seen.push_back(CaptionAlpha());
  }
  // Dims from full in 25 steps, brightens in 26, and carries the phase over.
  const std::pair<int, int> checkpoints[] = {{0, 245}, {1, 235}, {2, 225}, {24, 5},  {25, 4},
                                             {26, 14}, {50, 254}, {51, 247}, {52, 237}};
  for (auto [step, alpha] : checkpoints) EXPECT_EQ(seen[step], alpha) << "step " << step;
  // At rest, a button stays at full brightness.
  w.MoveTo(OutX, OutY);
  w.Frames(60);
  EXPECT_EQ(button.GetPulse(), 0);
  EXPECT_EQ(CaptionAlpha(), 255);
}

TEST_F(BlinkButtonTest, LeavingWhileDimmingMirrorsIntoTheBrighteningHalf) {
  w.MoveTo(InX, InY);
  w.Frames(9);
  ASSERT_EQ(button.GetPulse(), 100);
  w.MoveTo(OutX, OutY);
  EXPECT_EQ(button.GetPulse(), 402);
  EXPECT_EQ(CaptionAlpha(), 146);
  w.Frames(10);
  EXPECT_EQ(button.GetPulse(), 502);
  EXPECT_EQ(CaptionAlpha(), 246);
  w.Frame();
  EXPECT_EQ(button.GetPulse(), 0);
  EXPECT_EQ(CaptionAlpha(), 255);
}

TEST_F(BlinkButtonTest, PressedIsFullAndAnyButtonClicks) {
  for (int key : {1, 2, 4}) {
    SCOPED_TRACE(key);
    Calls = {};
    w.MoveTo(InX, InY);
    w.Frames(5);
    w.Press(key);
    EXPECT_EQ(button.GetWidgetState(), WidgetPressed);
    EXPECT_EQ(button.GetPulse(), 10) << "restarted by the press, then one step";
    EXPECT_EQ(CaptionAlpha(), 255);
    w.Release(key);
    EXPECT_EQ(Calls.clicks, 1);
    EXPECT_EQ(button.GetWidgetState(), WidgetHover);
    w.MoveTo(OutX, OutY);
  }
  // Out and back with the button held, then released: one click.
  Calls = {};
  w.MoveTo(InX, InY);
  w.Press();
  w.MoveTo(OutX, OutY);
  EXPECT_EQ(button.GetWidgetState(), WidgetNormal);
  w.MoveTo(InX, InY);
  EXPECT_EQ(button.GetWidgetState(), WidgetPressed);
  w.Release();
  EXPECT_EQ(Calls.clicks, 1);
  // Released outside: none.
  w.Press();
  w.MoveTo(OutX, OutY);
  w.Release();
  EXPECT_EQ(Calls.clicks, 1);
}

TEST_F(BlinkButtonTest, ADisabledButtonIsHalfStrengthAndDeaf) {
  button.SetTexture(picture, false);
  button.Disable();
  w.MoveTo(InX, InY);
  w.Press();
  w.Release();
  EXPECT_EQ(Calls.clicks, 0);
  EXPECT_FALSE(button.IsInside());
  EXPECT_FALSE(button.IsPressed());
  EXPECT_FALSE(button.IsEnabled());
  EXPECT_EQ(CaptionAlpha(), 127);
  ASSERT_EQ(w.QuadsOf(picture).size(), 1u);
  EXPECT_EQ(w.QuadsOf(picture)[0].alpha, 127);
  button.SetAlpha(100);
  w.Frame();
  EXPECT_EQ(CaptionAlpha(), 49);
  button.Click();
  EXPECT_EQ(Calls.clicks, 0);
}

TEST_F(BlinkButtonTest, EnabledUnderThePointerStartsAtTheDimmestPoint) {
  button.Disable();
  w.MoveTo(InX, InY);
  button.Enable();
  EXPECT_EQ(button.GetWidgetState(), WidgetHover);
  EXPECT_EQ(button.GetPulse(), 255);
  w.Render();
  EXPECT_EQ(CaptionAlpha(), 0);
  w.Frame();
  EXPECT_EQ(CaptionAlpha(), 9);
  w.Frame();
  EXPECT_EQ(CaptionAlpha(), 19);
}

TEST_F(BlinkButtonTest, ClickFromTheProgramNeedsNoPointer) {
  button.Click();
  EXPECT_EQ(Calls.clicks, 1);
  EXPECT_EQ(button.GetWidgetState(), WidgetNormal);
}

TEST_F(BlinkButtonTest, ThePictureBlinksWithTheCaption) {
  button.SetTexture(picture, false);
  w.MoveTo(InX, InY);
  w.Frames(2);
  const std::vector<Quad> drawn = w.QuadsOf(picture);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].alpha, CaptionAlpha());
  EXPECT_EQ(drawn[0].alpha, 225);
  // Stretched to the button, drawn before the caption.
  EXPECT_FLOAT_EQ(drawn[0].x, 100);
  EXPECT_FLOAT_EQ(drawn[0].width, 80);
  EXPECT_FLOAT_EQ(drawn[0].height, 20);
  EXPECT_EQ(w.Quads().front().texture, picture->GetHandle());
  // Caption in its colour, centred.
  EXPECT_EQ(w.TextQuads().front().rgb, 0xFFFF00u);
  EXPECT_FLOAT_EQ(w.TextQuads().front().x, 130);
  EXPECT_FLOAT_EQ(button.GetTextWidth(), 20);
  // Resizing to the picture.
  button.SetTexture(picture, true);
  EXPECT_EQ(button.GetWidth(), 40);
  EXPECT_EQ(button.GetHeight(), 20);
  button.SetTexture(nullptr, true);
  EXPECT_EQ(button.GetWidth(), 40);
}

TEST_F(BlinkButtonTest, ResetEnablesAtRest) {
  button.Disable();
  w.MoveTo(InX, InY);
  button.Reset();
  EXPECT_EQ(button.GetWidgetState(), WidgetHover);
  EXPECT_EQ(button.GetPulse(), 0);
  w.MoveTo(OutX, OutY);
  button.Reset();
  EXPECT_EQ(button.GetWidgetState(), WidgetNormal);
}

TEST(BlinkButtonDeathTest, DrawingBeforeResumeEndsTheProgram) {
  CLCBlinkButton button;
  button.Initialize();
  EXPECT_EXIT(button.Draw(), ::testing::ExitedWithCode(3), "");
}

}  // namespace
