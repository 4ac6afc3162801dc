#include "game/screens/ProgramScenes.h"

#include "framework/CLEngine.h"
#include "framework/CLScene.h"
#include "game/level/CSceneGame.h"
#include "game/screens/CSceneLoading.h"
#include "game/screens/CSceneSplash.h"
#include "game/screens/menu/CSceneMenu.h"
#include "game/screens/menu/CSceneProfileSelect.h"
#include "game/screens/shop/CSceneLevelUps.h"
#include "game/screens/story/CSceneAuthors.h"
#include "game/screens/story/CSceneDialog.h"
#include "game/screens/story/CSceneEpigraph.h"
#include "game/screens/story/CSceneJournal.h"
#include "game/screens/subscenes/CSceneConfirm.h"
#include "game/screens/subscenes/CSceneCookBook.h"
#include "game/screens/subscenes/CSceneLoose.h"
#include "game/screens/subscenes/CScenePause.h"
#include "game/screens/subscenes/CSceneWin.h"

// The order of each list:
//   scenes:    Splash, Loading, Epigraph, Dialog, ProfileSelect, Menu,
//              Authors, Game, Journal, LevelUps
//   subscenes: CookBook, Pause, Confirm, Win, Loose
//   worker:    Epigraph, Dialog, ProfileSelect, Menu, Authors, Journal,
//              Game, LevelUps, CookBook, Pause, Confirm, Win, Loose

std::vector<CLScene*>& ProgramScenes() {
  static std::vector<CLScene*> scenes{&SplashScene,  &LoadingScene, &EpigraphScene,
                                      &DialogScene,  &ProfileSelectScene, &MenuScene,
                                      &AuthorsScene, &GameScene,    &JournalScene,
                                      &LevelUpsScene};
  return scenes;
}

std::vector<CLScene*>& ProgramSubScenes() {
  static std::vector<CLScene*> scenes{&CookBookScene, &PauseScene, &ConfirmScene, &WinScene,
                                      &LooseScene};
  return scenes;
}

std::vector<CLScene*>& LoadingWorkerScenes() {
  // The cookbook rows borrow the level's pictures: the level comes first.
  static std::vector<CLScene*> scenes{&EpigraphScene, &DialogScene,   &ProfileSelectScene,
                                      &MenuScene,     &AuthorsScene,  &JournalScene,
                                      &GameScene,     &LevelUpsScene, &CookBookScene,
                                      &PauseScene,    &ConfirmScene,  &WinScene,
                                      &LooseScene};
  return scenes;
}

void RegisterProgramScenes() {
  for (CLScene* scene : ProgramScenes()) SceneMap[scene->GetId()] = scene;
  for (CLScene* scene : ProgramSubScenes()) SubSceneMap[scene->GetId()] = scene;
}
