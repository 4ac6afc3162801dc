#pragma once
// A whole level played through the rules alone, the way the level scene
// drives them: the player's clicks, one rules step, the clock, the win and
// loss thresholds. A scripted player reads each order, lays the recipe's
// exact items on the mat, rolls, serves in queue order, collects the money
// and answers questions; an idle one does nothing. Header-only so the
// benchmarks can play levels too.
#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/LevelState.h"
#include "game/rules/LevelTick.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"
#include "game/rules/Serving.h"

namespace level_sim {

struct PlayerStyle {
  bool idle = false;
  int makeSteps = 90;    // laying a recipe's items on the mat
  int answerSteps = 120; // reading a question before answering
};

struct LevelOutcome {
  bool won = false;
  bool lost = false;
  bool timeUp = false;
  uint64_t steps = 0;
  int balance = 0;
  int clientsArrived = 0;
  int ordersCompleted = 0;
  int angryDepartures = 0;
  int questionsStarted = 0;
  int questionsAnswered = 0;
  Medal medal = Medal::Gold;
};

// The newest client was spawned in the last step: it has walked its first 6 pixels.
inline bool JustArrived() {
  return !Clients.empty() && Clients.back().state == ClientState::Arriving &&
         Clients.back().x == ClientStartX - 6.0f;
}

inline bool WantsFood(const ClientData& c) {
  return !c.order.empty() && c.state != ClientState::Arriving && c.state != ClientState::Leaving &&
         c.state != ClientState::MoneyWaiting && c.state != ClientState::Answering;
}

class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(PlayerStyle style) : style_(style) {}

  // The player's clicks before one rules step.
  void Act(LevelOutcome& outcome) {
    if (style_.idle) return;
    for (int i = 0; i < static_cast<int>(Clients.size()); ++i) CollectClientMoney(i);

    if (const int asking = AnsweringClient(); asking >= 0) {
      if (++reading_ < style_.answerSteps) return;
      const int* ranks = Clients[asking].answerRanks;
      AnswerClientQuestion(asking, static_cast<int>(std::find(ranks, ranks + AnswerCount, 0) - ranks));
      ++outcome.questionsAnswered;
      reading_ = 0;
      return;
    }
    for (int i = 0; i < static_cast<int>(std::min<size_t>(Clients.size(), MaxClients)); ++i) {
      if (Clients[i].state == ClientState::Asking && OpenClientQuestion(i)) {
        reading_ = 0;
        return;
      }
    }

    if (HeldCount > 0) {
      ServeHeld(outcome);
      return;
    }
    const int target = FirstWanting();
    if (target < 0) {
      making_ = -1;
      return;
    }
    const int recipe = Clients[target].order.front().recipe;
    const auto stored = std::find(SushiStorage.begin(), SushiStorage.end(), recipe);
    if (stored != SushiStorage.end()) {
      TakeFromStorage(static_cast<int>(stored - SushiStorage.begin()));
      making_ = -1;
      return;
    }
    if (making_ != recipe) {
      making_ = recipe;
      progress_ = 0;
    }
    if (++progress_ < style_.makeSteps) return;
    MatIngredientMask = RecipeTable[recipe].ingredientMask;
    MatInstrumentMask = RecipeTable[recipe].instrumentMask;
    MatSpiceMask = RecipeTable[recipe].spiceMask;
    // The level scene tries every recipe after each change of the mat.
    for (int r = 0; r < RecipeCount && !RollSushi(r); ++r) {
    }
    making_ = -1;
  }

 private:
  static int AnsweringClient() {
    for (int i = 0; i < static_cast<int>(Clients.size()); ++i)
      if (Clients[i].state == ClientState::Answering) return i;
    return -1;
  }

  static int FirstWanting() {
    for (int i = 0; i < static_cast<int>(std::min<size_t>(Clients.size(), MaxClients)); ++i)
      if (WantsFood(Clients[i])) return i;
    return -1;
  }

  void ServeHeld(LevelOutcome& outcome) {
    for (int i = 0; i < static_cast<int>(std::min<size_t>(Clients.size(), MaxClients)); ++i) {
      const ClientData& c = Clients[i];
      if (!WantsFood(c)) continue;
      const bool ordered = std::any_of(c.order.begin(), c.order.end(),
                                       [](const OrderLine& l) { return l.recipe == HeldRecipe; });
      if (!ordered) continue;
      const bool last = c.order.size() == 1 && c.order[0].count == 1;
      if (ServeClient(i)) {
        outcome.ordersCompleted += last;
        return;
      }
    }
    // Nobody wants it any more: keep it, or throw it into the bin.
    if (!PutHeldIntoStorage()) HeldCount = 0;
  }

  PlayerStyle style_;
  int making_ = -1;
  int progress_ = 0;
  int reading_ = 0;
};

// Checks everything that must hold between two steps and says what broke.
class InvariantChecker {
 public:
  // Empty when all is well.
  std::string Check() {
    std::ostringstream err;
    const uint32_t L = RulesLevel();
    if (LevelBalance < 0 || LevelBalance > MaxBalance) err << "balance " << LevelBalance << "; ";
    if (Clients.size() > MaxClients) err << Clients.size() << " clients; ";
    if (SushiStorage.size() > StorageCapacity) err << "storage " << SushiStorage.size() << "; ";
    for (int r : SushiStorage)
      if (!IsRecipeId(r)) err << "stored recipe " << r << "; ";
    if (HeldCount != 0 && HeldCount != 1) err << "held " << HeldCount << "; ";

    if (JustArrived()) originals_[Clients.back().kind] = Clients.back().order;

    uint32_t kinds = 0;
    int answering = 0;
    for (size_t i = 0; i < Clients.size(); ++i) {
      const ClientData& c = Clients[i];
      const auto state = static_cast<uint32_t>(c.state);
      std::ostringstream who;
      who << "client " << i << " (state " << state << "): ";
      const uint32_t kindBit = 1u << static_cast<uint32_t>(c.kind);
      if (static_cast<uint32_t>(c.kind) >= ClientKindCount || (kinds & kindBit)) err << who.str() << "kind; ";
      kinds |= kindBit;
      if (state < 1 || state > 10) err << who.str() << "bad state; ";
      if (c.satisfaction < 0 || c.satisfaction > MaxSatisfaction) err << who.str() << "mood " << c.satisfaction << "; ";
      if (c.x < SeatX(static_cast<int>(i)) || c.x > ClientStartX) err << who.str() << "x " << c.x << "; ";
      if (c.state == ClientState::Arriving && c.x <= 866.0f) err << who.str() << "arriving at its seat; ";
      const bool leaving = c.state == ClientState::Leaving || c.state == ClientState::MoneyWaiting ||
                           c.nextState == ClientState::Leaving;
      if (c.money != 0 && !leaving) err << who.str() << "money before its order is complete; ";
      if (c.state == ClientState::Answering) {
        ++answering;
        if (AskingClient != static_cast<int>(i)) err << who.str() << "window not at AskingClient; ";
      }
      if (c.order.empty() && !leaving) err << who.str() << "empty order but staying; ";
      if (c.order.size() > 3) err << who.str() << "order of " << c.order.size() << "; ";
      for (size_t a = 0; a < c.order.size(); ++a) {
        const OrderLine& l = c.order[a];
        if (!IsRecipeId(l.recipe) || RecipeTable[l.recipe].firstLevel > static_cast<int>(L))
          err << who.str() << "recipe " << l.recipe << "; ";
        if (l.count < 1 || l.count > 5) err << who.str() << "count " << l.count << "; ";
        for (size_t b = 0; b < a; ++b)
          if (c.order[b].recipe == l.recipe) err << who.str() << "repeated line; ";
      }
      CheckServedWithinOrder(c, who.str(), err);
    }
    if (answering > 1) err << answering << " windows open; ";
    // Forget clients that are gone.
    for (auto it = originals_.begin(); it != originals_.end();) {
      const bool present = (kinds >> static_cast<uint32_t>(it->first)) & 1u;
      it = present ? std::next(it) : originals_.erase(it);
    }
    return err.str();
  }

 private:
  // Plate plus what is still wanted gives back the order the client came
  // with; an angry client's plate went into storage.
  void CheckServedWithinOrder(const ClientData& c, const std::string& who, std::ostringstream& err) {
    const auto found = originals_.find(c.kind);
    if (found == originals_.end()) {
      err << who << "no order on arrival; ";
      return;
    }
    if (c.plate.empty()) return;
    for (const OrderLine& p : c.plate) {
      const auto line = std::find_if(found->second.begin(), found->second.end(),
                                     [&](const OrderLine& o) { return o.recipe == p.recipe; });
      if (line == found->second.end()) {
        err << who << "served recipe " << p.recipe << " outside its order; ";
        continue;
      }
      int wanted = 0;
      for (const OrderLine& o : c.order)
        if (o.recipe == p.recipe) wanted += o.count;
      if (p.count + wanted != line->count) err << who << "pieces of " << p.recipe << " do not add up; ";
    }
  }

  std::map<ClientKind, std::vector<OrderLine>> originals_;
};

// Plays one level from its start to its end. check, when given, runs after
// every step (and after the player's clicks); a non-empty answer stops the
// level and is returned in failure.
inline LevelOutcome PlayLevel(uint32_t level, uint8_t way, PlayerStyle style,
                              std::string* failure = nullptr) {
  CurrentLevel = level;
  CurrentWayIndex = way;
  ResetLevelState();
  RulesPaused = false;
  ScriptedPlayer player(style);
  InvariantChecker checker;
  LevelOutcome outcome;
  auto check = [&](const char* when) {
    if (!failure) return true;
    const std::string broken = checker.Check();
    if (broken.empty()) return true;
    std::ostringstream msg;
    msg << "level " << level << " way " << static_cast<int>(way) << " step " << outcome.steps << " " << when
        << ": " << broken;
    *failure = msg.str();
    return false;
  };
  // A full level is at most twenty minutes; the bound only guards the test.
  for (uint64_t guard = 0; guard < 20 * 60 * 60 + 10; ++guard) {
    player.Act(outcome);
    if (!check("after the player")) break;

    const bool windowOpen = std::any_of(Clients.begin(), Clients.end(), [](const ClientData& c) {
      return c.state == ClientState::Answering;
    });
    TickLevel();
    ++outcome.steps;
    if (JustArrived()) ++outcome.clientsArrived;
    for (const ClientData& c : Clients) {
      // Sent away this step: an angry client leaves without money.
      if (c.state == ClientState::Leaving && c.money == 0 && c.leaveCountdown == LeaveCountdownStart) ++outcome.angryDepartures;
      if (c.state == ClientState::OrderHiding && c.nextState == ClientState::QuestionShowing && c.stepTimer == 0)
        ++outcome.questionsStarted;
    }
    if (!check("after the step")) break;

    // While the window is open the scene runs the rules only; the clock and
    // the end of the level wait until it closes.
    if (windowOpen) continue;
    const LevelClock clock = GetLevelClock();
    outcome.medal = clock.medal;
    if (LevelBalance > WinBalance) {
      outcome.won = true;
      break;
    }
    if (LevelBalance < 10) {
      outcome.lost = true;
      const LevelTimes& t = LevelTimeTable[RulesLevel() - 1];
      outcome.timeUp = LevelTicks / 60 >= static_cast<uint64_t>(t.limit);
      break;
    }
  }
  outcome.balance = LevelBalance;
  return outcome;
}

}  // namespace level_sim
