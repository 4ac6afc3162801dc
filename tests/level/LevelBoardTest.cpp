// The level's board per level, an item's road to the mat and into the hand,
// the mat's refusals and take-backs, the storage shelf and the bin.
#include <gtest/gtest.h>

#include "level/LevelFixture.h"

using namespace level_test;

namespace {
// All tests here drive the board through real pointer input: the helpers turn an index into a
// screen position and click it, so each take or drop costs the three frames of Click. Timings
// below count on that, since an item goes on flying while the next one is being fetched.
class Board : public LevelFixture {
 protected:
  // Bottom centre of ingredient i's bowl, a little inside it.
  static float BowlX(int i) { return 323.0f + 69.0f * static_cast<float>(i / 3); }
  // Bowls fill columns of three from the top: ingredient 4 is in column 1, row 1, so it is clicked
  // at (392, 676).
  static float BowlY(int i) { return 626.0f + 60.0f * static_cast<float>(i % 3) - 10.0f; }
  void TakeIngredient(int i) { Click(BowlX(i), BowlY(i)); }
  void TakeSpice(int s) { ClickOn(Scene().spiceSlots[s].button); }
  void TakeTool(int t) { ClickOn(Scene().instrumentSlots[t].button); }
  // A click on the mat away from the cells' items (the zone's right end).
  void ClickMat() { Click(680, 520); }
  // Counts taken places, whether their item has landed or is still flying. The masks differ: they
  // gain an ingredient's bit only on landing.
  int MatCount() {
    int n = 0;
    for (const MatItem& item : Scene().matItems) n += item.kind != ItemKind::None;
    return n;
  }
  // The release frame inside ClickMat already draws flight step 0, so ten more frames land the
  // item and twelve leave a margin.
  void Land() { Frames(12); }
};

TEST_F(Board, EachLevelShowsItsItemsBackgroundAndMusic) {
  struct Row {
    std::uint32_t level;
    // A zero for ingredients or spices means that the row does not check that count, not that the
    // level has none. The tool count is checked in every row.
    int ingredients, spices, tools;
    bool spiceShown[3];
    bool toolShown[2];
    int background;
    const char* music;
  };
  const Row rows[] = {
      {1, 5, 1, 1, {true, false, false}, {true, false}, 0, "Memory"},
      {3, 0, 2, 1, {true, true, false}, {true, false}, 0, "Memory"},
      {8, 0, 0, 2, {}, {true, true}, 0, "Memory"},
      {10, 0, 0, 2, {}, {true, true}, 0, "Memory"},
      {11, 0, 0, 2, {}, {true, true}, 1, "Speed"},
      {31, 0, 0, 2, {}, {true, true}, 3, "Stress"},
  };
  // The same scene object is entered again for each row, so whatever one level shows must also be
  // set right for the next.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    StartLevel(row.level);
    Frames(2);
    CSceneGame& s = Scene();
    if (row.ingredients) {
      EXPECT_EQ(s.ingredientCount, row.ingredients);
    }
    if (row.spices) {
      EXPECT_EQ(s.spiceCount, row.spices);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(s.spiceSlots[i].button.IsVisible(), row.spiceShown[i]) << i;
    }
    EXPECT_EQ(s.instrumentCount, row.tools);
    for (int t = 0; t < 2; ++t) EXPECT_EQ(s.instrumentSlots[t].button.IsVisible(), row.toolShown[t]) << t;
    // Slots from ingredientCount up to IngredientCount must be hidden, and this runs even for rows
    // that give no count.
    for (int i = 0; i < IngredientCount; ++i)
      EXPECT_EQ(s.ingredientSlots[i].button.IsVisible(), i < s.ingredientCount) << i;
    EXPECT_TRUE(Drawn(s.backgroundTextures[row.background]));
    EXPECT_TRUE(engine->StreamPlaying(s.sounds[SoundMusic].stream));
    EXPECT_EQ(s.sounds[SoundMusic].volume, 7);
    EXPECT_TRUE(s.sounds[SoundMusic].loop && s.sounds[SoundMusic].music);
    EXPECT_TRUE(SoundIs(SoundMusic, u"/Game/Music/" + Utf8ToWString(row.music)));
  }
}

// Rice, shrimp and wasabi make recipe 1 (price 5) on level 1.
TEST_F(Board, AnItemFliesTenStepsThenRecipeOneIsMadeIntoTheHand) {
  StartLevel(1);
  Frames(2);
  CSceneGame& s = Scene();
  engine->ClearSoundCalls();
  TakeIngredient(0);
  EXPECT_EQ(s.heldItem.kind, ItemKind::Ingredient);
  EXPECT_EQ(Plays(SoundTakeIngredient), 1);

  MoveTo(680, 520);
  // Pressed and released by hand instead of through Click, because Click would run the release
  // frame itself and the loop below has to look at that frame as step 0.
  engine->SetButton(1, true);
  Frames(1);
  engine->SetButton(1, false);
  const CLTexture& rice = s.ingredientSlots[0].itemTexture;
  // Quads are placed by their top left corner, so half the picture is taken off the pointer's
  // place here and off the cell's centre (479, 472) below.
  const float startX = 680 - rice.GetWidth() / 2.0f, startY = 520 - rice.GetHeight() / 2.0f;
  const float targetX = 479 - rice.GetWidth() / 2.0f, targetY = 472 - rice.GetHeight() / 2.0f;
  CLCImage& flying = s.ingredientSlots[0].flyingImage;
  // The flight is linear in tenths: at step 5 the picture's centre is halfway, at (579.5, 496).
  // Until it lands, the item has left the hand but neither shows in its cell nor counts in the
  // mask.
  for (int step = 0; step <= 9; ++step) {
    Frames(1);
    SCOPED_TRACE(step);
    EXPECT_EQ(s.heldItem.kind, ItemKind::None);
    ASSERT_EQ(QuadsOf(rice).size(), 1u);
    EXPECT_NEAR(QuadsOf(rice)[0].x, startX + step * (targetX - startX) / 10, 0.01);
    EXPECT_NEAR(QuadsOf(rice)[0].y, startY + step * (targetY - startY) / 10, 0.01);
    EXPECT_FALSE(s.matImages[0].IsVisible());
    EXPECT_EQ(MatIngredientMask, 0);
  }
  Frames(1);  // the eleventh update lands it
  EXPECT_FALSE(flying.IsVisible());
  EXPECT_TRUE(s.matImages[0].IsVisible());
  EXPECT_EQ(MatIngredientMask, 1);
  // Still exactly one quad: the cell's picture takes over in the frame in which the flying one
  // goes, with no gap and no double.
  ASSERT_EQ(QuadsOf(rice).size(), 1u);
  EXPECT_NEAR(QuadsOf(rice)[0].x, targetX, 0.01);

  TakeIngredient(1);
  ClickMat();
  TakeSpice(0);
  ClickMat();
  // Shrimp and wasabi are both still in the air, so nothing is paid yet. The price of 5 comes off
  // only when the landed items complete the recipe.
  EXPECT_EQ(LevelBalance, StartBalance);
  Land();
  EXPECT_EQ(s.heldItem.kind, ItemKind::Sushi);
  EXPECT_EQ(s.heldItem.index, 1);
  EXPECT_EQ(HeldCount, 1);
  EXPECT_EQ(LevelBalance, 2995);
  EXPECT_EQ(MatCount(), 0);
  EXPECT_EQ(MatIngredientMask | MatSpiceMask | MatInstrumentMask, 0);
  for (CLCImage& image : s.matImages) EXPECT_FALSE(image.IsVisible());
  // The sushi is drawn centred on the mouse, the red dragon a little lower.
  ASSERT_EQ(QuadsOf(s.sushiTextures[1]).size(), 1u);
  const RecordingEngine::Quad sushi = QuadsOf(s.sushiTextures[1])[0];
  EXPECT_NEAR(sushi.x + sushi.w / 2, 680, 1);
  EXPECT_NEAR(sushi.y + sushi.h / 2, 520, 1);
  ExpectBalanceBarDrawn(2995);
}

TEST_F(Board, MatRefusalsTakeBacksAndRightClicks) {
  CSceneGame& s = Scene();
  // Writes landed items straight into the places, then has the scene refresh the mat. The
  // ingredients are all different: six places leave ingredient 4 unused and seven leave ingredient
  // 5 unused, so a refusal below cannot come from a duplicate. Call it after StartLevel, which
  // gives each block an empty mat.
  auto fill = [&](int places) {
    const ItemKind kinds[7] = {ItemKind::Ingredient, ItemKind::Ingredient, ItemKind::Ingredient,
                               ItemKind::Ingredient, ItemKind::Spice, ItemKind::Instrument,
                               ItemKind::Ingredient};
    const int indexes[7] = {0, 1, 2, 3, 0, 0, 4};
    for (int i = 0; i < places; ++i) {
      s.matItems[i] = MatItem{indexes[i], kinds[i], true, 0, 0, 0, 0, 10};
    }
    s.RefreshMat();
  };
  {
    SCOPED_TRACE("the same ingredient twice stays in the hand");
    StartLevel(1);
    Frames(1);
    TakeIngredient(0);
    ClickMat();
    // The first one is still flying when the second is offered, so the refusal has to look at the
    // taken places and not at the mask.
    TakeIngredient(0);
    ClickMat();
    EXPECT_EQ(MatCount(), 1);
    EXPECT_EQ(s.heldItem.kind, ItemKind::Ingredient);
  }
  {
    SCOPED_TRACE("an eighth item stays in the hand");
    StartLevel(31);
    Frames(1);
    fill(7);
    TakeIngredient(5);
    ClickMat();
    EXPECT_EQ(s.heldItem.kind, ItemKind::Ingredient);
    EXPECT_EQ(s.heldItem.index, 5);
  }
  {
    SCOPED_TRACE("the seventh item counts at once and is not drawn");
    StartLevel(31);
    Frames(1);
    fill(6);
    TakeIngredient(4);
    ClickMat();
    // Checked without waiting for a flight: the seventh place has none, and its bit 4 is in the
    // mask at once.
    EXPECT_TRUE(s.matItems[6].arrived);
    EXPECT_EQ(s.matItems[6].index, 4);
    EXPECT_TRUE(MatIngredientMask & (1 << 4));
    EXPECT_FALSE(Drawn(s.ingredientSlots[4].itemTexture));
  }
  {
    SCOPED_TRACE("an item in flight is taken back through its cell");
    StartLevel(1);
    Frames(1);
    TakeIngredient(2);
    ClickMat();
    Frames(2);
    Click(CentreX(s.matCells[0]), CentreY(s.matCells[0]));
    EXPECT_EQ(s.heldItem.kind, ItemKind::Ingredient);
    EXPECT_EQ(s.heldItem.index, 2);
    EXPECT_EQ(MatCount(), 0);
    EXPECT_FALSE(s.ingredientSlots[2].flyingImage.IsVisible());
    // Long enough for the cancelled flight to have ended, so a late landing would show up in the
    // mask.
    Frames(12);
    EXPECT_EQ(MatIngredientMask, 0);
  }
  {
    SCOPED_TRACE("right clicks");
    StartLevel(1);
    Frames(1);
    fill(2);
    // Set by hand so that the checks after the right click can see both cleared.
    s.hints[3] = true;
    s.popupTimer = 300;
    TakeIngredient(4);
    RightClick(680, 520);
    EXPECT_EQ(s.heldItem.kind, ItemKind::None);
    EXPECT_EQ(MatCount(), 2) << "an item in the hand goes, the mat stays";
    EXPECT_FALSE(s.hints[3]);
    EXPECT_EQ(s.popupTimer, 0u);
    RightClick(100, 300);
    EXPECT_EQ(MatCount(), 2) << "away from the mat an empty hand changes nothing";
    RightClick(680, 520);
    EXPECT_EQ(MatCount(), 0);
    EXPECT_EQ(MatIngredientMask, 0);
    for (CLCImage& image : s.matImages) EXPECT_FALSE(image.IsVisible());
  }
}

// The record has every tip marked as seen, yet tip 26 must come up in both rounds, so it may not
// depend on its flag. The checks run before either item has landed: the dead end is judged on
// placing.
TEST_F(Board, ADeadEndPlaysItsSoundAndShowsTipTwentySixEachTime) {
  StartLevel(1);
  Frames(1);
  CSceneGame& s = Scene();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    engine->ClearSoundCalls();
    TakeIngredient(1);
    ClickMat();
    TakeIngredient(4);  // shrimp and sesame: no recipe holds both
    ClickMat();
    EXPECT_EQ(Plays(SoundUnavailableSushi), 1);
    EXPECT_TRUE(s.tutorialTip.IsTipVisible());
    EXPECT_EQ(s.tutorialTip.id, 26);
    EXPECT_EQ(MatCount(), 2) << "the item stays on the mat";
    Key(13);  // modal: a key dismisses it
    Frames(25);
    EXPECT_FALSE(s.tutorialTip.IsTipVisible());
    // Empties the mat for the next round, where shrimp would otherwise be refused as a duplicate.
    RightClick(680, 520);
  }
}

// A sushi made while another item flies clears that item, and its picture with it.
TEST_F(Board, ASushiMadeDuringAFlightLeavesNoFlyingPicture) {
  StartLevel(1);
  Frames(1);
  CSceneGame& s = Scene();
  TakeIngredient(0);
  ClickMat();
  TakeIngredient(1);
  ClickMat();
  Land();
  TakeSpice(0);
  ClickMat();
  // Dropped six frames after the spice, so it is still on its way when the spice lands and
  // completes recipe 1.
  TakeIngredient(3);
  ClickMat();
  // A modal tip would swallow the input, so it is dismissed, but only if one came up.
  if (s.tutorialTip.IsTipVisible()) Key(13);
  Land();
  EXPECT_EQ(s.heldItem.kind, ItemKind::Sushi);
  EXPECT_EQ(MatCount(), 0);
  Frames(2);
  EXPECT_FALSE(s.ingredientSlots[3].flyingImage.IsVisible());
  EXPECT_FALSE(Drawn(s.ingredientSlots[3].itemTexture));
}

TEST_F(Board, StorageShelfAndBin) {
  CSceneGame& s = Scene();
  // Sets the rules' variables only; the frame is needed for the step to carry them into heldItem.
  auto holdSushi = [&](int recipe) {
    HeldRecipe = recipe;
    HeldCount = 1;
    Frames(1);
  };
  const float zoneX = 390, zoneY = 530;  // on the shelf, clear of its buttons
  {
    SCOPED_TRACE("storing up to six");
    StartLevel(1);
    Frames(1);
    // Five entries, so the next sushi is the sixth and last to fit, and the one after it must stay
    // in the hand.
    SushiStorage = {0, 1, 2, 0, 1};
    holdSushi(2);
    engine->ClearSoundCalls();
    Click(zoneX, zoneY);
    EXPECT_EQ(SushiStorage.size(), 6u);
    EXPECT_EQ(s.heldItem.kind, ItemKind::None);
    EXPECT_EQ(HeldCount, 0);
    EXPECT_EQ(Plays(SoundSushiInStorage), 1);
    holdSushi(1);
    Click(zoneX, zoneY);
    EXPECT_EQ(SushiStorage.size(), 6u) << "six is full";
    EXPECT_EQ(s.heldItem.kind, ItemKind::Sushi);
  }
  {
    SCOPED_TRACE("entries past the sixth stay invisible");
    StartLevel(1);
    SushiStorage = {0, 1, 2, 0, 1, 2, 0, 0, 0, 0};
    Frames(2);
    for (CLCButton& button : s.storedButtons) EXPECT_TRUE(button.IsVisible());
    // Two buttons each: a seventh to tenth entry (all recipe 0) would add to the first.
    EXPECT_EQ(QuadsOf(s.sushiTextures[0]).size(), QuadsOf(s.sushiTextures[2]).size());
    // Without this the equality above would also hold if no stored sushi were drawn at all.
    EXPECT_GT(QuadsOf(s.sushiTextures[2]).size(), 0u);
  }
  {
    SCOPED_TRACE("taking back, and a click on a stored sushi while holding one only stores");
    StartLevel(1);
    SushiStorage = {2};
    Frames(2);
    ClickOn(s.storedButtons[0]);
    Frames(1);
    EXPECT_EQ(SushiStorage.size(), 0u);
    EXPECT_EQ(s.heldItem.kind, ItemKind::Sushi);
    EXPECT_EQ(s.heldItem.index, 2);
    SushiStorage = {0};
    Frames(1);
    ClickOn(s.storedButtons[0]);
    Frames(1);
    // The held 2 is appended and the clicked 0 stays. Had the button acted as well, 0 would have
    // left the shelf for the hand.
    EXPECT_EQ(SushiStorage, (std::vector<int>{0, 2}));
    EXPECT_EQ(s.heldItem.kind, ItemKind::None);
  }
  {
    SCOPED_TRACE("under the question window the shelf takes no clicks");
    StartLevel(1);
    SushiStorage = {2};
    Frames(2);
    // Forced by hand without opening a window, so only the state itself can keep the shelf from
    // taking the click.
    s.state = GameSceneState::Question;
    ClickOn(s.storedButtons[0]);
    EXPECT_EQ(SushiStorage.size(), 1u);
    EXPECT_EQ(HeldCount, 0);
    s.state = GameSceneState::Playing;
  }
  {
    SCOPED_TRACE("the bin takes whatever the hand holds");
    StartLevel(1);
    Frames(1);
    for (bool sushi : {false, true}) {
      // Cleared in each round, so the single bin sound is counted separately for the ingredient
      // and for the sushi.
      engine->ClearSoundCalls();
      if (sushi) holdSushi(1);
      else TakeIngredient(2);
      Click(200, 650);
      EXPECT_EQ(s.heldItem.kind, ItemKind::None);
      EXPECT_EQ(HeldCount, 0);
      EXPECT_EQ(Plays(SoundRecycleSushi), 1);
    }
  }
}

}  // namespace
