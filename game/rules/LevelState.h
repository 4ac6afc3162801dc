#pragma once
// The state of one level: process-wide variables that the level scene, the
// client figures, the question window and the menus read, and the few
// operations around a level's life. The rules' step is TickLevel
// (LevelTick.h); making, serving and storing are in Serving.h; questions in
// QuestionTable.h.
#include <cstdint>
#include <vector>

// A client's animation state. 0 is "none" (only ever a next state).
enum class ClientState : uint32_t {
  None = 0,
  Arriving = 1,         // walks in from x 1079 towards its seat
  OrderShowing = 2,     // order bubble fades in, 25 steps
  Waiting = 3,          // waits for its order; patience counts
  OrderHiding = 4,      // order bubble fades out, 25 steps
  QuestionShowing = 5,  // question box fades in, 10 steps
  QuestionHiding = 6,   // question box fades out, 10 steps
  Answering = 7,        // the question window is open for this client
  Asking = 8,           // question sign shown; times out after 3600 steps
  Leaving = 9,          // leave countdown runs
  MoneyWaiting = 10,    // gone; its money lies on the counter
};

// The client's figure; also the index of a question's permission flags.
// Even kinds are male, odd kinds female, 0 and 1 are children.
enum class ClientKind : uint32_t {
  Boy = 0,
  Girl = 1,
  Man1 = 2,
  Woman1 = 3,
  Man2 = 4,
  Woman2 = 5,
  Ded = 6,
  Babka = 7,
};
constexpr int ClientKindCount = 8;

// Index of a power-up's owned flag in ProgressRecord.
enum class PowerupId : int {
  RecipePopup = 0,
  LongPopup = 1,
  RecipeHints = 2,
  QuickIngredients = 3,
  QuickSpices = 4,
  QuickTools = 5,
  FastQuestionWindow = 6,
  StrikeWrongAnswer = 7,
  BetterGuess = 8,
  Patience = 9,
  Diplomacy = 10,
  Luck = 11,
};
constexpr int PowerupCount = 12;

// One line of an order (pieces still wanted) or a plate (pieces served).
struct OrderLine {
  int recipe = 0;
  int count = 0;
};

struct ClientData {
  int satisfaction = 0;            // mood 0..10000; 0 is angry
  std::vector<OrderLine> order;    // 1..3 lines of different recipes
  std::vector<OrderLine> plate;    // one line per recipe served
  int questionId = 0;              // 0..49, set when a question starts
  int answerRanks[4] = {0, 1, 2, 3};  // button s shows answer answerRanks[s]; rank 0 is right
  int struckSlot = 0;              // a button whose rank is not 0
  int patience = 0;                // counted waiting steps; every 1000th costs mood
  int questionTimer = 0;           // steps since the question sign showed
  int leaveCountdown = 0;          // 120 when leaving starts, minus 4 a step
  ClientKind kind = ClientKind::Boy;
  float x = 0.0f;                  // figure position on the 1024-pixel screen
  int money = 0;                   // left on the counter, 0 when none
  ClientState state = ClientState::None;
  ClientState nextState = ClientState::None;
  uint32_t stepTimer = 0;          // steps in the current animation state
};

enum class Medal : int {
  Gold = 0,
  Silver = 1,
  Bronze = 2,
};

struct LevelClock {
  int elapsedMinutes = 0;
  int elapsedSeconds = 0;
  int limitMinutes = 0;  // the limit of the medal still reachable
  int limitSeconds = 0;
  Medal medal = Medal::Gold;
};

// Seconds per level: below gold gives gold, below silver silver, and the
// time limit ends the level.
struct LevelTimes {
  int gold;
  int silver;
  int limit;
};
constexpr int LevelCount = 40;
extern const LevelTimes LevelTimeTable[LevelCount];  // index: level - 1

constexpr int MaxClients = 4;
constexpr int StartBalance = 3000;
constexpr int MaxBalance = 10000;
constexpr int WinBalance = 9900;    // won above this
constexpr int MaxSatisfaction = 10000;
constexpr float ClientStartX = 1079.0f;
constexpr int LeaveCountdownStart = 120;
constexpr int StorageCapacity = 10;        // with angry clients' plates
constexpr int PlayerStorageCapacity = 6;   // what the player may put there

// The seat of client i in queue order: 257, 460, 663, 866.
inline float SeatX(int i) { return 257.0f + 203.0f * static_cast<float>(i); }

// Level variables.
extern int LevelBalance;            // 0..10000
extern uint32_t CurrentLevel;       // 1..40, set by the menu before a level
extern uint32_t LevelsOpen;         // 1..40
extern uint64_t LevelTicks;         // counted steps of the running level
extern int LevelWay;                // the way 0..4 the level is played on
extern int HeldRecipe;              // the made sushi in the hand...
extern int HeldCount;               // ...when this is 1
extern int MatIngredientMask;       // what lies on the mat, by item bits
extern int MatSpiceMask;
extern int MatInstrumentMask;
extern std::vector<ClientData> Clients;  // at most four, in queue order
extern std::vector<int> SushiStorage;    // recipe ids; 6 by the player, 10 at most
extern bool QuestionAskedInLevel;
extern bool RulesPaused;            // true while a tutorial tip is up
extern int AskingClient;            // the client whose question window is open
extern bool QuestionTestMode;
extern int NextTestQuestion;        // 0..49

// Level start: the variables above to their start values. CurrentLevel,
// LevelsOpen, RulesPaused, AskingClient and NextTestQuestion keep theirs
// (CurrentLevel is only brought into 1..40).
void ResetLevelState();
// Level end, however it ended: a win unlocks the next level and counts the
// level as completed in the current way's record.
void FinishLevel();
void SetLevelsOpen(uint32_t n);  // 40 at most
// The running level's clock and reachable medal; once the time limit is
// reached it also sets LevelBalance to 0, which loses the level.
LevelClock GetLevelClock();
// A copy of client i; an index out of range stops the program.
ClientData GetClient(uint32_t i);
// Whether i names one of the Clients.
bool IsClientIndex(int i);

// CurrentLevel brought into 1..40, for every rule that depends on the level.
uint32_t RulesLevel();
// The way as an index 0..4 for the difficulty formulas.
int RulesWay();

// The rules' raw draw, 0..32767 (with the random helpers' reseeding step).
int RandomRaw();
// Whether the current way's record owns power-up id.
bool OwnsPowerup(PowerupId id);
// Draws a luck roll (always) and tells whether it skips the loss at hand:
// one roll in five does, when Luck is owned.
bool LuckSkipsLoss();
