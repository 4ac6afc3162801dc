// The check box in a scene driven by the real frame loop: toggling on a
// click, the mark while pressed, the disabled look, and the hover fade.
#include <gtest/gtest.h>

#include "framework/widgets/CLCCheckBox.h"
#include "framework/widgets/WidgetSupport.h"

using namespace widget_test;

namespace {

constexpr float InX = 120, InY = 120, OutX = 400, OutY = 400;

PackWriterBlock Pictures() {
  PackWriterBlock block = StatePictures();
  block.push_back({"/Mark", 1, SolidPng(10, 10, White)});
  return block;
}

class CheckBoxTest : public ::testing::Test {
 protected:
  CheckBoxTest() : w(Pictures()) {
    Calls = {};
    box.boxTextures[0] = boxes[0] = w.Texture(u"/Disabled");
    box.boxTextures[1] = boxes[1] = w.Texture(u"/Normal");
    box.boxTextures[2] = boxes[2] = w.Texture(u"/Hover");
    box.boxTextures[3] = boxes[3] = w.Texture(u"/Pressed");
    mark = w.Texture(u"/Mark");
    for (CLTexture*& t : box.checkTextures) t = mark;
    box.SetRect(100, 100, 47, 47);
    w.Add(&box);
    w.Initialize();
    box.SetCallback([](CLCCheckBox*, bool checked) { Calls.values.push_back(checked); });
    w.Open();
    w.MoveTo(10, 10);
  }
  // Alphas of the marks drawn in the last frame.
  std::vector<int> Marks() {
    std::vector<int> out;
    for (const Quad& q : w.QuadsOf(mark)) out.push_back(q.alpha);
    return out;
  }

  CLCCheckBox box;  // before the scene, which closes it at the end
  WidgetEnv w;
  CLTexture* boxes[4] = {};
  CLTexture* mark = nullptr;
};

TEST_F(CheckBoxTest, AClickTogglesAndReportsTheNewValue) {
  w.Click(InX, InY);
  EXPECT_TRUE(box.checked);
  EXPECT_EQ(Calls.values, (std::vector<int>{1}));
  // Hovered at full fade: the hover mark over a transparent normal one.
  EXPECT_EQ(Marks(), (std::vector<int>{0, 255}));
  w.Press();
  w.Release();
  EXPECT_FALSE(box.checked);
  EXPECT_EQ(Calls.values, (std::vector<int>{1, 0}));
  EXPECT_TRUE(Marks().empty());
  // Initialize cleared the value; a second Initialize would be fatal.
  EXPECT_EQ(box.GetState(), StateLoaded);
}

TEST_F(CheckBoxTest, TheMarkShowsWhilePressedAndAReleaseOutsideChangesNothing) {
  w.MoveTo(InX, InY);
  w.Press();
  EXPECT_EQ(box.GetWidgetState(), WidgetPressed);
  EXPECT_EQ(Marks(), (std::vector<int>{255}));
  ASSERT_EQ(w.QuadsOf(boxes[WidgetPressed]).size(), 1u);
  // Stretched to the box.
  EXPECT_FLOAT_EQ(w.QuadsOf(boxes[WidgetPressed])[0].width, 47);
  EXPECT_FLOAT_EQ(w.QuadsOf(mark)[0].height, 47);
  w.MoveTo(OutX, OutY);
  w.Release();
  EXPECT_FALSE(box.checked);
  EXPECT_TRUE(Calls.values.empty());
  EXPECT_TRUE(Marks().empty());
}

TEST_F(CheckBoxTest, ADisabledBoxShowsBothDisabledPicturesAndIgnoresTheMouse) {
  box.Disable();
  w.Click(InX, InY);
  EXPECT_FALSE(box.checked);
  EXPECT_TRUE(Calls.values.empty());
  EXPECT_FALSE(box.IsPressed());
  ASSERT_EQ(w.QuadsOf(boxes[WidgetDisabled]).size(), 1u);
  EXPECT_EQ(Marks(), (std::vector<int>{255}));
  for (int s : {1, 2, 3}) EXPECT_TRUE(w.QuadsOf(boxes[s]).empty()) << s;
}

TEST_F(CheckBoxTest, WritingTheValueChangesThePictureAndCallsNothing) {
  box.checked = true;
  w.Frame();
  EXPECT_EQ(Marks(), (std::vector<int>{255, 0}));
  EXPECT_TRUE(Calls.values.empty());
}

TEST_F(CheckBoxTest, HoverFadeBlendsBoxAndMark) {
  box.checked = true;
  box.SetAlpha(200);
  std::vector<int> fades;
  w.MoveTo(InX, InY);
  for (int i = 0; i < 26; ++i) {
    fades.push_back(box.GetFade());
    w.Frame();
  }
  EXPECT_EQ(fades.front(), 10);
  EXPECT_EQ(fades[24], 250);
  EXPECT_EQ(fades[25], 255);
  w.MoveTo(OutX, OutY);
  w.Frames(2);
  ASSERT_EQ(box.GetFade(), 225);
  // Box: normal at full alpha, hover over it at A*f/255; marks crossed.
  const std::vector<Quad> normal = w.QuadsOf(boxes[WidgetNormal]), hover = w.QuadsOf(boxes[WidgetHover]);
  ASSERT_EQ(normal.size(), 1u);
  ASSERT_EQ(hover.size(), 1u);
  EXPECT_EQ(normal[0].alpha, 200);
  EXPECT_EQ(hover[0].alpha, 176);
  EXPECT_EQ(Marks(), (std::vector<int>{23, 176}));
  w.Frames(30);
  EXPECT_EQ(box.GetFade(), 0);
}

}  // namespace
