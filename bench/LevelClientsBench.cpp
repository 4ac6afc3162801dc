// One full level frame with a busy counter (four waiting clients with
// two-line orders, a held sushi at the pointer, the recipe popup open, the
// recipe tooltip over a bubble): the level's step and its drawing through
// our layers (events pumped, as the frame loop does), against a skilled bare
// SDL program drawing the quads of that frame a player can see (see
// BareFrame.h), on the same renderer, in passes of rotating order in the
// same run; in the window also against the bare program with every picture
// in one atlas. ours_vs_bare is the median of the per-pass ratios, with its
// quartiles. Also the level's first frame after its opening, and the
// pictures decoded in it (none, when the opening decoded them all ahead).
//
// Runs on the sample content of the build folder. The headless case draws
// with SDL's software renderer into memory; the window case needs a display
// (and xdotool, to put the pointer over the bubble).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/sdl/SdlEngine.h"
#include "framework/loop/CLEngine.h"
#include "bench/BareFrame.h"
#include "framework/media/Font.h"
#include "framework/media/Texture.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"
#include "game/level/CSceneGame.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"

namespace {

constexpr int ScreenW = 1024;
constexpr int ScreenH = 768;

ClientData Waiting(ClientKind kind, int seat, int first, int second) {
  ClientData c;
  c.kind = kind;
  c.state = ClientState::Waiting;
  c.x = SeatX(seat);
  c.satisfaction = 9000;
  c.patience = 1;
  c.order = {{first, 2}, {second, 1}};
  return c;
}

// The busy counter, set again before every frame so that nothing moves on.
void KeepTheCounterBusy(CSceneGame& scene) {
  if (Clients.size() != 4)
    Clients = {Waiting(ClientKind::Man1, 0, 3, 7), Waiting(ClientKind::Girl, 1, 1, 2),
               Waiting(ClientKind::Ded, 2, 9, 4), Waiting(ClientKind::Woman2, 3, 0, 5)};
  for (ClientData& c : Clients) c.patience = 1;
  HeldRecipe = 1;
  HeldCount = 1;
  LevelBalance = 5000;
  LevelTicks = 0;
  scene.popupTimer = 1024;
  scene.popupX = SeatX(2) - 100;
  scene.popupY = 264;
  scene.popupRecipe = 9;
}

template <typename Engine>
void Compare(benchmark::State& state, EngineBackend backend) {
  namespace fs = std::filesystem;
  const fs::path old = fs::current_path();
  fs::current_path(fs::path(ZEMRIKU_BINARY_DIR) / "run");
  auto* engine = new QuadRecorder<Engine>();
  if (!AdoptGameEngine(engine, backend)) {
    state.SkipWithError("the engine could not be adopted");
    return;
  }
  CLEngine::UseBackend(backend);
  auto owned = std::make_unique<CSceneGame>();  // a fresh scene for each run, as the packs are
  CSceneGame& scene = *owned;
  if (!CLXMLConfig::Initialize(u"Config.xml") ||
      !CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, ScreenW, ScreenH, ScreenW, ScreenH)) {
    state.SkipWithError("the engine did not start");
    return;
  }
  BuildQuestionTable();
  InitRecipeTable();
  for (std::uint32_t block : {0u, 1u}) {
    OpenResourceFile(CLXMLConfig::GetMainResourceFile(), block);
    OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), block);
  }
  StyloFont.Setup(u"/Fonts/Stylo");
  GabriolaFont.Setup(u"/Fonts/Gabriola");
  GabriolaHlFont.Setup(u"/Fonts/GabriolaHl");
  scene.Initialize();
  SceneMap[static_cast<std::uint32_t>(SceneId::Game)] = &scene;
  CurrentWayIndex = 0;
  ProgressRecord record;
  for (bool& shown : record.tipShown) shown = true;
  ProgressRecords[0] = record;
  CurrentLevel = 2;
  CustomCursorOption = true;
  CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Game));

  // The pointer rests on the third client's bubble: its tooltip shows.
  const int pointerX = static_cast<int>(SeatX(2)) - 67 + 100, pointerY = 56 + 50;
  if constexpr (std::is_same_v<Engine, HeadlessEngine>) {
    engine->MoveMouse(static_cast<float>(pointerX), static_cast<float>(pointerY));
  } else {
    const std::string move = "xdotool search --classname '^Zemriku$' | head -1 | xargs -I{} xdotool mousemove --window {} " +
                             std::to_string(pointerX) + " " + std::to_string(pointerY) + " >/dev/null 2>&1";
    if (std::system(move.c_str()) != 0) state.counters["no_pointer"] = 1;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration stepTime{};
  auto frame = [&] {
    // In busy play no frame is the one on screen again: each is drawn.
    engine->GetRenderer().ForgetLastFrame();
    engine->Pump();
    KeepTheCounterBusy(scene);
    const auto t0 = Clock::now();
    CLEngine::FrameFunc();
    stepTime += Clock::now() - t0;
    CLEngine::RenderFunc();
  };
  const long decodesBefore = CLTexture::DecodeCount();
  const auto first0 = Clock::now();
  frame();
  state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - first0).count();
  state.counters["first_frame_decodes"] = double(CLTexture::DecodeCount() - decodesBefore);
  constexpr bool window = !std::is_same_v<Engine, HeadlessEngine>;
  for (int i = 0; i < 30; ++i) {  // pictures made, hover fades settled, the pointer's move arrived
    if (window) SDL_Delay(10);
    frame();
  }
  engine->recording = true;
  frame();
  engine->recording = false;
  {
    const BareFrame bare(engine->GetRenderer(), engine->quads);
    const BareFrame atlas(engine->GetRenderer(), engine->quads, BareFrame::Atlas);
    RotatedTimes times;
    stepTime = {};
    bare.Draw();
    std::vector<std::function<void()>> frames = {frame, [&] { bare.Draw(); }};
    if (window) frames.push_back([&] { atlas.Draw(); });
    for (auto _ : state) times.Run(frames);
    state.counters["quads_asked"] = double(engine->quads.size());
    state.counters["quads_seen"] = double(bare.QuadCount());
    state.counters["bare_copies"] = double(bare.CopyCount());
    state.counters["bare_unblended"] = double(bare.OpaqueCount());
    state.counters["ours_ms"] = times.Median(0);
    state.counters["bare_ms"] = times.Median(1);
    state.counters["step_ms"] = std::chrono::duration<double, std::milli>(stepTime).count() / double(times.passes);
    times.Report(state.counters, "ours_vs_bare", 0, 1);
    if (window) {
      state.counters["atlas_ms"] = times.Median(2);
      times.Report(state.counters, "ours_vs_atlas", 0, 2);
      if (atlas.AtlasFailed()) state.counters["atlas_failed"] = 1;
    }
  }
  CLEngine::Free();
  engine->Release();  // the reference the adoption gave
  SceneMap.erase(static_cast<std::uint32_t>(SceneId::Game));
  CurrentSceneId = 0;
  UnloadAllFonts();
  CloseResourceFiles();
  owned.reset();
  GameSceneInstance = nullptr;
  QuestionWindowInstance = nullptr;
  std::error_code ignored;
  fs::current_path(old, ignored);
}

void BM_LevelClientsFrameHeadless(benchmark::State& state) {
  Compare<HeadlessEngine>(state, EngineBackend::Headless);
}

void BM_LevelClientsFrameWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display");
    return;
  }
  Compare<SdlEngine>(state, EngineBackend::Sdl);
}

}  // namespace

BENCHMARK(BM_LevelClientsFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LevelClientsFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);
