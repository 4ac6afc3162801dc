// Update and draw time of the heaviest story frames on the sample content:
// a dialog step while the old picture dissolves over the new one, and an
// epigraph step with seven lines of 100 characters on screen, the seventh
// typing. Each case runs headless (SDL's software renderer into memory) and
// in a window (needs a display: xvfb-run or a desktop).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/loop/CLEngine.h"
#include "framework/loop/CLEvent.h"
#include "framework/media/Font.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/XMLConfig.h"
#include "game/screens/story/CSceneDialog.h"
#include "game/screens/story/CSceneEpigraph.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The sample run folder, its configuration with the opening epigraph
// replaced by seven lines of 100 characters.
bool StartWithSampleContent(bool window) {
  static const fs::path scratch = [] {
    char pattern[] = "/tmp/zemriku-story-bench-XXXXXX";
    return fs::path(mkdtemp(pattern));
  }();
  setenv("XDG_DATA_HOME", scratch.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path run = fs::path(ZEMRIKU_BINARY_DIR) / "run";
  std::error_code ec;
  fs::current_path(run, ec);
  if (ec) return false;
  std::ifstream in("Config.xml");
  std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string open = "<Text id=\"epigraph\" idx=\"0\">";
  const std::size_t from = config.find(open), to = config.find("</Text>", from);
  if (from == std::string::npos || to == std::string::npos) return false;
  std::string lines;
  for (int i = 0; i < 7; ++i) lines += (i ? "|" : "") + std::string(100, "abcdefghij"[i]);
  config.replace(from + open.size(), to - from - open.size(), lines);
  if (!CLXMLConfig::InitializeFromText(config)) return false;
  CLEngine::UseBackend(window ? EngineBackend::Sdl : EngineBackend::Headless);
  if (!CLEngine::Initialize(u"Lorvane Games", u"Zemriku Bench", u"Zemriku", false, 1024, 768, 1024,
                            768))
    return false;
  for (std::uint32_t block : {0u, 1u}) {
    OpenResourceFile(CLXMLConfig::GetMainResourceFile(), block);
    OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), block);
  }
  StyloFont.Setup(u"/Fonts/Stylo");
  return true;
}

void Stop(CLScene& scene) {
  CLEngine::RunScene(SceneIdClose);
  SceneMap.erase(scene.GetId());
  CloseResourceFiles();
  CLEngine::Free();
}

template <typename Scene, typename Ready>
void MeasureSteps(benchmark::State& state, Ready ready) {
  const bool window = state.range(0) != 0;
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  if (!StartWithSampleContent(window)) {
    state.SkipWithError("no sample content or no engine");
    return;
  }
  auto scene = std::make_unique<Scene>();
  scene->Initialize();
  SceneMap[scene->GetId()] = scene.get();
  for (auto _ : state) {
    ready(*scene);
    const auto start = Clock::now();
    scene->Update();
    CLEngine::RenderFunc();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  Stop(*scene);
}

// Opens the dialog again and clicks it on to step 1 whenever no dissolve runs.
void BM_DialogDissolveStep(benchmark::State& state) {
  MeasureSteps<CSceneDialog>(state, [](CSceneDialog& dialog) {
    if (CurrentSceneId == dialog.GetId() && dialog.GetStep() % 2 == 1 &&
        dialog.GetPreviousAlpha() >= 5)
      return;
    CLEngine::RunScene(dialog.GetId());
    dialog.OnEvent(CLEventMouseDown(10, 10, 1, 0, 0, ButtonLeft, 0));
    dialog.Update();
    CLEngine::RenderFunc();
  });
}
BENCHMARK(BM_DialogDissolveStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Opens the epigraph again and types it on to its seventh line whenever
// that is not typing.
void BM_EpigraphSevenLinesStep(benchmark::State& state) {
  MeasureSteps<CSceneEpigraph>(state, [](CSceneEpigraph& epigraph) {
    if (CurrentSceneId == epigraph.GetId() && epigraph.GetCurrentLine() == 6 &&
        !epigraph.Line(6).IsTyped())
      return;
    CLEngine::RunScene(epigraph.GetId());
    while (epigraph.GetCurrentLine() < 6) epigraph.Update();
    CLEngine::RenderFunc();
  });
}
BENCHMARK(BM_EpigraphSevenLinesStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
