// Whole levels played through the rules alone, with fixed seeds.
#include <gtest/gtest.h>

#include "LevelSimulation.h"
#include "RulesTestSupport.h"

using namespace rules_test;
using level_sim::LevelOutcome;
using level_sim::PlayerStyle;
using level_sim::PlayLevel;

namespace {
// Each test calls FixRandom before PlayLevel so that a run can be repeated, then judges the
// LevelOutcome that comes back. PlayLevel reports trouble through a string, and the tests stop
// unless it is still empty.
class WholeLevel : public RulesTest {};

std::string Describe(const LevelOutcome& o) {
  std::ostringstream s;
  s << (o.won ? "won" : o.lost ? (o.timeUp ? "lost on time" : "lost") : "unfinished") << " after " << o.steps
    << " steps, balance " << o.balance << ", " << o.clientsArrived << " clients, " << o.ordersCompleted
    << " orders, " << o.angryDepartures << " angry, " << o.questionsStarted << " questions, "
    << o.questionsAnswered << " answered";
  return s.str();
}
}  // namespace

TEST_F(WholeLevel, AScriptedPlayerWinsLevelOneInTime) {
  for (uint32_t seed : {1u, 2u, 3u, 1000u, 65535u}) {
    FixRandom(seed);
    std::string failure;
    const LevelOutcome o = PlayLevel(1, 0, PlayerStyle{}, &failure);
    // The trace is set after the level is played because it describes the outcome; it then
    // accompanies the failures in the rest of this round.
    SCOPED_TRACE(Describe(o));
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(o.won);
    EXPECT_GT(o.balance, 9900);
    // The bound is 72000 steps, and reaching it already fails.
    EXPECT_LT(o.steps, 1200u * 60u);
    EXPECT_EQ(o.angryDepartures, 0);
    EXPECT_TRUE(GetCurrentRecord().recipeKnown[0] || GetCurrentRecord().recipeKnown[1] ||
                GetCurrentRecord().recipeKnown[2]);
    // The record is checked only after FinishLevel. All five seeds share one fixture, so a count
    // of exactly 1 each time also means that nothing adds up from seed to seed.
    FinishLevel();
    EXPECT_EQ(GetCurrentRecord().levelsCompleted, 1u);
    EXPECT_EQ(LevelsOpen, 2u);
  }
}

TEST_F(WholeLevel, AnIdlePlayerLoses) {
  for (uint32_t level : {1u, 10u, 20u, 30u, 40u}) {
    FixRandom(level * 31u);
    std::string failure;
    PlayerStyle idle;
    idle.idle = true;
    const LevelOutcome o = PlayLevel(level, 0, idle, &failure);
    SCOPED_TRACE(testing::Message() << "level " << level << ": " << Describe(o));
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(o.lost);
    EXPECT_FALSE(o.won);
    // Angry departures empty the balance, unless the clock ends it first.
    EXPECT_TRUE(o.angryDepartures >= 2 || o.timeUp);
    EXPECT_EQ(o.ordersCompleted, 0);
  }
}

TEST_F(WholeLevel, EveryLevelBandAndWayKeepsTheRulesConsistent) {
  for (uint32_t level : {1u, 10u, 20u, 30u, 40u}) {
    for (uint8_t way = 0; way < WayCount; ++way) {
      for (uint32_t seed : {7u, 8u}) {
        // Gives each combination its own seed while way stays below 90: seed 8, level 40, way 1
        // makes 8401.
        FixRandom(seed * 1000u + level * 10u + way);
        std::string failure;
        const LevelOutcome o = PlayLevel(level, way, PlayerStyle{}, &failure);
        SCOPED_TRACE(testing::Message() << "level " << level << " way " << int(way) << ": " << Describe(o));
        ASSERT_EQ(failure, "");
        // Losing is allowed here, but the level must reach an end.
        EXPECT_TRUE(o.won || o.lost);
        EXPECT_GT(o.ordersCompleted, 0);
      }
    }
  }
}
