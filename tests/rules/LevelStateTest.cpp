/*
 * Checks the level's shared state: the clock with its medals and time limit, what a finished level
 * unlocks, what a reset clears or keeps, and the random helpers. A case writes the rules' global
 * variables, calls a function and reads the globals back. Where a function is expected to stop the
 * program, the case runs it as a gtest exit test, in a process of its own.
 */
#include "game/rules/LevelState.h"

#include <gtest/gtest.h>

#include "RulesTestSupport.h"

using namespace rules_test;

namespace {
class LevelState : public RulesTest {};

// limitMinutes and limitSeconds are the end of the medal still within reach, not of the level:
// level 2 shows 2:30 until second 150, then 4:00, then 15:00.
struct ClockCase {
  uint32_t level;
  uint64_t seconds;
  Medal medal;
  int limitMinutes, limitSeconds;
  bool timeUp;
};
}  // namespace

TEST_F(LevelState, ClockShowsTheReachableMedalAndEndsTheLevelAtItsLimit) {
  const ClockCase cases[] = {
      {2, 0, Medal::Gold, 2, 30, false},     {2, 149, Medal::Gold, 2, 30, false},
      {2, 150, Medal::Silver, 4, 0, false},  {2, 239, Medal::Silver, 4, 0, false},
      {2, 240, Medal::Bronze, 15, 0, false}, {2, 899, Medal::Bronze, 15, 0, false},
      {2, 900, Medal::Bronze, 15, 0, true},
      // Level 1: silver runs to the time limit, bronze never shows.
      {1, 299, Medal::Gold, 5, 0, false},    {1, 300, Medal::Silver, 20, 0, false},
      {1, 1199, Medal::Silver, 20, 0, false}, {1, 1200, Medal::Bronze, 20, 0, true},
      {10, 169, Medal::Gold, 2, 50, false},  {10, 170, Medal::Silver, 5, 0, false},
      {16, 400, Medal::Bronze, 14, 0, false}, {16, 840, Medal::Bronze, 14, 0, true},
      {27, 299, Medal::Silver, 5, 0, false}, {30, 300, Medal::Bronze, 15, 0, false},
      {40, 719, Medal::Bronze, 12, 0, false}, {40, 720, Medal::Bronze, 12, 0, true},
      {40, 100000, Medal::Bronze, 12, 0, true},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.seconds << " s");
    StartLevel(c.level);
    // Reading the clock at the time limit sets the balance to 0, so the case starts from a figure
    // that makes the change visible.
    LevelBalance = 5000;
    // 60 steps make a second and the remainder must be dropped: 149 s gives step 8999, which still
    // counts as second 149 and gold.
    LevelTicks = c.seconds * 60 + 59;  // the last step of that second
    const LevelClock clock = GetLevelClock();
    EXPECT_EQ(clock.elapsedMinutes, static_cast<int>(c.seconds / 60));
    EXPECT_EQ(clock.elapsedSeconds, static_cast<int>(c.seconds % 60));
    EXPECT_EQ(clock.medal, c.medal);
    EXPECT_EQ(clock.limitMinutes, c.limitMinutes);
    EXPECT_EQ(clock.limitSeconds, c.limitSeconds);
    EXPECT_EQ(LevelBalance, c.timeUp ? 0 : 5000);
  }
}

TEST_F(LevelState, EveryLevelHasOrderedLimits) {
  for (int level = 1; level <= LevelCount; ++level) {
    const LevelTimes& t = LevelTimeTable[level - 1];
    EXPECT_LT(t.gold, t.silver) << level;
    // Equality is allowed because on level 1 silver lasts until the level ends, at 20:00.
    EXPECT_LE(t.silver, t.limit) << level;
  }
}

TEST_F(LevelState, ALevelOutsideOneToFortyIsBroughtIntoRange) {
  // 4000000000 does not fit a signed 32-bit integer; limited as an int it would turn negative and
  // land on level 1 instead of 40.
  for (uint32_t stray : {0u, 41u, 4000000000u}) {
    CurrentLevel = stray;
    LevelTicks = 0;
    EXPECT_EQ(GetLevelClock().limitMinutes, stray == 0 ? 5 : 3);  // level 1 or 40 gold
    ResetLevelState();
    EXPECT_EQ(CurrentLevel, stray == 0 ? 1u : 40u);
  }
}

namespace {
struct FinishCase {
  const char* what;
  uint32_t level;
  uint32_t levelsCompletedBefore;
  uint32_t levelsOpenBefore;
  int balance;
  uint32_t levelsOpenAfter;
  uint32_t levelsCompletedAfter;
};
}  // namespace

TEST_F(LevelState, FinishLevelUnlocksOnlyAFirstWin) {
  // A win needs more than 9900, and a first win is the level right after the last completed one.
  // It sets the open count to the level plus one, at most 40, even downwards: level 6 takes it
  // from 12 to 7.
  const FinishCase cases[] = {
      {"won just above the target", 5, 4, 6, 9901, 6, 5},
      {"9900 is not a win", 5, 4, 6, 9900, 6, 4},
      {"lost", 5, 4, 6, 0, 6, 4},
      {"won replay of an earlier level", 3, 7, 9, 10000, 9, 7},
      {"lost replay", 3, 7, 9, 500, 9, 7},
      {"won level 40", 40, 39, 40, 10000, 40, 40},
      {"won level 40 again", 40, 40, 40, 9950, 40, 40},
      {"first level", 1, 0, 1, 9901, 2, 1},
      {"a stray open count is clamped", 2, 1, 0, 100, 1, 1},
      {"a first win opens the next level even if more were open", 6, 5, 12, 9999, 7, 6},
  };
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartLevel(c.level, 2);
    ProgressRecords[2] = ProgressRecord{};
    ProgressRecords[2].levelsCompleted = c.levelsCompletedBefore;
    // The coins and way 1's record hold marker values, so a finish that rewrote the whole record
    // or the wrong way would show.
    ProgressRecords[2].coins = 77;
    ProgressRecords[1].levelsCompleted = 33;
    LevelsOpen = c.levelsOpenBefore;
    LevelBalance = c.balance;
    FinishLevel();
    EXPECT_EQ(LevelsOpen, c.levelsOpenAfter);
    EXPECT_EQ(ProgressRecords[2].levelsCompleted, c.levelsCompletedAfter);
    EXPECT_EQ(ProgressRecords[2].coins, 77);
    EXPECT_EQ(ProgressRecords[1].levelsCompleted, 33u);  // other ways untouched
  }
}

TEST_F(LevelState, FinishLevelWithoutAWayStops) {
  CurrentWayIndex = NoWayChosen;
  EXPECT_EXIT(FinishLevel(), testing::ExitedWithCode(3), "");
}

TEST_F(LevelState, SetLevelsOpenCapsAtForty) {
  for (auto [n, expected] : {std::pair{42u, 40u}, {2u, 2u}, {40u, 40u}, {0xFFFFFFFFu, 40u}}) {
    SetLevelsOpen(n);
    EXPECT_EQ(LevelsOpen, expected) << n;
  }
}

TEST_F(LevelState, ResetStartsALevelAndKeepsTheRest) {
  // Values unlike those of a fresh level, so that the checks below can tell what was cleared from
  // what was kept.
  CurrentLevel = 17;
  CurrentWayIndex = 3;
  LevelsOpen = 18;
  RulesPaused = true;
  AskingClient = 2;
  NextTestQuestion = 12;
  LevelBalance = 42;
  HeldRecipe = 5;
  HeldCount = 1;
  MatIngredientMask = MatSpiceMask = MatInstrumentMask = 3;
  Clients.push_back(ClientData{});
  SushiStorage = {1, 2};
  LevelTicks = 999;
  QuestionAskedInLevel = QuestionTestMode = true;
  ResetLevelState();
  EXPECT_EQ(LevelBalance, 3000);
  EXPECT_EQ(HeldRecipe, 0);
  EXPECT_EQ(HeldCount, 0);
  EXPECT_EQ(MatIngredientMask | MatSpiceMask | MatInstrumentMask, 0);
  EXPECT_TRUE(Clients.empty());
  EXPECT_TRUE(SushiStorage.empty());
  EXPECT_EQ(LevelTicks, 0u);
  EXPECT_FALSE(QuestionAskedInLevel);
  EXPECT_FALSE(QuestionTestMode);
  // LevelWay is taken from CurrentWayIndex. The values checked after it survive a reset, so a
  // caller that wants running rules must clear RulesPaused itself, as PlayLevel does.
  EXPECT_EQ(LevelWay, 3);
  EXPECT_EQ(CurrentLevel, 17u);
  EXPECT_EQ(LevelsOpen, 18u);
  EXPECT_TRUE(RulesPaused);
  EXPECT_EQ(AskingClient, 2);
  EXPECT_EQ(NextTestQuestion, 12);
}

TEST(LevelStateStart, FirstLevelIsOpenBeforeAnythingRuns) {
  EXPECT_EQ(CurrentLevel, 1u);
  EXPECT_EQ(LevelsOpen, 1u);
}

TEST_F(LevelState, GetClientCopiesAndStopsOutOfRange) {
  SeatClients({MakeClient(ClientState::Waiting, 5000, ClientKind::Ded, {{3, 2}, {4, 1}})});
  ClientData copy = GetClient(0);
  // Emptying the copy must leave the seated client alone: code that means to change a client has
  // to go through Clients, not GetClient.
  copy.order.clear();
  EXPECT_EQ(Clients[0].order.size(), 2u);
  EXPECT_EQ(GetClient(0).kind, ClientKind::Ded);
  EXPECT_EXIT(GetClient(1), testing::ExitedWithCode(3), "");
}

uint32_t ReseedWithOne() { return 1; }

TEST_F(LevelState, RandomRawIsTheReseedingStepThenOneRawValue) {
  // Known streams of the C runtime's generator: seed 1 gives 41, 18467,
  // 6334; seed 3 gives 48 first, which is divisible by 4 and reseeds (here
  // with 1, whose first value is 41).
  struct Case {
    // With seed 1 the first value, 41, is not divisible by 4, so nothing is reseeded; two values
    // are used up and the third, 6334, comes back.
    uint32_t seed;
    int expected;
  } cases[] = {{1, 6334}, {3, 41}};
  for (const Case& c : cases) {
    RandomSeed(c.seed);
    SetRandomReseedSource(&ReseedWithOne);
    EXPECT_EQ(RandomRaw(), c.expected) << c.seed;
  }
}

TEST_F(LevelState, LuckSkipsOnlyWhenOwnedAndTheRollIsZero) {
  // Same stream with and without Luck: the roll is drawn either way.
  int skippedWithout = 0, skippedWith = 0, zeros = 0;
  FixRandom(99);
  for (int i = 0; i < 500; ++i) skippedWithout += LuckSkipsLoss();
  const uint32_t streamWithout = RandomSeedState();
  FixRandom(99);
  // Replays the same stream by hand to count the zero rolls, which the skips with Luck must match
  // exactly.
  for (int i = 0; i < 500; ++i) zeros += RandomRaw() % 5 == 0;
  SetOwned({PowerupId::Luck});
  FixRandom(99);
  for (int i = 0; i < 500; ++i) skippedWith += LuckSkipsLoss();
  EXPECT_EQ(streamWithout, RandomSeedState());  // each roll drawn without Luck too
  EXPECT_EQ(skippedWithout, 0);
  EXPECT_EQ(skippedWith, zeros);
  // About 100 zeros are expected in 500 rolls at one in five; the bounds keep the comparison from
  // passing on an empty count.
  EXPECT_GT(zeros, 60);
  EXPECT_LT(zeros, 140);
}
