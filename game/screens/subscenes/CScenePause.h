#pragma once
// Subscene 1, over a paused level: resume, restart the level, or quit
// (which asks again in the confirmation subscene).
#include "game/screens/subscenes/CSceneScrollMenu.h"

class CScenePause : public CSceneScrollMenu {
 public:
  CScenePause();
  std::uint32_t GetId() override { return 1; }

 protected:
  void RegisterInstance() override;
};

extern CScenePause PauseScene;
// Set by Initialize; the buttons' callback does nothing before.
extern CScenePause* PauseSceneInstance;

void PauseOnButton(CLCBlinkButton* button);
