#include "game/screens/subscenes/CSceneConfirm.h"

#include "framework/CLEngine.h"
#include "framework/SceneId.h"

CSceneConfirm ConfirmScene;
CSceneConfirm* ConfirmSceneInstance = nullptr;

CSceneConfirm::CSceneConfirm() : CSceneScrollMenu("menu_confirm", ConfirmOnButton) {}

void CSceneConfirm::RegisterInstance() { ConfirmSceneInstance = this; }

void ConfirmOnButton(CLCBlinkButton* button) {
  CSceneConfirm* scene = ConfirmSceneInstance;
  if (!scene) return;
  switch (scene->ButtonIndex(button)) {
    case 0:  // back to the level, not to the pause scroll
      scene->SetRequest(SceneIdClose);
      break;
    case 1:
      CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Menu));
      scene->SetRequest(SceneIdClose);
      break;
    case 2:  // the splash shows its end logo and ends the program
      CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Splash));
      scene->SetRequest(SceneIdClose);
      break;
    default:
      break;
  }
}
