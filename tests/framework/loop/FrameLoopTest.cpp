// The frame loop on the headless engine with a scripted clock and input:
// the forced mouse event, logic steps, scene and subscene switching, the
// end of the loop, event order, focus and exit.
#include <gtest/gtest.h>

#include "framework/loop/SceneJournal.h"

namespace {
// Runs the engine's frame loop for a few frames at a time and compares what the scenes received
// with an exact list for each frame. Scenes sit in SceneMap and subscenes in SubSceneMap, each
// under its own id. A test hands Run one callback per frame; the callback runs just before its
// frame and changes the input, a scene's next field or the current subscene. The scenes note each
// call in Journal, and Frame and Of read it back by frame number, counted from 0. A run may stop
// before its last callback, and FramesRun then tells how far it got.
class Scenes : public FrameLoop {
 protected:
  void SetUp() override {
    FrameLoop::SetUp();
    SceneMap[1] = &a;
    SceneMap[2] = &b;
    SubSceneMap[1] = &p;
    SubSceneMap[2] = &q;
  }
  // The maps hold pointers to these fixture members. They are destroyed only after TearDown has
  // called CLEngine::Free, so the engine never outlives its scenes. The number given here equals
  // the key in the map.
  JournalScene a{"A", 1}, b{"B", 2}, p{"P", 1}, q{"Q", 2};
};
}  // namespace

TEST_F(Scenes, StartOpensSceneOneAndTheFirstFrameSendsOneMouseEvent) {
  struct Row {
    float x, y;
    const char* event;
  };
  // The forced event comes even when the pointer rests at 0,0. The window is 1024 wide, so x runs
  // from 0 to 1023: both -5 and 1024 lie outside and give MouseOut instead of MouseMove.
  const Row rows[] = {{0, 0, "A.MouseMove(0,0)"},
                      {300, 200, "A.MouseMove(300,200)"},
                      {-5, 10, "A.MouseOut(-5,10)"},
                      {1024, 100, "A.MouseOut(1024,100)"}};
  for (const Row& row : rows) {
    Journal.clear();
    engine->MoveMouse(row.x, row.y);
    SceneChanged = true;  // as at program start
    // Puts the last position back inside the window. Going from one outside point to another gives
    // MouseMove, so without this the 1024 row, coming after the -5 row, would not get its
    // MouseOut.
    MouseX = MouseY = 0;
    RunFrames(2);
    EXPECT_EQ(Frame(0), (Lines{row.event, "A.Update", "A.Draw"})) << row.event;
    EXPECT_EQ(Frame(1), (Lines{"A.Update", "A.Draw"})) << "no movement, no event";
  }
  EXPECT_TRUE(LogInOrder({"INFO     CLEngine::FrameFunc: Opening scene - 1",
                          "INFO     CLEngine::FrameFunc: Opening null subscene"}));
  // Journal was cleared for the last row, so these lines belong to its run alone: the scene is
  // begun and resumed before frame 0 is announced.
  EXPECT_EQ(Journal[0], "A.Begin");
  EXPECT_EQ(Journal[1], "A.Resume");
  EXPECT_EQ(Journal[2], "frame 0");
}

TEST_F(Scenes, FramesLongerThanTwoHundredthsGetTwoSteps) {
  struct Row {
    double measured;
    int steps;
  };
  // Both limits belong to the two-step range's lower neighbour and to the range itself: 0.02 still
  // gets one step, 0.2 still gets two. Above 0.2 the loop drops back to one step, so a stall of 5
  // seconds is not caught up.
  const Row rows[] = {{0.016, 1}, {0.02, 1}, {0.021, 2}, {0.2, 2}, {0.2001, 1}, {5.0, 1}};
  for (const Row& row : rows) {
    for (bool subscene : {false, true}) {
      Journal.clear();
      Run({[&] {
        engine->SetFrameTime(row.measured);
        if (subscene) CLEngine::RunSubScene(1);
      }});
      // Only the top scene is stepped. With a subscene open, a frame of 0.021 gives P two updates
      // and A none.
      EXPECT_EQ(Count(Frame(0), "A.Update"), subscene ? 0 : row.steps) << row.measured;
      EXPECT_EQ(Count(Frame(0), "P.Update"), subscene ? row.steps : 0) << row.measured;
      // The next pass expects A to get the updates, so the subscene must be closed again here.
      if (subscene) CLEngine::RunSubScene(0);
    }
  }
}

TEST_F(Scenes, ASceneSwitchSendsAMouseEventInTheSameFrame) {
  Run({nullptr, [&] { a.next = 2; }, nullptr});
  // The request is taken up before the update, so A gets no Update or Draw in this frame and B
  // gets both. The pointer never moved; the MouseMove comes from the switch alone.
  EXPECT_EQ(Frame(1), (Lines{"A.Pause", "A.End", "B.Begin", "B.Resume", "B.MouseMove(0,0)",
                             "B.Update", "B.Draw"}));
  EXPECT_EQ(Frame(2), (Lines{"B.Update", "B.Draw"}));
  EXPECT_EQ(CurrentSceneId, 2u);
  EXPECT_TRUE(LogInOrder({"CLEngine::FrameFunc: Closing scene - 1",
                          "CLEngine::FrameFunc: Opening scene - 2"}));
}

TEST_F(Scenes, ASubsceneSwitchSendsItsMouseEventInTheNextFrame) {
  Run({[&] { CLEngine::RunSubScene(1); }, nullptr, [&] { p.next = 2; }, nullptr, nullptr});
  EXPECT_EQ(Frame(1), (Lines{"P.Update", "A.Draw", "P.Draw"}));
  // Q is updated and drawn in the frame of the switch, but its forced mouse event waits until
  // frame 3. A scene switch differs here, sending the event at once.
  EXPECT_EQ(Frame(2), (Lines{"P.Pause", "P.End", "Q.Begin", "Q.Resume", "Q.Update", "A.Draw",
                             "Q.Draw"}));
  EXPECT_EQ(Frame(3), (Lines{"Q.MouseMove(0,0)", "Q.Update", "A.Draw", "Q.Draw"}));
  EXPECT_EQ(Frame(4), (Lines{"Q.Update", "A.Draw", "Q.Draw"}));
  EXPECT_EQ(CurrentSubSceneId, 2u);
  EXPECT_TRUE(LogInOrder({"CLEngine::FrameFunc: Closing subscene - 1",
                          "CLEngine::FrameFunc: Opening subscene - 2"}));
}

TEST_F(Scenes, ClosingTheSubsceneGoesBackToTheScene) {
  Run({[&] { CLEngine::RunSubScene(1); }, [&] { p.next = SceneIdClose; }, nullptr});
  // In the closing frame nothing is updated: P is gone and A is only drawn. A gets its forced
  // mouse event and its first update one frame later.
  EXPECT_EQ(Frame(1), (Lines{"P.Pause", "P.End", "A.Draw"}));
  EXPECT_EQ(Frame(2), (Lines{"A.MouseMove(0,0)", "A.Update", "A.Draw"}));
  EXPECT_EQ(CurrentSubSceneId, 0u);
  EXPECT_TRUE(LogInOrder({"CLEngine::FrameFunc: Closing subscene - 1",
                          "CLEngine::FrameFunc: Opening null subscene"}));
}

TEST_F(Scenes, RunSceneAndRunSubSceneFromHandlersForceNoMouseEvent) {
  a.onEvent = [](const CLEvent& e) {
    if (e.type == KeyPress) CLEngine::RunScene(2);
  };
  // S is still held in frame 4, but B is not updated while P is open, so P is opened only once.
  b.onUpdate = [&] {
    if (CurrentSubSceneId == 0 && engine->Input_GetKeyState('S')) CLEngine::RunSubScene(1);
  };
  Run({nullptr, [&] { engine->PressKey('K'); }, nullptr, [&] { engine->PressKey('S'); }, nullptr});
  // The switch happens inside the event handler, and the same frame goes on with B's update and
  // draw. Frame 2 shows that no mouse event is owed afterwards, unlike a switch asked for through
  // next.
  EXPECT_EQ(Frame(1), (Lines{"A.KeyPress 75", "A.Pause", "A.End", "B.Begin", "B.Resume",
                             "B.Update", "B.Draw"}));
  EXPECT_EQ(Frame(2), (Lines{"B.Update", "B.Draw"}));
  // P is opened in the middle of B's update and still gets its own update in this frame.
  EXPECT_EQ(Frame(3), (Lines{"B.KeyPress 83", "B.Update", "P.Begin", "P.Resume", "P.Update",
                             "B.Draw", "P.Draw"}));
  EXPECT_EQ(Frame(4), (Lines{"P.Update", "B.Draw", "P.Draw"}));
  EXPECT_TRUE(LogInOrder({"CLEngine::RunScene: Closing scene - 1",
                          "CLEngine::RunScene: Opening scene - 2",
                          "CLEngine::RunSubScene: Closing subscene - 0",
                          "CLEngine::RunSubScene: Opening subscene - 1"}));
}

TEST_F(Scenes, RunSceneClosesAnOpenSubsceneFirst) {
  p.onEvent = [](const CLEvent& e) {
    if (e.type == KeyPress) CLEngine::RunScene(2);
  };
  Run({[&] { CLEngine::RunSubScene(1); }, [&] { engine->PressKey('R'); }, nullptr});
  // Closing runs from the top down: P is paused and ended before A, and only then does B begin.
  EXPECT_EQ(Frame(1), (Lines{"P.KeyPress 82", "P.Pause", "P.End", "A.Pause", "A.End", "B.Begin",
                             "B.Resume", "B.Update", "B.Draw"}));
  EXPECT_EQ(CurrentSubSceneId, 0u);
  EXPECT_TRUE(LogInOrder({"CLEngine::RunScene: Closing subscene - 1",
                          "CLEngine::RunScene: Running null subscene",
                          "CLEngine::RunScene: Closing scene - 1",
                          "CLEngine::RunScene: Opening scene - 2"}));
}

TEST_F(Scenes, RequestingTheCloseIdEndsTheLoopWithoutPolling) {
  for (bool withSubscene : {false, true}) {
    Journal.clear();
    // The move and the key press are set just before the closing frame. If that frame read the
    // input, MouseX would become 50 and KeyStates[27] would be set.
    Run({[&] {
           if (withSubscene) CLEngine::RunSubScene(1);
         },
         [&] {
           a.next = SceneIdClose;
           engine->MoveMouse(50, 60);
           engine->PressKey(27);
         },
         nullptr});
    // Here the scene closes before its subscene, the reverse of the order RunScene uses.
    const Lines closing = withSubscene ? Lines{"A.Pause", "A.End", "P.Pause", "P.End"}
                                       : Lines{"A.Pause", "A.End"};
    EXPECT_EQ(Frame(1), closing);
    // Frames 0 and 1 ran; the third callback is never reached.
    EXPECT_EQ(engine->FramesRun(), 2);
    EXPECT_EQ(MouseX, 0.0f) << "no poll";
    EXPECT_EQ(KeyStates[27], 0);
    EXPECT_EQ(CurrentSceneId, 1u);
    // Ready for the next round.
    engine->ReleaseKey(27);
    engine->MoveMouse(0, 0);
    CurrentSubSceneId = 0;
    a.Begin();
    a.Resume();
  }
  EXPECT_TRUE(LogInOrder({"CLEngine::FrameFunc: Closing scene - 1",
                          "CLEngine::FrameFunc: Closing null subscene",
                          "CLEngine::FrameFunc: Closing scene - 1",
                          "CLEngine::FrameFunc: Closing subscene - 1",
                          "CLEngine::FrameFunc: Opening null subscene",
                          "CLEngine::FrameFunc: Closing null subscene"}));
}

TEST_F(Scenes, RunSceneWithTheCloseIdEndsTheLoopAtTheNextFrame) {
  a.onEvent = [](const CLEvent& e) {
    if (e.type == MouseDown) CLEngine::RunScene(SceneIdClose);
  };
  Run({nullptr, [&] { engine->SetButton(1, true); }, nullptr, nullptr});
  // Closing from the handler cuts the frame short, with neither update nor draw. The loop itself
  // ends in frame 2, which stays empty but is counted, hence three frames run.
  EXPECT_EQ(Frame(1), (Lines{"A.MouseDown(0,0) b0", "A.Pause", "A.End"}));
  EXPECT_EQ(Frame(2), Lines{});
  EXPECT_EQ(engine->FramesRun(), 3);
  EXPECT_EQ(CurrentSceneId, 0u);
}

TEST_F(Scenes, AnOpenSubsceneFreezesTheSceneWhileBothAreDrawn) {
  Run({[&] { CLEngine::RunSubScene(1); },
       [&] {
         engine->MoveMouse(200, 100);
         engine->PressKey('X');
       },
       [&] { engine->SetButton(2, true); }});
  for (int frame = 0; frame < 3; ++frame) {
    // This holds for frame 0 too: the subscene is opened before it, so even the mouse event forced
    // at the start does not reach A.
    EXPECT_EQ(Of(frame, "A."), (Lines{"A.Draw"})) << frame;
    EXPECT_EQ(Count(Frame(frame), "P.Draw"), 1);
  }
  EXPECT_EQ(Of(1, "P."), (Lines{"P.MouseMove(200,100)", "P.KeyPress 88", "P.Update", "P.Draw"}));
  EXPECT_EQ(Of(2, "P."), (Lines{"P.MouseDown(200,100) b1", "P.Update", "P.Draw"}));
  EXPECT_EQ(Frame(1).back(), "P.Draw");
}

TEST_F(Scenes, OneFrameSendsItsEventsInTheFixedOrder) {
  // Button 4 goes down one frame early, so that letting it go in frame 1 has a press to end and
  // gives MouseUp.
  Run({[&] { engine->SetButton(4, true); },
       [&] {
         engine->MoveMouse(10, 20);
         engine->SetButton(1, true);
         engine->SetButton(2, true);
         engine->SetButton(4, false);
         engine->ScrollWheel(1);
         engine->TypeText("x");
         engine->PressKey('A');
         engine->PressKey(13);
       },
       nullptr, [&] { engine->ReleaseKey('A'); }});
  EXPECT_EQ(Of(1, "A.M"), (Lines{"A.MouseMove(10,20)", "A.MouseDown(10,20) b0",
                                 "A.MouseDown(10,20) b1", "A.MouseUp(10,20) b2",
                                 "A.MouseWheel(10,20) w1"}));
  // Key presses come in order of key code, not of pressing: 13 precedes 65 although A was pressed
  // first. The typed symbol comes before both.
  EXPECT_EQ(Frame(1), (Lines{"A.MouseMove(10,20)", "A.MouseDown(10,20) b0",
                             "A.MouseDown(10,20) b1", "A.MouseUp(10,20) b2",
                             "A.MouseWheel(10,20) w1", "A.Symbol 120", "A.KeyPress 13",
                             "A.KeyPress 65", "A.Update", "A.Draw"}));
  EXPECT_EQ(Frame(2), (Lines{"A.Update", "A.Draw"})) << "held keys press once";
  EXPECT_EQ(Frame(3), (Lines{"A.KeyRelease 65", "A.Update", "A.Draw"}));
}

TEST_F(Scenes, MouseEventsCarryTheButtonsAndWheelAndKeyEventsOnlyTheirCode) {
  std::vector<CLEvent> seen;
  a.onEvent = [&](const CLEvent& e) { seen.push_back(e); };
  Run({[&] {
    engine->MoveMouse(7, 8);
    engine->SetButton(1, true);
    engine->SetButton(4, true);
    engine->ScrollWheel(-2);
    engine->PressKey(27);
  }});
  ASSERT_GE(seen.size(), 4u);
  // Entry 0 is the mouse move, so entry 1 is the press of the left button. It already shows the
  // middle button and the wheel, because each mouse event carries the whole mouse state of the
  // frame.
  const CLEvent& down = seen[1];
  ASSERT_EQ(down.type, MouseDown);
  EXPECT_EQ(down.data.mouse.left, 1);
  EXPECT_EQ(down.data.mouse.middle, 1);
  EXPECT_EQ(down.data.mouse.right, 0);
  EXPECT_EQ(down.data.mouse.wheel, -2);
  const CLEvent& key = seen.back();
  ASSERT_EQ(key.type, KeyPress);
  EXPECT_EQ(key.data.keyboard.key, 27);
  // A key event fills the first 4 bytes of the shared data and a mouse event the first 16. The
  // rest must be zero, with nothing left over from another event.
  for (int i = 4; i < 32; ++i) EXPECT_EQ(key.data.bytes[i], 0) << i;
  for (int i = 16; i < 32; ++i) EXPECT_EQ(down.data.bytes[i], 0) << i;
}

TEST_F(Scenes, ThePointerLeavingAndComingBack) {
  Run({[&] { engine->MoveMouse(500, 300); }, [&] { engine->MoveMouse(-40, 300); },
       [&] { engine->MoveMouse(-80, 900); }, [&] { engine->MoveMouse(20, 30); }, nullptr});
  EXPECT_EQ(Of(1, "A.Mouse"), (Lines{"A.MouseOut(-40,300)"}));
  // Both points are outside, so this is a plain move; MouseOut and MouseIn mark only the crossing
  // of the window's edge.
  EXPECT_EQ(Of(2, "A.Mouse"), (Lines{"A.MouseMove(-80,900)"}));
  EXPECT_EQ(Of(3, "A.Mouse"), (Lines{"A.MouseIn(20,30)"}));
  EXPECT_EQ(Of(4, "A.Mouse"), Lines{});
}

TEST_F(Scenes, FocusAndExitGoToTheTopScene) {
  Run({[&] { engine->SetFocus(false); },
       [&] {
         engine->SetFocus(true);
         CLEngine::RunSubScene(1);
       },
       [&] {
         engine->SetFocus(false);
         engine->SetFocus(true);
         p.mayExit = false;
         engine->Close();
       },
       [&] {
         p.next = SceneIdClose;
       },
       [&] { engine->Close(); }, nullptr});
  EXPECT_EQ(Frame(0), (Lines{"A.FocusLost", "A.Draw"})) << "inactive: drawn, not updated";
  EXPECT_EQ(Frame(1)[0], "A.FocusGained");
  // P refuses the exit through mayExit, so the frame carries on with its update and draws.
  EXPECT_EQ(Frame(2), (Lines{"P.FocusLost", "P.FocusGained", "P.Exit", "P.Update", "A.Draw",
                             "P.Draw"}));
  // A allows the exit, so the loop stops at once without update or draw, and the sixth callback
  // never runs.
  EXPECT_EQ(Frame(4), (Lines{"A.Exit"}));
  EXPECT_EQ(engine->FramesRun(), 5);
  EXPECT_TRUE(LogInOrder({"INFO     CLEngine::LostFocusFunc: Focus lost",
                          "INFO     CLEngine::FocusGainFunc: Focus gained"}));
}
