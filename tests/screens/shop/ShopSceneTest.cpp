// The power-up shop through the frame loop: what the grid shows for a
// record, buying, the scroll's text, and what the open scroll blocks.
#include <vector>

#include "screens/shop/ShopSupport.h"

using namespace shop_test;

namespace {

enum class Mark { None, Tick, Cross };

struct GridCase {
  const char* what;
  std::uint32_t levels;
  std::int32_t coins;
  std::vector<int> owned;
  std::vector<Mark> marks;  // by id; a closed tier has none and is grey
  int openTiers;
  int shown;      // the power-up whose scroll is looked at
  bool price, buy;
};

void PrintTo(const GridCase& row, std::ostream* out) { *out << row.what; }

class Grid : public ShopRun, public ::testing::WithParamInterface<GridCase> {};

TEST_P(Grid, ShowsOpenTiersMarksAndTheScrollsPriceAndBuyButton) {
  const GridCase& row = GetParam();
  ProgressRecord record = ShopRecord(row.levels, row.coins);
  for (int id : row.owned) record.powerupOwned[id] = true;
  Open(record);
  Draw();
  for (int id = 0; id < PowerupCount; ++id) {
    SCOPED_TRACE(id);
    const bool open = PowerupTier(id) < row.openTiers;
    EXPECT_EQ(scene.Cell(id).icon.IsEnabled(), open);
    if (!open) {
      // The closed picture, drawn at half strength over the black wall.
      EXPECT_TRUE(Near(IconPixel(id), 0xFF404040, 8));
      EXPECT_TRUE(Near(MarkPixel(id), 0xFF404040, 8));
      continue;
    }
    EXPECT_TRUE(Near(IconPixel(id), IconColor(id)));
    const Mark mark = row.marks[id];
    EXPECT_TRUE(Near(MarkPixel(id), mark == Mark::Tick    ? TickColor
                                    : mark == Mark::Cross ? CrossColor
                                                          : IconColor(id)));
  }
  // A closed icon does not react.
  if (row.openTiers < PowerupTierCount) {
    ClickIcon(3 * row.openTiers);
    EXPECT_EQ(scene.GetSelected(), -1);
    EXPECT_FALSE(scene.Info().IsVisible());
  }

  ClickIcon(row.shown);
  ASSERT_EQ(scene.GetSelected(), row.shown);
  CPowerupInfo& info = scene.Info();
  EXPECT_TRUE(info.IsVisible());
  EXPECT_EQ(info.price.IsVisible(), row.price);
  if (row.price) {
    EXPECT_EQ(info.price.GetText(), FormatWString(u"X %d", PowerupCosts[row.shown]));
  }
  EXPECT_EQ(info.buyButton.IsVisible(), row.buy);
  EXPECT_EQ(info.buyButton.IsEnabled(), row.buy);
  Draw();
  EXPECT_TRUE(Near(engine->Pixel(200 + 80 + 90, 30 + 570 + 28), row.buy ? BuyColor : ScrollColor));
  // The scroll's picture is the icon's.
  EXPECT_TRUE(Near(engine->Pixel(200 + 130 + 150, 30 + 150 + 60), IconColor(row.shown)));
}

constexpr Mark N = Mark::None, T = Mark::Tick, C = Mark::Cross;

INSTANTIATE_TEST_SUITE_P(
    Shop, Grid,
    ::testing::Values(
        GridCase{"9 levels: only the first tier", 9, 100000, {}, {N, N, N}, 1, 0, true, true},
        GridCase{"10 levels open the second tier", 10, 100000, {}, {N, N, N, N, N, N}, 2, 4, true, true},
        GridCase{"30 levels open all", 30, 100000, {}, std::vector<Mark>(12, N), 4, 11, true, true},
        GridCase{"3499 coins: hints too dear", 0, 3499, {}, {N, N, C}, 1, 2, true, false},
        GridCase{"3500 coins: hints affordable", 0, 3500, {}, {N, N, N}, 1, 2, true, true},
        GridCase{"owned: tick, no price, no buy", 20, 0, {2, 6},
                 {C, C, T, C, C, C, T, C, C}, 3, 2, false, false}));

TEST_F(ShopRun, BuyingLongPopupWritesTheRecordAtOnceAndRefreshesTheGrid) {
  Open(ShopRecord(0, 2500));
  ClickIcon(1);
  ASSERT_EQ(scene.GetSelected(), 1);
  EXPECT_FALSE(scene.PlayButton().IsEnabled());
  engine->ClearSoundCalls();
  ClickBuy();

  // In the way's record at once, not only at the end of the visit.
  EXPECT_EQ(ProgressRecords[0].coins, 500);
  EXPECT_TRUE(ProgressRecords[0].powerupOwned[1]);
  EXPECT_EQ(scene.Coins().GetText(), u"500");
  EXPECT_EQ(engine->PlayCount(scene.Info().buySound.stream), 1);
  EXPECT_EQ(scene.GetSelected(), -1);
  EXPECT_FALSE(scene.Info().IsVisible());
  EXPECT_TRUE(scene.PlayButton().IsEnabled());
  MoveTo(1010, 20);
  Draw();
  EXPECT_TRUE(Near(MarkPixel(0), CrossColor));
  EXPECT_TRUE(Near(MarkPixel(1), TickColor));
  EXPECT_TRUE(Near(MarkPixel(2), CrossColor));

  // The grid takes clicks again.
  ClickIcon(0);
  EXPECT_EQ(scene.GetSelected(), 0);
  EXPECT_FALSE(scene.Info().buyButton.IsVisible());
}

TEST_F(ShopRun, ARefusedPurchaseChangesNothing) {
  struct Case {
    const char* what;
    int select;  // -1: nothing
    std::int32_t coins;
    bool owned;
  };
  const Case cases[] = {
      {"too dear", 2, 3499, false},
      {"owned", 0, 5000, true},
      {"nothing selected", -1, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgressRecord record = ShopRecord(0, c.coins);
    record.powerupOwned[0] = c.owned;
    Open(record);
    if (c.select >= 0) ClickIcon(c.select);
    engine->ClearSoundCalls();
    // The button is hidden in these cases: press it from the program.
    scene.OnButton(&scene.Info().buyButton);
    EXPECT_EQ(ProgressRecords[0], record);
    EXPECT_EQ(scene.GetRecord(), record);
    EXPECT_EQ(engine->PlayCount(scene.Info().buySound.stream), 0);
    EXPECT_EQ(scene.GetSelected(), c.select);
    CLEngine::RunScene(SceneIdClose);
  }
}

TEST_F(ShopRun, TheOpenScrollBlocksTheGridAndPlayUntilClosed) {
  Open(ShopRecord(10, 100000));
  ClickIcon(0);
  ASSERT_EQ(scene.GetSelected(), 0);
  // The clicked icon stands still under the pointer while the scroll is open.
  const int pulse = scene.Cell(0).icon.GetPulse();
  Frames(5);
  EXPECT_EQ(scene.Cell(0).icon.GetPulse(), pulse);

  ClickIcon(3);  // beside the scroll
  ClickPlay();   // the part of play that the scroll does not cover
  EXPECT_EQ(scene.GetSelected(), 0);
  EXPECT_EQ(scene.GetNextScene(), 0u);
  EXPECT_EQ(scene.Info().titleLines[0].GetText(), u"W");

  ClickClose();
  EXPECT_EQ(scene.GetSelected(), -1);
  EXPECT_FALSE(scene.Info().IsVisible());
  EXPECT_TRUE(scene.PlayButton().IsEnabled());
  ClickIcon(3);
  EXPECT_EQ(scene.GetSelected(), 3);
  ClickClose();
  EXPECT_EQ(scene.GetSelected(), -1);
  EXPECT_TRUE(scene.PlayButton().IsEnabled());
  EXPECT_EQ(scene.PlayButton().GetWidgetState(), WidgetNormal);
  MoveTo(990, 740);
  EXPECT_EQ(scene.PlayButton().GetWidgetState(), WidgetHover);
  ClickPlay();
  EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Game));
}

TEST_F(ShopRun, AnIconUnderTheClosedScrollTakesTheNextClickWithoutAMove) {
  // The close button lies over the icon of Diplomacy: the pointer that
  // closes the scroll is over that icon, which saw no mouse-in meanwhile.
  Open(ShopRecord(30, 100000));
  ClickIcon(9);
  ClickClose();
  ASSERT_EQ(scene.GetSelected(), -1);
  ClickAgain();
  EXPECT_EQ(scene.GetSelected(), 10);
}

TEST_F(ShopRun, LeavingWritesTheRecordCopyBack) {
  Open(ShopRecord(0, 3000));
  ProgressRecords[0].coins = 1;  // changed behind the shop's back
  CLEngine::RunScene(SceneIdClose);
  EXPECT_EQ(ProgressRecords[0], ShopRecord(0, 3000));
}

struct TextCase {
  const char* what;
  std::string title, description;
  std::vector<std::u16string> titleLines;  // one or two
  std::vector<std::u16string> description_lines;
};

void PrintTo(const TextCase& row, std::ostream* out) { *out << row.what; }

class ScrollText : public ShopRun, public ::testing::WithParamInterface<TextCase> {};

// With the fixture font at 0.65 a W is 19.5 wide, an X 6.5 and a space 3.25.
const std::string W20 = std::string(20, 'W'), W10 = std::string(10, 'W');

TEST_P(ScrollText, SplitsTheTitleAndTheDescription) {
  const TextCase& row = GetParam();
  Texts texts = ShopTexts();
  texts[{"powerup", 0}] = row.title;
  texts[{"powerup_descript", 0}] = row.description;
  Configure(texts);
  Open(ShopRecord(0, 0));
  ClickIcon(0);
  CPowerupInfo& info = scene.Info();
  const bool two = row.titleLines.size() == 2;
  EXPECT_EQ(info.titleLines[0].GetText(), row.titleLines[0]);
  EXPECT_TRUE(info.titleLines[0].IsVisible());
  EXPECT_FLOAT_EQ(info.titleLines[0].GetY(), two ? 280 : 295);
  EXPECT_EQ(info.titleLines[1].IsVisible(), two);
  if (two) {
    EXPECT_EQ(info.titleLines[1].GetText(), row.titleLines[1]);
    EXPECT_FLOAT_EQ(info.titleLines[1].GetY(), 320);
  }
  for (int k = 0; k < CPowerupInfo::DescriptionLines; ++k) {
    SCOPED_TRACE(k);
    const bool used = k < static_cast<int>(row.description_lines.size());
    EXPECT_EQ(info.descriptionLines[k].IsVisible(), used);
    if (used) {
      EXPECT_EQ(info.descriptionLines[k].GetText(), row.description_lines[k]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shop, ScrollText,
    ::testing::Values(
        TextCase{"one line", "WW WW", "X|XX|XXX", {u"WW WW"}, {u"X", u"XX", u"XXX"}},
        // 195 + 3.25 + 221 = 419.25
        TextCase{"two words 420 wide", W10 + " " + W10 + "XXXX", "", 
                 {u"WWWWWWWWWW", u" WWWWWWWWWWXXXX"}, {}},
        TextCase{"no space: whole on the first line", W20 + "WW", "X|X|X|X|X",
                 {u"WWWWWWWWWWWWWWWWWWWWWW", u""}, {u"X", u"X", u"X", u"X"}},
        TextCase{"cut twice", W20 + "WW WW WW", "X||X|",
                 {u"WWWWWWWWWWWWWWWWWWWWWW", u" WW WW"}, {u"X", u"", u"X"}},
        TextCase{"empty title and description", "", "", {u""}, {}}));

TEST_F(ShopRun, CursorFollowsTheMouseWhenTheOptionIsSet) {
  for (bool option : {true, false}) {
    SCOPED_TRACE(option);
    CustomCursorOption = option;
    Open(ShopRecord(0, 0));
    EXPECT_EQ(engine->System_GetStateBool(EngineBoolState::HideMouse), option);
    MoveTo(500, 400);
    EXPECT_EQ(scene.Cursor().IsVisible(), option);
    EXPECT_FLOAT_EQ(scene.Cursor().GetX(), 500);
    EXPECT_FLOAT_EQ(scene.Cursor().GetY(), 400);
    MoveTo(-10, 400);  // out of the window
    EXPECT_FALSE(scene.Cursor().IsVisible());
    MoveTo(10, 400);
    EXPECT_EQ(scene.Cursor().IsVisible(), option);
    CLEngine::RunScene(SceneIdClose);
  }
}

}  // namespace
