// Item hints asked for by a client's bubble, and the recipe popup.
#include "game/level/CSceneGame.h"

void CSceneGame::SetHintsForRecipe(int recipe) { (void)recipe; }

void CSceneGame::UpdateRecipePopup() {
  if (popupTimer == 0) {
    popupBackImage.Hide();
    for (CLCImage& icon : popupIcons) icon.Hide();
  }
}
