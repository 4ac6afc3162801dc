// The pause scroll and the confirmation after its quit, over a running
// level: every way out, the music around them, one button per click, and
// the software cursor.
#include <gtest/gtest.h>

#include "screens/subscenes/SubSceneFixture.h"

using namespace subscene_test;

namespace {

// Opens the two scrolls over level 3 and checks where each click or key leads, through the current
// scene ids, the level's state and the sound calls the engine recorded. Pause() starts a fresh
// level and clicks its pause button, so a loop can call it again after a round that left the
// level. The button sweep instead calls the scrolls' own methods and feeds them events directly.
class PauseConfirm : public SubScenes {
 protected:
  // Level 3 running, then the pause button.
  void Pause() {
    StartLevel(3);
    Frames(2);
    ClickOn(Scene().pauseButton);
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Pause));
  }
  void ClickButton(CSceneScrollMenu& s, int i) { ClickOn(s.Button(i)); }
};

TEST_F(PauseConfirm, EveryWayBackToTheLevelResumesTheMusicWhereItStood) {
  struct Way {
    const char* what;
    bool throughConfirm;
    int how;  // 0 the top button, 1 Escape, 2 the right button
  };
  const Way ways[] = {
      {"resume", false, 0},          {"Escape", false, 1},
      {"right button", false, 2},    {"quit, then back", true, 0},
      {"quit, then Escape", true, 1}, {"quit, then right button", true, 2},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Pause();
    // Kept from before the way back, so that the checks below can tell that this same channel goes
    // on and no new one was started.
    const ChannelHandle channel = Music().channel;
    ASSERT_TRUE(engine->ChannelPaused(channel));
    CSceneScrollMenu* open = pause.get();
    if (way.throughConfirm) {
      ClickButton(*pause, 2);
      EXPECT_EQ(CurrentSubSceneId, Id(SceneId::Confirm));
      open = confirm.get();
    }
    // Cleared once the scrolls are open, so the single Resume counted below can only come from the
    // way back.
    engine->ClearSoundCalls();
    if (way.how == 0) ClickButton(*open, 0);
    else if (way.how == 1) Key(27);
    else RightClick(600, 600);
    Frames(1);  // the level's first step without the scroll
    EXPECT_EQ(CurrentSubSceneId, 0u);
    EXPECT_EQ(Scene().state, GameSceneState::Playing);
    EXPECT_EQ(Calls(RecordingEngine::Call::Resume, Music().stream), 1);
    EXPECT_EQ(Plays(SoundMusic), 0);
    EXPECT_FALSE(engine->ChannelPaused(channel));
    EXPECT_EQ(menu.opened + splash.opened, 0);
  }
}

TEST_F(PauseConfirm, RestartBeginsTheLevelAfresh) {
  // The level is changed by hand before the restart, so that a value left over shows: 5000 ticks
  // could not pass the check for fewer than 5.
  Pause();
  CurrentLevel = 3;
  Scene().heldItem = {1, ItemKind::Ingredient};
  LevelBalance = 6000;
  LevelTicks = 5000;
  engine->ClearSoundCalls();
  ClickButton(*pause, 1);
  EXPECT_EQ(CurrentSubSceneId, 0u);
  EXPECT_EQ(CurrentSceneId, Id(SceneId::Game));
  EXPECT_EQ(Scene().state, GameSceneState::Playing);
  EXPECT_EQ(Scene().heldItem.kind, ItemKind::None);
  EXPECT_EQ(LevelBalance, StartBalance);
  EXPECT_LT(LevelTicks, 5u);
  // A restart plays the music from its start, where the ways back only resume it and count no new
  // play.
  EXPECT_EQ(Plays(SoundMusic), 1);
  EXPECT_TRUE(engine->StreamPlaying(Music().stream));
  // Reopened later, the scroll does not close at once.
  ClickOn(Scene().pauseButton);
  Frames(3);
  EXPECT_EQ(CurrentSubSceneId, Id(SceneId::Pause));
}

TEST_F(PauseConfirm, ConfirmationLeavesForTheMenuOrEndsTheGame) {
  struct Row {
    int button;
    StandInScene* scene;
  };
  for (const Row& row : {Row{1, &menu}, Row{2, &splash}}) {
    SCOPED_TRACE(row.button);
    Pause();
    ClickButton(*pause, 2);
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Confirm));
    ClickButton(*confirm, row.button);
    EXPECT_EQ(CurrentSceneId, row.scene->GetId());
    EXPECT_EQ(row.scene->opened, 1);
    EXPECT_EQ(CurrentSubSceneId, 0u);
    EXPECT_FALSE(engine->StreamPlaying(Music().stream));
    row.scene->opened = 0;
  }
}

// Which callbacks a click fired, and from which button.
std::vector<int> Fired;
// The callback is a plain function that gets only the button, so the scroll whose index it should
// look up has to be kept here.
CSceneScrollMenu* Watched = nullptr;
void Record(CLCBlinkButton* button) { Fired.push_back(Watched->ButtonIndex(button)); }

TEST_F(PauseConfirm, OneClickFiresOneButtonAtMostAnywhereOnTheScroll) {
  StartLevel(3);
  Frames(1);
  for (CSceneScrollMenu* s : {static_cast<CSceneScrollMenu*>(pause.get()),
                              static_cast<CSceneScrollMenu*>(confirm.get())}) {
    SCOPED_TRACE(s->GetId());
    // Opened and later closed by direct calls, in mirrored order, without the level's pause
    // button.
    s->Begin();
    s->Resume();
    Watched = s;
    // Takes the place of the scrolls' own callbacks, so a click is only recorded and the sweep can
    // go on over the same open scroll.
    for (int i = 0; i < 3; ++i) s->Button(i).SetCallback(Record);
    for (float y = 180; y <= 330; y += 1) {
      SCOPED_TRACE(y);
      Fired.clear();
      s->OnEvent(CLEventMouseMove(524, y, 0, 0, 0, 0, 0));
      s->OnEvent(CLEventMouseDown(524, y, 1, 0, 0, ButtonLeft, 0));
      s->OnEvent(CLEventMouseUp(524, y, 0, 0, 0, ButtonLeft, 0));
      // The bands touch: 228 belongs to button 0 and 229 to button 1, so a click on an edge must
      // fire exactly one. Above 186 and from 324 on, none may fire.
      const int want = y < 186 ? -1 : y < 229 ? 0 : y < 276 ? 1 : y < 324 ? 2 : -1;
      if (want < 0) EXPECT_TRUE(Fired.empty());
      else EXPECT_EQ(Fired, std::vector<int>{want});
    }
    s->Pause();
    s->End();
  }
}

TEST_F(PauseConfirm, TheArrowFollowsThePointerOnlyWithTheCustomCursor) {
  for (bool custom : {true, false}) {
    SCOPED_TRACE(custom);
    CustomCursorOption = custom;
    Pause();
    EXPECT_EQ(pause->Cursor().IsVisible(), custom);
    EXPECT_EQ(Hge->System_GetStateBool(EngineBoolState::HideMouse), custom);
    MoveTo(-20, 300);  // out of the window
    EXPECT_FALSE(pause->Cursor().IsVisible());
    MoveTo(500, 300);
    EXPECT_EQ(pause->Cursor().IsVisible(), custom);
    // The position is checked in both rounds: it follows the pointer even while the arrow is not
    // shown.
    EXPECT_EQ(pause->Cursor().GetX(), 500);
    EXPECT_EQ(pause->Cursor().GetY(), 300);
  }
}

}  // namespace
