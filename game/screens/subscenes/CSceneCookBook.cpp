/*
 * Gathers the recipes open at the current level, splits them into pages by row height and shows
 * one page at a time in a fixed set of reused rows. Begin runs BuildList, BuildPages, the clamp of
 * CookBookPage and ShowPage in that order, because each reads what the one before has set. The
 * wheel and close events are turned into clicks on the same buttons the pointer uses, whose
 * callback leads to OnButton. Closing sets request_, which GetNextScene returns.
 */
#include "game/screens/subscenes/CSceneCookBook.h"

#include <algorithm>

#include "framework/base/Log.h"
#include "framework/loop/SceneId.h"
#include "game/level/LevelHandOver.h"
#include "game/rules/LevelState.h"
#include "game/rules/LevelTick.h"
#include "game/screens/SoftwareCursor.h"
#include "game/screens/subscenes/SubSceneInput.h"

CSceneCookBook CookBookScene;
CSceneCookBook* CookBookSceneInstance = nullptr;

namespace {
constexpr float RowTop = 100;
constexpr float OneLineRow = 80, TwoLineRow = 120;
constexpr int OneLineComponents = 5;
}  // namespace

void CSceneCookBook::Initialize() {
  // The rows take their sign textures through this pointer, and the buttons' callback does nothing
  // while it is null.
  CookBookSceneInstance = this;
  AddComponent(&bookImage_);
  AddComponent(&backButton_);
  AddComponent(&previousButton_);
  AddComponent(&nextButton_);
  for (COneRecipe& row : rows_) AddComponent(&row);
  AddComponent(&cursorImage_);
  CLScene::Initialize();
  cursorTexture_.LoadFromResource(u"/Arrow");
  bookTexture_.LoadFromResource(u"/Game/Book/kniga");
  backTexture_.LoadFromResource(u"/Game/Book/back");
  nextTexture_.LoadFromResource(u"/Game/Book/arrow_down");
  previousTexture_.LoadFromResource(u"/Game/Book/arrow_up");
  plusTexture.LoadFromResource(u"/Game/Book/plus");
  equalsTexture.LoadFromResource(u"/Game/Book/ravno");
  openSound_.Initialize(u"/Game/Sounds/open_book", false, false);
  nextSound_.Initialize(u"/Game/Sounds/book_next", false, false);
  previousSound_.Initialize(u"/Game/Sounds/book_prev", false, false);
  for (CLCBlinkButton* button : {&previousButton_, &nextButton_, &backButton_})
    button->SetCallback(CookBookOnButton);
}

// Keeps the order of the recipe table. Both arrays have RecipeCount places, so they hold the list
// even when every recipe is open.
void CSceneCookBook::BuildList() {
  listedCount_ = 0;
  for (int r = 0; r < RecipeCount; ++r) {
    const RecipeInfo info = GetRecipe(r);
    // A recipe whose first level is 4 is skipped on level 3 and listed from level 4 on.
    if (static_cast<std::uint32_t>(info.firstLevel) > CurrentLevel) continue;
    RecipeEntry& entry = entries_[listedCount_];
    listed_[listedCount_++] = r;
    entry = RecipeEntry{};
    entry.recipe = r;
    entry.name = info.name;
    const auto add = [&entry, r](int kind, int index) {
      // The entry has seven places. From the eighth component on, count stays at seven and the
      // newcomer replaces the last one, so the array is not overrun.
      if (entry.count == MaxRecipeComponents) {
        Log(LogWarning, FormatWString(u"CSceneCookBook::Begin: Tool large recipe - %d", r));
        entry.components[MaxRecipeComponents - 1] = {kind, index};
        return;
      }
      entry.components[entry.count++] = {kind, index};
    };
    // Tools come first, then spices, then ingredients, and this is their order in the row. The bit
    // number is the item's index: a mask of 5 adds items 0 and 2.
    for (int bit = 0; bit < InstrumentCount; ++bit)
      if (info.instrumentMask & (1 << bit)) add(3, bit);
    for (int bit = 0; bit < SpiceCount; ++bit)
      if (info.spiceMask & (1 << bit)) add(2, bit);
    for (int bit = 0; bit < IngredientCount; ++bit)
      if (info.ingredientMask & (1 << bit)) add(1, bit);
    // Five components give a height of 80, six give 120. The limit has to agree with
    // FirstLineComponents in COneRecipe.cpp, where the pictures break into a second line.
    entry.height = entry.count <= OneLineComponents ? OneLineRow : TwoLineRow;
  }
}

// Fills each page in list order and opens a new one when the next row would pass PageHeight. Six
// rows of 80 make 480, so a seventh goes to the next page; a page therefore holds at most six
// rows, within the ten of RowCount.
void CSceneCookBook::BuildPages() {
  float height = 0;
  int page = 0;
  for (int i = 0; i < listedCount_; ++i) {
    RecipeEntry& entry = entries_[i];
    if (height + entry.height <= PageHeight) {
      height += entry.height;
    } else {
      ++page;
      height = entry.height;
    }
    entry.page = page;
  }
  // An empty list still has one page, which keeps the upper bound of the clamp in Begin at 0 or
  // more.
  pageCount_ = page + 1;
}

void CSceneCookBook::Begin() {
  CLScene::Begin();
  request_ = 0;
  openSound_.Play();
  BuildList();
  BuildPages();
  // The page is kept between openings; one the list no longer has is none.
  CookBookPage = std::clamp(CookBookPage, 0, pageCount_ - 1);
  bookImage_.SetTexture(&bookTexture_);
  bookImage_.SetPosition(205, 0);
  backButton_.SetTexture(&backTexture_, true);
  backButton_.SetPosition(700, 629);
  nextButton_.SetTexture(&nextTexture_, true);
  nextButton_.SetPosition(345, 629);
  previousButton_.SetTexture(&previousTexture_, true);
  previousButton_.SetPosition(290, 629);
  cursorImage_.SetTexture(&cursorTexture_);
  ApplySoftwareCursorOption(cursorImage_);
  ShowPage();
}

// Clears all rows before filling, since this page may need fewer than the last one shown.
void CSceneCookBook::ShowPage() {
  for (COneRecipe& row : rows_) {
    row.Hide();
    row.DisableEvents();
  }
  int k = 0;
  float y = RowTop;
  for (int i = 0; i < listedCount_ && k < RowCount; ++i) {
    const RecipeEntry& entry = entries_[i];
    if (entry.page != CookBookPage) continue;
    rows_[k].SetRecipe(entry);
    rows_[k].SetRect(0, y, 1024, entry.height);
    // Rows are stacked by their own heights: after a row of 120 at 100 the next starts at 220.
    y += entry.height;
    ++k;
  }
  const bool last = CookBookPage >= pageCount_ - 1;
  // An arrow with nowhere to go is both hidden and disabled; with a single page that holds for
  // both arrows.
  nextButton_.SetVisible(!last);
  if (last) nextButton_.Disable();
  else nextButton_.Enable();
  const bool first = CookBookPage <= 0;
  previousButton_.SetVisible(!first);
  if (first) previousButton_.Disable();
  else previousButton_.Enable();
}

void CSceneCookBook::Update() {
  TickLevel();
  FollowPointer(cursorImage_);
  CLScene::Update();
}

void CSceneCookBook::OnEvent(CLEvent event) {
  if (IsCloseRequest(event)) backButton_.Click();
  // The wheel towards the player leafs back, away from the player on.
  if (event.type == MouseWheel && event.data.mouse.wheel < 0) previousButton_.Click();
  else if (event.type == MouseWheel && event.data.mouse.wheel > 0) nextButton_.Click();
  FollowPointerCrossing(cursorImage_, event.type);
  CLScene::OnEvent(event);
}

// Checks the page limits itself, so a request to leaf past either end plays no sound and leaves
// CookBookPage in range.
void CSceneCookBook::OnButton(CLCBlinkButton* button) {
  if (button == &previousButton_) {
    if (CookBookPage <= 0) return;
    previousSound_.Play();
    --CookBookPage;
    ShowPage();
  } else if (button == &nextButton_) {
    if (CookBookPage >= pageCount_ - 1) return;
    nextSound_.Play();
    ++CookBookPage;
    ShowPage();
  } else if (button == &backButton_) {
    request_ = SceneIdClose;
  }
}

void CookBookOnButton(CLCBlinkButton* button) {
  if (CookBookSceneInstance) CookBookSceneInstance->OnButton(button);
}
