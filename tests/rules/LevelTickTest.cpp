/*
 * Drives the rules one TickLevel call at a time and checks what each step does to clients,
 * balance, storage and questions. Most cases start a level, seat hand-made clients in the global
 * Clients, tick, and read the globals back; inert occupants fill the four seats where a random
 * arrival would disturb the result. Random behaviour is tested in two ways: by fixing the seed and
 * repeating the draws by hand in the same order, or by counting events over long runs and
 * comparing them with the expected chance. The arrival tests share MeasureArrivals for the second
 * way.
 */
#include "game/rules/LevelTick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "RulesTestSupport.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"
#include "game/rules/Serving.h"

using namespace rules_test;

namespace {
class LevelTick : public RulesTest {
 protected:
  // A client that sits at its seat and stays out of the rules' way: gone,
  // with its money still on the counter.
  static ClientData Occupant(ClientKind kind) {
    ClientData c = MakeClient(ClientState::MoneyWaiting, 5000, kind);
    // The money is what keeps it seated: a client in MoneyWaiting with no money is removed in the
    // next step.
    c.money = 100;
    return c;
  }
};
}  // namespace

TEST_F(LevelTick, AnEmptyCounterGetsAClientAtOnceAndAFullOneDrawsNothing) {
  for (uint32_t level : {1u, 2u, 20u, 40u}) {
    StartLevel(level);
    TickLevel();
    ASSERT_EQ(Clients.size(), 1u) << level;
    EXPECT_EQ(Clients[0].state, ClientState::Arriving);
    // The newcomer already walks in the step that creates it: it starts at 1079 and moves 6
    // pixels.
    EXPECT_EQ(Clients[0].x, 1073.0f);
    EXPECT_TRUE(Clients[0].plate.empty());
    EXPECT_EQ(Clients[0].patience, 0);
    if (level <= 2) {
      EXPECT_GE(static_cast<int>(Clients[0].kind), 2);  // no child opens the bar
    }
  }
  StartLevel(1);
  SeatClients({Occupant(ClientKind::Boy), Occupant(ClientKind::Girl), Occupant(ClientKind::Man1),
               Occupant(ClientKind::Man2)});
  // An unchanged generator state proves that a full counter does not even roll for an arrival,
  // which matters to tests that replay the stream by hand.
  const uint32_t seed = RandomSeedState();
  for (int n = 0; n < 100; ++n) TickLevel();
  EXPECT_EQ(Clients.size(), 4u);
  EXPECT_EQ(RandomSeedState(), seed);
}

TEST_F(LevelTick, NoChildOpensTheBarOnTheFirstTwoLevels) {
  for (uint32_t level : {1u, 2u, 3u}) {
    int children = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      FixRandom(seed);
      StartLevel(level);
      TickLevel();
      children += static_cast<int>(Clients[0].kind) < 2;
    }
    if (level <= 2) {
      EXPECT_EQ(children, 0) << level;
    } else {
      // One in four of 300 would be 75, so 30 leaves a wide margin while still showing that
      // children do come from level 3 on.
      EXPECT_GT(children, 30);  // about a quarter
    }
  }
}

TEST_F(LevelTick, ANewClientWalksInAndShowsItsOrderPastTheLastSeat) {
  SeatClients({Occupant(ClientKind::Boy), Occupant(ClientKind::Girl), Occupant(ClientKind::Man1)});
  Clients.push_back(MakeClient(ClientState::Arriving, 8000, ClientKind::Ded));
  Clients[3].x = ClientStartX;
  // A patience of 0 makes the loss due in the next step that counts, so the first step after
  // arriving shows it.
  Clients[3].patience = 0;
  for (int step = 1; step <= 35; ++step) {
    TickLevel();
    ASSERT_EQ(Clients[3].state, ClientState::Arriving) << step;
  }
  // 1079 less 35 steps of 6 pixels. One more step overshoots to 863, and the client is set back to
  // 866.
  EXPECT_EQ(Clients[3].x, 869.0f);
  EXPECT_EQ(Clients[3].satisfaction, 8000);  // no patience loss while arriving
  TickLevel();  // the 36th step reaches 863 and is put on the seat at 866
  EXPECT_EQ(Clients[3].state, ClientState::OrderShowing);
  EXPECT_EQ(Clients[3].x, 866.0f);
  EXPECT_EQ(Clients[3].stepTimer, 0u);
  EXPECT_EQ(Clients[3].satisfaction, 8000);
  TickLevel();  // its first step after arriving costs patience
  EXPECT_EQ(Clients[3].satisfaction, 7600);
}

TEST_F(LevelTick, AnIgnoredClientLosesPatienceUntilItLeavesAngry) {
  // Level 1, way 0, no power-ups: 8500 and 400 a loss reaches 0 with the 22nd.
  ClientData c = MakeClient(ClientState::OrderShowing, 8500, ClientKind::Woman1);
  c.patience = 0;
  c.plate = {{2, 3}};
  SeatClients({c});
  // Eight of ten places are taken, so the three pieces on the plate cannot all fit when the client
  // leaves.
  SushiStorage = {1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<int> lossSteps;
  int mood = 8500;
  for (int step = 1; Clients[0].state != ClientState::Leaving; ++step) {
    TickLevel();
    // The free seats let newcomers in while the loop runs; dropping them at once keeps their
    // losses and departures out of the balance.
    Clients.resize(1);  // keep the counter to this one client
    if (Clients[0].satisfaction != mood) {
      // The losses stop at 0: 21 of them leave 100 of the 8500, and the 22nd takes only that.
      EXPECT_EQ(Clients[0].satisfaction, std::max(mood - 400, 0)) << step;
      mood = Clients[0].satisfaction;
      lossSteps.push_back(step);
    }
    // A bound against an endless loop; the last loss is expected at step 1024 + 20 * 999 = 21004.
    ASSERT_LT(step, 30000);
  }
  ASSERT_EQ(lossSteps.size(), 22u);
  EXPECT_EQ(lossSteps[0], 1);
  // Step 1 costs patience while the order bubble is still growing. The remaining 24 steps of that
  // animation leave the counter alone, and then a full period of 999 follows.
  EXPECT_EQ(lossSteps[1], 25 + 999);  // 24 bubble steps do not count
  for (size_t k = 2; k < lossSteps.size(); ++k) EXPECT_EQ(lossSteps[k] - lossSteps[k - 1], 999);
  EXPECT_EQ(lossSteps[21] - lossSteps[1], 20 * 999);
  // It left in the step of its last loss, costing the balance and leaving its plate.
  EXPECT_EQ(Clients[0].leaveCountdown, 120);
  EXPECT_EQ(Clients[0].money, 0);
  EXPECT_TRUE(Clients[0].plate.empty());
  EXPECT_EQ(LevelBalance, 1000);
  EXPECT_EQ(SushiStorage.size(), 10u);  // 2 of the 3 pieces fitted
}

TEST_F(LevelTick, CostsGrowWithTheWayAndShrinkWithPatience) {
  struct Case {
    uint8_t way;
    bool patience;
    // Each way adds a tenth of the base patience loss, so 400 becomes 400 + 4 * 40 = 560 and 300
    // becomes 300 + 3 * 30 = 390. The timeout loss grows by 66 a way, or 46 with Patience. The
    // departure cost depends on Patience alone.
    int patienceLoss, timeoutLoss, departureCost;
  } cases[] = {
      {0, false, 400, 990, 2000}, {4, false, 560, 1254, 2000},
      {0, true, 300, 690, 1500},  {3, true, 390, 828, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << int(c.way) << (c.patience ? " patience" : ""));
    StartLevel(1, c.way);
    ProgressRecords[c.way] = ProgressRecord{};
    if (c.patience) SetOwned({PowerupId::Patience});
    // One client for each cost, so a single step shows all three: a patience loss that is due, a
    // question that passes its limit at 3601, and a mood of 0 that makes its client leave.
    ClientData showing = MakeClient(ClientState::OrderShowing, 5000, ClientKind::Man1);
    showing.patience = 0;
    ClientData asking = MakeClient(ClientState::Asking, 5000, ClientKind::Man2);
    asking.questionTimer = 3600;
    ClientData angry = MakeClient(ClientState::Waiting, 0, ClientKind::Ded);
    SeatClients({showing, asking, angry, Occupant(ClientKind::Babka)});
    TickLevel();
    EXPECT_EQ(Clients[0].satisfaction, 5000 - c.patienceLoss);
    EXPECT_EQ(Clients[1].satisfaction, 5000 - c.timeoutLoss);
    EXPECT_EQ(Clients[1].state, ClientState::QuestionHiding);
    EXPECT_EQ(Clients[1].questionTimer, 0);
    EXPECT_EQ(Clients[2].state, ClientState::Leaving);
    EXPECT_EQ(LevelBalance, 3000 - c.departureCost);
  }
}

TEST_F(LevelTick, AQuestionTimesOutOnlyOncePastItsLimit) {
  SeatClients({MakeClient(ClientState::Asking, 5000, ClientKind::Man1), Occupant(ClientKind::Boy),
               Occupant(ClientKind::Girl), Occupant(ClientKind::Man2)});
  // The timer is raised first and then compared with 3600, and reaching the limit exactly is still
  // in time.
  Clients[0].questionTimer = 3599;
  TickLevel();  // 3600: not yet
  EXPECT_EQ(Clients[0].state, ClientState::Asking);
  TickLevel();  // 3601
  EXPECT_EQ(Clients[0].state, ClientState::QuestionHiding);
  for (int n = 0; n < 10; ++n) TickLevel();
  EXPECT_EQ(Clients[0].state, ClientState::OrderShowing);  // back to its order
}

// The step timer is raised before it is compared, so an order bubble at 24 reaches its 25 steps
// and a question bubble at 9 its 10. Timers already beyond the end must finish too, which a test
// for equality would miss. The last case, an order bubble at 10, goes on.
TEST_F(LevelTick, AnimationsEndOnceTheirTimeIsReachedOrPassed) {
  struct Case {
    ClientState from;
    ClientState next;
    uint32_t timer;
    ClientState expected;
    ClientState expectedNext;
  } cases[] = {
      {ClientState::OrderShowing, ClientState::None, 24, ClientState::Waiting, ClientState::None},
      {ClientState::OrderShowing, ClientState::None, 40, ClientState::Waiting, ClientState::None},
      {ClientState::OrderShowing, ClientState::Leaving, 24, ClientState::Leaving, ClientState::None},
      {ClientState::OrderHiding, ClientState::None, 24, ClientState::OrderShowing, ClientState::Waiting},
      {ClientState::OrderHiding, ClientState::QuestionShowing, 30, ClientState::QuestionShowing, ClientState::None},
      {ClientState::QuestionShowing, ClientState::None, 9, ClientState::Asking, ClientState::None},
      {ClientState::QuestionShowing, ClientState::None, 10, ClientState::Asking, ClientState::None},
      {ClientState::QuestionHiding, ClientState::None, 9, ClientState::OrderShowing, ClientState::None},
      {ClientState::QuestionHiding, ClientState::Leaving, 12, ClientState::Leaving, ClientState::None},
      {ClientState::OrderShowing, ClientState::None, 10, ClientState::OrderShowing, ClientState::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << int(c.from) << " at " << c.timer);
    StartLevel(1);
    ClientData client = MakeClient(c.from, 5000, ClientKind::Man1);
    client.nextState = c.next;
    client.stepTimer = c.timer;
    // Two cases end in Leaving. With a full countdown the client is not yet due for removal, so
    // Clients[0] is still the one being tested.
    client.leaveCountdown = 120;
    SeatClients({client, Occupant(ClientKind::Boy), Occupant(ClientKind::Girl), Occupant(ClientKind::Man2)});
    TickLevel();
    EXPECT_EQ(Clients[0].state, c.expected);
    EXPECT_EQ(Clients[0].nextState, c.expectedNext);
  }
}

TEST_F(LevelTick, ACancelledWindowAsksAgainWithItsTimerRestarted) {
  SeatClients({MakeClient(ClientState::Asking, 5000, ClientKind::Man1), Occupant(ClientKind::Boy),
               Occupant(ClientKind::Girl), Occupant(ClientKind::Man2)});
  Clients[0].questionTimer = 2000;
  ASSERT_TRUE(OpenClientQuestion(0));
  for (int n = 0; n < 50; ++n) TickLevel();  // the window has long faded in
  // The step timer stops at 10 once the window is fully shown, while the question timer runs on
  // behind it: 2000 + 50.
  EXPECT_EQ(Clients[0].stepTimer, 10u);
  EXPECT_EQ(Clients[0].questionTimer, 2050);
  ASSERT_TRUE(CancelClientQuestion());
  for (int n = 0; n < 10; ++n) TickLevel();
  EXPECT_EQ(Clients[0].state, ClientState::Asking);
  EXPECT_EQ(Clients[0].questionTimer, 0);
  // Reopened and answered right at once, the penalty has started anew.
  ASSERT_TRUE(OpenClientQuestion(0));
  for (int n = 0; n < 50; ++n) TickLevel();
  // Rank 0 marks the right answer, so slot 0 is made the right one whatever order was drawn.
  Clients[0].answerRanks[0] = 0;
  Clients[0].answerRanks[1] = 1;
  const int before = Clients[0].satisfaction;
  AnswerClientQuestion(0, 0);
  // The reward is 1000 less a penalty for time: 61 * 50 / 300 is 10 in whole numbers, so 990 is
  // gained. Had the timer run on from before the cancel, the penalty would be above 400.
  EXPECT_EQ(Clients[0].satisfaction, before + 1000 - 61 * 50 / 300);
  for (int n = 0; n < 10; ++n) TickLevel();
  EXPECT_EQ(Clients[0].state, ClientState::OrderShowing);
}

TEST_F(LevelTick, PausedRulesStopTheClockAndPatienceButNotTheRest) {
  StartLevel(25);
  ClientData waiting = MakeClient(ClientState::Waiting, 5000, ClientKind::Man1);
  ClientData asking = MakeClient(ClientState::Asking, 5000, ClientKind::Man2);
  asking.questionTimer = 10;
  ClientData leaving = MakeClient(ClientState::Leaving, 5000, ClientKind::Ded);
  leaving.leaveCountdown = 120;
  leaving.money = 500;
  ClientData showing = MakeClient(ClientState::OrderShowing, 5000, ClientKind::Babka);
  SeatClients({waiting, asking, leaving, showing});
  Clients[0].x = 400.0f;  // still walking to its seat
  // A pause holds the level clock, patience and question timers. Walking, the leave countdown,
  // which drops by 4 a step, and the bubble animations go on.
  RulesPaused = true;
  TickLevel();
  EXPECT_EQ(LevelTicks, 0u);
  EXPECT_EQ(Clients[0].patience, 1);
  EXPECT_EQ(Clients[1].patience, 1);
  EXPECT_EQ(Clients[1].questionTimer, 10);
  EXPECT_EQ(Clients[0].x, 394.0f);
  EXPECT_EQ(Clients[2].leaveCountdown, 116);
  EXPECT_EQ(Clients[3].stepTimer, 1u);
  RulesPaused = false;
  TickLevel();
  EXPECT_EQ(LevelTicks, 1u);
  EXPECT_EQ(Clients[1].questionTimer, 11);
}

TEST_F(LevelTick, FinishedClientsAreRemovedTogetherButNotUnderAnOpenWindow) {
  for (bool windowOpen : {false, true}) {
    SCOPED_TRACE(windowOpen ? "window open" : "no window");
    StartLevel(1);
    // The two clients due for removal sit side by side, so a removal loop that stepped past the
    // slot it had just erased would leave the second one behind.
    ClientData paid = MakeClient(ClientState::MoneyWaiting, 5000, ClientKind::Boy);
    ClientData angry = MakeClient(ClientState::Leaving, 0, ClientKind::Girl);
    angry.leaveCountdown = 60;
    ClientData served = MakeClient(ClientState::Leaving, 5000, ClientKind::Man1);
    served.leaveCountdown = 60;
    served.money = 700;
    ClientData asker = MakeClient(windowOpen ? ClientState::Asking : ClientState::Waiting, 5000, ClientKind::Man2);
    SeatClients({paid, angry, served, asker});
    if (windowOpen) {
      ASSERT_TRUE(OpenClientQuestion(3));
    }
    TickLevel();
    if (windowOpen) {
      // Nobody is removed while a client is answering, since that would shift the indexes under
      // the open window; the removal is made up for in the step after the answer.
      ASSERT_EQ(Clients.size(), 4u);
      EXPECT_EQ(AskingClient, 3);
      AnswerClientQuestion(3, 0);
      TickLevel();
    }
    // Both without money went in one step; the one with money stays. A
    // fresh arrival may have joined at the end.
    ASSERT_GE(Clients.size(), 2u);
    EXPECT_EQ(Clients[0].kind, ClientKind::Man1);
    EXPECT_EQ(Clients[1].kind, ClientKind::Man2);
    // Two clients before the asker are gone, so its index drops from 3 to 1 and AskingClient has
    // to move with it.
    EXPECT_EQ(AskingClient, windowOpen ? 1 : -1);  // follows its client
  }
}

TEST_F(LevelTick, RemovalLetsGoOfAClientThatIsGone) {
  ClientData gone = MakeClient(ClientState::MoneyWaiting, 5000, ClientKind::Boy);
  SeatClients({gone, Occupant(ClientKind::Girl)});
  // The index points at a client that is not answering, so it does not hold up the removal. It
  // must then become -1 and not pass to the girl who moves into slot 0.
  AskingClient = 0;
  TickLevel();
  EXPECT_EQ(Clients[0].kind, ClientKind::Girl);
  EXPECT_EQ(AskingClient, -1);
  EXPECT_FALSE(CancelClientQuestion());
}

TEST_F(LevelTick, AnAngryClientWaitsForTheEndOfItsAnimation) {
  for (ClientState busy : {ClientState::Answering, ClientState::OrderShowing, ClientState::QuestionHiding}) {
    SCOPED_TRACE(static_cast<int>(busy));
    StartLevel(1);
    ClientData c = MakeClient(busy, 0, ClientKind::Man1);
    // The step takes the timer to 6, short of the 10 and 25 steps at which the animations end, so
    // the departure and its cost must wait.
    c.stepTimer = 5;
    SeatClients({c, Occupant(ClientKind::Boy), Occupant(ClientKind::Girl), Occupant(ClientKind::Man2)});
    AskingClient = 0;
    TickLevel();
    EXPECT_EQ(Clients[0].state, busy);
    EXPECT_EQ(LevelBalance, 3000);
  }
}

TEST_F(LevelTick, AngryPlatesFillTheStorageUpToTen) {
  // The plate holds three pieces, 2 + 1. What does not fit into the ten places is lost: with 9
  // stored one piece goes in, with 10 none, and the plate is emptied either way.
  for (auto [stored, expected] : {std::pair{5u, 8u}, {9u, 10u}, {10u, 10u}, {0u, 3u}}) {
    StartLevel(1);
    SushiStorage.assign(stored, 0);
    ClientData c = MakeClient(ClientState::Waiting, 0, ClientKind::Man1);
    c.plate = {{1, 2}, {2, 1}};
    SeatClients({c, Occupant(ClientKind::Boy), Occupant(ClientKind::Girl), Occupant(ClientKind::Man2)});
    TickLevel();
    EXPECT_EQ(SushiStorage.size(), expected) << stored;
    EXPECT_TRUE(Clients[0].plate.empty());
  }
}

TEST_F(LevelTick, QuestionsByLevel) {
  struct Case {
    uint32_t level;
    bool firstMayAsk;
    // A value of -1 stands for no question at all, and 1 for exactly one in the whole level.
    int maxQuestions;  // 0 = no limit
  } cases[] = {{1, false, -1}, {3, false, 1}, {5, false, 1}, {6, true, 1}, {20, true, 1}, {40, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    StartLevel(c.level);
    std::fill(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), false);
    SeatClients({MakeClient(ClientState::Waiting, 10000, ClientKind::Man1),
                 MakeClient(ClientState::Waiting, 10000, ClientKind::Girl),
                 MakeClient(ClientState::Waiting, 10000, ClientKind::Woman1),
                 MakeClient(ClientState::Waiting, 10000, ClientKind::Ded)});
    int started[4] = {};
    // Each client that may ask does so about 60000 * 30 / 32768 / 5 = 11 times in this many steps,
    // so a limit of one is sure to be put to the test.
    for (int step = 0; step < 60000; ++step) {
      TickLevel();
      for (int i = 0; i < 4; ++i) {
        ClientData& cl = Clients[i];
        // Keeps the mood full, so that nobody leaves angry and the four indexes stay with the same
        // clients.
        cl.satisfaction = 10000;
        if (cl.state == ClientState::OrderHiding && cl.nextState == ClientState::QuestionShowing) {
          ++started[i];
          EXPECT_TRUE(QuestionAllowsKind(cl.questionId, cl.kind));
          EXPECT_TRUE(QuestionAskedFlags[cl.questionId]);
          // The struck slot must hold a wrong answer, or the right one would be crossed out.
          EXPECT_NE(cl.answerRanks[cl.struckSlot], 0);
          cl.state = ClientState::Waiting;  // answered at once, in effect
          cl.nextState = ClientState::None;
        }
      }
    }
    const int total = started[0] + started[1] + started[2] + started[3];
    if (!c.firstMayAsk) {
      EXPECT_EQ(started[0], 0);
    }
    if (c.maxQuestions < 0) {
      EXPECT_EQ(total, 0);
    }
    if (c.maxQuestions == 1) {
      EXPECT_EQ(total, 1);
    }
    if (c.maxQuestions == 0) {
      EXPECT_GT(total, 10);  // 30/32768/5 a step each
    }
    EXPECT_EQ(QuestionAskedInLevel, total > 0);
  }
}

TEST_F(LevelTick, AnswerOrdersArePermutationsWithAWrongStruckSlot) {
  StartLevel(40);
  std::map<std::vector<int>, int> orders;
  SeatClients({MakeClient(ClientState::Waiting, 10000, ClientKind::Man1), Occupant(ClientKind::Boy),
               Occupant(ClientKind::Girl), Occupant(ClientKind::Man2)});
  // Set after StartLevel, because ResetLevelState clears test mode.
  QuestionTestMode = true;  // client 0 asks in every step it waits
  for (int n = 0; n < 2000; ++n) {
    TickLevel();
    ClientData& c = Clients[0];
    ASSERT_EQ(c.state, ClientState::OrderHiding);
    std::vector<int> ranks(c.answerRanks, c.answerRanks + 4);
    std::vector<int> sorted = ranks;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_NE(c.answerRanks[c.struckSlot], 0);
    ++orders[ranks];
    c.state = ClientState::Waiting;
    c.nextState = ClientState::None;
  }
  // Four answers have 24 orders. At 2000 draws each comes about 83 times, so a missing one means
  // the shuffle cannot reach it.
  EXPECT_EQ(orders.size(), 24u);
}

TEST_F(LevelTick, TestModeAsksEveryQuestionInTurnWhateverTheKind) {
  StartLevel(2);
  QuestionTestMode = true;
  NextTestQuestion = 3;
  std::fill(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), false);
  SeatClients({MakeClient(ClientState::Waiting, 10000, ClientKind::Boy), Occupant(ClientKind::Girl),
               Occupant(ClientKind::Man1), Occupant(ClientKind::Man2)});
  std::vector<int> asked;
  for (int n = 0; n < 50; ++n) {
    TickLevel();
    ASSERT_EQ(Clients[0].state, ClientState::OrderHiding);
    asked.push_back(Clients[0].questionId);
    Clients[0].state = ClientState::Waiting;
  }
  // The questions run from 3 to 49 and wrap to 0 at n = 47; after fifty of them the counter is
  // back at 3.
  for (int n = 0; n < 50; ++n) EXPECT_EQ(asked[n], (3 + n) % 50);
  EXPECT_EQ(NextTestQuestion, 3);
  // Questions for adults only went to a boy, and no asked flag was set.
  EXPECT_EQ(std::count(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), true), 0);
}

TEST_F(LevelTick, FiftyRejectionsClearTheAskedFlags) {
  StartLevel(40);
  SeatClients({MakeClient(ClientState::Waiting, 10000, ClientKind::Boy), Occupant(ClientKind::Girl),
               Occupant(ClientKind::Man1), Occupant(ClientKind::Man2)});
  // Every question a boy may ask is taken, so the first 50 draws are all
  // rejected; the flags are cleared then, and the 51st draw is accepted
  // when a boy may ask it. A seed where client 0 asks in the first step
  // (its candidate draw, then its ask roll) and the 51st id suits a boy:
  auto idsAfterTheRolls = [] {
    std::vector<int> ids;
    // Repeats the draws client 0 makes before picking a question and returns an empty list if it
    // would not ask. A raw value is at most 32767, so the remainder changes nothing and the first
    // roll passes 30 times in 32768.
    if (RandomRaw() % 50000001 >= 30 || RandomRaw() % 5 != 0) return ids;
    // Index 50 is the 51st id, the first one drawn after the flags are cleared; the few beyond it
    // are spare.
    for (int n = 0; n < 60; ++n) ids.push_back(RandomRaw() % 50);
    return ids;
  };
  const uint32_t seed = FindSeed([&] {
    const std::vector<int> ids = idsAfterTheRolls();
    return !ids.empty() && QuestionAllowsKind(ids[50], ClientKind::Boy);
  });
  // Relies on FindSeed leaving the generator at the start of the stream it found. FixRandom then
  // rewinds it, so the rules draw the same values.
  const std::vector<int> ids = idsAfterTheRolls();
  FixRandom(seed);
  std::fill(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), true);
  // These stay unasked but are refused because of the client's kind, so both reasons for a refusal
  // count towards the fifty.
  for (int id : {4, 8, 31, 46, 28, 24, 45, 25}) QuestionAskedFlags[id] = false;  // not a boy's
  TickLevel();
  ASSERT_EQ(Clients[0].state, ClientState::OrderHiding);
  EXPECT_EQ(Clients[0].questionId, ids[50]);
  // Only the new question is marked: the old flags were wiped before it was chosen.
  EXPECT_EQ(std::count(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), true), 1);
  EXPECT_TRUE(QuestionAskedFlags[ids[50]]);
}

TEST_F(LevelTick, TheTestModeClientAsksWithoutAnAskRoll) {
  // Its draws: the candidate draw, then straight on to the answer order.
  StartLevel(2);
  QuestionTestMode = true;
  SeatClients({MakeClient(ClientState::Waiting, 10000, ClientKind::Boy), Occupant(ClientKind::Girl),
               Occupant(ClientKind::Man1), Occupant(ClientKind::Man2)});
  for (uint32_t seed : {5u, 6u, 7u, 8u}) {
    FixRandom(seed);
    RandomRaw();
    int ranks[4];
    // All four slots are drawn first and repeats are redrawn afterwards from left to right.
    // Drawing each slot until it is unique before going on to the next would use the stream in
    // another order and give other ranks.
    for (int& r : ranks) r = static_cast<int>(RandomInt(0, 3));
    for (int s = 1; s < 4; ++s)
      while (std::find(ranks, ranks + s, ranks[s]) != ranks + s) ranks[s] = static_cast<int>(RandomInt(0, 3));
    FixRandom(seed);
    Clients[0].state = ClientState::Waiting;
    TickLevel();
    ASSERT_EQ(Clients[0].state, ClientState::OrderHiding);
    EXPECT_TRUE(std::equal(ranks, ranks + 4, Clients[0].answerRanks)) << seed;
  }
}

namespace {
struct ArrivalStats {
  int steps = 0;
  int arrivals = 0;
  std::map<int, int> lines;   // by number of order lines
  std::map<int, int> counts;  // by pieces in a line
  int lowestKind = 8;
};

// Keeps one inert client at the counter and records every arrival's order
// before sending the newcomer away again.
ArrivalStats MeasureArrivals(uint32_t level, uint8_t way, int steps, uint32_t seed) {
  FixRandom(seed);
  StartLevel(level, way);
  ArrivalStats stats;
  // The counter must not be empty, since an empty one gets a client at once and the chance of an
  // arrival would never be measured. Its money keeps the occupant from being removed.
  ClientData occupant;
  occupant.state = ClientState::MoneyWaiting;
  occupant.money = 1;
  occupant.kind = ClientKind::Ded;
  occupant.patience = 1;
  occupant.x = SeatX(0);
  Clients = {occupant};
  for (int n = 0; n < steps; ++n) {
    TickLevel();
    ++stats.steps;
    if (Clients.size() < 2) continue;
    const ClientData& c = Clients.back();
    ++stats.arrivals;
    ++stats.lines[static_cast<int>(c.order.size())];
    for (const OrderLine& l : c.order) {
      ++stats.counts[l.count];
      EXPECT_LE(RecipeTable[l.recipe].firstLevel, static_cast<int>(level));
    }
    EXPECT_NE(c.kind, ClientKind::Ded);
    // The starting mood lies in a band of 1000 whose top falls with way and level: on level 1, way
    // 0 it is 7980 to 8980.
    EXPECT_LE(c.satisfaction, (450 - 5 * way - static_cast<int>(level)) * 20);
    EXPECT_GE(c.satisfaction, (450 - 5 * way - static_cast<int>(level)) * 20 - 1000);
    // Sends the newcomer away before the next step, so each step is measured with the same single
    // client at the counter.
    Clients.resize(1);
  }
  return stats;
}
}  // namespace

TEST_F(LevelTick, ArrivalChanceGrowsWithTheLevel) {
  for (uint32_t level : {1u, 5u, 10u, 20u, 29u, 30u, 35u, 40u}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    ArrivalStats total;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      // The seeds 1 to 4 also pick the ways 1 to 4, while the expected chance below depends on the
      // level alone.
      const ArrivalStats s = MeasureArrivals(level, static_cast<uint8_t>(seed % 5), 60000, seed * 7919u);
      total.steps += s.steps;
      total.arrivals += s.arrivals;
    }
    // The draw is RandomRaw() % 10001 over 0..32767, so the low remainders
    // come four times: a threshold t below 2765 is met t * 4 times in 32768.
    const int threshold = static_cast<int>(level + 5 * (level / 5) + 20);
    int hits = 0;
    for (int v = 0; v < 32768; ++v) hits += v % 10001 < threshold;
    const double chance = hits / 32768.0;
    const double expected = chance * total.steps;
    // The square root of the expected count is about one standard deviation for rare events, so
    // five of them leave room for chance.
    EXPECT_NEAR(total.arrivals, expected, 5 * std::sqrt(expected)) << expected;
  }
}

TEST_F(LevelTick, OrderSizesFollowTheLevel) {
  struct Case {
    uint32_t level;
    double oneLine, twoLines, threeLines;
    int maxCount;
  } cases[] = {
      {1, 1, 0, 0, 1},       {4, 1, 0, 0, 1},           {5, 1, 0, 0, 2},         {9, 1, 0, 0, 2},
      {10, 0.5, 0.5, 0, 3},  {29, 0.5, 0.5, 0, 3},      {30, 1 / 3.0, 1 / 3.0, 1 / 3.0, 4},
      {35, 1 / 3.0, 1 / 3.0, 1 / 3.0, 5}, {40, 1 / 3.0, 1 / 3.0, 1 / 3.0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    ArrivalStats s;
    // Adds up runs with different seeds until 1500 orders are in, as arrivals are rare on low
    // levels.
    for (uint32_t seed = 11; s.arrivals < 1500; seed += 13) {
      const ArrivalStats part = MeasureArrivals(c.level, 0, 100000, seed);
      s.arrivals += part.arrivals;
      for (auto [k, v] : part.lines) s.lines[k] += v;
      for (auto [k, v] : part.counts) s.counts[k] += v;
    }
    const double n = s.arrivals;
    EXPECT_NEAR(s.lines[1] / n, c.oneLine, 0.05);
    EXPECT_NEAR(s.lines[2] / n, c.twoLines, 0.05);
    EXPECT_NEAR(s.lines[3] / n, c.threeLines, 0.05);
    // The smallest and largest sizes are read before the loop below, whose indexing adds missing
    // keys to the map and would make the check on the maximum pass by itself.
    EXPECT_EQ(s.counts.begin()->first, 1);
    EXPECT_EQ(s.counts.rbegin()->first, c.maxCount);
    // Despite its name this adds up order lines, since counts holds how many lines had each size.
    // The sizes from 1 to the maximum should be equally frequent.
    int pieces = 0;
    for (auto [k, v] : s.counts) pieces += v;
    for (int k = 1; k <= c.maxCount; ++k) EXPECT_NEAR(s.counts[k] / double(pieces), 1.0 / c.maxCount, 0.06) << k;
  }
}

TEST_F(LevelTick, OnTheFirstWayOrdersLeanOnTheStorage) {
  // Level 5 orders one line from seven recipes; a stored recipe 0 is
  // ordered a tenth of the time more on the first way only.
  auto shareOfStored = [](uint8_t way) {
    int lines = 0, stored = 0;
    for (uint32_t seed = 3; lines < 4000; seed += 17) {
      // Run for 0 steps, it only fixes the seed, starts the level and seats the occupant; the loop
      // below does the stepping, because the storage must be refilled before each step.
      const ArrivalStats unused = MeasureArrivals(5, way, 0, seed);
      (void)unused;
      for (int n = 0; n < 50000; ++n) {
        SushiStorage = {0};
        TickLevel();
        if (Clients.size() < 2) continue;
        for (const OrderLine& l : Clients.back().order) {
          ++lines;
          stored += l.recipe == 0;
        }
        Clients.resize(1);
      }
    }
    return stored / double(lines);
  };
  // One order line in ten takes the stored recipe and the rest choose among seven: 0.1 + 0.9 / 7
  // is about 0.229, against 0.143 on other ways. The tolerance is small enough that the two ranges
  // do not overlap.
  EXPECT_NEAR(shareOfStored(0), 0.1 + 0.9 / 7, 0.025);
  EXPECT_NEAR(shareOfStored(1), 1.0 / 7, 0.025);
}

TEST_F(LevelTick, ASeededLevelReplaysExactly) {
  auto play = [] {
    FixRandom(4242);
    // The second run must not find the questions that the first one marked as asked, or its draws
    // would be refused differently and the traces would part.
    std::fill(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), false);
    StartLevel(33, 2);
    std::vector<int> trace;
    for (int n = 0; n < 20000; ++n) {
      TickLevel();
      // States stay below 16, so each number holds one mood and one state without mixing them, and
      // a client more or less changes the length of the trace.
      for (const ClientData& c : Clients) trace.push_back(c.satisfaction * 16 + static_cast<int>(c.state));
    }
    return trace;
  };
  EXPECT_EQ(play(), play());
}
