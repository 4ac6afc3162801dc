#include "game/screens/ProgramScenes.h"

#include "framework/CLEngine.h"
#include "framework/CLScene.h"
#include "game/level/CSceneGame.h"
#include "game/screens/CSceneLoading.h"
#include "game/screens/CSceneSplash.h"
#include "game/screens/subscenes/CSceneConfirm.h"
#include "game/screens/subscenes/CSceneCookBook.h"
#include "game/screens/subscenes/CSceneLoose.h"
#include "game/screens/subscenes/CScenePause.h"
#include "game/screens/subscenes/CSceneWin.h"

// Where the scenes still to come belong:
//   scenes:    Splash, Loading, Epigraph, Dialog, ProfileSelect, Menu,
//              Authors, Game, Journal, LevelUps
//   subscenes: CookBook, Pause, Confirm, Win, Loose
//   worker:    Epigraph, Dialog, ProfileSelect, Menu, Authors, Journal,
//              Game, LevelUps, CookBook, Pause, Confirm, Win, Loose

std::vector<CLScene*>& ProgramScenes() {
  static std::vector<CLScene*> scenes{&SplashScene, &LoadingScene, &GameScene};
  return scenes;
}

std::vector<CLScene*>& ProgramSubScenes() {
  static std::vector<CLScene*> scenes{&CookBookScene, &PauseScene, &ConfirmScene, &WinScene,
                                      &LooseScene};
  return scenes;
}

std::vector<CLScene*>& LoadingWorkerScenes() {
  // The cookbook rows borrow the level's pictures: the level comes first.
  static std::vector<CLScene*> scenes{&GameScene,  &CookBookScene, &PauseScene,
                                      &ConfirmScene, &WinScene,    &LooseScene};
  return scenes;
}

void RegisterProgramScenes() {
  for (CLScene* scene : ProgramScenes()) SceneMap[scene->GetId()] = scene;
  for (CLScene* scene : ProgramSubScenes()) SubSceneMap[scene->GetId()] = scene;
}
