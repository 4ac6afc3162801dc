// The cookbook over a running level: which recipes it lists and how they
// fall on pages, turning pages by the arrows and the wheel, the page kept
// between openings, the layout of a row, the tooltip of a row's pictures,
// and the level going on behind the book.
#include <gtest/gtest.h>

#include "game/level/LevelHandOver.h"
#include "support/LogCapture.h"
#include "screens/subscenes/SubSceneFixture.h"

using namespace subscene_test;

namespace {

class CookBook : public SubScenes {
 protected:
  void OpenBook(std::uint32_t level) {
    StartLevel(level);
    Frames(2);
    OpenAgain();
  }
  void OpenAgain() {
    ClickOn(Scene().bookButton);
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::CookBook));
  }
  void Wheel(int notches) {
    engine->ScrollWheel(notches);
    Frames(1);
  }
  // Rows shown now, top first.
  std::vector<COneRecipe*> ShownRows() {
    std::vector<COneRecipe*> rows;
    for (int i = 0; i < CSceneCookBook::RowCount; ++i)
      if (book->Row(i).IsVisible()) rows.push_back(&book->Row(i));
    return rows;
  }
};

TEST_F(CookBook, ListsTheLevelsRecipesOnPagesOfAtMostFiveHundredPixels) {
  struct Row {
    std::uint32_t level;
    int listed, pages;
  };
  for (const Row& row : {Row{1, 3, 1}, Row{10, 15, 4}, Row{40, 30, 7}}) {
    SCOPED_TRACE(row.level);
    OpenBook(row.level);
    ASSERT_EQ(book->GetListedCount(), row.listed);
    EXPECT_EQ(book->GetPageCount(), row.pages);
    float height = 0;
    int page = 0, previousRecipe = -1;
    for (int i = 0; i < book->GetListedCount(); ++i) {
      const RecipeEntry& e = book->GetEntry(i);
      EXPECT_GT(e.recipe, previousRecipe);
      previousRecipe = e.recipe;
      EXPECT_LE(static_cast<std::uint32_t>(GetRecipe(e.recipe).firstLevel), row.level);
      EXPECT_EQ(e.height, e.count > 5 ? 120 : 80);
      EXPECT_EQ(e.name, GetRecipe(e.recipe).name);
      if (e.page != page) {
        // A new page only when the row did not fit on the last one.
        EXPECT_EQ(e.page, page + 1);
        EXPECT_GT(height + e.height, CSceneCookBook::PageHeight);
        page = e.page;
        height = 0;
      }
      height += e.height;
      EXPECT_LE(height, CSceneCookBook::PageHeight);
    }
    // Every page's rows stack down from y 100 inside the book.
    for (int p = 0; p < book->GetPageCount(); ++p) {
      float y = 100;
      for (COneRecipe* r : ShownRows()) {
        EXPECT_EQ(r->GetY(), y);
        EXPECT_EQ(r->GetX(), 0);
        EXPECT_EQ(r->Entry().page, CookBookPage);
        y += r->GetHeight();
      }
      EXPECT_LE(y, 600);
      Wheel(1);
    }
    Key(27);
  }
}

TEST_F(CookBook, ARecipeOfMoreThanSevenItemsShowsSevenAndSaysSo) {
  // No recipe of the table needs more than seven items: give recipe 28
  // (makisu and six ingredients) a spice as well.
  struct Restore {
    RecipeInfo saved = RecipeTable[28];
    ~Restore() { RecipeTable[28] = saved; }
  } restore;
  RecipeTable[28].spiceMask = 1;
  LogCapture log;
  log.Open();
  OpenBook(40);
  int warnings = 0;
  for (const std::string& line : log.Lines())
    warnings += line == "WARNING  CSceneCookBook::Begin: Tool large recipe - 28";
  EXPECT_EQ(warnings, 1);
  const RecipeEntry& e = book->GetEntry(28);
  EXPECT_EQ(e.count, 7);
  EXPECT_EQ(e.height, 120);
  // Tools, spices, ingredients; the last item takes the seventh place.
  const int want[7][2] = {{3, 1}, {2, 0}, {1, 0}, {1, 3}, {1, 4}, {1, 8}, {1, 11}};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(e.components[c].kind, want[c][0]) << c;
    EXPECT_EQ(e.components[c].index, want[c][1]) << c;
  }
}

TEST_F(CookBook, ArrowsAndWheelTurnPagesWithinTheBook) {
  OpenBook(40);
  const int last = book->GetPageCount() - 1;
  ASSERT_GT(last, 1);
  EXPECT_EQ(CookBookPage, 0);
  EXPECT_FALSE(book->PreviousButton().IsVisible());
  EXPECT_FALSE(book->PreviousButton().IsEnabled());
  EXPECT_TRUE(book->NextButton().IsVisible());
  engine->ClearSoundCalls();
  Wheel(-1);  // towards the player: back, and there is no page before the first
  EXPECT_EQ(CookBookPage, 0);
  Wheel(1);
  EXPECT_EQ(CookBookPage, 1);
  ClickOn(book->NextButton());
  EXPECT_EQ(CookBookPage, 2);
  ClickOn(book->PreviousButton());
  EXPECT_EQ(CookBookPage, 1);
  while (CookBookPage < last) Wheel(1);
  EXPECT_FALSE(book->NextButton().IsVisible());
  EXPECT_FALSE(book->NextButton().IsEnabled());
  EXPECT_TRUE(book->PreviousButton().IsVisible());
  Wheel(1);
  EXPECT_EQ(CookBookPage, last);
  int turns = 0;
  for (const auto& c : engine->SoundCalls()) turns += c.call == RecordingEngine::Call::Play;
  EXPECT_EQ(turns, last + 1 + 1);  // on to the last page, and one back
}

TEST_F(CookBook, ThePageIsKeptWhileTheLevelRunsAndTheNextLevelStartsAtTheFirst) {
  OpenBook(40);
  Wheel(1);
  Wheel(1);
  RightClick(100, 100);
  Frames(1);
  EXPECT_EQ(CurrentSubSceneId, 0u);
  EXPECT_EQ(Scene().state, GameSceneState::Playing);
  OpenAgain();
  EXPECT_EQ(CookBookPage, 2);
  EXPECT_EQ(ShownRows().front()->Entry().page, 2);
  ClickOn(book->BackButton());
  Frames(1);
  EXPECT_EQ(CurrentSubSceneId, 0u);
  OpenBook(40);
  EXPECT_EQ(CookBookPage, 0);
}

TEST_F(CookBook, ARowLaysItsPicturesOutOnOneOrTwoLines) {
  OpenBook(1);
  COneRecipe& row = book->Row(0);
  struct Case {
    int count;
    float equalsMiddle;
  };
  for (const Case& c : {Case{5, 70}, Case{6, 90}}) {
    SCOPED_TRACE(c.count);
    RecipeEntry e;
    e.recipe = 4;
    e.name = u"Six";
    e.count = c.count;
    e.height = c.count > 5 ? 120 : 80;
    for (int i = 0; i < c.count; ++i) e.components[i] = {1, i};
    row.SetRecipe(e);
    CLTexture& rice = Scene().ingredientSlots[0].itemTexture;
    const float w = 0.7f * rice.GetWidth();
    // The first item 3 px in from x 280, each next one after a "+".
    EXPECT_FLOAT_EQ(row.Picture(2).GetX(), 283);
    EXPECT_FLOAT_EQ(row.Picture(2).GetWidth(), w);
    EXPECT_FLOAT_EQ(row.Picture(2).GetY() + row.Picture(2).GetHeight() / 2, 70);
    EXPECT_FLOAT_EQ(row.Picture(3).GetX(), 283 + w + 3);
    EXPECT_EQ(row.Picture(2 * c.count + 1).IsVisible(), false);  // no "+" after the last
    if (c.count == 6) {
      EXPECT_TRUE(row.Picture(11).IsVisible());  // the first line ends with a "+"
      EXPECT_FLOAT_EQ(row.Picture(12).GetX(), 283);
      EXPECT_FLOAT_EQ(row.Picture(12).GetY() + row.Picture(12).GetHeight() / 2, 110);
    }
    EXPECT_EQ(row.Picture(1).GetX(), 663);
    EXPECT_FLOAT_EQ(row.Picture(1).GetY() + row.Picture(1).GetHeight() / 2, c.equalsMiddle);
    EXPECT_EQ(row.Picture(0).GetX(), 663 + book->equalsTexture.GetWidth() + 6);
    EXPECT_EQ(row.Picture(0).GetTexture(), &Scene().sushiTextures[4]);
    EXPECT_EQ(row.Name().GetText(), u"Six");
    EXPECT_EQ(row.Name().GetX(), 282);
  }
}

TEST_F(CookBook, HoveringAPictureNamesItAtThePointerFromTheFirstStep) {
  OpenBook(40);
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    // The second row's first item.
    COneRecipe& row = *ShownRows().at(1);
    CLCImage& item = row.Picture(2);
    const float x = item.GetX() + 4, y = row.GetY() + item.GetY() + 4;
    MoveTo(x, y);
    CCToolTip& tip = row.ToolTip();
    ASSERT_TRUE(tip.IsVisible());
    const RecipeComponent& c = row.Entry().components[0];
    const WString name = c.kind == 3   ? GetInstrumentName(c.index)
                         : c.kind == 2 ? GetSpiceName(c.index)
                                       : GetIngredientName(c.index);
    EXPECT_EQ(tip.text.GetText(), name);
    // Where the left cap lands on the screen.
    EXPECT_FLOAT_EQ(row.GetY() + tip.GetY() + tip.background[0].GetY(), y - 18);
    EXPECT_FLOAT_EQ(row.GetY() + tip.GetY() + tip.text.GetY(), y - 18);
    MoveTo(x, 700);  // off the rows
    EXPECT_FALSE(tip.IsVisible());
  };
  check("opened");
  Wheel(1);
  check("after a page turn");
}

TEST_F(CookBook, TheLevelGoesOnBehindTheBook) {
  StartLevel(10);
  Frames(2);
  const std::uint64_t ticks = LevelTicks;
  const std::string clock = WStringToUtf8(Scene().clockLabel.GetText());
  OpenAgain();
  Frames(120);
  // Two more seconds of rules, but the level's own display stands.
  EXPECT_GE(LevelTicks, ticks + 120);
  EXPECT_FALSE(Clients.empty());
  EXPECT_EQ(WStringToUtf8(Scene().clockLabel.GetText()), clock);
  Key(27);
  Frames(2);
  EXPECT_EQ(Scene().state, GameSceneState::Playing);
  EXPECT_NE(WStringToUtf8(Scene().clockLabel.GetText()), clock);
}

}  // namespace
