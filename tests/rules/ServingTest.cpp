/*
 * Checks the path of a sushi from the mat to the money, using the game's global state directly.
 * RollSushi turns matching mat masks into a held piece and charges its price; ServeClient moves
 * that piece from a client's order to the plate, adjusts satisfaction and, once the order is
 * complete, sets the payment and sends the client off; CollectClientMoney adds the payment to
 * LevelBalance. Storage is a side path that parks held pieces. Tests set up level, clients and
 * hand first, then make one move and compare the globals, and refused moves must leave them as
 * they were.
 */
#include "game/rules/Serving.h"

#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "game/rules/RecipeTable.h"

using namespace rules_test;

namespace {
// Adds shortcuts that set the hand or the mat directly, so a test can start in the middle of the
// path.
class Serving : public RulesTest {
 protected:
  // Skips the rolling, so no price is paid and the mat stays as it is.
  void Hold(int recipe) {
    HeldRecipe = recipe;
    HeldCount = 1;
  }
  // Copies the three masks of the recipe, the exact match that RollSushi asks for.
  void PutOnMat(int recipe) {
    MatIngredientMask = RecipeTable[recipe].ingredientMask;
    MatInstrumentMask = RecipeTable[recipe].instrumentMask;
    MatSpiceMask = RecipeTable[recipe].spiceMask;
  }
};
}  // namespace

TEST_F(Serving, RollMakesTheExactRecipeOnly) {
  PutOnMat(6);
  EXPECT_FALSE(RollSushi(5));  // same ingredients and tool, fewer spices
  MatSpiceMask = RecipeTable[6].spiceMask;
  ASSERT_TRUE(RollSushi(6));
  EXPECT_EQ(HeldRecipe, 6);
  EXPECT_EQ(HeldCount, 1);
  // The combined masks are zero only if all three were cleared, so a roll uses up the whole mat.
  EXPECT_EQ(MatIngredientMask | MatInstrumentMask | MatSpiceMask, 0);
  // The level starts with 3000, and recipe 6 costs 13.
  EXPECT_EQ(LevelBalance, 3000 - 13);
  EXPECT_TRUE(GetCurrentRecord().recipeKnown[6]);
  EXPECT_FALSE(GetCurrentRecord().recipeKnown[5]);
}

TEST_F(Serving, RollRefusesWhatIsNotExactlyOnTheMat) {
  // The masks are compared as a whole: recipe 0 needs 25, 1 and 1, so a bit too many is refused
  // just like a missing one. Recipe ids outside the table must fail even when the mat is empty.
  struct Case {
    const char* what;
    int ingredients, tools, spices;
    int recipe;
  } cases[] = {
      {"one spice too many", 25, 1, 3, 0},
      {"a spice missing", 25, 1, 0, 0},
      {"an extra ingredient", 25 | 2, 1, 1, 0},
      {"no nori", 25, 0, 1, 0},
      {"only the ingredients of 16 on the mat of 23", 2317, 2, 0, 23},
      {"an empty mat", 0, 0, 0, 0},
      {"a recipe id out of range on an empty mat", 0, 0, 0, 30},
      {"a negative recipe id", 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MatIngredientMask = c.ingredients;
    MatInstrumentMask = c.tools;
    MatSpiceMask = c.spices;
    EXPECT_FALSE(RollSushi(c.recipe));
    EXPECT_EQ(HeldCount, 0);
    EXPECT_EQ(LevelBalance, 3000);
    EXPECT_EQ(MatIngredientMask, c.ingredients);
  }
  // The mat is right this time, so the held piece is the only reason to refuse.
  PutOnMat(1);
  Hold(2);
  EXPECT_FALSE(RollSushi(1));  // the hand is full
  EXPECT_EQ(HeldRecipe, 2);
}

TEST_F(Serving, APriceAboveTheBalanceLeavesZero) {
  LevelBalance = 7;
  PutOnMat(24);
  // Too little money does not stop the roll; the balance just ends at zero instead of going
  // negative.
  ASSERT_TRUE(RollSushi(24));
  EXPECT_EQ(LevelBalance, 0);
}

TEST_F(Serving, PaymentExamples) {
  // Level 1, way 0, recipe 0 served at 8000 (after the serve's own +197).
  StartLevel(1, 0);
  // One piece earns 200 - 8 * way - 3 * level, here 200 - 0 - 3 = 197. The payment is worked out
  // after that gain, so the client starts 197 lower to be paid at 8000.
  SeatClients({MakeClient(ClientState::Waiting, 8000 - 197, ClientKind::Man1, {{0, 1}})});
  Hold(0);
  ASSERT_TRUE(ServeClient(0));
  EXPECT_EQ(Clients[0].satisfaction, 8000);
  EXPECT_EQ(Clients[0].money, 825);

  // Level 40, way 4, three tier-2 lines priced 16, 13 and 18 at 6000.
  StartLevel(40, 4);
  ClientData c = MakeClient(ClientState::Waiting, 6000, ClientKind::Babka);
  c.plate = {{10, 1}, {11, 3}, {28, 5}};
  // Called directly, without a serve, so the satisfaction stays at exactly 6000.
  EXPECT_EQ(ComputePayment(c, 4), 1610);
  // The count of a plate line does not matter, only its recipe.
  c.plate = {{10, 5}, {11, 1}, {28, 1}};
  EXPECT_EQ(ComputePayment(c, 4), 1610);
}

TEST_F(Serving, ServingAPieceMovesItFromOrderToPlate) {
  StartLevel(12, 1);
  SeatClients({MakeClient(ClientState::Waiting, 5000, ClientKind::Woman2, {{3, 2}, {4, 1}})});
  Hold(3);
  ASSERT_TRUE(ServeClient(0));
  EXPECT_EQ(HeldCount, 0);
  EXPECT_EQ(HeldRecipe, 3);  // kept after the hand empties
  ASSERT_EQ(Clients[0].order.size(), 2u);
  EXPECT_EQ(Clients[0].order[0].count, 1);
  ASSERT_EQ(Clients[0].plate.size(), 1u);
  EXPECT_EQ(Clients[0].plate[0].count, 1);
  // Level 12 on way 1 gives 200 - 8 - 36 = 156. The order is not complete, so there is no money
  // and the state stays.
  EXPECT_EQ(Clients[0].satisfaction, 5000 + 200 - 8 - 36);
  EXPECT_EQ(Clients[0].state, ClientState::Waiting);
  EXPECT_EQ(Clients[0].money, 0);

  Hold(3);
  ASSERT_TRUE(ServeClient(0));
  // The used-up line is removed and recipe 4 moves to the front, while the plate adds to its
  // existing line instead of starting a second one.
  ASSERT_EQ(Clients[0].order.size(), 1u);
  EXPECT_EQ(Clients[0].order[0].recipe, 4);
  EXPECT_EQ(Clients[0].plate[0].count, 2);
}

TEST_F(Serving, ASushiNotOrderedStaysInTheHand) {
  SeatClients({MakeClient(ClientState::Waiting, 5000, ClientKind::Boy, {{1, 1}})});
  Hold(2);
  EXPECT_FALSE(ServeClient(0));
  EXPECT_EQ(HeldCount, 1);
  EXPECT_EQ(Clients[0].satisfaction, 5000);
  EXPECT_TRUE(Clients[0].plate.empty());
}

TEST_F(Serving, ServingIsRefusedWhereItCannotGo) {
  // All four clients want recipe 1, so a refusal can come only from the state or the index.
  SeatClients({MakeClient(ClientState::Leaving, 5000, ClientKind::Boy, {{1, 1}}),
               MakeClient(ClientState::MoneyWaiting, 5000, ClientKind::Girl, {{1, 1}}),
               MakeClient(ClientState::Answering, 5000, ClientKind::Man1, {{1, 1}}),
               MakeClient(ClientState::Waiting, 5000, ClientKind::Man2, {{1, 1}})});
  Hold(1);
  for (int i : {0, 1, 2, 4, -1}) {
    EXPECT_FALSE(ServeClient(i)) << i;
    EXPECT_EQ(HeldCount, 1);
  }
  // A fifth client can never be served, even if one were there.
  Clients.push_back(MakeClient(ClientState::Waiting, 5000, ClientKind::Ded, {{1, 1}}));
  EXPECT_FALSE(ServeClient(4));
  HeldCount = 0;
  EXPECT_FALSE(ServeClient(3));  // empty hand
}

TEST_F(Serving, ACompleteOrderSendsTheClientAwayByItsState) {
  // States with a bubble on screen pass through its hiding state first and keep Leaving as the
  // next one; the others go to Leaving at once.
  struct Case {
    ClientState before;
    ClientState after;
    ClientState next;
  } cases[] = {
      {ClientState::OrderShowing, ClientState::OrderHiding, ClientState::Leaving},
      {ClientState::Waiting, ClientState::OrderHiding, ClientState::Leaving},
      {ClientState::QuestionShowing, ClientState::QuestionHiding, ClientState::Leaving},
      {ClientState::Asking, ClientState::QuestionHiding, ClientState::Leaving},
      {ClientState::Arriving, ClientState::Leaving, ClientState::None},
      {ClientState::OrderHiding, ClientState::Leaving, ClientState::None},
      {ClientState::QuestionHiding, ClientState::Leaving, ClientState::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.before));
    ClientData client = MakeClient(c.before, 5000, ClientKind::Boy, {{2, 1}});
    // Left over on purpose, as is the timer below: a complete order must overwrite the planned
    // question and restart the step.
    client.nextState = ClientState::QuestionShowing;
    client.stepTimer = 7;
    SeatClients({client});
    Hold(2);
    ASSERT_TRUE(ServeClient(0));
    EXPECT_EQ(Clients[0].state, c.after);
    EXPECT_EQ(Clients[0].nextState, c.next);
    EXPECT_EQ(Clients[0].stepTimer, 0u);
    EXPECT_EQ(Clients[0].leaveCountdown, 120);
    EXPECT_GT(Clients[0].money, 0);
  }
}

TEST_F(Serving, OutOfTurnCostsTheClientsAhead) {
  // With Diplomacy the penalty is 1500 plus 100 per way, so 1700 on way 2; without it, way 4 costs
  // 2490 + 664 = 3154.
  struct Case {
    int way;
    bool diplomacy;
    int penalty;
  } cases[] = {
      {0, false, 2490}, {4, false, 2490 + 664}, {0, true, 1500}, {4, true, 1900}, {2, true, 1700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << c.way << (c.diplomacy ? " diplomacy" : ""));
    StartLevel(10, static_cast<uint8_t>(c.way));
    // Clears powerups left by the row before, as way 0 and way 4 each come up both with and
    // without Diplomacy.
    ProgressRecords[c.way] = ProgressRecord{};
    if (c.diplomacy) SetOwned({PowerupId::Diplomacy});
    SeatClients({MakeClient(ClientState::Waiting, 6000, ClientKind::Boy, {{1, 1}}),
                 MakeClient(ClientState::Waiting, 2000, ClientKind::Girl, {{1, 1}}),
                 MakeClient(ClientState::Waiting, 6000, ClientKind::Man1, {{2, 1}}),
                 MakeClient(ClientState::Waiting, 6000, ClientKind::Man2, {{1, 1}})});
    Hold(2);
    ASSERT_TRUE(ServeClient(2));
    EXPECT_EQ(Clients[0].satisfaction, 6000 - c.penalty);
    // 2000 is less than any of the penalties without Diplomacy, so satisfaction has to stop at
    // zero.
    EXPECT_EQ(Clients[1].satisfaction, std::max(2000 - c.penalty, 0));
    // The extra 1000 goes to a client whose order is completed out of turn; the client at the head
    // of the queue does not get it.
    EXPECT_EQ(Clients[2].satisfaction, 6000 + 200 - 8 * c.way - 30 + 1000);
    EXPECT_EQ(Clients[3].satisfaction, 6000);  // behind: untouched
  }
}

TEST_F(Serving, ServingTheFirstInTheQueueCostsNobody) {
  SeatClients({MakeClient(ClientState::Waiting, 6000, ClientKind::Boy, {{1, 1}}),
               MakeClient(ClientState::Waiting, 6000, ClientKind::Girl, {{1, 1}})});
  Hold(1);
  ASSERT_TRUE(ServeClient(0));
  EXPECT_EQ(Clients[0].satisfaction, 6197);
  EXPECT_EQ(Clients[1].satisfaction, 6000);
}

TEST_F(Serving, ServingTheSecondCostsTheFirst) {
  SeatClients({MakeClient(ClientState::Waiting, 6000, ClientKind::Boy, {{1, 1}}),
               MakeClient(ClientState::Waiting, 6000, ClientKind::Girl, {{2, 1}})});
  Hold(2);
  ASSERT_TRUE(ServeClient(1));
  EXPECT_EQ(Clients[0].satisfaction, 6000 - 2490);
  EXPECT_EQ(Clients[1].satisfaction, 6000 + 197 + 1000);
}

TEST_F(Serving, APartialServeOutOfTurnCostsNothingYet) {
  SeatClients({MakeClient(ClientState::Waiting, 6000, ClientKind::Boy, {{1, 1}}),
               MakeClient(ClientState::Waiting, 6000, ClientKind::Girl, {{1, 1}, {2, 1}})});
  Hold(1);
  // One line of the order is still open, so neither the penalty nor the bonus of 1000 applies yet.
  ASSERT_TRUE(ServeClient(1));
  EXPECT_EQ(Clients[0].satisfaction, 6000);
  EXPECT_EQ(Clients[1].satisfaction, 6197);
}

TEST_F(Serving, LuckSparesEachClientAheadOnItsOwnRoll) {
  SetOwned({PowerupId::Luck});
  // Rolls for clients 0 and 1: skip, then lose.
  FindSeed([] { return RandomRaw() % 5 == 0 && RandomRaw() % 5 != 0; });
  SeatClients({MakeClient(ClientState::Waiting, 6000, ClientKind::Boy, {{1, 1}}),
               MakeClient(ClientState::Waiting, 6000, ClientKind::Girl, {{1, 1}}),
               MakeClient(ClientState::Waiting, 6000, ClientKind::Man1, {{2, 1}})});
  Hold(2);
  ASSERT_TRUE(ServeClient(2));
  EXPECT_EQ(Clients[0].satisfaction, 6000);
  EXPECT_EQ(Clients[1].satisfaction, 6000 - 2490);
}

TEST_F(Serving, CollectingMovesTheMoneyCappedAtTenThousand) {
  ClientData c = MakeClient(ClientState::Leaving, 5000, ClientKind::Boy);
  c.money = 825;
  SeatClients({c, MakeClient(ClientState::Waiting, 5000, ClientKind::Girl)});
  LevelBalance = 9500;
  EXPECT_FALSE(CollectClientMoney(1));  // no money
  EXPECT_FALSE(CollectClientMoney(2));
  EXPECT_FALSE(CollectClientMoney(-1));
  ASSERT_TRUE(CollectClientMoney(0));
  // 9500 + 825 would be 10325; what exceeds the cap is lost, and the client's money still goes to
  // zero.
  EXPECT_EQ(LevelBalance, 10000);
  EXPECT_EQ(Clients[0].money, 0);
  EXPECT_EQ(Clients[0].state, ClientState::MoneyWaiting);
  EXPECT_FALSE(CollectClientMoney(0));  // already collected
  Clients[1].money = 300;                // money while still waiting: not on the counter
  EXPECT_FALSE(CollectClientMoney(1));
}

TEST_F(Serving, StorageTakesSixFromThePlayer) {
  for (int n = 0; n < 6; ++n) {
    Hold(n);
    ASSERT_TRUE(PutHeldIntoStorage()) << n;
    EXPECT_EQ(HeldCount, 0);
  }
  Hold(9);
  EXPECT_FALSE(PutHeldIntoStorage());
  EXPECT_EQ(HeldCount, 1);
  EXPECT_EQ(SushiStorage.size(), 6u);
  HeldCount = 0;
  EXPECT_FALSE(PutHeldIntoStorage());  // nothing held
  // Already above the limit, so the test for a full storage has to be at least six, not exactly
  // six.
  SushiStorage = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // filled past six by angry clients
  Hold(9);
  EXPECT_FALSE(PutHeldIntoStorage());
}

TEST_F(Serving, TakingFromStorageNeedsAFreeHand) {
  SushiStorage = {3, 7, 9};
  Hold(1);
  // Index 0 is valid, so only the full hand refuses it. Later the hand is free, and 3 is one past
  // the last piece.
  EXPECT_FALSE(TakeFromStorage(0));
  HeldCount = 0;
  EXPECT_FALSE(TakeFromStorage(3));
  EXPECT_FALSE(TakeFromStorage(-1));
  ASSERT_TRUE(TakeFromStorage(0));
  EXPECT_EQ(HeldRecipe, 3);
  EXPECT_EQ(HeldCount, 1);
  // The taken piece is removed and the others keep their order, so their indices drop by one.
  EXPECT_EQ(SushiStorage, (std::vector<int>{7, 9}));
}
