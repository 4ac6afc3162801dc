// The real program in a real window (give it a display, e.g. xvfb-run), each
// case a fresh process of this program started again as a child:
//  - the CPU of the whole process (every thread: the renderer's included)
//    over 10 s on the main menu at rest, in a level held paused, and in busy
//    play (a level running, the pointer moving over the board ten times a
//    second), with the median and 99th percentile of the frame intervals,
//    the frames presented and the renderer chosen; in a window at 1:1, or
//    with ZEMRIKU_BENCH_FULLSCREEN=1 in full screen (scaled to the display);
//  - the time from the process start to the first present that shows the
//    splash picture, against a bare SDL program's window, renderer and one
//    present, in pairs of alternating order (the game in a window, as the
//    bare program's, unless ZEMRIKU_BENCH_FULLSCREEN=1);
//  - the work of the start's frames (from a frame's events to its present):
//    the first, the loading scene's first and the longest up to the epigraph.
// `ProcessCpuBench --child MODE` runs one child and prints its figures (the
// script cpu-pairs.sh beside this file pairs two builds that way). The
// saves go to scratch folders; SDL's variables (SDL_RENDER_DRIVER) pass on.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "engine/EngineFactory.h"
#include "engine/sdl/SdlEngine.h"
#include "framework/loop/CLEngine.h"
#include "framework/loop/SceneId.h"
#include "game/level/CSceneGame.h"
#include "game/rules/PlayerData.h"
#include "game/screens/Program.h"
#include "game/screens/startup/LoadingWorker.h"

namespace fs = std::filesystem;

namespace {

using child_process::ResultFd;
constexpr double SettleSeconds = 2, MeasureSeconds = 10;

double Now() { return double(child_process::NowNs()) * 1e-9; }

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return s(usage.ru_utime) + s(usage.ru_stime);
}

[[noreturn]] void Report(const std::string& line) {
  const std::string text = line + "\n";
  if (write(ResultFd, text.data(), text.size()) < 0) _exit(2);
  _exit(0);  // no shutdown: only what came before is measured
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::size_t(q * double(v.size() - 1) + 0.5)];
}

// The window engine with a hook before each frame's events, and a note of
// the presents that showed something.
class HookedEngine : public SdlEngine {
 public:
  std::function<void()> beforeFrame;
  std::function<void()> afterShownFrame;
  std::function<void()> afterFrame;
  void Gfx_RenderQuad(const GfxQuad& quad) override {
    for (const GfxVertex& v : quad.v) visible_ = visible_ || (v.color >> 24) != 0;
    SdlEngine::Gfx_RenderQuad(quad);
  }
  void Gfx_EndScene() override {
    SdlEngine::Gfx_EndScene();
    if (visible_ && afterShownFrame) afterShownFrame();
    if (afterFrame) afterFrame();
    visible_ = false;
  }

 protected:
  bool PumpEvents() override {
    if (beforeFrame) beforeFrame();
    return SdlEngine::PumpEvents();
  }

 private:
  bool visible_ = false;
};

std::string RendererName(HookedEngine* engine) {
  SDL_RendererInfo info{};
  if (!engine->GetRenderer().Sdl() || SDL_GetRendererInfo(engine->GetRenderer().Sdl(), &info) != 0) return "none";
  return info.name ? info.name : "unknown";
}

// --- the children -----------------------------------------------------------

// A fresh player has no options file: the option set here holds. In a
// window unless ZEMRIKU_BENCH_FULLSCREEN=1.
void ChooseWindow() {
  const char* full = std::getenv("ZEMRIKU_BENCH_FULLSCREEN");
  FullScreenOption = full && *full == '1';
}

[[noreturn]] void FirstPresentChild() {
  ChooseWindow();
  auto* engine = new HookedEngine();
  if (!AdoptGameEngine(engine, EngineBackend::Sdl)) _exit(3);
  CLEngine::UseBackend(EngineBackend::Sdl);
  engine->afterShownFrame = [] { Report(std::to_string(Now())); };
  RunProgram();
  _exit(4);
}

[[noreturn]] void BareFirstPresentChild() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(3);
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) _exit(3);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  Report(std::to_string(Now()));
}

// Each frame's work up to the epigraph scene.
[[noreturn]] void StartFramesChild() {
  ChooseWindow();
  auto* engine = new HookedEngine();
  if (!AdoptGameEngine(engine, EngineBackend::Sdl)) _exit(3);
  CLEngine::UseBackend(EngineBackend::Sdl);
  double begun = 0, first = -1, loadingFirst = -1, longest = 0;
  std::uint32_t sceneBefore = 0;
  engine->beforeFrame = [&] {
    begun = Now();
    sceneBefore = CurrentSceneId;
    const bool past = CurrentSceneId != static_cast<std::uint32_t>(SceneId::Splash) &&
                      CurrentSceneId != static_cast<std::uint32_t>(SceneId::Loading);
    if (first >= 0 && past) {
      std::ostringstream out;
      out << "first_ms " << first << " loading_first_ms " << loadingFirst << " longest_ms " << longest;
      Report(out.str());
    }
  };
  engine->afterFrame = [&] {
    const double ms = (Now() - begun) * 1000;
    if (first < 0) first = ms;
    if (sceneBefore != CurrentSceneId && CurrentSceneId == static_cast<std::uint32_t>(SceneId::Loading))
      loadingFirst = ms;
    longest = std::max(longest, ms);
  };
  RunProgram();
  _exit(4);
}

// Menu, paused level or busy play, measured once settled.
[[noreturn]] void CpuChild(const std::string& mode) {
  ChooseWindow();
  auto* engine = new HookedEngine();
  if (!AdoptGameEngine(engine, EngineBackend::Sdl)) _exit(3);
  CLEngine::UseBackend(EngineBackend::Sdl);
  enum { Starting, Settling, Measuring } phase = Starting;
  double since = 0, cpu0 = 0, last = 0;
  long frame = 0, skipped0 = 0;
  std::vector<double> intervals;
  engine->beforeFrame = [&] {
    const double now = Now();
    ++frame;
    if (phase == Starting) {
      const bool past = LoadingDone.load(std::memory_order_acquire) &&
                        CurrentSceneId != static_cast<std::uint32_t>(SceneId::Splash) &&
                        CurrentSceneId != static_cast<std::uint32_t>(SceneId::Loading);
      if (!past) return;
      if (mode == "menu") {
        CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Menu));
      } else {
        CurrentWayIndex = 0;
        ProgressRecord record;
        for (bool& shown : record.tipShown) shown = true;
        ProgressRecords[0] = record;
        CurrentLevel = 1;
        CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Game));
      }
      phase = Settling;
      since = now;
      return;
    }
    if (mode == "paused" && phase == Settling && frame % 30 == 0 && GameSceneInstance &&
        GameSceneInstance->state != GameSceneState::Paused)
      GameSceneInstance->OnPauseButton();
    if (mode == "busy" && frame % 6 == 0) {
      // Over the board and the clients, as a player's pointer goes.
      const double t = now * 1.3;
      SDL_WarpMouseInWindow(SDL_RenderGetWindow(engine->GetRenderer().Sdl()), int(512 + 400 * std::sin(t)),
                            int(420 + 250 * std::sin(t * 1.7)));
    }
    if (phase == Settling && now - since >= SettleSeconds) {
      phase = Measuring;
      since = last = now;
      cpu0 = ProcessCpuSeconds();
      skipped0 = engine->GetRenderer().SkippedFrames();
      frame = 0;
      return;
    }
    if (phase != Measuring) return;
    intervals.push_back((now - last) * 1000);
    last = now;
    if (now - since < MeasureSeconds) return;
    const double cpu = ProcessCpuSeconds() - cpu0;
    std::ostringstream out;
    out << "cpu_pct " << 100 * cpu / (now - since) << " median_ms " << Quantile(intervals, 0.5) << " p99_ms "
        << Quantile(intervals, 0.99) << " frames " << frame << " skipped "
        << engine->GetRenderer().SkippedFrames() - skipped0 << " renderer " << RendererName(engine);
    Report(out.str());
  };
  RunProgram();
  _exit(4);
}

// --- the parent -------------------------------------------------------------

fs::path SampleRun() { return fs::path(ZEMRIKU_BINARY_DIR) / "run"; }

// Runs this program as a child in the sample folder; its report line and
// the monotonic time it was started at. Empty when it failed.
std::string RunChild(const std::string& mode, double* started) {
  char pattern[] = "/tmp/zemriku-cpu-XXXXXX";
  const fs::path user = mkdtemp(pattern);
  std::vector<std::string> env = {"XDG_DATA_HOME=" + (user / "data").string(), "XDG_RUNTIME_DIR=" + user.string(),
                                  "HOME=" + user.string(), "PATH=/usr/bin:/bin"};
  for (const char* keep :
       {"DISPLAY", "XAUTHORITY", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "ZEMRIKU_BENCH_FULLSCREEN"})
    if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
  std::int64_t startedNs = 0;
  int status = 0;
  const std::string text = child_process::RunSelf({"--child", mode}, SampleRun(), env, &startedNs, &status);
  *started = double(startedNs) * 1e-9;
  std::error_code ignored;
  fs::remove_all(user, ignored);
  return text;
}

std::map<std::string, std::string> Fields(const std::string& line) {
  std::map<std::string, std::string> fields;
  std::istringstream in(line);
  for (std::string key, value; in >> key >> value;) fields[key] = value;
  return fields;
}

bool HaveDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display && fs::exists(SampleRun() / "Zemriku.pak")) return true;
  state.SkipWithError("no display or no sample content");
  return false;
}

void BM_ProcessCpu(benchmark::State& state, const std::string& mode) {
  if (!HaveDisplay(state)) return;
  std::vector<double> cpu, median, p99;
  std::string renderer;
  for (auto _ : state) {
    double started = 0;
    const std::map<std::string, std::string> f = Fields(RunChild(mode, &started));
    if (!f.count("cpu_pct")) {
      state.SkipWithError("the child run failed");
      return;
    }
    cpu.push_back(std::stod(f.at("cpu_pct")));
    median.push_back(std::stod(f.at("median_ms")));
    p99.push_back(std::stod(f.at("p99_ms")));
    renderer = f.at("renderer");
    state.SetIterationTime(MeasureSeconds);
  }
  state.counters["cpu_pct"] = Quantile(cpu, 0.5);
  state.counters["cpu_pct_min"] = Quantile(cpu, 0);
  state.counters["cpu_pct_max"] = Quantile(cpu, 1);
  state.counters["interval_median_ms"] = Quantile(median, 0.5);
  state.counters["interval_p99_ms"] = Quantile(p99, 0.5);
  state.SetLabel(renderer);
}
BENCHMARK_CAPTURE(BM_ProcessCpu, menu, std::string("menu"))->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ProcessCpu, paused, std::string("paused"))->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ProcessCpu, busy, std::string("busy"))->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

void BM_StartToFirstPresent(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  std::vector<double> ours, bare, ratio;
  for (auto _ : state) {
    double pair[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      const bool oursNow = (k == 0) == (ours.size() % 2 == 0);
      double started = 0;
      const std::string line = RunChild(oursNow ? "first-present" : "bare-first-present", &started);
      if (line.empty()) {
        state.SkipWithError("the child run failed");
        return;
      }
      pair[oursNow ? 0 : 1] = (std::stod(line) - started) * 1000;
    }
    ours.push_back(pair[0]);
    bare.push_back(pair[1]);
    ratio.push_back(pair[0] / pair[1]);
    state.SetIterationTime(pair[0] / 1000);
  }
  state.counters["ours_ms"] = Quantile(ours, 0.5);
  state.counters["bare_ms"] = Quantile(bare, 0.5);
  state.counters["ours_vs_bare"] = Quantile(ratio, 0.5);
  state.counters["ours_vs_bare_q1"] = Quantile(ratio, 0.25);
  state.counters["ours_vs_bare_q3"] = Quantile(ratio, 0.75);
}
BENCHMARK(BM_StartToFirstPresent)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

void BM_StartFrames(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  std::map<std::string, std::vector<double>> figures;
  for (auto _ : state) {
    double started = 0;
    const std::map<std::string, std::string> f = Fields(RunChild("start-frames", &started));
    if (!f.count("first_ms")) {
      state.SkipWithError("the child run failed");
      return;
    }
    for (const auto& [key, value] : f) figures[key].push_back(std::stod(value));
    state.SetIterationTime(figures["longest_ms"].back() / 1000);
  }
  for (const auto& [key, values] : figures) {
    state.counters[key] = Quantile(values, 0.5);
    state.counters[key + "_max"] = Quantile(values, 1);
  }
}
BENCHMARK(BM_StartFrames)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
    const std::string mode = argv[2];
    if (mode == "first-present") FirstPresentChild();
    if (mode == "bare-first-present") BareFirstPresentChild();
    if (mode == "start-frames") StartFramesChild();
    if (mode == "menu" || mode == "paused" || mode == "busy") CpuChild(mode);
    return 6;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
