#pragma once
// Shared set-up of the rules tests: a chosen way with an empty record, a
// fresh level, and random draws fixed to a replayable stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "framework/base/Random.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"

namespace rules_test {

// A reseed value that moves on at every reseed, the way the clock does, so
// a fixed seed still gives a long, replayable stream.
inline uint32_t& ReseedState() {
  static uint32_t state = 0;
  return state;
}
inline uint32_t SteppingReseed() {
  ReseedState() = ReseedState() * 1664525u + 1013904223u;
  return ReseedState();
}

// The generator and the reseed stream both start from seed.
inline void FixRandom(uint32_t seed) {
  RandomSeed(seed);
  ReseedState() = seed ^ 0x2545F491u;
  SetRandomReseedSource(&SteppingReseed);
}

inline void StartLevel(uint32_t level, uint8_t way = 0) {
  CurrentLevel = level;
  CurrentWayIndex = way;
  ResetLevelState();
}

inline void SetOwned(std::initializer_list<PowerupId> ids) {
  ProgressRecord record = GetCurrentRecord();
  for (PowerupId id : ids) record.powerupOwned[static_cast<int>(id)] = true;
  SetCurrentRecord(record);
}

// A seated client in the given state with a one-line order.
inline ClientData MakeClient(ClientState state, int satisfaction, ClientKind kind,
                             std::initializer_list<OrderLine> order = {{0, 1}}) {
  ClientData c;
  c.state = state;
  c.satisfaction = satisfaction;
  c.kind = kind;
  c.order = order;
  c.patience = 1;  // not a multiple of 1000: no patience loss in the next step
  return c;
}

// Clients 0..n-1 at their seats.
inline void SeatClients(std::initializer_list<ClientData> clients) {
  Clients = clients;
  for (size_t i = 0; i < Clients.size(); ++i) Clients[i].x = SeatX(static_cast<int>(i));
}

// Finds a seed whose stream starts with the wanted values of RandomRaw() % mod,
// so a test can force the rolls it needs through the real draw.
template <typename Draw>
uint32_t FindSeed(Draw draw) {
  for (uint32_t seed = 1;; ++seed) {
    FixRandom(seed);
    if (draw()) {
      FixRandom(seed);
      return seed;
    }
  }
}

class RulesTest : public ::testing::Test {
 protected:
  // Each test runs in its own process; this also keeps a run of the whole
  // program in one process independent of the order of the tests.
  void SetUp() override {
    FixRandom(20240611u);
    for (ProgressRecord& r : ProgressRecords) r = ProgressRecord{};
    std::fill(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), false);
    StartLevel(1, 0);
    RulesPaused = false;
    AskingClient = -1;
    NextTestQuestion = 0;
    LevelsOpen = 1;
  }
  void TearDown() override { SetRandomReseedSource(nullptr); }
};

}  // namespace rules_test
