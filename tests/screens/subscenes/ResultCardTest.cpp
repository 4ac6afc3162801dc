// The win and loss cards over a finished level: the medal's rating and
// bonus, the wait and the count with its sound, what reaches the record and
// when, the first level's tip, and the loss card's coins and button.
#include <gtest/gtest.h>

#include <limits>

#include "game/level/LevelHandOver.h"
#include "screens/subscenes/SubSceneFixture.h"

using namespace subscene_test;

namespace {

class ResultCards : public SubScenes {
 protected:
  // Wins `level` after `seconds` of its clock, on a way with these coins and
  // this rating of the level from before.
  void WinAt(std::uint32_t level, int seconds, int coins = 0, std::uint8_t rating = 0) {
    ProgressRecord record = QuietRecord();
    record.coins = coins;
    record.rating[level - 1] = rating;
    StartLevel(level, record);
    Frames(1);
    LevelTicks = static_cast<std::uint64_t>(seconds) * 60;
    WinNow();
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Win));
  }
  bool ProgressPlays() { return engine->StreamPlaying(win->ProgressSound().stream); }
};

TEST_F(ResultCards, TheMedalOfTheClockGivesTheBonusAndRaisesTheRating) {
  struct Row {
    int seconds;
    std::uint8_t before;
    std::uint32_t bonus;
    std::uint8_t after;
  };
  const Row rows[] = {
      {149, 0, 1500, 3},  // 2:29 on level 2: gold
      {150, 0, 1000, 2},  // 2:30: silver
      {150, 3, 1000, 3},  // an earlier gold stays
      {239, 1, 1000, 2},
      {240, 2, 500, 2},   // bronze never lowers a rating
      {240, 0, 500, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seconds * 10 + row.before);
    WinAt(2, row.seconds, 0, row.before);
    EXPECT_EQ(win->GetBonusLeft(), row.bonus);
    // Written at once, before any count.
    EXPECT_EQ(ProgressRecords[0].rating[1], row.after);
    EXPECT_EQ(ProgressRecords[0].coins, 0);
  }
}

TEST_F(ResultCards, TheBonusIsCountedAfterAWaitThenTheButtonShows) {
  WinAt(2, 240, 7000);  // bronze: 500
  CLCBlinkButton& go = win->ContinueButton();
  EXPECT_FLOAT_EQ(go.GetX() + go.GetWidth(), 680);
  EXPECT_EQ(go.GetY(), 520);
  EXPECT_EQ(go.GetHeight(), 30);
  // The card's first step came with the winning frame. During the wait the
  // button is hidden and a click on its place does nothing.
  Frames(50);
  Click(go.GetX() + go.GetWidth() / 2, go.GetY() + 15);
  EXPECT_EQ(CurrentSubSceneId, Id(SceneId::Win));
  EXPECT_FALSE(go.IsVisible());
  Frames(99 - 54);
  EXPECT_EQ(win->GetPhase(), WinWaiting);
  EXPECT_FALSE(ProgressPlays());
  EXPECT_EQ(win->GetCoinsShown(), 7000);
  // The hundredth step starts the count and its looping sound.
  Frames(1);
  ASSERT_EQ(win->GetPhase(), WinCounting);
  EXPECT_TRUE(ProgressPlays());
  EXPECT_TRUE(win->ProgressSound().loop);
  EXPECT_EQ(win->GetCoinsShown(), 7001);
  int coins = 7001, steps = 1;
  while (win->GetPhase() == WinCounting) {
    const int before = win->GetCoinsShown();
    Frames(1);
    ++steps;
    const int step = win->GetCoinsShown() - before;
    EXPECT_EQ(step, steps < 32 ? steps : 4) << steps;
    // The labels show the values before this step's count.
    EXPECT_EQ(win->CoinsLabel().GetText(), FormatWString(u"%d", before));
    coins += step;
    if (win->GetPhase() == WinCounting) {
      EXPECT_EQ(ProgressRecords[0].coins, 7000);
    }
    ASSERT_LT(steps, 100);
  }
  EXPECT_EQ(steps, 32);
  EXPECT_EQ(coins, 7500);
  EXPECT_EQ(ProgressRecords[0].coins, 7500);
  EXPECT_FALSE(ProgressPlays());
  Frames(1);
  EXPECT_TRUE(go.IsVisible());
  EXPECT_TRUE(go.IsEnabled());
  ClickOn(go);
  EXPECT_EQ(CurrentSubSceneId, 0u);
  Frames(1);
  EXPECT_EQ(Scene().GetNextScene(), Id(SceneId::Menu));
  EXPECT_EQ(MenuRequestedPage, MenuPage::Level);
}

TEST_F(ResultCards, ClosingMidCountStopsTheSoundAndKeepsTheCoins) {
  for (int how : {0, 1}) {
    SCOPED_TRACE(how);
    WinAt(2, 100, 200);  // gold
    Frames(102);
    ASSERT_EQ(win->GetPhase(), WinCounting);
    ASSERT_TRUE(ProgressPlays());
    if (how == 0) Key(27);
    else RightClick(100, 100);
    EXPECT_EQ(CurrentSubSceneId, 0u);
    EXPECT_FALSE(ProgressPlays());
    EXPECT_EQ(ProgressRecords[0].coins, 200);
    EXPECT_EQ(ProgressRecords[0].rating[1], 3);
    Frames(1);
    EXPECT_EQ(Scene().GetNextScene(), Id(SceneId::Menu));
  }
}

TEST_F(ResultCards, CoinsAtTheTopOfTheirRangeStayThere) {
  const int top = std::numeric_limits<std::int32_t>::max();
  WinAt(2, 10, top - 700);  // gold: 1500
  Frames(100 + 60);
  ASSERT_EQ(win->GetPhase(), WinDone);
  EXPECT_EQ(ProgressRecords[0].coins, top);
  EXPECT_EQ(win->GetCoinsShown(), top);
}

TEST_F(ResultCards, TheFirstLevelShowsItsTipEveryTime) {
  for (std::uint32_t level : {1u, 1u, 2u}) {
    SCOPED_TRACE(level);
    WinAt(level, 10);
    EXPECT_EQ(win->Tip().IsTipVisible(), level == 1);
    if (level == 1) {
      EXPECT_EQ(win->Tip().id, 23);
    }
    Key(27);
    EXPECT_FALSE(win->Tip().IsTipVisible());
  }
}

TEST_F(ResultCards, TheLossCardShowsTheWaysCoinsAndWritesNothing) {
  for (int coins : {0, 4321}) {
    SCOPED_TRACE(coins);
    ProgressRecord record = QuietRecord();
    record.coins = coins;
    StartLevel(7, record);
    Frames(1);
    LoseNow();
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Loose));
    Frames(1);
    EXPECT_EQ(loose->CoinsLabel().GetText(), FormatWString(u"%d", coins));
    CLCBlinkButton& back = loose->MenuButton();
    EXPECT_FLOAT_EQ(back.GetX() + back.GetWidth(), 680);
    EXPECT_EQ(back.GetY(), 480);
    // The dragon and the number as one row about x 480.
    CLCImage& dragon = loose->Dragon();
    const float rowWidth = dragon.GetWidth() + 8 + loose->CoinsLabel().GetTextWidth();
    EXPECT_FLOAT_EQ(dragon.GetX(), 480 - rowWidth / 2);
    EXPECT_FLOAT_EQ(loose->CoinsLabel().GetX(), dragon.GetX() + dragon.GetWidth() + 8);
    ClickOn(back);
    EXPECT_EQ(CurrentSubSceneId, 0u);
    Frames(1);
    EXPECT_EQ(Scene().GetNextScene(), Id(SceneId::Menu));
    EXPECT_EQ(ProgressRecords[0].coins, coins);
    EXPECT_EQ(ProgressRecords[0].rating[6], 0);
  }
}

}  // namespace
