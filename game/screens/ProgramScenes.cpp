#include "game/screens/ProgramScenes.h"

#include "framework/CLEngine.h"
#include "framework/CLScene.h"
#include "game/level/CSceneGame.h"
#include "game/screens/CSceneLoading.h"
#include "game/screens/CSceneSplash.h"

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
  static std::vector<CLScene*> scenes;
  return scenes;
}

std::vector<CLScene*>& LoadingWorkerScenes() {
  static std::vector<CLScene*> scenes{&GameScene};
  return scenes;
}

void RegisterProgramScenes() {
  for (CLScene* scene : ProgramScenes()) SceneMap[scene->GetId()] = scene;
  for (CLScene* scene : ProgramSubScenes()) SubSceneMap[scene->GetId()] = scene;
}
