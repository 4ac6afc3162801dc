// The level map: open levels and ratings, choosing a level with the gong,
// the route into each kind of level, and the typed code.
#include <limits>

#include "screens/menu/MenuSupport.h"

using namespace menu_test;

namespace {

class LevelMap : public MenuRun {
 protected:
  int EnabledLevels() {
    int n = 0;
    for (int i = 0; i < MenuLevelCount; ++i) n += menu.LevelButton(i).GetWidgetState() != WidgetDisabled;
    return n;
  }
};

// With n levels completed, n + 1 buttons are enabled and LevelsOpen becomes n + 2, both held to
// 40: 12 gives 13 and 14, while 39 gives 40 and 40. The largest 32-bit value matters because
// adding one to it wraps to 0, which would lock the whole map if the sum were taken before the
// limit.
TEST_F(LevelMap, OpensTheLevelsUpToOnePastTheLastWon) {
  struct Case {
    std::uint32_t completed;
    int enabled;
    std::uint32_t levelsOpen;
  };
  // The last one is a damaged record.
  for (const Case& c : {Case{0, 1, 2}, Case{12, 13, 14}, Case{39, 40, 40},
                        Case{std::numeric_limits<std::uint32_t>::max(), 40, 40}}) {
    SCOPED_TRACE(c.completed);
    ProgressRecords[2].levelsCompleted = c.completed;
    OpenMap(2);
    EXPECT_EQ(EnabledLevels(), c.enabled);
    EXPECT_EQ(LevelsOpen, c.levelsOpen);
    EXPECT_EQ(menu.LevelHeading().GetText(), CLXMLConfig::GetTranslation("menu_level_way", 2));
  }
  // A locked level takes no click.
  ProgressRecords[2].levelsCompleted = 12;
  OpenMap(2);
  // LevelSpot counts levels from 1, and with 12 completed level 13 is the last enabled one, so 14
  // is the first locked button. GetSelectedLevel counts from 0 and gives -1 while nothing is
  // chosen.
  Click(LevelSpot(14));
  EXPECT_EQ(menu.GetSelectedLevel(), -1);
}

TEST_F(LevelMap, RatingsShowOverTheirButtons) {
  ProgressRecords[1].rating[0] = 3;
  ProgressRecords[1].rating[1] = 1;
  ProgressRecords[1].rating[2] = 7;  // damaged
  OpenMap(1);
  Render();
  // Pairs of a level index from 0 and the rating whose texture is expected. The stored 7 must show
  // as rating 0, the same as level index 3, whose record was never set.
  const std::pair<int, int> shown[] = {{0, 3}, {1, 1}, {2, 0}, {3, 0}};
  for (auto [level, rating] : shown) {
    SCOPED_TRACE(level);
    EXPECT_EQ(menu.RatingImage(level).GetTexture(), &menu.RatingTexture(rating));
    EXPECT_FLOAT_EQ(menu.RatingImage(level).GetX(), LevelPositions[level].x + 27);
    EXPECT_FLOAT_EQ(menu.RatingImage(level).GetY(), LevelPositions[level].y);
  }
  // Drawn at its own size over the button.
  const TextureHandle gold = menu.RatingTexture(3).GetHandle();
  ASSERT_NE(gold, 0u);
  const auto quads = engine->QuadsOf(gold);
  // Only level index 0 has rating 3, so its texture is drawn exactly once in the frame.
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].x, 45 + 27);
  EXPECT_FLOAT_EQ(quads[0].w, menu.RatingTexture(3).GetWidth());
}

TEST_F(LevelMap, ALevelStopsTheMusicAndLeavesWhenTheGongEnds) {
  ProgressRecords[0].levelsCompleted = 5;
  OpenMap(0);
  ASSERT_TRUE(MusicPlaying());
  Click(LevelSpot(2));
  EXPECT_EQ(menu.GetSelectedLevel(), 1);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_TRUE(GongPlaying());
  // Further clicks and typing reach nothing.
  Click(LevelSpot(3));
  Click(MapToMainSpot);
  Type("bluekitten");
  EXPECT_EQ(menu.GetSelectedLevel(), 1);
  EXPECT_EQ(menu.GetPage(), MenuPage::Level);
  EXPECT_EQ(ProgressRecords[0].coins, 0);
  // A count of 1 shows that the later click on level 3 did not strike the gong again.
  EXPECT_EQ(engine->PlayCount(menu.Gong().stream), 1);
  // Time alone must not leave the menu: after 100 frames it is still current, and only the end of
  // the gong's stream sets the next scene.
  Frames(100);
  EXPECT_EQ(CurrentSceneId, Id(SceneId::Menu));
  engine->EndStream(menu.Gong().stream);
  Frame();
  EXPECT_EQ(menu.GetNextScene(), Id(SceneId::LevelUps));
  EXPECT_TRUE(engine->System_GetStateBool(EngineBoolState::HideMouse));
  // The shop stand-in plays the level and comes back: the menu opens on the map.
  ASSERT_TRUE(RunUntil(SceneId::LevelUps, 3));
  ASSERT_TRUE(RunUntil(SceneId::Menu, 3));
  // CurrentLevel counts from 1, so the selected index 1 arrives as level 2. One entry also proves
  // that the scene began once.
  EXPECT_EQ(shop.levels, std::vector<std::uint32_t>{2});
  EXPECT_EQ(menu.GetPage(), MenuPage::Level);
  EXPECT_EQ(menu.PageFrame(MenuPage::Level).GetAlpha(), 245);
}

TEST_F(LevelMap, EachLevelHasItsLeadIn) {
  struct Case {
    int level;
    std::uint32_t scene;
    int journalPage;  // 99: not written
    EpigraphId epigraph;
  };
  const Case cases[] = {
      {1, Id(SceneId::Epigraph), 0, EpigraphId::Memory},
      {2, Id(SceneId::LevelUps), 99, EpigraphId::Pre},
      {3, Id(SceneId::Journal), 1, EpigraphId::Pre},
      {11, Id(SceneId::Epigraph), 5, EpigraphId::Speed},
      {39, Id(SceneId::Journal), 19, EpigraphId::Pre},
      {40, Id(SceneId::LevelUps), 99, EpigraphId::Post},
  };
  engine->SetSilent(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ResetPlayer();
    // Must follow ResetPlayer, which sets the page to 0. Level 1 expects page 0, so without the 99
    // a page that was never written would pass.
    JournalScene.SetPage(99);
    // Completing one level less than the wanted one makes it the last enabled button.
    ProgressRecords[3].levelsCompleted = static_cast<std::uint32_t>(c.level - 1);
    OpenMap(3);
    level.levels.clear();
    shop.levels.clear();
    Click(LevelSpot(c.level));
    // Silent: no gong to wait for, the lead-in opens at the next frame.
    EXPECT_EQ(menu.GetNextScene(), c.scene);
    Frame();
    EXPECT_EQ(CurrentSceneId, c.scene);
    EXPECT_EQ(JournalScene.GetPage(), c.journalPage);
    EXPECT_EQ(EpigraphScene.GetEpigraphId(), c.epigraph);
    // The longest route, epigraph to journal to level to menu, takes three scene changes.
    ASSERT_TRUE(RunUntil(SceneId::Menu, 5));
    const auto& played = c.scene == Id(SceneId::LevelUps) ? shop.levels : level.levels;
    EXPECT_EQ(played, std::vector<std::uint32_t>{static_cast<std::uint32_t>(c.level)});
  }
}

TEST_F(LevelMap, TheTypedCodeOpensEveryLevelAndAddsCoins) {
  struct Case {
    const char* what;
    const char* typed;
    std::int32_t coinsBefore, coinsAfter;
  };
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  const Case cases[] = {
      {"the code", "bluekitten", 7, 50007},
      {"twice", "bluekittenbluekitten", 0, 100000},
      {"a wrong letter starts it again", "bluexkitten", 0, 0},
      {"a wrong first letter is not compared again", "bbluekitten", 0, 0},
      {"case counts", "blueKitten", 0, 0},
      {"a character above 127 does not break it", "blue\xC3\xA9kitten", 0, 50000},
      {"the coins stop at the count's limit", "bluekitten", Max - 10, Max},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetPlayer();
    ProgressRecords[4].coins = c.coinsBefore;
    OpenMap(4);
    // Type runs one frame for each UTF-16 unit. After "blue" the position is 4; the accented
    // letter leaves it there, so "kitten" completes the code, whereas a plain "x" sends it back to
    // 0. In "bbluekitten" the second b resets the position without counting as a new start, so the
    // following "l" fails as well.
    Type(c.typed);
    EXPECT_EQ(ProgressRecords[4].coins, c.coinsAfter);
    // Every row that completes the code also changes the coins, even the capped one, which gains
    // only 10.
    const bool opened = c.coinsAfter != c.coinsBefore;
    EXPECT_EQ(ProgressRecords[4].levelsCompleted, opened ? 40u : 0u);
    Frame();
    EXPECT_EQ(EnabledLevels(), opened ? 40 : 1);
  }
  // Elsewhere the letters do nothing, and keys do not move the position.
  ResetPlayer();
  CurrentWayIndex = 4;
  Open(SceneId::Menu);
  Type("bluekitten");
  EXPECT_EQ(ProgressRecords[4].coins, 0);
  OpenMap(4);
  Type("blue");
  Key(13);
  // The four letters of "blue" moved the position to 4, and Enter neither advanced nor reset it.
  EXPECT_EQ(menu.GetCodePosition(), 4);
}

}  // namespace
