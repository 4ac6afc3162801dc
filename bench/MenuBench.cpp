// The main menu's step and draw with the sample content: on the settled
// level map (forty buttons and ratings), and while the map and the main
// page cross-fade (two full-screen pages drawn half transparent), each
// against bare SDL drawing of the quads of that frame a player can see (see
// BareFrame.h), in pairs of alternating order. ours_vs_bare should stay
// under 1.2. Headless by default; with ZEMRIKU_BENCH_WINDOW=1 in a real
// window (give it a display, e.g. xvfb-run). The saves go to a scratch folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/BareFrame.h"
#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/sdl/SdlEngine.h"
#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/XMLConfig.h"
#include "game/level/LevelHandOver.h"
#include "game/rules/PlayerData.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/menu/CSceneMenu.h"

namespace fs = std::filesystem;

namespace {

bool Started = false;

// The engine of either backend, recording the quads of one frame when told.
struct Recording {
  EngineBase* engine = nullptr;
  bool* recording = nullptr;
  std::vector<GfxQuad>* quads = nullptr;
} Engine;

template <class Base>
bool Adopt(EngineBackend backend) {
  auto* engine = new QuadRecorder<Base>();
  if (!AdoptGameEngine(engine, backend)) return false;
  Engine = {engine, &engine->recording, &engine->quads};
  return true;
}

bool StartMenu() {
  if (Started) return true;
  const std::string scratch = (fs::temp_directory_path() / "zemriku-menu-bench").string();
  fs::create_directories(scratch);
  setenv("XDG_DATA_HOME", scratch.c_str(), 1);
  fs::current_path(fs::path(ZEMRIKU_BINARY_DIR) / "run");
  const char* window = std::getenv("ZEMRIKU_BENCH_WINDOW");
  const bool inWindow = window && *window == '1';
  const EngineBackend backend = inWindow ? EngineBackend::Sdl : EngineBackend::Headless;
  if (!(inWindow ? Adopt<SdlEngine>(backend) : Adopt<HeadlessEngine>(backend))) return false;
  CLEngine::UseBackend(backend);
  if (!CLXMLConfig::Initialize(u"Config.xml")) return false;
  InitSaveFolders();
  if (!CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768, 1024, 768))
    return false;
  for (std::uint32_t block : {0u, 1u}) {
    OpenResourceFile(CLXMLConfig::GetMainResourceFile(), block);
    OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), block);
  }
  StyloFont.Setup(u"/Fonts/Stylo");
  MenuScene.Initialize();
  SceneMap[MenuScene.GetId()] = &MenuScene;
  Started = true;
  return true;
}

// The map of way 0 with some levels won, opened and settled.
void OpenMap() {
  CurrentWayIndex = 0;
  ProgressRecords[0].levelsCompleted = 20;
  for (int i = 0; i < 20; ++i) ProgressRecords[0].rating[i] = static_cast<std::uint8_t>(1 + i % 3);
  MenuRequestedPage = MenuPage::Level;
  CLEngine::RunScene(MenuScene.GetId());
  for (int i = 0; i < 30; ++i) {
    MenuScene.Update();
    CLEngine::RenderFunc();
  }
}

// Our frames against bare drawing of the frame `recorded` draws.
void CompareWithBare(benchmark::State& state, const std::function<void()>& frame,
                     const std::function<void()>& recorded) {
  Engine.quads->clear();
  *Engine.recording = true;
  recorded();
  *Engine.recording = false;
  const BareFrame bare(Engine.engine->GetRenderer(), *Engine.quads);
  PairedTimes times;
  for (auto _ : state) times.Run(frame, [&] { bare.Draw(); });
  state.counters["quads_asked"] = double(Engine.quads->size());
  state.counters["quads_seen"] = double(bare.QuadCount());
  times.Report(state.counters);
}

void BM_LevelMapStepAndDraw(benchmark::State& state) {
  if (!StartMenu()) {
    state.SkipWithError("no sample content or engine");
    return;
  }
  OpenMap();
  auto frame = [] {
    // The drawing is compared: no frame is skipped as the one on screen.
    Engine.engine->GetRenderer().ForgetLastFrame();
    MenuScene.Update();
    CLEngine::RenderFunc();
  };
  CompareWithBare(state, frame, frame);
}
BENCHMARK(BM_LevelMapStepAndDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MapAndMainCrossFade(benchmark::State& state) {
  if (!StartMenu()) {
    state.SkipWithError("no sample content or engine");
    return;
  }
  OpenMap();
  CLCFrame& main = MenuScene.PageFrame(MenuPage::Main);
  CLCFrame& map = MenuScene.PageFrame(MenuPage::Level);
  int step = 0;
  auto frame = [&] {
    Engine.engine->GetRenderer().ForgetLastFrame();
    // Held mid-fade: the map rises while the main page falls.
    if (step++ % 12 == 0) {
      main.SetAlpha(185);
      map.SetAlpha(70);
    }
    MenuScene.Update();
    CLEngine::RenderFunc();
  };
  CompareWithBare(state, frame, [&] {
    step = 0;
    frame();
  });
}
BENCHMARK(BM_MapAndMainCrossFade)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
