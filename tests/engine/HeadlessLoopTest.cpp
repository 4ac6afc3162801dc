// The loop of the headless engine: frame-time rules, callbacks, focus, exit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"

namespace {
// One letter per callback, in call order; the callbacks are plain functions, so they report
// through globals.
std::vector<char> Calls;
bool FrameResult = false;
bool ExitAnswer = true;

bool OnFrame() {
  Calls.push_back('F');
  // True asks the loop to end, before the render callback of that step.
  return FrameResult;
}
bool OnRender() {
  Calls.push_back('R');
  return false;
}
bool OnLost() {
  Calls.push_back('L');
  return false;
}
bool OnGain() {
  Calls.push_back('G');
  return false;
}
bool OnExit() {
  Calls.push_back('X');
  // False refuses a close and lets the loop go on.
  return ExitAnswer;
}

class HeadlessLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    Hge = CreateGameEngine(EngineBackend::Headless);
    engine = HeadlessHge();
    ASSERT_NE(engine, nullptr);
    Hge->System_SetStateFunc(EngineFuncState::Frame, OnFrame);
    Hge->System_SetStateFunc(EngineFuncState::Render, OnRender);
    Hge->System_SetStateFunc(EngineFuncState::FocusLost, OnLost);
    Hge->System_SetStateFunc(EngineFuncState::FocusGain, OnGain);
    Hge->System_SetStateFunc(EngineFuncState::Exit, OnExit);
    ASSERT_TRUE(Hge->System_Initiate());
  }
  void TearDown() override {
    if (Hge) Hge->Release();
  }
  std::string Seen() const { return std::string(Calls.begin(), Calls.end()); }
  HeadlessEngine* engine = nullptr;
};
}  // namespace

TEST_F(HeadlessLoop, ReportsFrameTimesByTheLongFrameRule) {
  struct Row {
    double measured;
    bool fullScreenVSync;
    float reported;
  };
  // Times up to and including 0.2 pass unchanged. The longer ones are replaced, by 0.016 at rate
  // 60 and by 0.01 under full-screen vsync, so 3.0 does not make the game leap.
  const Row rows[] = {
      {0.016, false, 0.016f}, {0.02, false, 0.02f}, {0.021, false, 0.021f},
      {0.2, false, 0.2f},     {0.2001, false, 0.016f}, {3.0, false, 0.016f},
      {0.2001, true, 0.01f},  {0.05, true, 0.05f},
  };
  for (const Row& row : rows) {
    // Engine states outlast a step, so both are set for every row.
    Hge->System_SetStateBool(EngineBoolState::Windowed, !row.fullScreenVSync);
    Hge->System_SetStateInt(EngineIntState::FrameRate, row.fullScreenVSync ? FrameRateVSync : 60);
    engine->SetFrameTime(row.measured);
    ASSERT_TRUE(engine->StepFrame());
    EXPECT_FLOAT_EQ(Hge->Timer_GetDelta(), row.reported) << row.measured;
  }
}

TEST_F(HeadlessLoop, FrameThenRenderAndInactiveWindowOnlyRenders) {
  engine->StepFrame();
  engine->SetFocus(false);
  engine->SetFocus(false);  // no change, no second call
  engine->StepFrame();
  engine->SetFocus(true);
  engine->StepFrame();
  // FR for the active step, L for the one real loss of focus, R alone while inactive, then G and
  // FR again.
  EXPECT_EQ(Seen(), "FRLRGFR");
}

TEST_F(HeadlessLoop, FrameCallbackTrueEndsTheLoopWithoutRender) {
  FrameResult = true;
  EXPECT_FALSE(engine->StepFrame());
  EXPECT_EQ(Seen(), "F");
  // An ended loop stays ended: this step calls nothing.
  EXPECT_FALSE(engine->StepFrame());
  EXPECT_EQ(Seen(), "F");
}

TEST_F(HeadlessLoop, CloseAsksTheExitCallback) {
  ExitAnswer = false;
  engine->Close();
  EXPECT_TRUE(engine->StepFrame());
  ExitAnswer = true;
  engine->Close();
  EXPECT_FALSE(engine->StepFrame());
  // The first X is refused and its step goes on to F and R; the second is accepted, so nothing
  // follows it.
  EXPECT_EQ(Seen(), "XFRX");
}

TEST_F(HeadlessLoop, StartRunsUntilTheFrameLimitWithScriptedFrames) {
  std::vector<int> frames;
  engine->SetBeforeFrame([&](int frame) { frames.push_back(frame); });
  engine->SetFrameLimit(3);
  EXPECT_TRUE(Hge->System_Start());
  // The hook counts frames from 0, so a limit of 3 gives 0, 1 and 2.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Seen(), "FRFRFR");
}
