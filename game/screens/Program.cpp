#include "game/screens/Program.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/resources/LNonCachedFile.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/ResourcePackFormat.h"
#include "framework/media/Sound.h"
#include "framework/resources/XMLConfig.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/startup/CSceneLoading.h"
#include "game/screens/startup/CSceneSplash.h"
#include "game/screens/startup/LoadingWorker.h"
#include "game/screens/startup/PortalShortcut.h"
#include "game/screens/ProgramScenes.h"

namespace {
const char16_t* const Company = u"Lorvane Games";
const char16_t* const Product = u"Zemriku";

// An early stop: the line goes to the log and, since no window shows it, to
// the terminal too.
int StartupFailed(const WString& message) {
  Log(LogError, message);
  std::fprintf(stderr, "zemriku: %s\n", WStringToUtf8(message).c_str());
  return 1;
}

// The blocks of each pack the game reads: 0 at start, 1 on the loading worker.
constexpr uint32_t PackBlocksUsed = 2;

// Checked before anything is read from the packs, so a pack that is missing,
// not a plain file, cut short or damaged in its tables stops the start with
// the start-up's own exit code: `problem` says why. A pack whose block table
// ends after block 0 is whole: the worker logs the missing block and the
// game goes on without its names.
bool PackUsable(const WString& path, WString& problem) {
  LNonCachedFile file;
  if (!file.Open(path, LNonCachedFile::ModeRead)) {
    problem = u"it cannot be opened as a file";
    return false;
  }
  uint32_t count = 0;
  const bool counted = ReadPackBlockCount(file, count);
  for (uint32_t block = 0; block < PackBlocksUsed; ++block) {
    if (block > 0 && counted && block >= count) break;
    if (!CheckPackBlockPlace(file, block, &problem)) return false;
  }
  return true;
}

int PackFailed(const WString& pack, const WString& problem) {
  const int code = StartupFailed(FormatWString(u"RunProgram: Can't read resource file - %s: %s", pack.c_str(),
                                               problem.c_str()));
  CloseResourceFiles();
  CLEngine::Free();
  return code;
}

// The display went away (the engine ends the process once this returns):
// what the player has is saved, with the worker done first so nothing it
// still fills is read meanwhile.
bool DisplayLost() {
  const char16_t* message = u"RunProgram: The display was lost; saving and ending";
  Log(LogError, message);
  std::fprintf(stderr, "zemriku: %s\n", WStringToUtf8(message).c_str());
  WaitForLoadingWorker();
  SaveOptions();
  SaveProfile();
  return false;
}
}  // namespace

int RunGame() {
  WString problem;
  if (!CLXMLConfig::Initialize(u"Config.xml", &problem)) {
    InitializeLog(Company, Product);
    return StartupFailed(u"RunProgram: Can't read Config.xml - " + problem);
  }
  InitSaveFolders();
  LoadOptions();
  if (!CLEngine::Initialize(Company, Product, CLXMLConfig::GetLocaleHeader(), FullScreenOption,
                            1024, 768, 1024, 768)) {
    std::fprintf(stderr, "zemriku: the game did not start (see its log)\n");
    return 1;
  }
  Hge->System_SetStateFunc(EngineFuncState::DisplayLost, DisplayLost);
  SetMusicVolume(MusicVolumeOption);
  SetSoundVolume(SoundVolumeOption);
  BuildQuestionTable();
  InitRecipeTable();

  const WString packs[] = {CLXMLConfig::GetMainResourceFile(), CLXMLConfig::GetLocaleResourceFile()};
  for (const WString& pack : packs) {
    WString problem;
    if (!PackUsable(pack, problem)) return PackFailed(pack, problem);
  }
  for (const WString& pack : packs) {
    if (!OpenResourceFile(pack, 0)->IsInitialized())
      return PackFailed(pack, u"its first block is damaged (see the log)");
  }

  StyloFont.Setup(u"/Fonts/Stylo");
  GabriolaFont.Setup(u"/Fonts/Gabriola");
  GabriolaHlFont.Setup(u"/Fonts/GabriolaHl");

  RegisterProgramScenes();
  SplashScene.Initialize();
  LoadingScene.Initialize();
  CLEngine::Start();

  // The window may close while the worker still reads packs and fills
  // scenes: nothing below may run under it.
  WaitForLoadingWorker();
  CloseResourceFiles();
  SaveOptions();
  SaveProfile();
  CLEngine::Free();
  if (LoadingFailed.load()) {
    // Saved and shut down in order, but a game without its pictures has failed.
    std::fprintf(stderr, "zemriku: a resource pack could not be read while loading (see the log)\n");
    return 1;
  }
  return 0;
}

int RunProgram() {
  if (const int code = RunGame(); code != 0) return code;
  OpenPortalShortcut("Plovix.url");
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  return 0;
}
