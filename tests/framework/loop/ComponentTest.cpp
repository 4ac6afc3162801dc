// Components and frames: the inside test, the life cycle and its warnings,
// mouse dispatch with relative coordinates (In, Move, Out per component,
// overlapping components, hidden ones), and frame drawing with composed
// position and alpha.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/loop/CLCFrame.h"
#include "framework/loop/CLScene.h"
#include "framework/loop/SceneJournal.h"
#include "support/LogText.h"

namespace {
// Notes what reaches it: events with their coordinates and every draw with
// the position and alpha it had while drawing.
class Probe : public CLComponent {
 public:
  explicit Probe(std::string name) : name_(std::move(name)) {}
  void OnEvent(CLEvent event) override { Journal.push_back(name_ + "." + Describe(event)); }
  void Draw() override {
    CLComponent::Draw();
    // The casts cut positions to whole numbers, so the expected lines need no decimals.
    Journal.push_back(name_ + ".Draw at " + std::to_string(static_cast<int>(GetX())) + "," +
                      std::to_string(static_cast<int>(GetY())) + " alpha " +
                      std::to_string(GetAlpha()));
  }

 private:
  std::string name_;
};

// A type without its own case, MouseMove among them, becomes a move event. The wheel event carries
// a movement of 1, which the journal shows as w1.
CLEvent Mouse(EventType type, float x, float y) {
  switch (type) {
    case MouseDown: return CLEventMouseDown(x, y, 1, 0, 0, ButtonLeft, 0);
    case MouseUp: return CLEventMouseUp(x, y, 0, 0, 0, ButtonLeft, 0);
    case MouseWheel: return CLEventMouseWheel(x, y, 0, 0, 0, ButtonWheel, 1);
    case MouseIn: return CLEventMouseIn(x, y, 0, 0, 0, 0, 0);
    case MouseOut: return CLEventMouseOut(x, y, 0, 0, 0, 0, 0);
    default: return CLEventMouseMove(x, y, 0, 0, 0, 0, 0);
  }
}

// Leaves the component begun and loaded. Called on a frame, the three steps reach its children
// too, so a test starts only the outermost one.
void StartRunning(CLComponent& c) {
  c.Initialize();
  c.Begin();
  c.Resume();
}
}  // namespace

TEST(Component, InsideTestIsHalfOpen) {
  CLComponent c;
  // Covers x from 10 up to but not including 40, and y from 20 up to but not including 60. Two
  // rectangles that share an edge therefore never both contain a point on it.
  c.SetRect(10, 20, 30, 40);
  struct Row {
    float x, y;
    bool inside;
  };
  const Row rows[] = {{10, 20, true},    {39.99f, 59.99f, true}, {40, 30, false}, {20, 60, false},
                      {9.99f, 30, false}, {20, 19.99f, false},   {25, 40, true}};
  for (const Row& row : rows) EXPECT_EQ(c.IsPointInside(row.x, row.y), row.inside) << row.x << "," << row.y;
}

TEST(Component, SizesSettersAndDefaults) {
  CLComponent c;
  EXPECT_TRUE(c.IsVisible());
  EXPECT_EQ(c.GetAlpha(), 255);
  EXPECT_EQ(c.GetState(), StateUninitialized);
  c.SetPosition(1, 2)->SetSize(-5, 7)->SetAlpha(9)->Hide();
  // SetSize keeps the negative width as given: GetSize reports it as 0 while GetRect still shows
  // -5. A RectF constructed from negative sizes, as below, has them at 0 from the start.
  EXPECT_EQ(c.GetSize().width, 0.0f);
  EXPECT_EQ(c.GetSize().height, 7.0f);
  EXPECT_EQ(c.GetRect().width, -5.0f);
  EXPECT_EQ(c.GetAlpha(), 9);
  EXPECT_FALSE(c.IsVisible());
  EXPECT_EQ(RectF(0, 0, -3, -4).width, 0.0f);
  EXPECT_EQ(RectF(0, 0, -3, -4).height, 0.0f);
}

TEST(Component, LifeCycleStatesAndWarnings) {
  ScratchUserFolders folders;
  // The warnings checked at the end are read back from the log, so it has to be open before the
  // first refused call.
  InitializeLog(u"Lorvane Games", u"Zemriku");
  CLComponent c;
  // Initialize leaves the component paused, which is why the Pause that follows is refused, logs a
  // warning and changes nothing.
  c.Initialize();
  EXPECT_EQ(c.GetState(), StateNotLoaded);
  EXPECT_FALSE(c.Pause());  // already paused
  EXPECT_EQ(c.GetState(), StateNotLoaded);
  EXPECT_TRUE(c.Resume());
  EXPECT_FALSE(c.Resume());
  EXPECT_EQ(c.GetState(), StateLoaded);
  // Being begun is tracked apart from the loaded state: Begin succeeds after Resume here and
  // before it in the frame test. A second Begin is refused.
  EXPECT_TRUE(c.Begin());
  EXPECT_FALSE(c.Begin());
  c.Update();
  c.Draw();
  EXPECT_EQ(c.GetUpdateCount(), 1);
  EXPECT_EQ(c.GetDrawCount(), 1);
  c.Free();  // running and begun: paused, ended
  EXPECT_EQ(c.GetState(), StateUninitialized);
  EXPECT_FALSE(c.IsBegun());
  c.Initialize();  // and it may start again
  EXPECT_EQ(c.GetState(), StateNotLoaded);
  const std::string log = ReadLogText();
  EXPECT_NE(log.find("WARNING  CLComponent::Pause: Pause in notloaded state"), std::string::npos);
  EXPECT_NE(log.find("WARNING  CLComponent::Resume: Resume in loaded state"), std::string::npos);
}

// Life-cycle calls on the frame reach its children, but a Pause that the frame itself refuses
// stops there. Children can therefore be in a different state from their frame.
TEST(Frame, ForwardsTheLifeCycleButNotAFailedPause) {
  ScratchUserFolders folders;
  InitializeLog(u"Lorvane Games", u"Zemriku");
  CLCFrame frame;
  CLComponent child1, child2;
  frame.AddChild(&child1);
  frame.AddChild(&child2);
  frame.Initialize();
  EXPECT_EQ(child1.GetState(), StateNotLoaded);
  EXPECT_TRUE(frame.Begin());
  EXPECT_TRUE(child2.IsBegun());
  EXPECT_TRUE(frame.Resume());
  EXPECT_EQ(child2.GetState(), StateLoaded);
  frame.Update();
  EXPECT_EQ(child1.GetUpdateCount(), 1);
  EXPECT_TRUE(frame.Pause());
  EXPECT_EQ(child1.GetState(), StateNotLoaded);
  // The children run again on their own; a frame that is already paused
  // does not pause them.
  child1.Resume();
  EXPECT_FALSE(frame.Pause());
  EXPECT_EQ(child1.GetState(), StateLoaded);
  // The frame is paused at this point while child1 still runs. Free must reach the children all
  // the same, taking child1 out of its loaded state and ending child2.
  frame.Free();
  EXPECT_EQ(child1.GetState(), StateUninitialized);
  EXPECT_FALSE(child2.IsBegun());
}

TEST(Frame, DrawsChildrenWithItsPositionAndAlphaComposedThenRestoresThem) {
  struct Row {
    int frameAlpha, childAlpha, drawn;
  };
  // The drawn alpha is frame x child / 255 as a whole number: 128 x 100 / 255 is about 50.2 and
  // gives 50. A value of 255 on one side leaves the other unchanged.
  const Row rows[] = {{128, 255, 128}, {128, 100, 50}, {255, 255, 255}, {0, 200, 0}, {255, 1, 1}};
  for (const Row& row : rows) {
    // The journal outlasts each row, so the previous row's line has to go before the comparison
    // below.
    Journal.clear();
    CLCFrame frame;
    Probe child("C");
    frame.AddChild(&child);
    frame.SetPosition(100, 50)->SetAlpha(static_cast<std::uint8_t>(row.frameAlpha));
    child.SetPosition(10, 20)->SetAlpha(static_cast<std::uint8_t>(row.childAlpha));
    StartRunning(frame);
    frame.Draw();
    EXPECT_EQ(Journal, (Lines{"C.Draw at 110,70 alpha " + std::to_string(row.drawn)}));
    // The composed values last only for the draw. If they stayed, the next Draw would start from
    // 110,70 and the child would drift by the frame's offset each time.
    EXPECT_EQ(child.GetX(), 10.0f);
    EXPECT_EQ(child.GetY(), 20.0f);
    EXPECT_EQ(child.GetAlpha(), row.childAlpha);
  }
}

TEST(Frame, NestedFramesComposeLevelByLevelAndSkipHiddenChildren) {
  Journal.clear();
  CLCFrame outer, inner;
  Probe leaf("L"), hidden("H");
  outer.AddChild(&inner);
  outer.AddChild(&hidden);
  inner.AddChild(&leaf);
  // Each level adds its own offset, so the leaf is drawn at 10 + 5 + 1 = 16 and 20 + 5 + 1 = 26.
  // Its alpha is 128 x 128 / 255, about 64, and its own 255 leaves that unchanged.
  outer.SetPosition(10, 20)->SetAlpha(128);
  inner.SetPosition(5, 5)->SetAlpha(128);
  leaf.SetPosition(1, 1);
  hidden.SetPosition(3, 3)->Hide();
  StartRunning(outer);
  outer.Draw();
  EXPECT_EQ(Journal, (Lines{"L.Draw at 16,26 alpha 64"}));
  EXPECT_EQ(hidden.GetX(), 3.0f);
  EXPECT_EQ(inner.GetX(), 5.0f);
}

TEST(Dispatch, EachComponentSeesInMoveOutRelativeToItself) {
  Journal.clear();
  CLScene scene;
  Probe first("F"), hidden("H");
  first.SetRect(100, 100, 50, 50);
  hidden.SetRect(120, 120, 50, 50)->Hide();  // hidden ones take part too
  scene.AddComponent(&first);
  scene.AddComponent(&hidden);
  // Outside both rectangles and never inside before, so nobody is told anything; an Out needs an
  // earlier In.
  scene.OnEvent(Mouse(MouseMove, 10, 10));
  EXPECT_EQ(Journal, Lines{});
  scene.OnEvent(Mouse(MouseMove, 110, 120));
  scene.OnEvent(Mouse(MouseIn, 125, 130));  // the screen-level kind does not matter
  // F ends at 150, so 160 is outside and F gets its Out, while H reaches to 170 and gets a Move.
  // Whether the pointer was inside is remembered for each component separately.
  scene.OnEvent(Mouse(MouseMove, 160, 160));
  scene.OnEvent(Mouse(MouseOut, 300, 300));
  // Both components have had their Out by now, so another move outside adds no line.
  scene.OnEvent(Mouse(MouseMove, 310, 300));
  EXPECT_EQ(Journal, (Lines{"F.MouseIn(10,20)", "F.MouseMove(25,30)", "H.MouseIn(5,10)",
                            "F.MouseOut(60,60)", "H.MouseMove(40,40)", "H.MouseOut(180,180)"}));
}

TEST(Dispatch, ClicksReachEveryComponentUnderThePointerAndNoKeysReachAny) {
  Journal.clear();
  CLScene scene;
  Probe below("B"), above("A");
  below.SetRect(0, 0, 100, 100);
  above.SetRect(50, 50, 100, 100);
  // The order of adding is the order of delivery, so B's line comes before A's. Lying on top does
  // not let A keep the click from B.
  scene.AddComponent(&below);
  scene.AddComponent(&above);
  scene.OnEvent(Mouse(MouseDown, 60, 70));
  scene.OnEvent(Mouse(MouseUp, 100, 70));  // just past B's right edge
  scene.OnEvent(Mouse(MouseWheel, 20, 20));
  // Key and symbol events carry no pointer position to test against a rectangle, and they leave no
  // line in the journal.
  scene.OnEvent(CLEventKeyPress(27));
  scene.OnEvent(CLEventSymbol(u'a'));
  EXPECT_EQ(Journal, (Lines{"B.MouseDown(60,70) b0", "A.MouseDown(10,20) b0",
                            "A.MouseUp(50,20) b0", "B.MouseWheel(20,20) w1"}));
}

TEST(Dispatch, AFramePassesEventsOnRelativeToItselfUnlessDisabled) {
  Journal.clear();
  CLScene scene;
  CLCFrame frame;
  Probe child("C");
  frame.SetRect(100, 100, 200, 200);
  child.SetRect(10, 10, 20, 20);
  frame.AddChild(&child);
  scene.AddComponent(&frame);
  // Each level subtracts its own origin: 115 - 100 for the frame, then 15 - 10 for the child,
  // which sees 5,5.
  scene.OnEvent(Mouse(MouseDown, 115, 115));
  // The child sees 112 - 110 = 2 and 129 - 110 = 19, the last whole row inside its height of 20.
  // Its first move arrives as an In, even after a click.
  scene.OnEvent(Mouse(MouseMove, 112, 129));
  frame.DisableEvents();
  EXPECT_FALSE(frame.AreEventsEnabled());
  // Repeats the first click, which now leaves no line, because a disabled frame keeps events from
  // its children as well.
  scene.OnEvent(Mouse(MouseDown, 115, 115));
  EXPECT_EQ(Journal, (Lines{"C.MouseDown(5,5) b0", "C.MouseIn(2,19)"}));
}

namespace {
class WithComponents : public FrameLoop {
 protected:
  void SetUp() override {
    FrameLoop::SetUp();
    scene.AddComponent(&box);
    // Covers 100 to 150 both ways, so the pointer at x 120 and 121 is inside, and at 400 and -10
    // it is outside.
    box.SetRect(100, 100, 50, 50);
    scene.Initialize();
    SceneMap[1] = &scene;
  }
  JournalScene scene{"S", 1};
  Probe box{"X"};
};
}  // namespace

TEST_F(WithComponents, AComponentSeesTheLoopsMouseEventsAsInMoveOut) {
  // The place of an action in this list is the frame number that Of takes below. The leading
  // nullptr leaves frame 0 without input.
  Run({nullptr, [&] { engine->MoveMouse(120, 130); }, [&] { engine->MoveMouse(121, 130); },
       [&] { engine->MoveMouse(400, 130); }, [&] { engine->MoveMouse(-10, 130); }});
  EXPECT_EQ(Of(1, "X.M"), (Lines{"X.MouseIn(20,30)"}));
  EXPECT_EQ(Of(2, "X.M"), (Lines{"X.MouseMove(21,30)"}));
  EXPECT_EQ(Of(3, "X.M"), (Lines{"X.MouseOut(300,30)"}));
  // The pointer went from one outside position to another, so the Out of frame 3 is not repeated.
  EXPECT_EQ(Of(4, "X.M"), Lines{});
  EXPECT_EQ(Of(4, "X.D"), (Lines{"X.Draw at 100,100 alpha 255"}));
}
