#pragma once
// Subscene 2, after the pause subscene's quit: back to the level, leave it
// for the main menu, or quit the game.
#include "game/screens/subscenes/CSceneScrollMenu.h"

class CSceneConfirm : public CSceneScrollMenu {
 public:
  CSceneConfirm();
  std::uint32_t GetId() override { return 2; }

 protected:
  void RegisterInstance() override;
};

extern CSceneConfirm ConfirmScene;
// Set by Initialize; the buttons' callback does nothing before.
extern CSceneConfirm* ConfirmSceneInstance;

void ConfirmOnButton(CLCBlinkButton* button);
