// The end of a level and the level's side of the subscenes over it: the win
// and loss thresholds, where the level goes once the result card closed,
// the pause and cookbook buttons and the music around the pause, and no
// tip over a result card. The subscenes are stand-ins here that only open
// and close; the real ones are tested with the screens.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/loop/SceneId.h"
#include "game/level/LevelHandOver.h"
#include "level/LevelFixture.h"

using namespace level_test;

namespace {

std::uint32_t Id(SceneId id) { return static_cast<std::uint32_t>(id); }

class LevelEnd : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    for (StandInSubScene* s : {&pause, &cookBook, &win, &loose}) SubSceneMap[s->GetId()] = s;
  }
  void TearDown() override {
    LevelFixture::TearDown();
    for (StandInSubScene* s : {&pause, &cookBook, &win, &loose}) SubSceneMap.erase(s->GetId());
  }

  // The level at this balance for its next step.
  void StepWithBalance(int balance) {
    LevelBalance = balance;
    Frames(1);
  }
  // The open stand-in closes at the next frame; the frame after it is the
  // level's first step with no subscene open.
  void CloseSubScene(StandInSubScene& s) {
    s.request = SceneIdClose;
    Frames(2);
  }
  CLSound& Music() { return Scene().sounds[SoundMusic]; }
  bool MusicPlays() { return engine->StreamPlaying(Music().stream); }
  int Count(RecordingEngine::Call call, StreamHandle stream) {
    const auto& calls = engine->SoundCalls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) {
      return c.call == call && c.stream == stream;
    }));
  }

  StandInSubScene pause{Id(SceneId::Pause)}, cookBook{Id(SceneId::CookBook)},
      win{Id(SceneId::Win)}, loose{Id(SceneId::Loose)};
};

TEST_F(LevelEnd, BalanceThresholdsEndTheLevelWithItsSoundAndCard) {
  struct Row {
    int balance;
    GameSceneState state;
    std::uint32_t subscene;
  };
  const Row rows[] = {
      {9900, GameSceneState::Playing, 0},
      {9901, GameSceneState::Won, Id(SceneId::Win)},
      {10000, GameSceneState::Won, Id(SceneId::Win)},
      {10, GameSceneState::Playing, 0},
      {9, GameSceneState::Lost, Id(SceneId::Loose)},
      {0, GameSceneState::Lost, Id(SceneId::Loose)},
      // Read unsigned: a balance gone below zero is a huge number.
      {-5, GameSceneState::Won, Id(SceneId::Win)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.balance);
    StartLevel(5);
    Frames(2);
    engine->ClearSoundCalls();
    ASSERT_TRUE(MusicPlays());
    StepWithBalance(row.balance);
    CSceneGame& s = Scene();
    const bool ended = row.state != GameSceneState::Playing;
    EXPECT_EQ(s.state, row.state);
    EXPECT_EQ(CurrentSubSceneId, row.subscene);
    EXPECT_EQ(MusicPlays(), !ended);
    EXPECT_EQ(Plays(SoundLevelComplete), row.state == GameSceneState::Won ? 1 : 0);
    EXPECT_EQ(Plays(SoundLevelDefeat), row.state == GameSceneState::Lost ? 1 : 0);
    EXPECT_EQ(s.dimImage.IsVisible(), ended);
    if (ended) {
      EXPECT_FALSE(s.cursorImage.IsVisible());
      // The level stands while its card is open.
      const std::uint64_t ticks = LevelTicks;
      Frames(5);
      EXPECT_EQ(LevelTicks, ticks);
      EXPECT_EQ(s.state, row.state);
    }
  }
}

// A window closed over the win card must not lose the level: the win is in
// the record from the winning step on, and ending the level later changes
// nothing more.
TEST_F(LevelEnd, AWinIsRecordedAtOnceAndOnlyOnce) {
  struct Row {
    int balance;
    std::uint32_t completed;
  };
  for (const Row& row : {Row{5, 4}, Row{9901, 5}}) {
    SCOPED_TRACE(row.balance);
    ProgressRecord record = QuietRecord();
    record.levelsCompleted = 4;
    StartLevel(5, record);
    Frames(2);
    StepWithBalance(row.balance);
    EXPECT_EQ(GetCurrentRecord().levelsCompleted, row.completed);
    Scene().End();
    EXPECT_EQ(GetCurrentRecord().levelsCompleted, row.completed);
  }
}

TEST_F(LevelEnd, TimeUpIsLostInTheSameStepAfterTheClockShowsIt) {
  StartLevel(2);
  Frames(1);
  LevelTicks = 900 * 60 - 1;  // level 2 runs out at 15:00
  Frames(1);
  EXPECT_EQ(LevelBalance, 0);
  EXPECT_EQ(Scene().state, GameSceneState::Lost);
  EXPECT_EQ(CurrentSubSceneId, Id(SceneId::Loose));
  EXPECT_EQ(Scene().clockLabel.GetText(), u"15:00");
}

TEST_F(LevelEnd, AClosedResultCardLeadsToTheMenuMapOrTheClosingEpigraph) {
  struct Row {
    std::uint32_t level;
    int balance;
    std::uint32_t next;
  };
  const Row rows[] = {
      {1, 9950, Id(SceneId::Menu)},
      {1, 5, Id(SceneId::Menu)},
      {40, 9950, Id(SceneId::Epigraph)},
      {40, 5, Id(SceneId::Menu)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level * 100000 + row.balance);
    MenuRequestedPage = MenuPage::Main;
    StartLevel(row.level);
    Frames(1);
    StepWithBalance(row.balance);
    StandInSubScene& card = row.balance > 9900 ? win : loose;
    EXPECT_EQ(card.opened, 1);
    Frames(3);
    EXPECT_EQ(Scene().GetNextScene(), 0u);
    EXPECT_EQ(MenuRequestedPage, MenuPage::Main);
    card.request = SceneIdClose;
    Frames(1);  // the card closes at the end of this frame
    EXPECT_EQ(Scene().GetNextScene(), 0u);
    Frames(1);  // the level's first step without it
    EXPECT_EQ(Scene().GetNextScene(), row.next);
    EXPECT_EQ(MenuRequestedPage, MenuPage::Level);
    card.opened = 0;
  }
}

TEST_F(LevelEnd, PauseStopsTheLevelAndItsMusicWhichGoesOnFromWhereItStood) {
  StartLevel(3);
  Frames(2);
  CSceneGame& s = Scene();
  const ChannelHandle channel = Music().channel;
  engine->ClearSoundCalls();
  ClickOn(s.pauseButton);
  EXPECT_EQ(s.state, GameSceneState::Paused);
  EXPECT_EQ(pause.opened, 1);
  EXPECT_TRUE(engine->ChannelPaused(channel));
  EXPECT_TRUE(s.dimImage.IsVisible());
  EXPECT_FALSE(s.cursorImage.IsVisible());
  const std::uint64_t ticks = LevelTicks;
  Frames(30);
  EXPECT_EQ(LevelTicks, ticks);

  CloseSubScene(pause);
  EXPECT_EQ(s.state, GameSceneState::Playing);
  EXPECT_FALSE(engine->ChannelPaused(channel));
  EXPECT_EQ(Count(RecordingEngine::Call::Resume, Music().stream), 1);
  EXPECT_EQ(Plays(SoundMusic), 0);
  EXPECT_EQ(Music().channel, channel);
  Frames(1);
  EXPECT_FALSE(s.dimImage.IsVisible());
  EXPECT_GT(LevelTicks, ticks);
}

TEST_F(LevelEnd, MusicThatStoppedDuringThePauseStartsAgain) {
  StartLevel(3);
  Frames(2);
  ClickOn(Scene().pauseButton);
  // Something stopped the music meanwhile: there is no channel to resume.
  Hge->Channel_Stop(Music().channel);
  Music().playing = false;
  engine->ClearSoundCalls();
  CloseSubScene(pause);
  ASSERT_EQ(Plays(SoundMusic), 1);
  const RecordingEngine::SoundCall& play = engine->SoundCalls().back();
  EXPECT_TRUE(play.loop);
  EXPECT_EQ(play.volume, 7 * MusicVolume);
  EXPECT_TRUE(Music().playing);
  EXPECT_TRUE(MusicPlays());
}

TEST_F(LevelEnd, CookBookButtonOpensTheBookAndTheLevelPlaysOnAfterIt) {
  StartLevel(3);
  Frames(2);
  CSceneGame& s = Scene();
  ClickOn(s.bookButton);
  EXPECT_EQ(s.state, GameSceneState::CookBook);
  EXPECT_EQ(cookBook.opened, 1);
  EXPECT_TRUE(s.dimImage.IsVisible());
  // The pause and book buttons take no click while the book is up.
  Frames(1);
  EXPECT_TRUE(MusicPlays());
  cookBook.request = SceneIdClose;
  Frames(1);
  const std::uint64_t ticks = LevelTicks;
  Frames(1);
  // The step after closing still ticks the rules as the book did.
  EXPECT_EQ(LevelTicks, ticks + 1);
  EXPECT_EQ(s.state, GameSceneState::Playing);
  EXPECT_EQ(s.pauseButton.GetWidgetState(), WidgetDisabled);
  Frames(1);
  EXPECT_NE(s.pauseButton.GetWidgetState(), WidgetDisabled);
  EXPECT_NE(s.bookButton.GetWidgetState(), WidgetDisabled);
}

TEST_F(LevelEnd, TheBookStartsOnItsFirstPageAtEveryLevel) {
  CookBookPage = 3;
  StartLevel(40);
  EXPECT_EQ(CookBookPage, 0);
}

// A record that has seen the opening tips, and nothing else.
ProgressRecord OpeningTipsSeen() {
  ProgressRecord record;
  for (int id : {0, 3, 4, 10, 25, 14}) record.tipShown[id] = true;
  return record;
}

TEST_F(LevelEnd, TheWinningStepShowsNoTipAndSpendsNoFlag) {
  StartLevel(5, OpeningTipsSeen());
  Frames(1);
  // Tip 6 comes up for an empty hand; see it gone first.
  ASSERT_TRUE(Scene().tutorialTip.IsTipVisible());
  ASSERT_EQ(Scene().tutorialTip.id, 6);
  ProgressRecord record = OpeningTipsSeen();
  StartLevel(5, record);
  // The winning step is the first: tip 6 would come up in it.
  LevelBalance = 9901;
  Frames(1);
  EXPECT_EQ(Scene().state, GameSceneState::Won);
  EXPECT_FALSE(Scene().tutorialTip.IsTipVisible());
  EXPECT_FALSE(GetCurrentRecord().tipShown[6]);
  Frames(3);
  EXPECT_FALSE(Scene().tutorialTip.IsTipVisible());

  // Money on the counter: tip 8 comes up early in the step that wins.
  record = OpeningTipsSeen();
  record.tipShown[6] = true;
  StartLevel(5, record);
  Frames(1);
  ClientData paid;
  paid.money = 100;
  paid.state = ClientState::MoneyWaiting;
  paid.x = SeatX(0);
  Clients = {paid};
  LevelBalance = 9950;
  Frames(1);
  EXPECT_EQ(Scene().state, GameSceneState::Won);
  EXPECT_FALSE(Scene().tutorialTip.IsTipVisible());
  EXPECT_FALSE(GetCurrentRecord().tipShown[8]);
}

TEST_F(LevelEnd, ATipAlreadyUpGoesWithTheLevelAndKeepsItsFlag) {
  StartLevel(5, OpeningTipsSeen());
  Frames(5);
  ASSERT_TRUE(Scene().tutorialTip.IsTipVisible());
  StepWithBalance(3);
  EXPECT_EQ(Scene().state, GameSceneState::Lost);
  EXPECT_FALSE(Scene().tutorialTip.IsTipVisible());
  // It was seen for a few steps: its flag stays spent.
  EXPECT_TRUE(GetCurrentRecord().tipShown[6]);
  // Nothing the level shows comes up over the card.
  EXPECT_FALSE(Scene().ShowTipOnce(9));
  EXPECT_FALSE(Scene().ShowTipEveryTime(16));
}

TEST_F(LevelEnd, ATwoStepFrameDoesNotStepTheLevelUnderTheCardItOpened) {
  StartLevel(5);
  Frames(1);
  LevelBalance = 9950;
  const std::uint32_t pulse = Scene().pulsePhase;
  engine->SetFrameTime(0.03);  // two logic steps
  Frames(1);
  EXPECT_EQ(Scene().state, GameSceneState::Won);
  EXPECT_EQ(Scene().pulsePhase, (pulse + 1) % 100);
}

}  // namespace
