// Cost of the level rules: one step with a full counter, and whole levels
// played by the scripted player.
#include <benchmark/benchmark.h>

#include "framework/base/Random.h"
#include "game/rules/LevelState.h"
#include "game/rules/LevelTick.h"
#include "game/rules/PlayerData.h"
#include "tests/rules/LevelSimulation.h"

namespace {
uint32_t MovingReseed() {
  static uint32_t state = 1;
  state = state * 1664525u + 1013904223u;
  return state;
}

std::vector<ClientData> FullCounter() {
  std::vector<ClientData> clients;
  const ClientKind kinds[] = {ClientKind::Man1, ClientKind::Girl, ClientKind::Ded, ClientKind::Woman2};
  for (int i = 0; i < MaxClients; ++i) {
    ClientData c;
    c.state = ClientState::Waiting;
    c.satisfaction = 10000;
    c.kind = kinds[i];
    c.order = {{i, 2}, {i + 3, 1}};
    c.patience = 1;
    c.x = SeatX(i);
    clients.push_back(c);
  }
  return clients;
}

// Four clients waiting at level 40, where every step rolls questions for all
// of them; the counter is refilled now and then so it stays full.
void BM_TickLevelFourClients(benchmark::State& state) {
  RandomSeed(1);
  SetRandomReseedSource(&MovingReseed);
  CurrentLevel = 40;
  CurrentWayIndex = 0;
  ResetLevelState();
  const std::vector<ClientData> counter = FullCounter();
  Clients = counter;
  int n = 0;
  for (auto _ : state) {
    TickLevel();
    if (++n == 500) {
      state.PauseTiming();
      Clients = counter;
      n = 0;
      state.ResumeTiming();
    }
  }
  SetRandomReseedSource(nullptr);
}
BENCHMARK(BM_TickLevelFourClients);

void BM_WholeLevel(benchmark::State& state) {
  const uint32_t level = static_cast<uint32_t>(state.range(0));
  uint32_t seed = 1;
  uint64_t steps = 0;
  for (auto _ : state) {
    RandomSeed(seed++);
    SetRandomReseedSource(&MovingReseed);
    const level_sim::LevelOutcome outcome = level_sim::PlayLevel(level, 0, level_sim::PlayerStyle{});
    steps += outcome.steps;
    benchmark::DoNotOptimize(outcome);
  }
  SetRandomReseedSource(nullptr);
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// An idle player's level runs until angry clients or the clock end it.
void BM_WholeIdleLevel(benchmark::State& state) {
  level_sim::PlayerStyle idle;
  idle.idle = true;
  uint32_t seed = 1;
  for (auto _ : state) {
    RandomSeed(seed++);
    SetRandomReseedSource(&MovingReseed);
    benchmark::DoNotOptimize(level_sim::PlayLevel(1, 0, idle));
  }
  SetRandomReseedSource(nullptr);
}
BENCHMARK(BM_WholeIdleLevel)->Unit(benchmark::kMillisecond);
}  // namespace
