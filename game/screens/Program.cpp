#include "game/screens/Program.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "framework/CLEngine.h"
#include "framework/Font.h"
#include "framework/LNonCachedFile.h"
#include "framework/Log.h"
#include "framework/ResourceFileRegistry.h"
#include "framework/Sound.h"
#include "framework/XMLConfig.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/CSceneLoading.h"
#include "game/screens/CSceneSplash.h"
#include "game/screens/LoadingWorker.h"
#include "game/screens/PortalShortcut.h"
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

// Checked before the packs are opened: the pack code ends the program at
// once on a file it cannot open, and a start that cannot go on should end
// with the start-up's own exit code instead.
bool PackReadable(const WString& path) {
  LNonCachedFile file;
  return file.Open(path, LNonCachedFile::ModeRead);
}
}  // namespace

int RunProgram() {
  if (!CLXMLConfig::Initialize(u"Config.xml")) {
    InitializeLog(Company, Product);
    return StartupFailed(u"RunProgram: Can't read Config.xml");
  }
  InitSaveFolders();
  LoadOptions();
  if (!CLEngine::Initialize(Company, Product, CLXMLConfig::GetLocaleHeader(), FullScreenOption,
                            1024, 768, 1024, 768)) {
    std::fprintf(stderr, "zemriku: the game did not start (see its log)\n");
    return 1;
  }
  SetMusicVolume(MusicVolumeOption);
  SetSoundVolume(SoundVolumeOption);
  BuildQuestionTable();
  InitRecipeTable();

  for (const WString& pack : {CLXMLConfig::GetMainResourceFile(), CLXMLConfig::GetLocaleResourceFile()}) {
    if (!PackReadable(pack)) {
      const int code = StartupFailed(
          FormatWString(u"RunProgram: Can't read resource file - %s", pack.c_str()));
      CLEngine::Free();
      return code;
    }
  }
  OpenResourceFile(CLXMLConfig::GetMainResourceFile(), 0);
  OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), 0);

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
  OpenPortalShortcut("Plovix.url");
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  return 0;
}
