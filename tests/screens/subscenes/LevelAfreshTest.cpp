// A level begun again in the same run, by the pause scroll's restart or
// after a won level: nothing of the last level's mat is drawn, and the
// level-1 guidance starts from the empty mat.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/subscenes/SubSceneFixture.h"

using namespace subscene_test;

namespace {

class LevelAfresh : public SubScenes {
 protected:
  // Level 1 with rice landed on the mat and the shrimp in the hand.
  void RiceOnTheMat() {
    StartLevel(1);
    Frames(2);
    Click(323, 616);  // the rice bowl
    Click(680, 520);  // the mat
    Frames(12);
    Click(323, 676);  // the shrimp bowl
    ASSERT_TRUE(Scene().matImages[0].IsVisible());
    ASSERT_TRUE(Drawn(Scene().ingredientSlots[0].itemTexture));
    ASSERT_EQ(Scene().heldItem.kind, ItemKind::Ingredient);
  }
  // A mat picture is shown, or an ingredient or spice drawn as the mat, a
  // flight or the hand show them (the board shows bowls and jars).
  bool MatPictureDrawn() {
    CSceneGame& s = Scene();
    for (const IngredientSlot& slot : s.ingredientSlots)
      if (Drawn(slot.itemTexture)) return true;
    for (const SpiceSlot& slot : s.spiceSlots)
      if (Drawn(slot.doseTexture)) return true;
    for (CLCImage& image : s.matImages)
      if (image.IsVisible()) return true;
    return false;
  }
  void RestartFromThePause() {
    ClickOn(Scene().pauseButton);
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Pause));
    ClickOn(pause->Button(1));
  }
  void WinThenPlay(std::uint32_t level) {
    WinNow();
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Win));
    Key(27);  // closes the card
    Frames(2);
    ASSERT_EQ(CurrentSceneId, Id(SceneId::Menu));
    StartLevel(level);
  }
};

TEST_F(LevelAfresh, TheMatIsEmptyAndTheGuidanceStartsAgain) {
  struct Row {
    const char* what;
    bool restart;          // from the pause scroll, else won and begun from the map
    std::uint32_t level;  // the level begun
  };
  const Row rows[] = {
      {"restart from the pause", true, 1},
      {"won, then the next level", false, 2},
      {"won, then the same level again", false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RiceOnTheMat();
    if (row.restart) RestartFromThePause();
    else WinThenPlay(row.level);
    CSceneGame& s = Scene();
    ASSERT_EQ(CurrentSceneId, Id(SceneId::Game));
    ASSERT_EQ(CurrentLevel, row.level);
    for (int frame = 0; frame < 3; ++frame) {
      Frames(1);
      EXPECT_FALSE(MatPictureDrawn()) << "frame " << frame;
    }
    EXPECT_EQ(s.heldItem.kind, ItemKind::None);
    // The first client waits for recipe 1 (rice, shrimp, wasabi): on level 1
    // the rice bowl pulses, since no rice lies on the mat.
    SeatWaitingClient(1);
    float smallest = 1e9f, largest = 0;
    for (int frame = 0; frame < 30; ++frame) {
      Frames(1);
      const auto bowl = QuadsOf(s.ingredientSlots[0].bowlTexture);
      ASSERT_EQ(bowl.size(), 1u);
      smallest = std::min(smallest, bowl[0].w);
      largest = std::max(largest, bowl[0].w);
    }
    EXPECT_EQ(s.hints[0], row.level == 1);
    EXPECT_EQ(largest > smallest + 1, row.level == 1) << smallest << " to " << largest;
    EXPECT_FALSE(MatPictureDrawn());
  }
}

}  // namespace
