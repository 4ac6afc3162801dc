/*
 * Checks which client kinds a question may go to, how its texts are read, and how an answer
 * changes the moods at the counter. The fixture seats clients, puts a known order of answers
 * behind client 1's buttons and opens its question; a test then answers, guesses or cancels and
 * reads the clients back. Clients, progress records and the random stream are shared globals, so
 * tests that need a given roll seed the stream after opening the window, right before the call
 * that draws.
 */
#include "game/rules/QuestionTable.h"

#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "framework/resources/XMLConfig.h"

using namespace rules_test;

namespace {
class Questions : public RulesTest {
 protected:
  // Three clients at the counter; client 1 has its question window open.
  // Its buttons show answers 2, 0, 3, 1 (so button 1 is right, button 2 worst).
  void OpenWindow(int questionTimer = 0) {
    SeatClients({MakeClient(ClientState::Waiting, 6000, ClientKind::Boy),
                 MakeClient(ClientState::Asking, 6000, ClientKind::Ded),
                 MakeClient(ClientState::Waiting, 6000, ClientKind::Girl)});
    Clients[1].answerRanks[0] = 2;
    Clients[1].answerRanks[1] = 0;
    Clients[1].answerRanks[2] = 3;
    Clients[1].answerRanks[3] = 1;
    // The tests that press button 2 still expect its full rank 3 cost, whatever this field holds.
    Clients[1].struckSlot = 2;
    // Works because client 1 was seated as Asking. On failure ASSERT_TRUE leaves just this helper,
    // and the calling test runs on.
    ASSERT_TRUE(OpenClientQuestion(1));
    // Written after the opening, so the answer is judged by the caller's time.
    Clients[1].questionTimer = questionTimer;
  }
  int Mood(int i) const { return Clients[i].satisfaction; }
};

// A seed whose first luck roll of RandomByte(0, 4) comes out as wanted.
uint32_t SeedForLuckRoll(bool zero) {
  // FindSeed restarts the stream at the seed it found, so the next draw repeats the wanted roll
  // and callers can ignore the return value. Any draw in between would use that roll up. The
  // search has no end if the roll can't occur.
  return FindSeed([zero] { return (RandomByte(0, 4) == 0) == zero; });
}
}  // namespace

TEST(QuestionTablePermissions, KindsFitTheWording) {
  // Set from the start, and again by the build.
  for (int pass = 0; pass < 2; ++pass) {
    auto kinds = [](int id) {
      int bits = 0;
      // Bit k stands for the kind with value k, so 0b11111100 refuses kinds 0 and 1 and allows 2
      // to 7.
      for (int k = 0; k < ClientKindCount; ++k) bits |= QuestionAllowsKind(id, static_cast<ClientKind>(k)) << k;
      return bits;
    };
    for (int id : {4, 8, 31, 46}) EXPECT_EQ(kinds(id), 0b11111100) << id;
    for (int id : {21, 22, 34, 36, 37, 42}) EXPECT_EQ(kinds(id), 0b01010101) << id;
    EXPECT_EQ(kinds(28), 0b10101010);
    // These combine two limits from above: 0b11111100 & 0b10101010 = 0b10101000.
    for (int id : {24, 45}) EXPECT_EQ(kinds(id), 0b10101000) << id;
    EXPECT_EQ(kinds(25), 0b01010100);
    for (int id : {0, 1, 23, 26, 49}) EXPECT_EQ(kinds(id), 0xFF) << id;
    // One past the last id. This query answers false, while GetQuestion ends the program for the
    // same id.
    EXPECT_FALSE(QuestionAllowsKind(50, ClientKind::Boy));
    // Runs at the end of a pass, so pass 0 sees the table as it starts and pass 1 sees it built.
    BuildQuestionTable();
  }
}

TEST(QuestionTableBuild, ReadsTheTextsAndLeavesTheLevelsAlone) {
  ASSERT_TRUE(CLXMLConfig::InitializeFromText(R"(<Game><Locale lang="en" name="English">
    <Text id="quest_q0" idx="7">First line</Text>
    <Text id="quest_q1" idx="7"/>
    <Text id="quest_a0" idx="7">Right</Text>
    <Text id="quest_a1" idx="7">Nearly</Text>
    <Text id="quest_a2" idx="7">Wrong</Text>
    <Text id="quest_a3" idx="7">Rude</Text>
    <Text id="quest_q1" idx="49">Second line</Text>
  </Locale></Game>)"));
  // Differs from the 1 used by the fixture, so a build that reset the value would be noticed.
  LevelsOpen = 12;
  BuildQuestionTable();
  EXPECT_EQ(LevelsOpen, 12u);
  const QuestionData q = GetQuestion(7);
  EXPECT_EQ(q.line1, u"First line");
  EXPECT_EQ(q.line2, u"");
  EXPECT_EQ(q.answers[0], u"Right");
  EXPECT_EQ(q.answers[3], u"Rude");
  EXPECT_EQ(GetQuestion(49).line2, u"Second line");
  EXPECT_EQ(GetQuestion(0).line1, u"");
  // EXPECT_EXIT runs the call in a child process, so the exit with code 3 does not end the test
  // program.
  EXPECT_EXIT(GetQuestion(50), testing::ExitedWithCode(3), "");
  EXPECT_EXIT(GetQuestion(-1), testing::ExitedWithCode(3), "");
}

TEST_F(Questions, OpenAndCancelOnlyFromTheirStates) {
  SeatClients({MakeClient(ClientState::Waiting, 5000, ClientKind::Boy),
               MakeClient(ClientState::Asking, 5000, ClientKind::Girl)});
  EXPECT_FALSE(OpenClientQuestion(0));  // waiting
  EXPECT_FALSE(OpenClientQuestion(2));
  EXPECT_FALSE(OpenClientQuestion(-1));
  EXPECT_FALSE(CancelClientQuestion());  // nothing open
  // This and the step timer get leftover values, so the checks below prove that opening clears
  // them.
  Clients[1].nextState = ClientState::Leaving;
  Clients[1].stepTimer = 7;
  ASSERT_TRUE(OpenClientQuestion(1));
  EXPECT_EQ(Clients[1].state, ClientState::Answering);
  EXPECT_EQ(Clients[1].nextState, ClientState::None);
  EXPECT_EQ(Clients[1].stepTimer, 0u);
  EXPECT_EQ(AskingClient, 1);
  EXPECT_FALSE(OpenClientQuestion(1));  // already open
  Clients[1].stepTimer = 10;  // the window has faded in
  // Cancelling returns the client to QuestionShowing, not to Asking, and restarts its step timer.
  // A second cancel finds nothing open.
  ASSERT_TRUE(CancelClientQuestion());
  EXPECT_EQ(Clients[1].state, ClientState::QuestionShowing);
  EXPECT_EQ(Clients[1].stepTimer, 0u);
  EXPECT_FALSE(CancelClientQuestion());
}

TEST_F(Questions, RightAnswerGainsLessTheLaterItComes) {
  struct Case {
    // The level sets how fast time eats the gain of 1000: 300 steps cost 61 at level 1, while 3000
    // steps cost 1000 at level 40.
    uint32_t level;
    int timer;
    int mood;
    int expected;
  } cases[] = {
      {1, 0, 6000, 7000},       {40, 0, 6000, 7000},
      {40, 3000, 6000, 6000},   // 1000 - 1000
      {1, 300, 6000, 6939},     // 1000 - 61
      {40, 6000, 6000, 5000},   // late: costs more than it gains
      {1, 0, 9500, 10000},      // capped
      {40, 2000000000, 6000, 0},  // a window left open for ages: no wrap-around
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " timer " << c.timer);
    // Comes before OpenWindow because it resets the level state; the clients are then seated
    // afresh for the case.
    StartLevel(c.level);
    OpenWindow(c.timer);
    // Replaces the 6000 given by OpenWindow. With 9500 the full gain would reach 10500, which the
    // cap cuts to 10000.
    Clients[1].satisfaction = c.mood;
    AnswerClientQuestion(1, 1);
    EXPECT_EQ(Mood(1), c.expected);
    // A right answer leaves the neighbours alone, even when it comes so late that the asking
    // client loses mood.
    EXPECT_EQ(Mood(0), 6000);
    EXPECT_EQ(Mood(2), 6000);
    EXPECT_EQ(Clients[1].state, ClientState::QuestionHiding);
    EXPECT_EQ(Clients[1].questionTimer, 0);
    EXPECT_EQ(Clients[1].stepTimer, 0u);
  }
}

TEST_F(Questions, WrongAnswersCostByRankAndSpreadToTheCounter) {
  struct Case {
    int button;  // ranks 2, 0, 3, 1 behind buttons 0..3
    bool diplomacy;
    // The asking client pays twice: the penalty for the rank and the tenth of it that everyone at
    // the counter loses. Rank 2 gives -1000 - 100 = -1100.
    int own;     // change of the asking client
    int others;  // change of each other client
  } cases[] = {
      {2, false, -2200, -200},  // rank 3: -2000 - 200
      {2, true, -1760, -160},   // -1600 - 160
      {0, false, -1100, -100},  // rank 2
      {0, true, -880, -80},
      {3, false, -220, -20},    // rank 1
      {3, true, -176, -16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button << (c.diplomacy ? " with" : " without"));
    // SetOwned can only switch powerups on, so without this Diplomacy would carry over into the
    // next case.
    ProgressRecords[0] = ProgressRecord{};
    if (c.diplomacy) SetOwned({PowerupId::Diplomacy});
    OpenWindow();
    AnswerClientQuestion(1, c.button);
    EXPECT_EQ(Mood(1), 6000 + c.own);
    EXPECT_EQ(Mood(0), 6000 + c.others);
    EXPECT_EQ(Mood(2), 6000 + c.others);
  }
}

TEST_F(Questions, WrongAnswerPenaltyRoundsTowardZeroWithDiplomacy) {
  // Rank 1 after 310 steps at level 1: x = -200 - 63 = -263; -263 / 5 * 4 = -208
  // (dividing last would give -210).
  SetOwned({PowerupId::Diplomacy});
  OpenWindow(310);
  AnswerClientQuestion(1, 3);
  // The shared part leaves out the waiting time: 200 / 5 * 4 = 160, and a tenth of that is 16.
  EXPECT_EQ(Mood(1), 6000 - 208 - 16);
}

TEST_F(Questions, MoodsStayAtZeroOrAbove) {
  OpenWindow();
  Clients[0].satisfaction = 50;
  Clients[1].satisfaction = 100;
  AnswerClientQuestion(1, 2);
  EXPECT_EQ(Mood(0), 0);
  EXPECT_EQ(Mood(1), 0);
  // The same 200 is taken from a full mood here, which shows that the zeros above come from the
  // lower limit.
  EXPECT_EQ(Mood(2), 5800);
}

TEST_F(Questions, LuckSkipsAWrongAnswersCostOnAZeroRoll) {
  for (bool zero : {true, false}) {
    SCOPED_TRACE(zero ? "roll 0" : "roll not 0");
    SetOwned({PowerupId::Luck});
    OpenWindow(500);
    SeedForLuckRoll(zero);
    AnswerClientQuestion(1, 2);
    // The 500 steps add 101 to the asking client's own penalty but not to the shared 200. A zero
    // roll waives both, time cost included.
    EXPECT_EQ(Mood(1), zero ? 6000 : 6000 - 2000 - 101 - 200);
    EXPECT_EQ(Mood(0), zero ? 6000 : 5800);
    // The question closes either way; luck waives the cost, not the answer.
    EXPECT_EQ(Clients[1].state, ClientState::QuestionHiding);
    EXPECT_EQ(Clients[1].questionTimer, 0);
  }
}

TEST_F(Questions, NoLuckNoSkipEvenOnAZeroRoll) {
  OpenWindow();
  SeedForLuckRoll(true);
  AnswerClientQuestion(1, 2);
  // The stream would give a zero, but without the powerup the full 2000 + 200 is due.
  EXPECT_EQ(Mood(1), 6000 - 2200);
}

TEST_F(Questions, AnswerIgnoresBadIndicesAndClientsNotAnswering) {
  OpenWindow();
  const std::vector<ClientData> before = Clients;
  // Two buttons off either end, two clients off either end, then two seated clients that are only
  // waiting. Spelling out the first pair fixes the element type for the rest. One open window
  // serves all the calls, since none may close it.
  for (auto [i, s] : {std::pair{1, -1}, {1, 4}, {-1, 0}, {3, 0}, {0, 1}, {2, 1}}) {
    AnswerClientQuestion(i, s);
    EXPECT_EQ(Clients[1].state, ClientState::Answering) << i << " " << s;
    for (size_t j = 0; j < Clients.size(); ++j) EXPECT_EQ(Clients[j].satisfaction, before[j].satisfaction);
  }
}

TEST_F(Questions, GuessWithoutBetterGuessIsAnyButton) {
  int right = 0;
  for (int n = 0; n < 400; ++n) {
    OpenWindow();
    GuessClientQuestion(1);
    ASSERT_EQ(Clients[1].state, ClientState::QuestionHiding);
    // A right guess gives 7000 and a wrong one drops below 6000, so the comparison adds 1 just for
    // right guesses.
    right += Mood(1) > 6000;
  }
  // With one chance in four the standard deviation is about 9, so the limits lie more than four
  // deviations from 100. The fixture's fixed seed makes the count repeatable.
  EXPECT_GT(right, 60);   // about 100 in 400
  EXPECT_LT(right, 140);
}

TEST_F(Questions, BetterGuessIsRightSevenTimesInTen) {
  SetOwned({PowerupId::BetterGuess});
  for (int roll = 0; roll < 10; ++roll) {
    SCOPED_TRACE(roll);
    OpenWindow();
    FindSeed([roll] { return RandomByte(0, 9) == roll; });
    GuessClientQuestion(1);
    // Rolls 0 to 6 pick the right button. The timer is 0, so the gain is the full 1000.
    if (roll < 7) EXPECT_EQ(Mood(1), 7000);
    else EXPECT_LT(Mood(1), 6000);  // one of the three wrong buttons
  }
}

TEST_F(Questions, GuessNeedsAnOpenQuestion) {
  SeatClients({MakeClient(ClientState::Waiting, 5000, ClientKind::Boy),
               MakeClient(ClientState::Asking, 5000, ClientKind::Girl)});
  GuessClientQuestion(0);
  // Only two clients are seated, so index 5 must be ignored.
  GuessClientQuestion(5);
  EXPECT_EQ(Clients[0].state, ClientState::Waiting);
  // An asking client whose window is not open is not answered.
  GuessClientQuestion(1);
  EXPECT_EQ(Clients[1].state, ClientState::Asking);
  EXPECT_EQ(Clients[1].satisfaction, 5000);
}
