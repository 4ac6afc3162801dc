// Clicks on a client figure: serving at the plate, collecting the coins,
// the big bubble's hints and recipe popup, the angry departure's sound and
// tip, and the figures that draw no client.
#include <gtest/gtest.h>

#include "level/ClientsSupport.h"

using namespace level_test;

namespace {
using FigureClicks = ClientsFixture;

// Seats a waiting client who ordered two of recipe 6 beside one whose 700 waits, then makes one
// click per row. Of the six rows only two may act: the ordered sushi on the plate, and an empty
// hand on the coins. The others must leave order, hand, balance and sound as they were.
TEST_F(FigureClicks, PlateAndCoinsTakeWhatTheHandOffers) {
  enum Hand { Empty, Ordered, NotOrdered, Ingredient };
  struct Row {
    const char* what;
    Hand hand;
    bool coins;  // click the coins of a client whose money waits, else the plate
    bool acts;
  };
  const Row rows[] = {
      {"serve what was ordered", Ordered, false, true},
      {"a sushi nobody ordered stays in the hand", NotOrdered, false, false},
      {"an empty hand at the plate", Empty, false, false},
      {"collect with an empty hand", Empty, true, true},
      {"coins with an ingredient in the hand", Ingredient, true, false},
      {"coins with a sushi in the hand", Ordered, true, false},
  };
  CSceneGame& s = Scene();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ClientData paid = MakeClient(ClientKind::Ded, ClientState::MoneyWaiting, 1, 9000, {});
    paid.money = 700;
    // Seating again for each row also puts the balance back: the row after a collection expects
    // 3000 again, not 3700.
    Seat({MakeClient(ClientKind::Man1, ClientState::Waiting, 0, 5000, {{6, 2}}), paid}, 2,
         RecordWith({}, {9}));
    if (row.hand == Ordered) Hold(6);
    if (row.hand == NotOrdered) Hold(8);
    if (row.hand == Ingredient) s.heldItem = {0, ItemKind::Ingredient};
    // Read after the hand is filled, so a refused click is compared with whatever that row holds.
    const ItemKind handBefore = s.heldItem.kind;
    engine->ClearSoundCalls();
    if (row.coins) ClickCoins(1);
    else ClickPlate(0);

    // A row that acts either serves or collects, never both, so each expectation below follows one
    // flag. Serving takes the order from 2 to 1; collecting takes the balance from 3000 to 3000 +
    // 700 = 3700.
    const bool served = !row.coins && row.acts, collected = row.coins && row.acts;
    EXPECT_EQ(Clients[0].order[0].count, served ? 1 : 2);
    EXPECT_EQ(Clients[0].plate.size(), served ? 1u : 0u);
    EXPECT_EQ(Plays(SoundSushiInPlate), served ? 1 : 0);
    EXPECT_EQ(s.heldItem.kind, served ? ItemKind::None : handBefore);
    // Only a held sushi is counted here; an ingredient fills heldItem but leaves the count at 0.
    EXPECT_EQ(HeldCount, row.hand == Ordered || row.hand == NotOrdered ? (served ? 0 : 1) : 0);
    EXPECT_EQ(LevelBalance, collected ? 3700 : 3000);
    EXPECT_EQ(Plays(SoundCoins), collected ? 1 : 0);
    EXPECT_EQ(Tip(), collected ? 9 : -1);
  }
}

TEST_F(FigureClicks, FiguresWithoutAClientTakeNoClicks) {
  // One client at the counter: figures 1 to 3 draw nobody and must not
  // ask the rules about clients that are not there.
  CSceneGame& s = Scene();
  Seat({MakeClient(ClientKind::Man1, ClientState::Waiting, 0, 5000, {{6, 2}})});
  Hold(6);
  for (int figure = 1; figure < 4; ++figure) EXPECT_FALSE(s.clients[figure].IsVisible()) << figure;
  Click(SeatX(1) + 5, 389);  // where the second plate would be
  EXPECT_EQ(HeldCount, 1);
  // The same hand now serves client 0, which shows that the click before did nothing for want of a
  // client and not because of the hand.
  ClickPlate(0);
  EXPECT_EQ(HeldCount, 0);
  EXPECT_EQ(Clients[0].order[0].count, 1);
  EXPECT_EQ(Plays(SoundSushiInPlate), 1);
}

TEST_F(FigureClicks, BigBubbleGivesHintsAndPopupByPowerUp) {
  // Recipe 0 needs rice, ugor, kunjut, nori and vasabi; rice lies on the mat.
  const RecipeInfo recipe = GetRecipe(0);
  struct Row {
    const char* what;
    std::vector<PowerupId> owned;
    ClientKind kind;
    std::uint8_t way;
    bool known;
    bool hints, popup;
    float popupY;
  };
  const Row rows[] = {
      {"no power-up", {}, ClientKind::Man1, 0, false, false, false, 0},
      {"hints only", {PowerupId::RecipeHints}, ClientKind::Man1, 0, false, true, false, 0},
      {"popup over a grown-up", {PowerupId::RecipePopup}, ClientKind::Man1, 0, false, false, true, 264},
      {"popup over a child", {PowerupId::RecipePopup}, ClientKind::Boy, 0, false, false, true, 0},
      {"way 3 leaves a recipe not made yet",
       {PowerupId::RecipePopup, PowerupId::RecipeHints}, ClientKind::Man1, 3, false, false, false, 0},
      {"way 3 explains a recipe made on it",
       {PowerupId::RecipePopup, PowerupId::RecipeHints}, ClientKind::Man1, 3, true, true, true, 264},
  };
  CSceneGame& s = Scene();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ProgressRecord record = QuietRecord();
    for (PowerupId id : row.owned) record.powerupOwned[static_cast<int>(id)] = true;
    // Matters on way 3 alone: the way 0 rows leave it false and still get their hints or popup.
    record.recipeKnown[0] = row.known;
    // Every row opens the level with the same quiet record; the row's way and record go in
    // afterwards, in time for the click.
    StartLevel(2, QuietRecord());
    CurrentWayIndex = row.way;
    ProgressRecords[row.way] = record;
    Clients = {MakeClient(row.kind, ClientState::Waiting, 0, 9000, {{0, 1}, {3, 1}})};
    s.matItems[0] = {static_cast<int>(IngredientId::Rice), ItemKind::Ingredient, true};
    s.RefreshMat();
    s.hints[HintIndex(ItemKind::Ingredient, 11)] = true;  // a stale hint
    s.tutorialTip.ShowTip(5);
    Frames(1);
    ClickBubble(0);
    // The click hides the open tip in every row, even with no power-up owned.
    EXPECT_FALSE(s.tutorialTip.IsTipVisible());
    for (int u = 0; u < IngredientCount; ++u) {
      // A hint is wanted for each ingredient in the recipe's mask except rice (0), which is
      // already on the mat.
      const bool wanted = row.hints && (recipe.ingredientMask >> u & 1) && u != 0;
      // The old hint on 11 stays when the click gives no hints on way 0. On way 3 it must go even
      // when the recipe is not known and no new hints come.
      const bool stale = !row.hints && row.way < 3 && u == 11;
      EXPECT_EQ(s.hints[HintIndex(ItemKind::Ingredient, u)], wanted || stale) << u;
    }
    EXPECT_EQ(s.hints[HintIndex(ItemKind::Spice, 0)], row.hints);
    EXPECT_EQ(s.hints[HintIndex(ItemKind::Instrument, 0)], row.hints);
    if (row.hints) {
      EXPECT_EQ(s.pulsePhase, 11u);  // set to 10, then the step
    }
    EXPECT_EQ(s.popupTimer, row.popup ? 511u : 0u);
    if (row.popup) {
      // The order has recipes 0 and 3; the popup explains its first line.
      EXPECT_EQ(s.popupRecipe, 0);
      EXPECT_FLOAT_EQ(s.popupX, SeatX(0) - 100);
      EXPECT_FLOAT_EQ(s.popupY, row.popupY);
    }
  }
}

TEST_F(FigureClicks, SecondBubbleClickLengthensThePopupOnlyWithLongPopup) {
  CSceneGame& s = Scene();
  for (bool longPopup : {false, true}) {
    SCOPED_TRACE(longPopup);
    ProgressRecord record = longPopup ? RecordWith({PowerupId::RecipePopup, PowerupId::LongPopup})
                                      : RecordWith({PowerupId::RecipePopup});
    Seat({MakeClient(ClientKind::Man1, ClientState::Waiting, 0, 9000, {{1, 1}})}, 2, record);
    ClickBubble(0);
    Frames(100);
    ClickBubble(0);
    // After the 100 frames a second click may leave no more than a single click gives, 511, unless
    // LongPopup is owned.
    EXPECT_EQ(s.popupTimer, longPopup ? 1023u : 511u);
  }
}

TEST_F(FigureClicks, AngryDepartureSoundsOnceAndShowsItsTip) {
  struct Row {
    const char* what;
    int before;  // satisfaction the figure saw last
    int money;
    bool sound;
  };
  const Row rows[] = {
      {"reaches 0", 300, 0, true},
      {"was 0 already", 0, 0, false},
      {"money waits", 300, 500, false},
  };
  CSceneGame& s = Scene();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A row with money needs the MoneyWaiting state, where satisfaction falling to 0 is no angry
    // departure.
    ClientData c = MakeClient(ClientKind::Woman2, row.money ? ClientState::MoneyWaiting : ClientState::Waiting, 0,
                              row.before);
    c.money = row.money;
    Seat({c}, 2, RecordWith({}, {13}));
    engine->ClearSoundCalls();
    // Set after seating, so the figure has already seen the old value and the next frame shows it
    // the fall, such as 300 to 0.
    Clients[0].satisfaction = 0;
    // Five frames at 0 must still give one sound, not one a frame.
    Frames(5);
    EXPECT_EQ(Plays(SoundMadClientGoOut), row.sound ? 1 : 0);
    EXPECT_EQ(Tip(), row.sound ? 13 : -1);
  }
  // Tip 13 comes once a way: the next angry client only sounds.
  Seat({MakeClient(ClientKind::Woman2, ClientState::Waiting, 0, 300)}, 2, RecordWith({}, {13}));
  // Three departures at 2000 each would lose the level on the way.
  LevelBalance = 9000;
  Clients[0].satisfaction = 0;
  Frames(1);
  // Hidden by hand, so that the last check finds a tip only if a later departure shows one.
  s.tutorialTip.state = TipHidden;
  // The client is replaced directly, since seating would start over with a fresh record and tip 13
  // could come again.
  Clients = {MakeClient(ClientKind::Man1, ClientState::Waiting, 0, 300)};
  // The new figure must see 300 for a frame, or there is no fall to notice.
  Frames(1);
  engine->ClearSoundCalls();
  Clients[0].satisfaction = 0;
  Frames(1);
  EXPECT_EQ(Plays(SoundMadClientGoOut), 0);  // the first one still sounds
  // Ending the stream lets the next departure sound; while it plays, a further one adds no play.
  engine->EndStream(s.sounds[SoundMadClientGoOut].stream);
  Clients = {MakeClient(ClientKind::Babka, ClientState::Waiting, 0, 300)};
  Frames(1);
  Clients[0].satisfaction = 0;
  Frames(1);
  EXPECT_EQ(Plays(SoundMadClientGoOut), 1);
  EXPECT_EQ(Tip(), -1);
}

TEST_F(FigureClicks, HoveringTheWaitingBubbleNamesTheRecipe) {
  CSceneGame& s = Scene();
  for (ClientState state : {ClientState::Waiting, ClientState::OrderShowing}) {
    ClientData c = MakeClient(ClientKind::Man1, state, 0, 9000, {{2, 1}});
    c.stepTimer = 3;
    Seat({c});
    // The pointer rests on the same spot for both states, so only the state decides whether the
    // tooltip shows.
    MoveTo(SeatX(0) - 70 + 100, 60);
    Frames(1);
    EXPECT_EQ(s.toolTip.IsVisible(), state == ClientState::Waiting);
    if (state == ClientState::Waiting) {
      EXPECT_EQ(s.toolTip.text.GetText(), GetRecipe(2).name);
    }
  }
}

}  // namespace
