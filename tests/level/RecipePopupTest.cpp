// The recipe popup a bubble click opens: its card at the client, the
// half-size pictures of the items still missing from the mat within the
// card's room, and its fade as the timer runs out.
#include <gtest/gtest.h>

#include "level/ClientsSupport.h"

using namespace level_test;

namespace {
using RecipePopup = ClientsFixture;

TEST_F(RecipePopup, IconsOfTheMissingItemsFitTheCard) {
  CSceneGame& s = Scene();
  // Recipe 14: rice, ugor, avokado, smikra and cheese rolled with the makisu.
  const int recipe = 14;
  Seat({MakeClient(ClientKind::Woman1, ClientState::Waiting, 0, 9000, {{recipe, 1}})}, 2,
       RecordWith({PowerupId::RecipePopup}));
  ClickBubble(0);
  ASSERT_GT(s.popupTimer, 0u);
  const float left = SeatX(0) - 100 + 10, bottom = 264 + 50;
  CLTexture* makisu = &s.instrumentSlots[1].texture;
  auto bowl = [&](IngredientId i) { return &s.ingredientSlots[static_cast<int>(i)].bowlTexture; };
  CLTexture* cheese = bowl(IngredientId::Cheese);

  // What the popup shows: the icons in order, half size, side by side.
  auto icons = [&] {
    std::vector<CLTexture*> shown;
    float x = left;
    for (CLCImage& icon : s.popupIcons) {
      if (!icon.IsVisible()) continue;
      CLTexture* t = icon.GetTexture();
      EXPECT_FLOAT_EQ(icon.GetX(), x);
      EXPECT_FLOAT_EQ(icon.GetY() + icon.GetHeight(), bottom);
      EXPECT_FLOAT_EQ(icon.GetWidth(), t->GetWidth() / 2.0f);
      EXPECT_FLOAT_EQ(icon.GetHeight(), t->GetHeight() / 2.0f);
      EXPECT_EQ(icon.GetAlpha(), 255);
      x += icon.GetWidth() + 5;
      shown.push_back(t);
    }
    return shown;
  };
  // The sample pictures: five half bowls and the makisu need more than 210 pixels.
  ASSERT_GE(makisu->GetWidth() / 2.0f + 5 * (cheese->GetWidth() / 2.0f + 5), 210 + 5);
  ASSERT_LT(5 * (cheese->GetWidth() / 2.0f + 5), 210 + 5);
  const std::vector<CLTexture*> full = {makisu, bowl(IngredientId::Rice), bowl(IngredientId::Ugor),
                                        bowl(IngredientId::Avokado), bowl(IngredientId::Smikra)};
  EXPECT_EQ(icons(), full);
  EXPECT_TRUE(s.popupBackImage.IsVisible());
  EXPECT_FLOAT_EQ(s.popupBackImage.GetX(), SeatX(0) - 100);
  EXPECT_FLOAT_EQ(s.popupBackImage.GetY(), 264);

  // The makisu reaches the mat: its icon goes and the cheese finds room.
  s.matItems[0] = {1, ItemKind::Instrument, true};
  s.matItems[1] = {static_cast<int>(IngredientId::Ugor), ItemKind::Ingredient, false};  // still in flight
  Frames(1);
  const std::vector<CLTexture*> rest = {bowl(IngredientId::Rice), bowl(IngredientId::Avokado),
                                        bowl(IngredientId::Smikra), cheese};
  EXPECT_EQ(icons(), rest);
}

TEST_F(RecipePopup, FadesOverItsLastStepsAndCloses) {
  CSceneGame& s = Scene();
  Seat({MakeClient(ClientKind::Girl, ClientState::Waiting, 0, 9000, {{1, 1}})}, 2,
       RecordWith({PowerupId::RecipePopup}));
  ClickBubble(0);
  EXPECT_EQ(s.popupTimer, 511u);
  EXPECT_FLOAT_EQ(s.popupBackImage.GetY(), 0);  // over a child's head
  Frames(311);
  EXPECT_EQ(s.popupTimer, 200u);
  EXPECT_EQ(AlphaOf(s.popupBackTexture), 200);
  EXPECT_EQ(s.popupIcons[0].GetAlpha(), 200);
  Frames(200);
  EXPECT_EQ(s.popupTimer, 0u);
  EXPECT_FALSE(s.popupBackImage.IsVisible());
  for (CLCImage& icon : s.popupIcons) EXPECT_FALSE(icon.IsVisible());
}

}  // namespace
