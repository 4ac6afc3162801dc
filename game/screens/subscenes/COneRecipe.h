#pragma once
// One row of the cookbook: the recipe's name, the pictures of its tools,
// spices and ingredients joined by "+", an "=" and the finished sushi, with
// a tooltip naming the picture under the pointer. The pictures are the
// level scene's; the signs are the cookbook's.
#include "framework/CLCFrame.h"
#include "framework/CLCImage.h"
#include "framework/CLCLabel.h"
#include "framework/WString.h"
#include "game/level/CCToolTip.h"

constexpr int MaxRecipeComponents = 7;

struct RecipeComponent {
  int kind = 0;  // ItemKind: 3 tool, 2 spice, 1 ingredient; 0 none
  int index = 0;
};

struct RecipeEntry {
  int recipe = 0;
  WString name;
  int page = 0;
  float height = 0;  // 80 for one line of pictures, 120 for two
  int count = 0;
  RecipeComponent components[MaxRecipeComponents];
};

class COneRecipe : public CLCFrame {
 public:
  static constexpr int PictureCount = 15;  // sushi, "=", then components and "+" in turn

  void Initialize() override;
  void Update() override;

  // Shows the row with this recipe and lays its pictures out.
  void SetRecipe(const RecipeEntry& entry);

  const RecipeEntry& Entry() const { return entry_; }
  CCToolTip& ToolTip() { return toolTip_; }
  CLCLabel& Name() { return name_; }
  // 0 the sushi, 1 the "=", 2c+2 component c, 2c+3 the "+" after it.
  CLCImage& Picture(int i) { return pictures_[i]; }

 private:
  WString NameOfPicture(int i) const;

  RecipeEntry entry_;
  CCToolTip toolTip_;
  CLCLabel name_;
  CLCImage pictures_[PictureCount];
};
