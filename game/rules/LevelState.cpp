/*
 * Holds the running level's shared variables and the operations that start, time and finish it.
 * ResetLevelState has to run before the first tick, or clients, balance and time carry over from
 * the last level. During play GetLevelClock turns the counted ticks into time and medal and zeroes
 * the balance at the limit. FinishLevel then judges the win by that same balance and writes it to
 * the player's record.
 */
#include "game/rules/LevelState.h"

#include <algorithm>

#include "framework/base/Log.h"
#include "framework/base/Random.h"
#include "game/rules/PlayerData.h"

// GetLevelClock tests gold, then silver, then the limit, so no row may fall from left to right. In
// the first row silver equals the limit, so bronze appears only as time runs out.
const LevelTimes LevelTimeTable[LevelCount] = {
    {300, 1200, 1200},                                          // 1
    {150, 240, 900}, {150, 240, 900}, {150, 240, 900}, {150, 240, 900},
    {150, 240, 900}, {150, 240, 900}, {150, 240, 900}, {150, 240, 900},  // 2..9
    {170, 300, 900},                                            // 10
    {240, 420, 900}, {240, 420, 900},                           // 11, 12
    {230, 420, 900}, {230, 420, 900},                           // 13, 14
    {220, 420, 900},                                            // 15
    {220, 360, 840},                                            // 16
    {210, 360, 840}, {210, 360, 840},                           // 17, 18
    {200, 360, 840}, {200, 360, 840},                           // 19, 20
    {240, 420, 900}, {240, 420, 900},                           // 21, 22
    {230, 360, 900}, {230, 360, 900},                           // 23, 24
    {220, 360, 900}, {220, 360, 900},                           // 25, 26
    {220, 300, 900}, {220, 300, 900},                           // 27, 28
    {210, 300, 900}, {210, 300, 900},                           // 29, 30
    {220, 360, 900}, {220, 360, 900}, {220, 360, 900}, {220, 360, 900},
    {220, 360, 900}, {220, 360, 900}, {220, 360, 900}, {220, 360, 900},  // 31..38
    {220, 360, 720}, {220, 360, 720},                           // 39, 40
};

int LevelBalance = StartBalance;
uint32_t CurrentLevel = 1;
// Starts at 1 here rather than in the question table's build, which also
// runs on the loading worker.
uint32_t LevelsOpen = 1;
uint64_t LevelTicks = 0;
int LevelWay = 0;
int HeldRecipe = 0;
int HeldCount = 0;
int MatIngredientMask = 0;
int MatSpiceMask = 0;
int MatInstrumentMask = 0;
std::vector<ClientData> Clients;
std::vector<int> SushiStorage;
bool QuestionAskedInLevel = false;
bool RulesPaused = false;
// -1 when no client is asking.
int AskingClient = -1;
bool QuestionTestMode = false;
int NextTestQuestion = 0;

// Keeps RulesLevel() - 1 a valid index into LevelTimeTable.
uint32_t RulesLevel() { return std::clamp<uint32_t>(CurrentLevel, 1, LevelCount); }

int RulesWay() { return std::clamp(LevelWay, 0, 4); }

void ResetLevelState() {
  CurrentLevel = RulesLevel();
  LevelBalance = StartBalance;
  HeldRecipe = 0;
  HeldCount = 0;
  Clients.clear();
  SushiStorage.clear();
  MatIngredientMask = 0;
  MatSpiceMask = 0;
  MatInstrumentMask = 0;
  LevelTicks = 0;
  QuestionAskedInLevel = false;
  QuestionTestMode = false;
  // Copied once, so the formulas that use RulesWay keep the way the level began on.
  LevelWay = CurrentWayIndex;
}

// Harmless to call twice or after a loss: progress moves only on a first win. Winning level 5 with
// 4 completed records 5 and opens 6; winning level 3 again then changes neither.
void FinishLevel() {
  ProgressRecord record = GetCurrentRecord();
  const uint32_t level = RulesLevel();
  const bool won = LevelBalance > WinBalance;
  const bool firstWin = won && record.levelsCompleted < level;
  if (firstWin) LevelsOpen = level + 1;
  // A first win on level 40 asks for level 41, which is brought back to 40 here.
  LevelsOpen = std::clamp<uint32_t>(LevelsOpen, 1, LevelCount);
  if (firstWin) record.levelsCompleted = level;
  SetCurrentRecord(record);
}

void SetLevelsOpen(uint32_t n) { LevelsOpen = std::min<uint32_t>(n, LevelCount); }

LevelClock GetLevelClock() {
  // Sixty ticks make a second: 9000 ticks are 150 s, shown as 2:30. On level 2 that is no longer
  // below gold, so silver shows with its limit of 4:00.
  const uint32_t s = static_cast<uint32_t>(LevelTicks / 60);
  const LevelTimes& times = LevelTimeTable[RulesLevel() - 1];
  LevelClock clock;
  clock.elapsedMinutes = static_cast<int>(s / 60);
  clock.elapsedSeconds = static_cast<int>(s % 60);
  int limit;
  if (s < static_cast<uint32_t>(times.gold)) {
    clock.medal = Medal::Gold;
    limit = times.gold;
  } else if (s < static_cast<uint32_t>(times.silver)) {
    clock.medal = Medal::Silver;
    limit = times.silver;
  } else {
    clock.medal = Medal::Bronze;
    limit = times.limit;
  }
  clock.limitMinutes = limit / 60;
  clock.limitSeconds = limit % 60;
  // Repeated on each call past the limit, so money earned afterwards cannot revive the level.
  if (s >= static_cast<uint32_t>(times.limit)) LevelBalance = 0;
  return clock;
}

ClientData GetClient(uint32_t i) {
  if (i >= Clients.size()) FatalExit();
  return Clients[i];
}

bool IsClientIndex(int i) { return i >= 0 && static_cast<size_t>(i) < Clients.size(); }

// One draw of the helpers over the full 0..32767 range is exactly the raw
// draw: the reseeding step, then one generator value left as it is.
int RandomRaw() { return static_cast<int>(RandomInt(0, 32767)); }

bool OwnsPowerup(PowerupId id) {
  return GetCurrentRecord().powerupOwned[static_cast<int>(id)];
}

bool LuckSkipsLoss() {
  // Drawn before ownership is looked at: testing ownership first would skip the draw and shift the
  // random values that follow for players without Luck.
  const bool roll = RandomRaw() % 5 == 0;
  return roll && OwnsPowerup(PowerupId::Luck);
}
