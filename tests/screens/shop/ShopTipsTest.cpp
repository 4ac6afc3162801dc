// The shop's tutorial tips: the order of a first visit, the modal tips that
// take the press which dismisses them, tip 18 holding the scroll open, and
// the flags reaching the way's record when the shop ends.
#include "screens/shop/ShopSupport.h"

using namespace shop_test;

namespace {

class ShopTips : public ShopRun {
 protected:
  // A record with no shop tip shown yet.
  static ProgressRecord FirstVisit(std::uint32_t levels, std::int32_t coins) {
    ProgressRecord record;
    record.levelsCompleted = levels;
    record.coins = coins;
    return record;
  }
  int ShownTip() { return scene.Tip().IsTipVisible() ? scene.Tip().id : -1; }
};

TEST_F(ShopTips, AFirstVisitTeachesTheShopTipByTip) {
  Open(FirstVisit(1, 3000));
  EXPECT_EQ(ShownTip(), 20);
  Frames(40);
  EXPECT_EQ(ShownTip(), 20);  // until it is dismissed

  // The press that dismisses a modal tip reaches nothing under it.
  ClickIcon(0);
  EXPECT_EQ(ShownTip(), 21);
  EXPECT_EQ(scene.GetSelected(), -1);
  Key(13);
  EXPECT_EQ(ShownTip(), 17);
  Frames(40);
  EXPECT_EQ(ShownTip(), 17);

  // Selecting dismisses 17; the scroll's own tips follow.
  ClickIcon(0);
  ASSERT_EQ(scene.GetSelected(), 0);
  EXPECT_EQ(ShownTip(), 24);
  ClickClose();
  EXPECT_EQ(ShownTip(), 22);
  EXPECT_EQ(scene.GetSelected(), 0);
  ClickClose();
  EXPECT_EQ(ShownTip(), 18);
  // Tip 18 keeps the scroll open: only buying goes on.
  Frames(30);
  ClickClose();
  EXPECT_EQ(ShownTip(), 18);
  EXPECT_EQ(scene.GetSelected(), 0);
  EXPECT_TRUE(scene.Info().IsVisible());

  ClickBuy();
  EXPECT_EQ(ProgressRecords[0].coins, 2000);
  EXPECT_TRUE(ProgressRecords[0].powerupOwned[0]);
  EXPECT_EQ(scene.Coins().GetText(), u"2000");
  EXPECT_EQ(ShownTip(), 19);
  ClickPlay();
  EXPECT_EQ(ShownTip(), -1);
  EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Game));

  // The loop leaves for the level: every flag of the visit is in the record.
  CLScene level;
  SceneMap[static_cast<std::uint32_t>(SceneId::Game)] = &level;
  Frame();
  ASSERT_EQ(CurrentSceneId, static_cast<std::uint32_t>(SceneId::Game));
  ProgressRecord want = FirstVisit(1, 2000);
  want.powerupOwned[0] = true;
  for (int id : {17, 18, 19, 20, 21, 22, 24}) want.tipShown[id] = true;
  EXPECT_EQ(ProgressRecords[0], want);

  // The next visit shows none of them again.
  CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::LevelUps));
  Frames(3);
  ClickIcon(1);
  Frames(3);
  EXPECT_EQ(ShownTip(), -1);
}

TEST_F(ShopTips, TheScrollsTipDependsOnThePowerupAndTheFlags) {
  struct Case {
    const char* what;
    int select;
    bool shown24, shown22;
    std::int32_t coins;
    bool owned;
    int tip;  // -1: none
  };
  const Case cases[] = {
      {"recipe popup first", 0, false, false, 5000, false, 24},
      {"then the scroll", 0, true, false, 5000, false, 22},
      {"24 is recipe popup's only", 1, false, false, 5000, false, 22},
      {"then buying", 1, false, true, 5000, false, 18},
      {"not when too dear", 1, false, true, 1999, false, -1},
      {"not when owned", 1, false, true, 5000, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgressRecord record = ShopRecord(0, c.coins);
    record.tipShown[24] = c.shown24;
    record.tipShown[22] = c.shown22;
    record.tipShown[18] = false;
    record.powerupOwned[c.select] = c.owned;
    Open(record);
    ClickIcon(c.select);
    ASSERT_EQ(scene.GetSelected(), c.select);
    EXPECT_EQ(ShownTip(), c.tip);
    CLEngine::RunScene(SceneIdClose);
  }
}

TEST_F(ShopTips, ATipIsDrawnAtItsPlaceOverTheScroll) {
  ProgressRecord record = ShopRecord(0, 5000);
  record.tipShown[24] = false;
  Open(record);
  ClickIcon(0);
  ASSERT_EQ(ShownTip(), 24);
  Frames(CCTutorialTip::FadeSteps);
  Draw();
  // Tip 24 rests one pixel short of (387, 363), over the scroll.
  EXPECT_TRUE(Near(engine->Pixel(387 + 50, 364 + 30), TipColor));
  EXPECT_TRUE(Near(engine->Pixel(387 - 5, 364 + 30), ScrollColor));
}

}  // namespace
