/*
 * Turns one RecipeEntry into a row of pictures with a tooltip. SetRecipe copies the entry, fetches
 * textures through the instance pointers of the level scene and the cookbook, and places the
 * components from the left on one or two lines, with the equals sign and the sushi in a fixed
 * column on the right. Update relies on the same picture numbering to find the picture under the
 * pointer and name it.
 */
#include "game/screens/subscenes/COneRecipe.h"

#include <algorithm>

#include "framework/CLEngine.h"
#include "framework/Font.h"
#include "game/level/CSceneGame.h"
#include "game/rules/RecipeTable.h"
#include "game/screens/subscenes/CSceneCookBook.h"

namespace {
constexpr float PictureScale = 0.7f;
constexpr float LineStart = 280;
constexpr float PictureGap = 3;
constexpr float FirstLineCentre = 70, SecondLineCentre = 110;
constexpr int FirstLineComponents = 5;
constexpr float SignsX = 663;

// Gives null when there is no level scene, the kind is none or the index is out of range;
// TextureWidth and TextureHeight then count the picture as zero in size.
CLTexture* ComponentTexture(const RecipeComponent& c) {
  CSceneGame* level = GameSceneInstance;
  if (!level) return nullptr;
  switch (static_cast<ItemKind>(c.kind)) {
    case ItemKind::Ingredient:
      return c.index >= 0 && c.index < IngredientCount ? &level->ingredientSlots[c.index].itemTexture
                                                       : nullptr;
    case ItemKind::Spice:
      return c.index >= 0 && c.index < SpiceCount ? &level->spiceSlots[c.index].boardTexture
                                                  : nullptr;
    case ItemKind::Instrument:
      return c.index >= 0 && c.index < InstrumentCount ? &level->instrumentSlots[c.index].texture
                                                       : nullptr;
    default:
      return nullptr;
  }
}

float TextureWidth(const CLTexture* t) { return t ? t->GetWidth() : 0.0f; }
float TextureHeight(const CLTexture* t) { return t ? t->GetHeight() : 0.0f; }
}  // namespace

void COneRecipe::Initialize() {
  CheckCanInitialize();
  AddChild(&name_);
  for (CLCImage& picture : pictures_) AddChild(&picture);
  AddChild(&toolTip_);
  CLCFrame::Initialize();
  name_.SetupWithoutText(&StyloFont, 0.4f, 255, RGBColor{}, AlignLeft);
  // The row stays hidden and takes no events until SetRecipe turns both back on.
  Hide();
  DisableEvents();
}

void COneRecipe::SetRecipe(const RecipeEntry& entry) {
  Show();
  EnableEvents();
  entry_ = entry;
  // Rows are reused from page to page, so a recipe with fewer components would otherwise leave
  // pictures of the previous one showing.
  for (CLCImage& picture : pictures_) picture.Hide();
  name_.SetText(entry_.name);
  name_.SetPosition(282, 15);
  name_.Show();

  CSceneCookBook* book = CookBookSceneInstance;
  CLTexture* sushi = GameSceneInstance && IsRecipeId(entry_.recipe)
                         ? &GameSceneInstance->sushiTextures[entry_.recipe]
                         : nullptr;
  CLTexture* equals = book ? &book->equalsTexture : nullptr;
  CLTexture* plus = book ? &book->plusTexture : nullptr;
  pictures_[0].SetTexture(sushi);
  pictures_[0].Show();
  pictures_[1].SetTexture(equals);
  pictures_[1].Show();

  float x = LineStart;
  // Moves x on by the gap and then by the scaled width. A 100 by 100 texture placed first, with x
  // at 280 and centre 70, starts at 283, has its top at 35, measures 70 by 70 and leaves x at 353.
  const auto place = [&x](CLCImage& picture, CLTexture* texture, float centre) {
    picture.SetTexture(texture);
    picture.Show();
    const float w = TextureWidth(texture), h = TextureHeight(texture);
    x += PictureGap;
    picture.SetRect(x, centre - PictureScale / 2 * h, PictureScale * w, PictureScale * h);
    x += PictureScale * w;
  };
  const int count = std::min(entry_.count, MaxRecipeComponents);
  for (int c = 0; c < count; ++c) {
    // The sixth component (c = 5) goes back to the left edge for the second line. The plus that
    // joins it to the fifth already stands at the end of the first line.
    if (c == FirstLineComponents) x = LineStart;
    const float centre = c < FirstLineComponents ? FirstLineCentre : SecondLineCentre;
    // Seven components use pictures 2 to 14, which is the last of the fifteen, so
    // MaxRecipeComponents and PictureCount must change together.
    place(pictures_[2 * c + 2], ComponentTexture(entry_.components[c]), centre);
    if (c + 1 < count) place(pictures_[2 * c + 3], plus, centre);
  }

  // With two lines the equals sign and the sushi sit halfway between the centres 70 and 110.
  const float middle = count > FirstLineComponents ? 90.0f : 70.0f;
  const float equalsWidth = TextureWidth(equals);
  pictures_[1].SetPosition(SignsX, middle - TextureHeight(equals) / 2);
  pictures_[0].SetPosition(SignsX + equalsWidth + 6, middle - TextureHeight(sushi) / 2);
}

// Undoes the numbering of SetRecipe: picture 6 is component (6 - 2) / 2 = 2. Update passes only 0
// and the even numbers.
WString COneRecipe::NameOfPicture(int i) const {
  if (i == 0) return entry_.name;
  const RecipeComponent& c = entry_.components[(i - 2) / 2];
  switch (static_cast<ItemKind>(c.kind)) {
    case ItemKind::Ingredient: return GetIngredientName(c.index);
    case ItemKind::Spice: return GetSpiceName(c.index);
    case ItemKind::Instrument: return GetInstrumentName(c.index);
    default: return WString();
  }
}

void COneRecipe::Update() {
  toolTip_.Hide();
  for (int i = 0; i < PictureCount; ++i) {
    // The signs name nothing.
    if (i == 1 || (i >= 3 && i % 2 == 1)) continue;
    CLCImage& picture = pictures_[i];
    // The pictures are placed relative to the row, so its y comes off the pointer's; ShowPage puts
    // rows at x 0, so x needs no change.
    if (!picture.IsVisible() || !picture.IsPointInside(MouseX, MouseY - y_)) continue;
    // The offset first: SetText lays the tooltip out with the offset it finds.
    toolTip_.childOffsetX = 0;
    toolTip_.childOffsetY = -y_;
    toolTip_.SetText(NameOfPicture(i));
    toolTip_.Show();
  }
  CLCFrame::Update();
}
