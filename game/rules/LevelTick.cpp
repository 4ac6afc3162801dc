/*
 * Advances the level's rules by one step over the shared client queue. Each client first runs its
 * own animation state, then finished ones are removed, a new one may arrive, the queue walks up,
 * angry clients leave, and questions start or time out. The phases pass work on through the
 * client's state, its queued next state and its timers. Moods, the balance, the sushi storage and
 * the random sequence change along the way, so reordering phases or draws changes how a level
 * plays out.
 */
#include "game/rules/LevelTick.h"

#include <algorithm>

#include "framework/base/Random.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"

namespace {
constexpr uint32_t OrderFadeSteps = 25;
constexpr uint32_t QuestionFadeSteps = 10;
// From a start of 120 this makes leaving last 30 steps.
constexpr int LeaveCountdownStep = 4;
constexpr int PatienceLossEvery = 1000;
constexpr int QuestionTimeout = 3600;
constexpr float WalkStep = 6.0f;
// The x of the fourth seat. A client walking in from 1079 at 6 a step gets there on its 36th step.
constexpr float OrderShowX = 866.0f;
constexpr int AngryDepartureCost = 2000;
constexpr int AngryDepartureCostPatience = 1500;

// Collected over all clients in one tick, so that nobody is removed while the loop still walks the
// queue.
struct StepNotes {
  bool clientFinished = false;
  bool questionWindowOpen = false;
};

void LoseSatisfaction(ClientData& c, int loss) { c.satisfaction = std::max(c.satisfaction - loss, 0); }

// Ends an animation state: the queued next state when there is one.
bool TakeNextState(ClientData& c) {
  // False tells the caller to pick the state's default successor.
  if (c.nextState == ClientState::None) return false;
  c.state = c.nextState;
  c.nextState = ClientState::None;
  return true;
}

// Moves one client on by one step; w is the way, which scales the mood loss at the end.
void StepClientState(ClientData& c, int w, StepNotes& notes) {
  switch (c.state) {
    case ClientState::Arriving:
      break;
    case ClientState::OrderShowing:
      // The counter goes up first, so the state ends on its 25th step.
      if (++c.stepTimer >= OrderFadeSteps) {
        c.stepTimer = 0;
        if (!TakeNextState(c)) c.state = ClientState::Waiting;
      }
      break;
    case ClientState::Waiting:
      if (!RulesPaused) ++c.patience;
      break;
    case ClientState::OrderHiding:
      if (++c.stepTimer >= OrderFadeSteps) {
        c.stepTimer = 0;
        if (!TakeNextState(c)) {
          // With nothing queued, the order bubble comes back and the client waits again.
          c.state = ClientState::OrderShowing;
          c.nextState = ClientState::Waiting;
        }
      }
      break;
    case ClientState::QuestionShowing:
      if (++c.stepTimer >= QuestionFadeSteps) {
        c.stepTimer = 0;
        c.questionTimer = 0;
        c.state = ClientState::Asking;
      }
      break;
    case ClientState::QuestionHiding:
      if (++c.stepTimer >= QuestionFadeSteps) {
        c.stepTimer = 0;
        c.questionTimer = 0;
        // Without a queued state, a client already fully served goes, and one with an order left
        // shows it again.
        if (!TakeNextState(c)) c.state = c.order.empty() ? ClientState::Leaving : ClientState::OrderShowing;
      }
      break;
    case ClientState::Answering:
      // The window's own fade goes on while a tip pauses the rules.
      if (!RulesPaused) {
        ++c.questionTimer;
        ++c.patience;
      }
      if (c.stepTimer < QuestionFadeSteps) ++c.stepTimer;
      // Holds back the removal of finished clients for as long as a question window is open.
      notes.questionWindowOpen = true;
      break;
    case ClientState::Asking:
      if (!RulesPaused) {
        // TimeOutQuestions reads this timer later in the same tick.
        ++c.questionTimer;
        ++c.patience;
      }
      break;
    case ClientState::Leaving:
      c.leaveCountdown -= LeaveCountdownStep;
      if (c.leaveCountdown <= 0) {
        c.leaveCountdown = 0;
        // A client who paid stays in the list until its money has been taken, and so keeps its
        // place at the counter.
        if (c.money > 0) c.state = ClientState::MoneyWaiting;
        else notes.clientFinished = true;
      }
      break;
    case ClientState::MoneyWaiting:
      if (c.money == 0) notes.clientFinished = true;
      break;
    case ClientState::None:
      break;
  }

  // The extra increment moves patience off the multiple, so a state that does not count it is not
  // charged again on the next step. On way 2 the loss is 480, or 360 with Patience.
  if (c.state != ClientState::Arriving && c.patience % PatienceLossEvery == 0) {
    ++c.patience;
    if (!LuckSkipsLoss()) LoseSatisfaction(c, OwnsPowerup(PowerupId::Patience) ? 300 + 30 * w : 400 + 40 * w);
  }
}

bool IsGone(const ClientData& c) {
  return (c.state == ClientState::Leaving || c.state == ClientState::MoneyWaiting) && c.money == 0;
}

// Closes the gaps in place and keeps the queue order. If client 1 of four goes while AskingClient
// is 2, clients 2 and 3 move to 1 and 2, and AskingClient becomes 1.
void RemoveFinishedClients() {
  // AskingClient follows its client to the new index, or lets go of it.
  int asking = AskingClient;
  int kept = 0;
  for (int i = 0; i < static_cast<int>(Clients.size()); ++i) {
    if (IsGone(Clients[i])) {
      if (i == AskingClient) asking = -1;
      continue;
    }
    if (i == AskingClient) asking = kept;
    // Skips moving a client onto itself, which could empty its order and plate.
    if (kept != i) Clients[kept] = std::move(Clients[i]);
    ++kept;
  }
  Clients.resize(kept);
  // Stored only after the loop, which compares against the old index throughout.
  AskingClient = asking;
}

bool KindPresent(ClientKind k) {
  return std::any_of(Clients.begin(), Clients.end(), [k](const ClientData& c) { return c.kind == k; });
}

// Adds one client at the end of the queue. TickLevel calls it only when there is room, so with
// eight kinds a free one can always be drawn.
void ArriveClient(uint32_t L, int w) {
  // An empty counter gets a client at once, without a draw: the roll could
  // not change the outcome, and skipping it keeps a replay's draws in step
  // with what happens.
  if (!Clients.empty()) {
    const int r = RandomRaw() % 10001;
    // On level 12 the bound is 12 + 10 + 20 = 42, so 42 draws in 10001 bring a client on a given
    // step.
    if (r >= static_cast<int>(L + 5 * (L / 5) + 20)) return;
  }

  int lines = RandomRaw() % 3 + 1;
  // One line below level 10, one or two up to level 29, and up to three from level 30.
  if (L < 10) lines = 1;
  else if (L < 30 && lines == 3) lines = RandomByte(1, 2);

  ClientData c;
  // On way 0, level 1 this gives 449 * 20 = 8980 less up to 1000; higher ways and levels start in
  // a worse mood.
  c.satisfaction = (450 - 5 * w - static_cast<int>(L)) * 20 - RandomRaw() % 1001;

  ClientKind kind;
  // No figure appears twice at once, and on levels 1 and 2 a client coming to an empty counter is
  // never a child.
  do {
    kind = static_cast<ClientKind>(RandomRaw() % ClientKindCount);
  } while (KindPresent(kind) || (L <= 2 && Clients.empty() && static_cast<uint32_t>(kind) < 2));
  c.kind = kind;

  const uint32_t maxCount = L < 10 ? 2 : L < 30 ? 3 : L < 35 ? 4 : 5;
  for (int j = 0; j < lines; ++j) {
    const int count = L < 5 ? 1 : static_cast<int>(RandomInt(1, maxCount));
    int recipe = static_cast<int>(RandomInt(0, RecipeCount - 1));
    if (!SushiStorage.empty()) {
      const int m = RandomRaw() % 10;
      // On way 0, one line in ten asks for something already in storage. The result still goes
      // through the check below, as it may repeat a line or belong to a later level.
      if (CurrentWayIndex == 0 && m == 0)
        recipe = SushiStorage[RandomInt(0, static_cast<uint32_t>(SushiStorage.size() - 1))];
    }
    auto unusable = [&](int r) {
      // The id test comes first because it guards the table index. The level must have at least as
      // many open recipes as the order has lines, or the redraw would not end.
      if (!IsRecipeId(r) || static_cast<uint32_t>(RecipeTable[r].firstLevel) > L) return true;
      return std::any_of(c.order.begin(), c.order.end(), [r](const OrderLine& l) { return l.recipe == r; });
    };
    while (unusable(recipe)) recipe = static_cast<int>(RandomInt(0, RecipeCount - 1));
    c.order.push_back({recipe, count});
  }

  c.x = ClientStartX;
  c.state = ClientState::Arriving;
  c.nextState = ClientState::None;
  Clients.push_back(std::move(c));
}

void MoveQueue() {
  for (size_t i = 0; i < Clients.size(); ++i) {
    ClientData& c = Clients[i];
    const float seat = SeatX(static_cast<int>(i));
    // Clients at their seat stand still. When one ahead is removed, those behind get a seat
    // further left and walk up to it.
    if (!(seat < c.x)) continue;
    c.x -= WalkStep;
    if (c.state == ClientState::Arriving && c.x <= OrderShowX) {
      c.state = ClientState::OrderShowing;
      c.stepTimer = 0;
    }
    // Stops the last 6-pixel step from overshooting the seat.
    if (c.x < seat) c.x = seat;
  }
}

void SendAngryClientsAway() {
  for (ClientData& c : Clients) {
    if (c.satisfaction > 0) continue;
    // In any other state, such as with the question window open, an angry client stays until it is
    // waiting or asking again.
    if (c.state != ClientState::Waiting && c.state != ClientState::Asking) continue;
    for (OrderLine& line : c.plate) {
      // Served pieces go back to storage while it has room: with 9 stored and 2 on the plate, one
      // is kept and the other is lost with the plate.
      while (static_cast<int>(SushiStorage.size()) < StorageCapacity && line.count > 0) {
        SushiStorage.push_back(line.recipe);
        --line.count;
      }
    }
    c.plate.clear();
    c.state = ClientState::Leaving;
    c.leaveCountdown = LeaveCountdownStart;
    if (!LuckSkipsLoss()) {
      const int cost = OwnsPowerup(PowerupId::Patience) ? AngryDepartureCostPatience : AngryDepartureCost;
      // Stops at 0: a balance of 1800 less 2000 becomes 0, which CheckLevelEnd takes as a loss.
      LevelBalance = std::max(LevelBalance - cost, 0);
    }
  }
}

// Draws until a question suits the kind and is not yet marked as asked. After QuestionCount
// rejected draws the marks are cleared once, so questions can come round again. At least one
// question must allow the kind, or the loop would not end.
int DrawQuestionId(ClientKind kind) {
  int rejected = 0;
  bool cleared = false;
  for (;;) {
    const int id = RandomRaw() % QuestionCount;
    if (QuestionAllowsKind(id, kind) && !QuestionAskedFlags[id]) {
      QuestionAskedFlags[id] = true;
      return id;
    }
    if (!cleared && ++rejected == QuestionCount) {
      std::fill(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), false);
      cleared = true;
    }
  }
}

void DrawAnswerOrder(ClientData& c) {
  int* rank = c.answerRanks;
  for (int s = 0; s < AnswerCount; ++s) rank[s] = static_cast<int>(RandomInt(0, 3));
  // Redraws a rank until it differs from those before it, so each answer gets one button.
  for (int s = 1; s < AnswerCount; ++s)
    while (std::find(rank, rank + s, rank[s]) != rank + s) rank[s] = static_cast<int>(RandomInt(0, 3));
  do {
    c.struckSlot = static_cast<int>(RandomInt(0, 3));
  } while (rank[c.struckSlot] == 0);
}

void StartQuestions(uint32_t L) {
  // Outside test mode level 1 has no questions, levels 2 to 20 have one at most, and later levels
  // set no such limit.
  if (!(L > 20 || (L > 1 && !QuestionAskedInLevel) || QuestionTestMode)) return;
  const size_t counter = std::min<size_t>(Clients.size(), MaxClients);
  for (size_t i = 0; i < counter; ++i) {
    // Below level 6 the first client is never asked, except in test mode.
    if (i == 0 && L < 6 && !QuestionTestMode) continue;
    ClientData& c = Clients[i];
    if (c.state != ClientState::Waiting) continue;
    const bool testClient = QuestionTestMode && i == 0;
    const int r = RandomRaw() % 50000001;
    // On level 30 a draw below 20 passes, on levels up to 20 one below 35; of those, one in five
    // then starts a question.
    const bool candidate = (L > 20 && r < static_cast<int>(L) - 10) ||
                           (L <= 20 && r < 35 && !QuestionAskedInLevel) || testClient;
    if (!candidate) continue;
    // The test-mode client asks without its chance roll: the roll could
    // not change the outcome, so it is not drawn.
    if (!testClient && RandomRaw() % 5 != 0) continue;

    QuestionAskedInLevel = true;
    c.state = ClientState::OrderHiding;
    // The order bubble fades out first, then TakeNextState brings in the question.
    c.nextState = ClientState::QuestionShowing;
    c.stepTimer = 0;
    c.questionTimer = 0;
    if (testClient) {
      c.questionId = std::clamp(NextTestQuestion, 0, QuestionCount - 1);
      // Test mode goes through the questions in order and starts again at 0 after the last.
      NextTestQuestion = (c.questionId + 1) % QuestionCount;
    } else {
      c.questionId = DrawQuestionId(c.kind);
    }
    DrawAnswerOrder(c);
  }
}

void TimeOutQuestions(int w) {
  for (ClientData& c : Clients) {
    if (c.state != ClientState::Asking || c.questionTimer <= QuestionTimeout) continue;
    c.state = ClientState::QuestionHiding;
    c.stepTimer = 0;
    c.questionTimer = 0;
    // An ignored question costs 1122 on way 2, or 782 with Patience, and the client then goes back
    // to its order.
    if (!LuckSkipsLoss()) LoseSatisfaction(c, OwnsPowerup(PowerupId::Patience) ? 690 + 46 * w : 990 + 66 * w);
  }
}
}  // namespace

void TickLevel() {
  const uint32_t L = RulesLevel();
  const int w = RulesWay();

  StepNotes notes;
  const size_t counter = std::min<size_t>(Clients.size(), MaxClients);
  for (size_t i = 0; i < counter; ++i) StepClientState(Clients[i], w, notes);

  // Leavers wait in the list while a question window is open; they are still noted on later ticks,
  // since their state stays the same.
  if (notes.clientFinished && !notes.questionWindowOpen) RemoveFinishedClients();
  if (Clients.size() < MaxClients) ArriveClient(L, w);
  MoveQueue();
  SendAngryClientsAway();
  StartQuestions(L);
  TimeOutQuestions(w);
  // A tip stops the clock, patience and question timers, while arrivals, walking and fades go on.
  if (!RulesPaused) ++LevelTicks;
}
