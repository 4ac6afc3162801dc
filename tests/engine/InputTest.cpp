// Input as the game reads it: virtual-key codes from SDL keys, the mouse
// position rules inside and outside the window, typed characters queued one
// per frame, the wheel of one frame.
#include <gtest/gtest.h>
#include <SDL.h>

#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/sdl/KeyMap.h"

TEST(KeyMap, SdlKeysBecomeVirtualKeyCodes) {
  struct Row {
    SDL_Keycode key;
    SDL_Scancode scancode;
    int vk;
  };
  const Row rows[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_9, SDL_SCANCODE_9, '9'},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
      {SDLK_TAB, SDL_SCANCODE_TAB, 9},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
      {SDLK_LALT, SDL_SCANCODE_LALT, 18},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
      {SDLK_HOME, SDL_SCANCODE_HOME, 36},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
      {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
      {SDLK_F1, SDL_SCANCODE_F1, 112},
      {SDLK_F12, SDL_SCANCODE_F12, 123},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
      // A Cyrillic layout: the letter key keeps its place's code.
      {0x0444, SDL_SCANCODE_A, 'A'},
      // The number pad without Num Lock still names its place.
      {SDLK_END, SDL_SCANCODE_KP_1, 97},
      {SDLK_F13, SDL_SCANCODE_F13, 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(VirtualKeyFromSdl(row.key, row.scancode), row.vk) << SDL_GetKeyName(row.key);
}

namespace {
class HeadlessInput : public ::testing::Test {
 protected:
  static bool Frame() { return false; }
  void SetUp() override {
    Hge = CreateGameEngine(EngineBackend::Headless);
    engine = HeadlessHge();
    Hge->System_SetStateFunc(EngineFuncState::Frame, Frame);
    ASSERT_TRUE(Hge->System_Initiate());
  }
  void TearDown() override { Hge->Release(); }
  std::pair<float, float> Mouse() {
    float x = -1, y = -1;
    Hge->Input_GetMousePos(&x, &y);
    return {x, y};
  }
  HeadlessEngine* engine = nullptr;
};
}  // namespace

TEST_F(HeadlessInput, MouseOutsideTheWindowFollowsThePointerUnlessAButtonIsHeld) {
  struct Row {
    float x, y;
    bool leftHeld;
    float wantX, wantY;
  };
  const Row rows[] = {
      {100, 200, false, 100, 200},     {0, 0, false, 0, 0},
      {1023, 767, false, 1023, 767},   {-20, 50, false, -20, 50},
      {1100, 800, false, 1100, 800},   {300, -5, false, 300, -5},
      // captured by a held button: kept on the screen
      {-20, 50, true, 0, 50},          {1100, 800, true, 1023, 767},
      {500, 400, true, 500, 400},
  };
  for (const Row& row : rows) {
    engine->SetButton(1, row.leftHeld);
    engine->MoveMouse(row.x, row.y);
    engine->StepFrame();
    EXPECT_EQ(Mouse(), std::make_pair(row.wantX, row.wantY)) << row.x << "," << row.y;
  }
  // Letting go outside: the next frame reports the pointer where it is.
  engine->SetButton(1, true);
  engine->MoveMouse(-30, 900);
  engine->StepFrame();
  EXPECT_EQ(Mouse(), std::make_pair(0.0f, 767.0f));
  engine->SetButton(1, false);
  engine->StepFrame();
  EXPECT_EQ(Mouse(), std::make_pair(-30.0f, 900.0f));
}

TEST_F(HeadlessInput, TypedCharactersWaitTheirTurnOnePerFrame) {
  engine->TypeText("a\xD0\x96");  // 'a' and CYRILLIC CAPITAL ZHE
  EXPECT_EQ(Hge->Input_GetChar(), 'a');
  engine->StepFrame();
  engine->TypeText("\xF0\x9F\x8D\xA3");  // a sushi, two UTF-16 units
  EXPECT_EQ(Hge->Input_GetChar(), 0x0416);
  engine->StepFrame();
  EXPECT_EQ(Hge->Input_GetChar(), 0xD83C);
  engine->StepFrame();
  EXPECT_EQ(Hge->Input_GetChar(), 0xDF63);
  engine->StepFrame();
  EXPECT_EQ(Hge->Input_GetChar(), 0);
}

TEST_F(HeadlessInput, WheelCountsForOneFrameAndKeysStayLive) {
  engine->ScrollWheel(1);
  engine->ScrollWheel(2);
  engine->PressKey(27);
  EXPECT_EQ(Hge->Input_GetMouseWheel(), 3);
  engine->StepFrame();
  EXPECT_EQ(Hge->Input_GetMouseWheel(), 0);
  EXPECT_TRUE(Hge->Input_GetKeyState(27));
  engine->StepFrame();
  EXPECT_TRUE(Hge->Input_GetKeyState(27));
  engine->ReleaseKey(27);
  EXPECT_FALSE(Hge->Input_GetKeyState(27));
  EXPECT_FALSE(Hge->Input_GetKeyState(-1));
  EXPECT_FALSE(Hge->Input_GetKeyState(256));
}

TEST_F(HeadlessInput, AQuickTapBetweenTwoFramesIsSeenDownForOneFrame) {
  static std::vector<bool> seen;
  seen.clear();
  Hge->System_SetStateFunc(EngineFuncState::Frame, [] {
    seen.push_back(Hge->Input_GetKeyState(1));
    return false;
  });
  engine->DeviceButton(1, true);
  engine->DeviceButton(1, false);  // a touchpad tap: both before the next poll
  engine->StepFrame();
  engine->StepFrame();
  // A press, release and press again before a poll leaves it held.
  engine->DeviceButton(1, true);
  engine->DeviceButton(1, false);
  engine->DeviceButton(1, true);
  engine->StepFrame();
  engine->StepFrame();
  engine->DeviceButton(1, false);  // a release after the press was seen is at once
  engine->StepFrame();
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true, false}));
}
