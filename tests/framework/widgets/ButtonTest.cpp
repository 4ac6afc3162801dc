// The picture button in a scene driven by the real frame loop with scripted
// mouse input: clicks, the disabled state, the hover fade and what each fade
// mode draws.
#include <gtest/gtest.h>

#include "framework/widgets/CLCButton.h"
#include "framework/widgets/WidgetSupport.h"

using namespace widget_test;

namespace {

constexpr RGBColor RedText{255, 0, 0}, GreenText{0, 255, 0};

// Each test starts with a fresh button in an open scene and the pointer parked outside it. MoveTo,
// Press and Release run frames of their own, so the fade has already moved and new quads are
// recorded when they return. The step counts below depend on that.
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() : w(StatePictures()) {
    // The counter is shared between tests and the callback captures nothing, so a count left by an
    // earlier test would be added to this one.
    Calls = {};
    w.Add(&button);
    w.Initialize();
    textures[0] = w.Texture(u"/Disabled");
    textures[1] = w.Texture(u"/Normal");
    textures[2] = w.Texture(u"/Hover");
    textures[3] = w.Texture(u"/Pressed");
    // Normal captions red at 200, hover ones green at 100.
    for (std::uint32_t s = 0; s < 4; ++s)
      button.SetStateStyle(s, textures[s], s == WidgetHover ? GreenText : RedText,
                           s == WidgetHover ? 100 : 200, EffectNone, RGBColor{}, 0);
    button.SetCaption(u"XX", w.font.get(), 1.0f, AlignCenter);
    // The button covers x 100 to 140 and y 100 to 120, which puts (120, 110) at its middle.
    button.SetRect(100, 100, 40, 20);
    button.SetCallback([](CLCButton*) { ++Calls.clicks; });
    w.Open();
    w.MoveTo(10, 10);
  }
  // Ends with the pointer inside after the given number of fade steps. MoveTo runs the first one
  // itself, so from a fade of 0 Hover(3) adds two frames and ends at 60. The count must be at
  // least 1.
  void Hover(int steps) {
    w.MoveTo(120, 110);
    w.Frames(steps - 1);
  }

  CLCButton button;  // before the scene, which closes it at the end
  WidgetEnv w;
  CLTexture* textures[4] = {};
};

// One scripted mouse action. Only a Move reads x and y, and only Press and Release read key, where
// 2 is the right button and 4 the middle one.
struct Input {
  enum Kind { Move, Press, Release } kind;
  float x = 0, y = 0;
  int key = 1;
};
constexpr float InX = 120, InY = 110, OutX = 300, OutY = 300;

// The expected state and the pressed flag are separate because they can disagree: after a release
// outside, the state is normal while the flag is still set.
struct ClickCase {
  const char* what;
  std::vector<Input> inputs;
  int clicks;
  WidgetState state;
  bool pressed;
};

// A click needs a press that began inside and a release that lands inside; where the pointer went
// in between does not matter. A press that began elsewhere never arms the button, even if the
// release is over it.
TEST_F(ButtonTest, ClicksAreAPressAndAReleaseInside) {
  const Input in{Input::Move, InX, InY}, out{Input::Move, OutX, OutY};
  const ClickCase cases[] = {
      {"press, release", {in, {Input::Press}, {Input::Release}}, 1, WidgetHover, false},
      {"press, out and back with the button held, release",
       {in, {Input::Press}, out, in, {Input::Release}}, 1, WidgetHover, false},
      {"release outside: pressed until the pointer comes back with the button up",
       {in, {Input::Press}, out, {Input::Release}}, 0, WidgetNormal, true},
      {"released outside, then back in", {in, {Input::Press}, out, {Input::Release}, in}, 0,
       WidgetHover, false},
      {"right button", {in, {Input::Press, 0, 0, 2}, {Input::Release, 0, 0, 2}}, 1, WidgetHover,
       false},
      {"middle button", {in, {Input::Press, 0, 0, 4}, {Input::Release, 0, 0, 4}}, 1, WidgetHover,
       false},
      {"pressed elsewhere, released inside", {out, {Input::Press}, in, {Input::Release}}, 0,
       WidgetHover, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    Calls = {};
    for (const Input& i : c.inputs) {
      if (i.kind == Input::Move) w.MoveTo(i.x, i.y);
      if (i.kind == Input::Press) w.Press(i.key);
      if (i.kind == Input::Release) w.Release(i.key);
    }
    EXPECT_EQ(Calls.clicks, c.clicks);
    EXPECT_EQ(button.GetWidgetState(), c.state);
    EXPECT_EQ(button.IsPressed(), c.pressed);
    // A case can end with the pressed flag still set, as the release outside does. Passing over
    // the button with the mouse up clears it, so the next case does not start armed.
    w.MoveTo(OutX, OutY);
    w.MoveTo(InX, InY);  // back at rest, button up
    w.MoveTo(OutX, OutY);
  }
}

TEST_F(ButtonTest, PressedShowsThePressedPictureAndStaysArmedOutside) {
  w.MoveTo(InX, InY);
  w.Press();
  EXPECT_EQ(button.GetWidgetState(), WidgetPressed);
  EXPECT_EQ(button.GetFade(), 255);
  ASSERT_EQ(w.QuadsOf(textures[WidgetPressed]).size(), 1u);
  EXPECT_EQ(w.QuadsOf(textures[WidgetNormal]).size(), 0u);
  // This pixel lies in the lower left corner, clear of the centred caption, which starts at x 110,
  // so it shows the picture alone.
  EXPECT_TRUE(Near(w.env.Pixel(102, 118), PressedColor));
  // Leaving with the mouse held changes only the look. The press is remembered, so coming back
  // shows the pressed state again without a new press.
  w.MoveTo(OutX, OutY);
  EXPECT_EQ(button.GetWidgetState(), WidgetNormal);
  w.MoveTo(InX, InY);
  EXPECT_EQ(button.GetWidgetState(), WidgetPressed);
}

TEST_F(ButtonTest, ADisabledButtonDrawsItsDisabledPictureAndReportsNothing) {
  button.Disable();
  w.MoveTo(InX, InY);
  const std::vector<Quad> picture = w.QuadsOf(textures[WidgetDisabled]);
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(picture[0].alpha, 255);
  EXPECT_FLOAT_EQ(picture[0].width, 40);
  // The disabled look is a single picture. The normal and hover pictures are not drawn under it
  // even at alpha 0, unlike in the fading states.
  for (int s : {1, 2, 3}) EXPECT_TRUE(w.QuadsOf(textures[s]).empty()) << s;
  EXPECT_TRUE(Near(w.env.Pixel(102, 118), DisabledColor));
  // The caption by the disabled style: red at 200.
  ASSERT_EQ(w.TextQuads().size(), 2u);
  EXPECT_EQ(w.TextQuads()[0].alpha, 200);

  // A disabled button still follows the mouse inside: the press sets the flag and jumps the fade
  // to 255. Only the state and the callback stay untouched.
  w.Press();
  EXPECT_EQ(button.GetWidgetState(), WidgetDisabled);
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(button.GetFade(), 255);
  w.Release();
  EXPECT_EQ(Calls.clicks, 0);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(button.GetWidgetState(), WidgetDisabled);
  // Enabled with the pointer still over it: full highlight at once.
  button.Enable();
  EXPECT_EQ(button.GetWidgetState(), WidgetHover);
  EXPECT_EQ(button.GetFade(), 255);
  // A release with no press before it must not click. The total of 1 below covers both this line
  // and the full click after it.
  w.Release();
  w.Click(InX, InY);
  EXPECT_EQ(Calls.clicks, 1);
}

// The fade moves by 20 a frame and is clamped at both ends: twelve steps reach 240 and the
// thirteenth stops at 255 instead of 260. On the way out the twelfth step leaves 15 and the
// thirteenth stops at 0.
TEST_F(ButtonTest, HoverFadeRunsInThirteenStepsEachWay) {
  std::vector<int> in, out;
  w.MoveTo(InX, InY);
  // MoveTo has already run one step, so the first sample is 20, not 0. The fourteenth sample shows
  // that the value holds at its limit.
  in.push_back(button.GetFade());
  for (int i = 0; i < 13; ++i) {
    w.Frame();
    in.push_back(button.GetFade());
  }
  w.MoveTo(OutX, OutY);
  out.push_back(button.GetFade());
  for (int i = 0; i < 13; ++i) {
    w.Frame();
    out.push_back(button.GetFade());
  }
  EXPECT_EQ(in, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255, 255}));
  EXPECT_EQ(out, (std::vector<int>{235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 35, 15, 0, 0}));
  // A press lights it at once; a disabled button's fade does not move.
  w.MoveTo(InX, InY);
  w.Press();
  EXPECT_EQ(button.GetFade(), 255);
  w.Release();
  button.Disable();
  // Disable drops the fade from 255 to 0 at once, with no frame in between.
  EXPECT_EQ(button.GetFade(), 0);
  w.Frames(3);
  EXPECT_EQ(button.GetFade(), 0);
}

// One fade mode at one moment of the hover. The caption fields follow drawing order, not state, so
// FadeNormalOut lists the green hover caption first.
struct FadeCase {
  const char* what;
  FadeMode mode;
  std::uint8_t alpha;
  int hoverSteps;  // 0: the pointer stays away
  int normalPicture, hoverPicture;
  int caption1, caption2;  // alphas of the two caption draws, in order
  std::uint32_t rgb1, rgb2;
};

TEST_F(ButtonTest, FadeModesBlendPicturesAndCaptions) {
  constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00;
  // Alphas multiply and round down. Three steps give a fade of 60, so at alpha 128 the normal
  // picture gets 128 * 195 / 255 = 97 and the hover one 128 * 60 / 255 = 30. The captions scale
  // the same way from their own 200 and 100, to 76 and 11.
  const FadeCase cases[] = {
      {"cross, at rest", FadeCross, 255, 0, 255, 0, 200, 0, R, G},
      {"cross, full hover", FadeCross, 255, 13, 0, 255, 0, 100, R, G},
      {"cross, three steps in at alpha 128", FadeCross, 128, 3, 97, 30, 76, 11, R, G},
      {"hover in, at rest", FadeHoverIn, 255, 0, 255, 0, 200, 0, R, G},
      {"hover in, full hover", FadeHoverIn, 255, 13, 255, 255, 200, 100, R, G},
      {"normal out, at rest", FadeNormalOut, 255, 0, 255, 255, 100, 200, G, R},
      {"normal out, full hover", FadeNormalOut, 255, 13, 0, 255, 100, 0, G, R},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.what);
    button.SetFadeMode(c.mode);
    button.SetAlpha(c.alpha);
    w.MoveTo(OutX, OutY);
    // Thirteen steps bring even a full highlight back to 0, so a case does not inherit the fade of
    // the one before it.
    w.Frames(13);
    if (c.hoverSteps > 0) Hover(c.hoverSteps);
    else w.Frame();
    const std::vector<Quad> normal = w.QuadsOf(textures[WidgetNormal]);
    const std::vector<Quad> hover = w.QuadsOf(textures[WidgetHover]);
    // A picture faded to alpha 0 is still handed to the engine, so both are expected once in each
    // mode.
    ASSERT_EQ(normal.size(), 1u);
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_EQ(normal[0].alpha, c.normalPicture);
    EXPECT_EQ(hover[0].alpha, c.hoverPicture);
    // The normal picture goes first, the hover one over it, the captions last.
    ASSERT_EQ(w.Quads().size(), 6u);
    EXPECT_EQ(w.Quads()[0].texture, textures[WidgetNormal]->GetHandle());
    EXPECT_EQ(w.Quads()[1].texture, textures[WidgetHover]->GetHandle());
    const std::vector<Quad> text = w.TextQuads();
    // Each caption is two glyphs, so quads 0 and 2 are the first letters of the two draws. With
    // the two pictures that makes the six quads above.
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text[0].alpha, c.caption1);
    EXPECT_EQ(text[0].rgb, c.rgb1);
    EXPECT_EQ(text[2].alpha, c.caption2);
    EXPECT_EQ(text[2].rgb, c.rgb2);
    // Centred in the button.
    EXPECT_FLOAT_EQ(text[0].x, 110);
  }
}

TEST_F(ButtonTest, StyleOfAStateBeyondTheFourIsIgnored) {
  // Index 4 is the first one past the end. The checks on the pressed state show that the call is
  // dropped and not clamped to the last style.
  button.SetStateStyle(4, nullptr, GreenText, 1, EffectShadow, RGBColor{}, 5);
  EXPECT_EQ(button.GetStateStyle(WidgetPressed).texture, textures[WidgetPressed]);
  EXPECT_EQ(button.GetStateStyle(WidgetPressed).captionAlpha, 200);
  // A style's picture sizes its image.
  EXPECT_EQ(button.GetImage(WidgetHover).GetTexture(), textures[WidgetHover]);
}

TEST_F(ButtonTest, AnInvisibleButtonDrawsNothingAndChecksNothing) {
  button.Hide();
  w.Frame();
  EXPECT_TRUE(w.Quads().empty());
  CLCButton never;
  never.Hide();
  never.Draw();  // not initialised: no check while invisible
  EXPECT_EQ(never.GetDrawCount(), 0);
}

TEST(ButtonDeathTest, ContractViolations) {
  CLCButton button;
  button.Initialize();
  // EXPECT_EXIT runs its statement in a child process, so the button here survives the exit and is
  // still initialised, but not resumed, for the second check.
  EXPECT_EXIT(button.Draw(), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(button.Initialize(), ::testing::ExitedWithCode(3), "");
  CLCButton never;
  EXPECT_EXIT(never.Free(), ::testing::ExitedWithCode(3), "");
}

// Follows one pass through the life cycle and checks that the button hands each step on to its
// parts: Pause also unloads the texture, and Free takes image and caption back to uninitialised.
TEST_F(ButtonTest, LifeCycleReachesTheImagesAndTheCaption) {
  EXPECT_EQ(button.GetImage(WidgetNormal).GetState(), StateLoaded);
  EXPECT_EQ(button.GetCaption().GetState(), StateLoaded);
  w.Frame();
  ASSERT_TRUE(textures[WidgetNormal]->IsLoaded());
  EXPECT_TRUE(button.Pause());
  EXPECT_EQ(button.GetCaption().GetState(), StateNotLoaded);
  EXPECT_FALSE(textures[WidgetNormal]->IsLoaded());
  button.Free();
  EXPECT_EQ(button.GetImage(WidgetNormal).GetState(), StateUninitialized);
  EXPECT_EQ(button.GetCaption().GetState(), StateUninitialized);
  // Initialised again, it still shows its pictures.
  button.Initialize();
  // The texture was given only once, in the fixture, so the style must have outlasted Free for the
  // image to have it again.
  EXPECT_EQ(button.GetImage(WidgetNormal).GetTexture(), textures[WidgetNormal]);
}

}  // namespace
