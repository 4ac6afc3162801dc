// The level's board per level, an item's road to the mat and into the hand,
// the mat's refusals and take-backs, the storage shelf and the bin.
#include <gtest/gtest.h>

#include "level/LevelFixture.h"

using namespace level_test;

namespace {
class Board : public LevelFixture {
 protected:
  // Bottom centre of ingredient i's bowl, a little inside it.
  static float BowlX(int i) { return 323.0f + 69.0f * static_cast<float>(i / 3); }
  static float BowlY(int i) { return 626.0f + 60.0f * static_cast<float>(i % 3) - 10.0f; }
  void TakeIngredient(int i) { Click(BowlX(i), BowlY(i)); }
  void TakeSpice(int s) { ClickOn(Scene().spiceSlots[s].button); }
  void TakeTool(int t) { ClickOn(Scene().instrumentSlots[t].button); }
  // A click on the mat away from the cells' items (the zone's right end).
  void ClickMat() { Click(680, 520); }
  int MatCount() {
    int n = 0;
    for (const MatItem& item : Scene().matItems) n += item.kind != ItemKind::None;
    return n;
  }
  void Land() { Frames(12); }
};

TEST_F(Board, EachLevelShowsItsItemsBackgroundAndMusic) {
  struct Row {
    std::uint32_t level;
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
    for (int i = 0; i < IngredientCount; ++i)
      EXPECT_EQ(s.ingredientSlots[i].button.IsVisible(), i < s.ingredientCount) << i;
    EXPECT_TRUE(Drawn(s.backgroundTextures[row.background]));
    EXPECT_TRUE(engine->StreamPlaying(s.sounds[SoundMusic].stream));
    EXPECT_EQ(s.sounds[SoundMusic].volume, 7);
    EXPECT_TRUE(s.sounds[SoundMusic].loop && s.sounds[SoundMusic].music);
    EXPECT_TRUE(SoundIs(SoundMusic, u"/Game/Music/" + Utf8ToWString(row.music)));
  }
}

}  // namespace
