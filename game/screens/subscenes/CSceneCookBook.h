#pragma once
// Subscene 3: the open book of every recipe the current level can ask for,
// a row per recipe, paged by two arrows or the wheel. The level's rules
// keep running behind it: each of its steps is one step of the rules.
#include <cstdint>

#include "framework/CLCBlinkButton.h"
#include "framework/CLCImage.h"
#include "framework/CLScene.h"
#include "framework/Sound.h"
#include "framework/Texture.h"
#include "game/rules/RecipeTable.h"
#include "game/screens/subscenes/COneRecipe.h"

class CSceneCookBook : public CLScene {
 public:
  static constexpr int RowCount = 10;
  static constexpr float PageHeight = 500;

  void Initialize() override;
  void Begin() override;
  void Update() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetId() override { return 3; }
  std::uint32_t GetNextScene() override { return request_; }

  // Fills the rows with the current page's entries and sets the arrows.
  void ShowPage();
  void OnButton(CLCBlinkButton* button);

  int GetPageCount() const { return pageCount_; }
  int GetListedCount() const { return listedCount_; }
  const RecipeEntry& GetEntry(int i) const { return entries_[i]; }
  COneRecipe& Row(int i) { return rows_[i]; }
  CLCBlinkButton& PreviousButton() { return previousButton_; }
  CLCBlinkButton& NextButton() { return nextButton_; }
  CLCBlinkButton& BackButton() { return backButton_; }
  CLCImage& Book() { return bookImage_; }
  CLCImage& Cursor() { return cursorImage_; }

  // The signs the rows draw between their pictures.
  CLTexture plusTexture;
  CLTexture equalsTexture;

 private:
  void BuildList();
  void BuildPages();

  CLTexture bookTexture_;
  CLTexture cursorTexture_;
  CLTexture previousTexture_;
  CLTexture nextTexture_;
  CLTexture backTexture_;
  CLCImage bookImage_;
  CLCBlinkButton previousButton_;
  CLCBlinkButton nextButton_;
  CLCBlinkButton backButton_;
  CLCImage cursorImage_;
  COneRecipe rows_[RowCount];
  std::uint32_t request_ = 0;
  int pageCount_ = 1;
  int listed_[RecipeCount] = {};
  int listedCount_ = 0;
  RecipeEntry entries_[RecipeCount];
  CLSound openSound_;
  CLSound nextSound_;
  CLSound previousSound_;
};

extern CSceneCookBook CookBookScene;
extern CSceneCookBook* CookBookSceneInstance;

void CookBookOnButton(CLCBlinkButton* button);
