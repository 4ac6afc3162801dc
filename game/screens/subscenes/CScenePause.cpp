/*
 * Gives the shared scroll menu its pause captions and a callback that maps a button's position to
 * a scene request.
 */
#include "game/screens/subscenes/CScenePause.h"

#include "framework/CLEngine.h"
#include "framework/SceneId.h"

CScenePause PauseScene;
CScenePause* PauseSceneInstance = nullptr;

CScenePause::CScenePause() : CSceneScrollMenu("menu_pause", PauseOnButton) {}

void CScenePause::RegisterInstance() { PauseSceneInstance = this; }

void PauseOnButton(CLCBlinkButton* button) {
  CScenePause* scene = PauseSceneInstance;
  if (!scene) return;
  // A widget that is not one of the three gives -1 and falls through to the default.
  switch (scene->ButtonIndex(button)) {
    case 0:  // resume: the level picks up its music itself
      scene->SetRequest(SceneIdClose);
      break;
    case 1:  // restart: the level ends and begins afresh
      CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Game));
      scene->SetRequest(SceneIdClose);
      break;
    case 2:
      // Calls no RunScene, unlike restart: it requests the confirmation itself.
      scene->SetRequest(static_cast<std::uint32_t>(SceneId::Confirm));
      break;
    default:
      break;
  }
}
