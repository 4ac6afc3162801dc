// The slider in a scene driven by the real frame loop: the bands that map
// the pointer to values, drags, the thumb's place, and slider set-ups that
// cannot divide or point anywhere (an empty range, missing pictures).
#include <gtest/gtest.h>

#include "framework/widgets/CLCSlider.h"
#include "framework/widgets/WidgetSupport.h"

using namespace widget_test;

namespace {

constexpr float X = 602, Y = 402;

PackWriterBlock Pictures() {
  return {{"/Line", 1, SolidPng(198, 25, Blue)}, {"/Thumb", 1, SolidPng(18, 25, Red)}};
}

// Each test starts at value 0 with the pointer off the slider and one frame drawn. MoveTo, Press
// and Release each run a whole frame, so values, callbacks and quads can be checked straight after
// them.
class SliderTest : public ::testing::Test {
 protected:
  SliderTest() : w(Pictures()) {
    Calls = {};
    track = w.Texture(u"/Line");
    thumb = w.Texture(u"/Thumb");
    slider.SetPosition(X, Y);
    w.Add(&slider);
    w.Initialize();
    Setup(0, 10, 0);
    slider.SetCallback([](CLCSlider*, int value) { Calls.values.push_back(value); });
    w.Open();
    w.MoveTo(10, 10);
  }
  void Setup(int minimum, int maximum, int value) {
    // One picture serves all four thumb states, so ThumbX finds the thumb at rest, hovered or
    // pressed. It travels 198 - 18 = 180 pixels, which makes 18 for each of the ten steps from 0
    // to 10.
    slider.Setup(track, thumb, thumb, thumb, thumb, minimum, maximum, value);
  }
  // Where the thumb was drawn in the last frame (-1 when it was not).
  float ThumbX() {
    const std::vector<Quad> drawn = w.QuadsOf(thumb);
    return drawn.empty() ? -1 : drawn.back().x;
  }

  CLCSlider slider;  // before the scene, which closes it at the end
  WidgetEnv w;
  CLTexture* track = nullptr;
  CLTexture* thumb = nullptr;
};

TEST_F(SliderTest, APressPicksTheBandUnderThePointer) {
  EXPECT_EQ(slider.GetWidth(), 198);
  EXPECT_EQ(slider.GetHeight(), 25);
  EXPECT_FLOAT_EQ(slider.GetPixelsPerStep(), 18);
  // A band is the track's width over the number of values: 198 / 11 = 18 pixels for 0 to 10. So 17
  // gives 0, 18 gives 1, 100 gives 5 (5.56 cut down) and 197 gives 10.
  struct Case {
    float x;
    int before, after;
    std::vector<int> calls;
  } cases[] = {
      {0, 5, 0, {0}},    {17, 5, 0, {0}},   {19, 5, 1, {1}},  {197, 5, 10, {10}},
      {100, 5, 5, {}},   // the value already shown: no call
      {18, 0, 1, {1}},   // the first pixel of band 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    slider.SetValue(c.before);
    // Cleared after SetValue, so the log holds just what the press reports.
    Calls = {};
    w.MoveTo(X + c.x, Y + 12);
    w.Press();
    EXPECT_EQ(slider.GetValue(), c.after);
    EXPECT_EQ(Calls.values, c.calls);
    EXPECT_EQ(slider.GetWidgetState(), WidgetPressed);
    w.Release();
    EXPECT_EQ(slider.GetWidgetState(), WidgetHover);
    EXPECT_FLOAT_EQ(ThumbX(), X + 18 * c.after);
    w.MoveTo(10, 10);
  }
}

TEST_F(SliderTest, ADragCallsBackOncePerChangedValue) {
  w.MoveTo(X + 10, Y + 5);
  w.Press();
  // The bands are 1, 2, 2, 3, 3, 5: a repeated band makes no call, and the jump from 64 to 90
  // reports 5 without passing through 4. The press itself, in band 0, changed nothing.
  for (float x : {30, 40, 50, 60, 64, 90}) w.MoveTo(X + x, Y + 5);
  EXPECT_EQ(Calls.values, (std::vector<int>{1, 2, 3, 5}));
  // Off the slider the value freezes; back with the button held, the next
  // move goes on dragging.
  w.MoveTo(X + 150, Y + 40);
  // 150 lies in band 8, so a value still at 5 shows that the re-entering move itself sets nothing.
  w.MoveTo(X + 150, Y + 10);
  EXPECT_EQ(slider.GetValue(), 5);
  EXPECT_EQ(slider.GetWidgetState(), WidgetPressed);
  w.MoveTo(X + 151, Y + 10);
  EXPECT_EQ(slider.GetValue(), 8);
  w.Release();
  w.MoveTo(X + 190, Y + 10);
  EXPECT_EQ(slider.GetValue(), 8) << "a move without a press changes nothing";
  EXPECT_EQ(Calls.values, (std::vector<int>{1, 2, 3, 5, 8}));
}

TEST_F(SliderTest, PointsAboveOrBelowTheRectangleChangeNothing) {
  w.MoveTo(X + 10, Y + 5);
  w.Press();
  for (float y : {25.0f, -1.0f, 25.5f}) {
    // Sent straight to the slider, past the frame loop, so the point is relative to it: x 150 is
    // band 8. The bottom edge is exclusive: y 25 is already outside, while 24.9 below still
    // counts.
    slider.OnEvent(CLEventMouseMove(150, y, 1, 0, 0, 0, 0));
    EXPECT_EQ(slider.GetValue(), 0) << y;
  }
  slider.OnEvent(CLEventMouseMove(150, 24.9f, 1, 0, 0, 0, 0));
  EXPECT_EQ(slider.GetValue(), 8);
}

TEST_F(SliderTest, TheThumbTravelsTheTrackLessItsOwnWidth) {
  // Five steps over 180 pixels make 36 each, counted from the minimum: 3 puts the thumb at 0 and 8
  // puts it at 5 * 36 = 180, flush with the track's end.
  Setup(3, 8, 3);
  EXPECT_FLOAT_EQ(slider.GetPixelsPerStep(), 36);
  w.Frame();
  EXPECT_FLOAT_EQ(ThumbX(), X);
  slider.SetValue(8);
  w.Frame();
  EXPECT_FLOAT_EQ(ThumbX(), X + 198 - 18);
  // The track at its own size even when the slider is made larger.
  slider.SetSize(300, 40);
  w.Frame();
  const std::vector<Quad> line = w.QuadsOf(track);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_FLOAT_EQ(line[0].width, 198);
  EXPECT_FLOAT_EQ(line[0].height, 25);
}

TEST_F(SliderTest, ValuesAreKeptInTheRange) {
  struct Case {
    const char* what;
    int minimum, maximum, value, set, want;
  } cases[] = {
      {"set-up above the maximum", 0, 10, 15, 15, 10},
      {"set below the minimum", 0, 10, 3, -3, 0},
      {"set above the maximum", 0, 10, 3, 42, 10},
      {"inside", 2, 6, 4, 5, 5},
      {"an empty range holds its one value", 4, 4, 9, 1, 4},
      {"a reversed range holds its minimum", 7, 2, 9, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Setup(c.minimum, c.maximum, c.value);
    EXPECT_GE(slider.GetValue(), c.minimum);
    // For 7 to 2 both bounds become 7, so the value must be exactly the minimum.
    EXPECT_LE(slider.GetValue(), std::max(c.minimum, c.maximum));
    slider.SetValue(c.set);
    EXPECT_EQ(slider.GetValue(), c.want);
  }
  EXPECT_EQ(w.env.LogLines("WARNING  CLCSlider::Setup: Maximum 2 is below minimum 7").size(), 1u);
}

TEST_F(SliderTest, AnEmptyOrReversedRangeNeitherDividesNorMoves) {
  for (auto [minimum, maximum] : {std::pair{4, 4}, std::pair{7, 2}}) {
    SCOPED_TRACE(minimum);
    Setup(minimum, maximum, minimum);
    // The step would be 180 / 0 for 4 to 4 and 180 / -5 = -36 for 7 to 2; zero keeps the thumb at
    // the track's start in both.
    EXPECT_EQ(slider.GetPixelsPerStep(), 0);
    Calls = {};
    for (float x : {0.0f, 100.0f, 197.0f}) {
      w.MoveTo(X + x, Y + 5);
      w.Press();
      w.Release();
    }
    EXPECT_EQ(slider.GetValue(), minimum);
    EXPECT_TRUE(Calls.values.empty());
    EXPECT_FLOAT_EQ(ThumbX(), X);
    w.MoveTo(10, 10);
  }
}

TEST_F(SliderTest, MissingPicturesDrawWhatThereIsAndTheMouseNeedsATrack) {
  slider.Setup(nullptr, thumb, thumb, thumb, thumb, 0, 10, 3);
  EXPECT_EQ(slider.GetWidth(), 198) << "no track: the rectangle stays";
  EXPECT_EQ(slider.GetPixelsPerStep(), 0) << "the thumb has nowhere to travel";
  w.MoveTo(X + 190, Y + 5);
  w.Press();
  w.Release();
  EXPECT_EQ(slider.GetValue(), 3);
  EXPECT_TRUE(Calls.values.empty());
  EXPECT_TRUE(w.QuadsOf(track).empty());

  slider.Setup(track, nullptr, nullptr, nullptr, nullptr, 0, 10, 3);
  // With no thumb to subtract, ten steps share the whole 198. The bands still split it into
  // eleven, so the pointer, resting at 190 since above, picks 190 / 18 = 10 and not 190 / 19.8 =
  // 9.
  EXPECT_FLOAT_EQ(slider.GetPixelsPerStep(), 19.8f);
  w.Press();
  w.Release();
  EXPECT_EQ(slider.GetValue(), 10);
  EXPECT_EQ(w.QuadsOf(track).size(), 1u);
  EXPECT_EQ(w.Quads().size(), 1u);
}

TEST_F(SliderTest, ADisabledSliderShowsItsDisabledThumbAndIgnoresTheMouse) {
  // A second texture of the track's picture: quads are told apart by texture handle, so the two
  // can be counted separately.
  CLTexture* disabled = w.Texture(u"/Line");
  slider.Setup(track, disabled, thumb, thumb, thumb, 0, 10, 2);
  slider.Disable();
  w.MoveTo(X + 100, Y + 5);
  w.Press();
  w.Release();
  EXPECT_EQ(slider.GetValue(), 2);
  EXPECT_TRUE(w.QuadsOf(thumb).empty());
  EXPECT_EQ(w.QuadsOf(disabled).size(), 1u);
  EXPECT_EQ(slider.GetWidgetState(), WidgetDisabled);
}

TEST_F(SliderTest, FadeModesBlendTheThumbs) {
  CLTexture* hover = w.Texture(u"/Line");
  slider.Setup(track, thumb, thumb, hover, thumb, 0, 10, 0);
  struct Case {
    FadeMode mode;
    int normal, hover;
  } cases[] = {{FadeCross, 0, 255}, {FadeHoverIn, 255, 255}, {FadeNormalOut, 0, 255}};
  w.MoveTo(X + 5, Y + 5);
  w.Frames(30);
  ASSERT_EQ(slider.GetFade(), 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    slider.SetFadeMode(c.mode);
    w.Frame();
    // A thumb at alpha 0 is still drawn, so both quads must be there before they are indexed.
    ASSERT_EQ(w.QuadsOf(thumb).size(), 1u);
    ASSERT_EQ(w.QuadsOf(hover).size(), 1u);
    EXPECT_EQ(w.QuadsOf(thumb)[0].alpha, c.normal);
    EXPECT_EQ(w.QuadsOf(hover)[0].alpha, c.hover);
  }
}

}  // namespace
