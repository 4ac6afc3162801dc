// The game's start-up with the full sample content (voices included when the
// generator had its speech tool), each run in a fresh process (this program
// started again as a child), on the headless engine: from the process start
// to the first frame drawn, the loading worker's own time (block 1 of both
// packs and every scene it initialises), and from the process start to the
// worker's completion, with the start logo and with none (the title's 52
// steps only). Run it from anywhere: it finds the sample content in the
// build folder and keeps the saves in scratch folders.
//
// `StartupBench --whole-run` (run in the sample folder; peak-memory.sh does
// that) plays the program from its start through the level map into a level
// and prints its peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ChildProcess.h"
#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"
#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"
#include "game/level/LevelHandOver.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/startup/LoadingWorker.h"
#include "game/screens/Program.h"
#include "game/screens/menu/CSceneMenu.h"

namespace fs = std::filesystem;

namespace {

using child_process::NowNs;
using child_process::ResultFd;

[[noreturn]] void Report(std::int64_t value) {
  const std::string line = std::to_string(value) + "\n";
  if (write(ResultFd, line.data(), line.size()) < 0) _exit(2);
  _exit(0);  // no shutdown: only the start-up is measured
}

// --- the child ------------------------------------------------------------

HeadlessEngine* HeadlessBackend() {
  CLEngine::UseBackend(EngineBackend::Headless);
  auto* engine = dynamic_cast<HeadlessEngine*>(CreateGameEngine(EngineBackend::Headless));
  if (!engine) _exit(3);
  engine->SetFrameLimit(20000);
  return engine;
}

// The monotonic time once the first frame has been drawn.
[[noreturn]] void FirstFrameChild() {
  HeadlessBackend()->SetBeforeFrame([](int frame) {
    if (frame == 1) Report(NowNs());
  });
  RunProgram();
  _exit(4);
}

// The monotonic time once the worker has set its flag.
[[noreturn]] void LoadingDoneChild() {
  HeadlessBackend();
  std::thread([] {
    while (!LoadingDone.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(50));
    Report(NowNs());
  }).detach();
  RunProgram();
  _exit(4);
}

// The worker's own time, after the program's start-up steps up to the loop.
[[noreturn]] void WorkerChild() {
  HeadlessBackend();
  if (!CLXMLConfig::Initialize(u"Config.xml")) _exit(5);
  InitSaveFolders();
  if (!CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", true, 1024, 768, 1024, 768))
    _exit(5);
  OpenResourceFile(CLXMLConfig::GetMainResourceFile(), 0);
  OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), 0);
  StyloFont.Setup(u"/Fonts/Stylo");
  GabriolaFont.Setup(u"/Fonts/Gabriola");
  GabriolaHlFont.Setup(u"/Fonts/GabriolaHl");
  const std::int64_t start = NowNs();
  StartLoadingWorker();
  WaitForLoadingWorker();
  Report(NowNs() - start);
}

// Start, logo, title and loading as a player sees them, then the level map
// and a level, each for a while; then the peak resident set is printed.
[[noreturn]] void WholeRunChild() {
  constexpr int MapFrames = 120, LevelFrames = 1800;
  int entered = 0, atMap = -1, atLevel = -1;
  HeadlessEngine* engine = HeadlessBackend();
  engine->SetFrameLimit(0);
  engine->SetBeforeFrame([&](int frame) {
    const bool past = LoadingDone.load(std::memory_order_acquire) &&
                      CurrentSceneId != static_cast<std::uint32_t>(SceneId::Splash) &&
                      CurrentSceneId != static_cast<std::uint32_t>(SceneId::Loading);
    if (entered == 0 && past) {
      CurrentWayIndex = 0;
      ProgressRecords[0].levelsCompleted = 1;
      MenuRequestedPage = MenuPage::Level;
      CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Menu));
      atMap = frame;
      entered = 1;
    } else if (entered == 1 && frame - atMap >= MapFrames) {
      CurrentLevel = 1;
      CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Game));
      atLevel = frame;
      entered = 2;
    } else if (entered == 2 && frame - atLevel >= LevelFrames) {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      std::printf("frames %d, level from frame %d\npeak_rss_kb %ld\n", frame, atLevel, usage.ru_maxrss);
      std::fflush(stdout);
      _exit(CurrentSceneId == static_cast<std::uint32_t>(SceneId::Game) ? 0 : 7);
    }
  });
  RunProgram();
  std::printf("the program ended before the level was played\n");
  _exit(4);
}

// --- the parent -------------------------------------------------------------

fs::path SampleRun() { return fs::path(ZEMRIKU_BINARY_DIR) / "run"; }

struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/zemriku-bench-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// A run folder over the sample packs whose configuration has no start logo.
const fs::path& TitleOnlyRun() {
  static Scratch scratch;
  static const bool made = [] {
    std::ifstream in(SampleRun() / "Config.xml");
    std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The configuration knows no "never": the start logos' elements go.
    for (std::size_t at; (at = config.find("when=\"start\"")) != std::string::npos;) {
      const std::size_t open = config.rfind('<', at), close = config.find("/>", at);
      if (open == std::string::npos || close == std::string::npos) break;
      config.erase(open, close + 2 - open);
    }
    std::ofstream(scratch.path / "Config.xml") << config;
    for (const char* pack : {"Zemriku.pak", "English.pak"})
      fs::create_symlink(SampleRun() / pack, scratch.path / pack);
    return true;
  }();
  (void)made;
  return scratch.path;
}

// Starts this program as a child in `folder`; its report, in ns from the
// process start for `fromStart`, else as it gave it. -1 when it failed.
double RunChild(const char* mode, const fs::path& folder, bool fromStart) {
  Scratch user;
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + (user.path / "data").string(),
                                        "XDG_RUNTIME_DIR=" + user.path.string(), "HOME=" + user.path.string(),
                                        "SDL_AUDIODRIVER=dummy", "PATH=/usr/bin:/bin"};
  std::int64_t start = 0;
  int status = 0;
  const std::string text = child_process::RunSelf({"--startup-child", mode}, folder, env, &start, &status);
  if (text.empty()) {
    std::fprintf(stderr, "%s: status %d, no report\n", mode, status);
    return -1;
  }
  const double value = std::stod(text);
  return fromStart ? value - static_cast<double>(start) : value;
}

void Measure(benchmark::State& state, const char* mode, const fs::path& folder, bool fromStart) {
  if (!fs::exists(SampleRun() / "Zemriku.pak")) {
    state.SkipWithError("no sample content: build the content target first");
    return;
  }
  for (auto _ : state) {
    const double ns = RunChild(mode, folder, fromStart);
    if (ns < 0) {
      state.SkipWithError("the child run failed");
      return;
    }
    state.SetIterationTime(ns / 1e9);
  }
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  Measure(state, "first-frame", SampleRun(), true);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadingWorker(benchmark::State& state) { Measure(state, "worker", SampleRun(), false); }
BENCHMARK(BM_LoadingWorker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProcessStartToLoadingDone(benchmark::State& state) {
  Measure(state, "loading-done", SampleRun(), true);
}
BENCHMARK(BM_ProcessStartToLoadingDone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProcessStartToLoadingDoneTitleOnly(benchmark::State& state) {
  Measure(state, "loading-done", TitleOnlyRun(), true);
}
BENCHMARK(BM_ProcessStartToLoadingDoneTitleOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--startup-child") == 0) {
    const std::string mode = argv[2];
    if (mode == "first-frame") FirstFrameChild();
    if (mode == "worker") WorkerChild();
    if (mode == "loading-done") LoadingDoneChild();
    return 6;
  }
  if (argc == 2 && std::strcmp(argv[1], "--whole-run") == 0) WholeRunChild();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
