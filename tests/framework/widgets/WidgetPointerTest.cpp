// What all four interactive widgets must get right about the pointer: a
// widget inside a frame measures the polled pointer against its place on
// the screen, Enable looks at where the pointer is now, and a callback that
// disables its own widget is obeyed.
#include <gtest/gtest.h>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/CLCButton.h"
#include "framework/widgets/CLCCheckBox.h"
#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCSlider.h"
#include "framework/widgets/WidgetSupport.h"

using namespace widget_test;

namespace {

// A frame at (200, 150) inside a frame at (100, 50); the widgets are the
// inner frame's children, each 40 by 20, side by side from (10, 10).
class FramedWidgets : public ::testing::Test {
 protected:
  FramedWidgets() : w(StatePictures()) {
    Calls = {};
    outer.SetRect(100, 50, 800, 600);
    inner.SetRect(200, 150, 400, 300);
    outer.AddChild(&inner);
    button.SetRect(10, 10, 40, 20);
    blink.SetRect(60, 10, 40, 20);
    box.SetRect(110, 10, 40, 20);
    slider.SetPosition(160, 10);
    for (CLComponent* c : std::initializer_list<CLComponent*>{&button, &blink, &box, &slider})
      inner.AddChild(c);
    w.Add(&outer);
    w.Initialize();
    CLTexture* normal = w.Texture(u"/Normal");
    button.SetStyle(normal, RGBColor{}, 255, EffectNone, RGBColor{}, 0);
    slider.Setup(normal, nullptr, normal, normal, normal, 0, 3, 0);
    w.Open();
    w.MoveTo(0, 0);
  }
  // The screen point over widget i (0 button, 1 blink, 2 box, 3 slider).
  static float ScreenX(int i) { return 100 + 200 + 10 + 50 * i + 5; }
  static constexpr float ScreenY = 50 + 150 + 10 + 5;

  // Before the scene, which closes them at the end.
  CLCFrame outer, inner;
  CLCButton button;
  CLCBlinkButton blink;
  CLCCheckBox box;
  CLCSlider slider;
  WidgetEnv w;
};

TEST_F(FramedWidgets, ScreenPositionAddsEveryEnclosingFrame) {
  EXPECT_EQ(button.GetParent(), &inner);
  EXPECT_EQ(inner.GetParent(), &outer);
  const PointF p = button.GetScreenPosition();
  EXPECT_FLOAT_EQ(p.x, 310);
  EXPECT_FLOAT_EQ(p.y, 210);
  w.MoveTo(ScreenX(0), ScreenY);
  EXPECT_TRUE(button.IsMouseOverOnScreen());
  EXPECT_FALSE(button.IsMouseOver()) << "the plain test compares with the relative rectangle";
  EXPECT_FALSE(blink.IsMouseOverOnScreen());
}

TEST_F(FramedWidgets, ResetAndEnableSeeThePointerWhereTheWidgetIsDrawn) {
  button.Disable();
  blink.Disable();
  box.Disable();
  slider.Disable();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    w.MoveTo(ScreenX(i), ScreenY);
    switch (i) {
      case 0:
        button.Enable();
        EXPECT_EQ(button.GetWidgetState(), WidgetHover);
        EXPECT_EQ(button.GetFade(), 255);
        button.Disable();
        button.Reset();
        EXPECT_EQ(button.GetWidgetState(), WidgetHover);
        break;
      case 1:
        blink.Enable();
        EXPECT_EQ(blink.GetWidgetState(), WidgetHover);
        EXPECT_EQ(blink.GetPulse(), 255);
        blink.Reset();
        EXPECT_EQ(blink.GetWidgetState(), WidgetHover);
        break;
      case 2:
        box.Enable();
        EXPECT_EQ(box.GetWidgetState(), WidgetHover);
        EXPECT_EQ(box.GetFade(), 255);
        break;
      case 3:
        slider.Enable();
        EXPECT_EQ(slider.GetWidgetState(), WidgetHover);
        EXPECT_EQ(slider.GetFade(), 255);
        break;
    }
  }
}

TEST_F(FramedWidgets, EventsReachTheWidgetsThroughBothFrames) {
  button.SetCallback([](CLCButton*) { ++Calls.clicks; });
  w.Click(ScreenX(0), ScreenY);
  EXPECT_EQ(Calls.clicks, 1);
  slider.SetCallback([](CLCSlider*, int value) { Calls.values.push_back(value); });
  // 40 pixels in four bands: x 35 of the slider is band 3.
  w.Click(100 + 200 + 160 + 35, ScreenY);
  EXPECT_EQ(Calls.values, (std::vector<int>{3}));
  // Drawn where the pointer found them.
  w.Frame();
  const std::vector<Quad> quads = w.Quads();
  ASSERT_FALSE(quads.empty());
  EXPECT_FLOAT_EQ(quads.front().x, 310);
  EXPECT_FLOAT_EQ(quads.front().y, 210);
}

TEST_F(FramedWidgets, EnableMeasuresThePointerAnew) {
  // Disabled under the pointer, which then leaves unseen: enabled at rest.
  w.MoveTo(ScreenX(2), ScreenY);
  w.Frames(30);
  ASSERT_EQ(box.GetFade(), 255);
  box.Disable();
  slider.Disable();
  w.MoveTo(ScreenX(3), ScreenY);
  box.Enable();
  EXPECT_EQ(box.GetWidgetState(), WidgetNormal);
  EXPECT_EQ(box.GetFade(), 0);
  // Disabled elsewhere, the pointer arrives unseen: enabled highlighted.
  slider.Enable();
  EXPECT_EQ(slider.GetWidgetState(), WidgetHover);
  EXPECT_EQ(slider.GetFade(), 255);
  // And the next events follow on from there.
  w.MoveTo(ScreenX(2), ScreenY);
  EXPECT_EQ(slider.GetWidgetState(), WidgetNormal);
  EXPECT_EQ(box.GetWidgetState(), WidgetHover);
}

TEST_F(FramedWidgets, ACallbackThatDisablesItsWidgetLeavesItDisabled) {
  button.SetCallback([](CLCButton* b) { b->Disable(); });
  blink.SetCallback([](CLCBlinkButton* b) { b->Disable(); });
  box.SetCallback([](CLCCheckBox* b, bool) { b->Disable(); });
  slider.SetCallback([](CLCSlider* s, int) { s->Disable(); });
  for (int i = 0; i < 3; ++i) w.Click(ScreenX(i), ScreenY);
  w.Click(100 + 200 + 160 + 35, ScreenY);  // the slider's band 3
  EXPECT_EQ(button.GetWidgetState(), WidgetDisabled);
  EXPECT_EQ(blink.GetWidgetState(), WidgetDisabled);
  EXPECT_EQ(box.GetWidgetState(), WidgetDisabled);
  EXPECT_TRUE(box.checked);
  EXPECT_EQ(slider.GetWidgetState(), WidgetDisabled);
  EXPECT_EQ(slider.GetValue(), 3);
  // The program's own click obeys too.
  blink.Reset();
  blink.Click();
  EXPECT_FALSE(blink.IsEnabled());
}

}  // namespace
