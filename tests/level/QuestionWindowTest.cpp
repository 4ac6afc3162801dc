// The question window: opened by a client's sign, its lines and answers
// in the rules' order with the red line through a wrong one, its fade, the
// step from which it takes a click, and what each button hands the rules.
// Also: while it is open, the figures' clicks count only above it.
#include <gtest/gtest.h>

#include "level/ClientsSupport.h"

using namespace level_test;

namespace {

class Window : public ClientsFixture {
 protected:
  // Client `asking` (0 or 1) asks question q; the other one waits for recipe 6.
  void SeatAsking(int q, std::vector<PowerupId> owned = {}, int asking = 0, std::array<int, 4> ranks = {2, 0, 3, 1},
                  int struck = 2) {
    ProgressRecord record = QuietRecord();
    for (PowerupId id : owned) record.powerupOwned[static_cast<int>(id)] = true;
    ClientData a = MakeClient(ClientKind::Man1, ClientState::Asking, asking, 5000, {{6, 1}});
    a.questionId = q;
    for (int s = 0; s < 4; ++s) a.answerRanks[s] = ranks[s];
    a.struckSlot = struck;
    ClientData b = MakeClient(ClientKind::Woman1, ClientState::Waiting, 1 - asking, 5000, {{6, 1}});
    Seat(asking == 0 ? std::vector<ClientData>{a, b} : std::vector<ClientData>{b, a}, 2, record);
  }
  CQuestionWindow& W() { return Scene().questionWindow; }
  // Screen centre of a window child.
  void ClickIn(CLComponent& c) { Click(W().GetX() + c.GetX() + 30, W().GetY() + c.GetY() + c.GetHeight() / 2); }
  // Runs the window's open counter to `counter` (after Open).
  void OpenTo(std::uint32_t counter) {
    while (W().openCounter < counter) Frames(1);
  }
  static int QuestionWithSecondLine(bool second) {
    for (int q = 0; q < QuestionCount; ++q)
      if (GetQuestion(q).line2.empty() != second) return q;
    return -1;
  }
};

TEST_F(Window, OpensWithTheQuestionAndTheAnswersInTheirRanks) {
  CSceneGame& s = Scene();
  for (bool twoLines : {false, true}) {
    SCOPED_TRACE(twoLines);
    const int q = QuestionWithSecondLine(twoLines);
    ASSERT_GE(q, 0);
    SeatAsking(q);
    engine->ClearSoundCalls();
    ClickSign(0);
    ASSERT_EQ(s.state, GameSceneState::Question);
    EXPECT_EQ(Clients[0].state, ClientState::Answering);
    EXPECT_EQ(s.questionClient, 0);
    EXPECT_EQ(Plays(SoundClickQuestion), 1);
    EXPECT_TRUE(W().IsVisible());
    const QuestionData data = GetQuestion(q);
    EXPECT_EQ(W().questionLines[0].GetText(), data.line1);
    EXPECT_FLOAT_EQ(W().questionLines[0].GetY(), twoLines ? 14 : 30);
    EXPECT_EQ(W().questionLines[1].IsVisible(), twoLines);
    if (twoLines) {
      EXPECT_EQ(W().questionLines[1].GetText(), data.line2);
      EXPECT_FLOAT_EQ(W().questionLines[1].GetY(), 52);
    }
    const int ranks[4] = {2, 0, 3, 1};
    for (int slot = 0; slot < 4; ++slot)
      EXPECT_EQ(W().answerButtons[slot].GetCaption().GetText(), u"- " + data.answers[ranks[slot]]) << slot;
    // Without the power-up no red line, though the rules struck slot 2.
    for (CLCImage& piece : W().redLine) EXPECT_FALSE(piece.IsVisible());
  }
}

TEST_F(Window, RedLineCrossesTheStruckCaption) {
  SeatAsking(QuestionWithSecondLine(false), {PowerupId::StrikeWrongAnswer});
  ClickSign(0);
  OpenTo(40);
  const float w = W().answerButtons[2].GetTextWidth();
  ASSERT_GT(w, 36);
  const float y = 93 + 34 * 2 + 10;
  const RectF expected[3] = {{44, y, 18, 8}, {62, y, w - 36, 8}, {w + 26, y, 18, 8}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    CLCImage& piece = W().redLine[k];
    EXPECT_TRUE(piece.IsVisible());
    EXPECT_FLOAT_EQ(piece.GetX(), expected[k].x);
    EXPECT_FLOAT_EQ(piece.GetY(), expected[k].y);
    EXPECT_FLOAT_EQ(piece.GetWidth(), expected[k].width);
    EXPECT_FLOAT_EQ(piece.GetHeight(), expected[k].height);
    // Drawn on the screen over slot 2's caption, under the window's alpha.
    const auto quads = QuadsOf(W().redLineTextures[k]);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].x, 170 + expected[k].x);
    EXPECT_FLOAT_EQ(quads[0].y, 395 + y);
    EXPECT_EQ(quads[0].Alpha(), 240);
  }
}

TEST_F(Window, FadesInAndTakesClicksFromItsThirtyFifthStep) {
  CSceneGame& s = Scene();
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    SeatAsking(QuestionWithSecondLine(false),
               fast ? std::vector<PowerupId>{PowerupId::FastQuestionWindow} : std::vector<PowerupId>{});
    const std::uint32_t step = fast ? 2 : 1;
    MoveTo(CentreX(s.clients[0].questionSign), CentreY(s.clients[0].questionSign));
    engine->SetButton(1, true);
    Frames(1);
    engine->SetButton(1, false);
    Frames(1);  // the release opens it, the same step counts once
    EXPECT_EQ(W().openCounter, step);
    EXPECT_EQ(W().GetAlpha(), 6 * step);

    // A click in the last step before it takes clicks does nothing.
    CLCBlinkButton& right = W().answerButtons[1];
    const float x = W().GetX() + right.GetX() + 30, y = W().GetY() + right.GetY() + 17;
    MoveTo(x, y);
    while (W().openCounter + 2 * step < CQuestionWindow::AcceptsClicksFrom) Frames(1);
    engine->SetButton(1, true);
    Frames(1);
    ASSERT_LT(W().openCounter, CQuestionWindow::AcceptsClicksFrom);
    engine->SetButton(1, false);
    Frames(1);  // released at the counter below 35
    EXPECT_EQ(s.state, GameSceneState::Question);
    EXPECT_EQ(Clients[0].state, ClientState::Answering);
    // The first accepted click: counter 35, or 36 at the 18th step when fast.
    EXPECT_EQ(W().openCounter, fast ? 36u : 35u);
    engine->SetButton(1, true);
    Frames(1);
    const int satisfaction = Clients[0].satisfaction, timer = Clients[0].questionTimer;
    engine->ClearSoundCalls();
    engine->SetButton(1, false);
    Frames(1);
    EXPECT_EQ(s.state, GameSceneState::Playing);
    EXPECT_EQ(Clients[0].state, ClientState::QuestionHiding);
    // The right answer: 1000 less the time penalty of level 2.
    EXPECT_EQ(Clients[0].satisfaction, satisfaction + 1000 - (2 + 60) * timer / 300);
    EXPECT_EQ(Plays(SoundCloseQuestion), 1);
    EXPECT_EQ(W().openCounter, 0u);
    EXPECT_EQ(W().GetAlpha(), 0);
    EXPECT_TRUE(W().IsVisible());  // shown, at alpha 0
  }
}

TEST_F(Window, NeverBrighterThanTwoFortyAndShowsItsTipWhenOpen) {
  ProgressRecord record = QuietRecord();
  record.tipShown[12] = false;
  SeatAsking(QuestionWithSecondLine(true));
  ProgressRecords[0] = record;
  ClickSign(0);
  int brightest = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    brightest = std::max<int>(brightest, W().GetAlpha());
    if (i < 38) {
      EXPECT_EQ(Tip(), -1) << i;
    }
  }
  EXPECT_EQ(brightest, 240);
  EXPECT_EQ(Tip(), 12);
  EXPECT_TRUE(GetCurrentRecord().tipShown[12]);
}

TEST_F(Window, GuessCancelAndARefusedCancel) {
  CSceneGame& s = Scene();
  // Guess: the rules answer with some slot and the window closes.
  SeatAsking(QuestionWithSecondLine(false), {}, 1);
  ClickSign(1);
  EXPECT_EQ(s.questionClient, 1);
  OpenTo(35);
  ClickIn(W().guessButton);
  EXPECT_EQ(s.state, GameSceneState::Playing);
  EXPECT_EQ(s.questionClient, 0);
  EXPECT_EQ(Clients[1].state, ClientState::QuestionHiding);

  // Cancel: the client asks again and may be opened anew.
  SeatAsking(QuestionWithSecondLine(false), {PowerupId::StrikeWrongAnswer}, 1);
  ClickSign(1);
  OpenTo(35);
  ClickIn(W().cancelButton);
  EXPECT_EQ(s.state, GameSceneState::Playing);
  EXPECT_EQ(s.questionClient, 1);
  EXPECT_EQ(Clients[1].state, ClientState::QuestionShowing);
  Frames(12);
  ASSERT_EQ(Clients[1].state, ClientState::Asking);
  ClickSign(1);
  EXPECT_EQ(s.state, GameSceneState::Question);
  EXPECT_TRUE(W().redLine[0].IsVisible());
  EXPECT_FLOAT_EQ(W().redLine[0].GetY(), 93 + 34 * 2 + 10);  // the same struck slot

  // A cancel the rules refuse keeps the window open and counting; an
  // answer still reaches the rules.
  OpenTo(35);
  AskingClient = 3;
  ClickIn(W().cancelButton);
  EXPECT_EQ(s.state, GameSceneState::Question);
  EXPECT_EQ(Clients[1].state, ClientState::Answering);
  EXPECT_GT(W().openCounter, 35u);
  ClickIn(W().answerButtons[0]);
  EXPECT_EQ(s.state, GameSceneState::Playing);
  EXPECT_EQ(Clients[1].state, ClientState::QuestionHiding);
}

TEST_F(Window, OneQuestionAtATime) {
  // Two clients ask; while the first one's window is open the second's
  // sign does nothing, and the window's answer goes to the first.
  CSceneGame& s = Scene();
  SeatAsking(QuestionWithSecondLine(false));
  Clients[1].state = ClientState::Asking;
  Clients[1].questionId = 3;
  Frames(1);
  ClickSign(0);
  ASSERT_EQ(s.state, GameSceneState::Question);
  Frames(2);
  EXPECT_TRUE(s.clients[1].questionSign.IsVisible());
  engine->ClearSoundCalls();
  ClickSign(1);
  EXPECT_EQ(Clients[1].state, ClientState::Asking);
  EXPECT_EQ(AskingClient, 0);
  EXPECT_EQ(s.questionClient, 0);
  EXPECT_EQ(Plays(SoundClickQuestion), 0);
  OpenTo(35);
  ClickIn(W().answerButtons[1]);
  EXPECT_EQ(Clients[0].state, ClientState::QuestionHiding);
  EXPECT_EQ(Clients[1].state, ClientState::Asking);
  // Now the second sign opens the second question.
  ClickSign(1);
  EXPECT_EQ(s.state, GameSceneState::Question);
  EXPECT_EQ(s.questionClient, 1);
  EXPECT_EQ(Clients[1].state, ClientState::Answering);
}

TEST_F(Window, PlatesCoinsAndBubblesRestUnderTheOpenWindow) {
  // The rules run on while the window is open: plates and coins reach into
  // its top strip (it starts at y 395) and count only above it, at any
  // stage of its fade; the big bubbles lie wholly above it.
  enum class Target { WaitingPlate, AnsweringPlate, Coins, Bubble };
  struct Row {
    const char* what;
    Target target;
    float y;      // the click's y (not used for the bubble)
    bool fading;  // clicked at once after Open, else once it takes answers
    bool acts;
  };
  const Row rows[] = {
      {"plate, top row", Target::WaitingPlate, 365, false, true},
      {"plate, last row above", Target::WaitingPlate, 394, false, true},
      {"plate, first row under", Target::WaitingPlate, 395, false, false},
      {"plate, under", Target::WaitingPlate, 410, false, false},
      {"plate above, fading in", Target::WaitingPlate, 380, true, true},
      {"plate under, fading in", Target::WaitingPlate, 400, true, false},
      {"the answering client's plate", Target::AnsweringPlate, 380, false, false},
      {"coins above", Target::Coins, 370, false, true},
      {"coins, first row under", Target::Coins, 395, false, false},
      {"coins under, fading in", Target::Coins, 410, true, false},
      {"big bubble", Target::Bubble, 0, false, true},
  };
  CSceneGame& s = Scene();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SeatAsking(QuestionWithSecondLine(false), {PowerupId::RecipePopup}, 0);
    ClientData paid = MakeClient(ClientKind::Ded, ClientState::MoneyWaiting, 2, 9000, {});
    paid.money = 400;
    Clients.push_back(paid);
    // Coins are taken with an empty hand only.
    const bool holds = row.target != Target::Coins;
    if (holds) Hold(6);
    ClickSign(0);
    ASSERT_EQ(s.state, GameSceneState::Question);
    if (!row.fading) OpenTo(35);
    const int balance = LevelBalance;
    switch (row.target) {
      case Target::WaitingPlate: Click(SeatX(1) + 5, row.y); break;
      case Target::AnsweringPlate: Click(SeatX(0) + 5, row.y); break;
      case Target::Coins: Click(SeatX(2) + 13, row.y); break;
      case Target::Bubble: ClickBubble(1); break;
    }
    if (row.fading) {
      EXPECT_LT(W().openCounter, 10u);
    }
    EXPECT_EQ(s.state, GameSceneState::Question);
    EXPECT_EQ(Clients[0].state, ClientState::Answering);
    const bool served = row.acts && row.target == Target::WaitingPlate;
    const bool paidOut = row.acts && row.target == Target::Coins;
    EXPECT_EQ(HeldCount, holds && !served ? 1 : 0);
    EXPECT_EQ(s.heldItem.kind, holds && !served ? ItemKind::Sushi : ItemKind::None);
    EXPECT_EQ(Clients[1].order.size(), served ? 0u : 1u);
    EXPECT_EQ(Clients[0].order.size(), 1u);
    EXPECT_EQ(Clients[2].money, paidOut ? 0 : 400);
    EXPECT_EQ(LevelBalance, paidOut ? balance + 400 : balance);
    EXPECT_EQ(s.popupTimer > 0, row.acts && row.target == Target::Bubble);
    // The answer still works.
    OpenTo(35);
    ClickIn(W().answerButtons[1]);
    EXPECT_EQ(s.state, GameSceneState::Playing);
    EXPECT_EQ(Clients[0].state, ClientState::QuestionHiding);
  }
}

}  // namespace
