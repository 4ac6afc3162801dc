/*
 * Turns a finished mat into held sushi, held sushi into a served order, and a served order into
 * money in the balance. RollSushi fills the one hand that ServeClient, PutHeldIntoStorage and
 * TakeFromStorage share through HeldRecipe and HeldCount; a count of 0 means it is free.
 * ServeClient moves the sushi from order to plate and, when the order is done, stores the payment
 * on the client, where CollectClientMoney picks it up. Checks come before changes, so a refusal
 * leaves the level state untouched.
 */
#include "game/rules/Serving.h"

#include <algorithm>
#include <cstdint>

#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/RecipeTable.h"

namespace {
constexpr int OutOfTurnBonus = 1000;
constexpr int PaymentBase = 150;
constexpr int PaymentPerPrice = 25;
constexpr int PaymentPerTier = 35;

void RaiseSatisfaction(ClientData& c, int gain) {
  c.satisfaction = std::clamp(c.satisfaction + gain, 0, MaxSatisfaction);
}
}  // namespace

bool RollSushi(int r) {
  if (HeldCount != 0 || !IsRecipeId(r)) return false;
  const RecipeInfo& recipe = RecipeTable[r];
  if (MatIngredientMask != recipe.ingredientMask || MatInstrumentMask != recipe.instrumentMask ||
      MatSpiceMask != recipe.spiceMask)
    return false;
  MatIngredientMask = 0;
  MatInstrumentMask = 0;
  MatSpiceMask = 0;
  HeldRecipe = r;
  HeldCount = 1;
  ProgressRecord record = GetCurrentRecord();
  record.recipeKnown[r] = true;
  SetCurrentRecord(record);
  // Lack of money does not stop a roll: with a balance of 3 and a price of 5 the balance stops at
  // 0.
  LevelBalance = std::max(LevelBalance - recipe.price, 0);
  return true;
}

// A plate line adds its price and tier once, whatever its count: price 4 and tier 2 give 150 + 100
// + 70 = 320. Satisfaction adds by its square: 4000 in way 0 adds 16000000 / 80000 / 2 = 100. The
// square is taken in 64 bits, since it passes the int range above 46340.
int ComputePayment(const ClientData& client, int way) {
  int64_t money = PaymentBase;
  for (const OrderLine& line : client.plate) {
    if (!IsRecipeId(line.recipe)) continue;
    const RecipeInfo& recipe = RecipeTable[line.recipe];
    money += recipe.price * PaymentPerPrice + recipe.tier * PaymentPerTier;
  }
  const int64_t s = client.satisfaction;
  money += (s * s / 80000) / (way + 2);
  return static_cast<int>(money);
}

bool ServeClient(int i) {
  if (HeldCount == 0 || i > MaxClients - 1 || !IsClientIndex(i)) return false;
  ClientData& c = Clients[i];
  // A client answering a question keeps its window: serving it would send
  // it away from under the open window.
  if (c.state == ClientState::Leaving || c.state == ClientState::MoneyWaiting ||
      c.state == ClientState::Answering)
    return false;

  auto line = std::find_if(c.order.begin(), c.order.end(),
                           [](const OrderLine& l) { return l.recipe == HeldRecipe; });
  if (line == c.order.end()) return false;
  const int n = std::min(line->count, HeldCount);
  HeldCount -= n;
  line->count -= n;
  auto plateLine = std::find_if(c.plate.begin(), c.plate.end(),
                                [](const OrderLine& l) { return l.recipe == HeldRecipe; });
  if (plateLine != c.plate.end()) plateLine->count += n;
  else c.plate.push_back({HeldRecipe, n});
  auto done = std::find_if(c.order.begin(), c.order.end(), [](const OrderLine& l) { return l.count == 0; });
  if (done != c.order.end()) c.order.erase(done);

  const int w = RulesWay();
  const int L = static_cast<int>(RulesLevel());
  HeldCount = 0;
  // In way 1 at level 10 the gain is 200 - 8 - 30 = 162.
  RaiseSatisfaction(c, 200 - 8 * w - 3 * L);
  if (!c.order.empty()) return true;

  // An open order or question window has to hide first, so leaving waits in nextState; other
  // states leave at once.
  switch (c.state) {
    case ClientState::OrderShowing:
    case ClientState::Waiting:
      c.state = ClientState::OrderHiding;
      c.nextState = ClientState::Leaving;
      break;
    case ClientState::QuestionShowing:
    case ClientState::Asking:
      c.state = ClientState::QuestionHiding;
      c.nextState = ClientState::Leaving;
      break;
    default:
      c.state = ClientState::Leaving;
      c.nextState = ClientState::None;
      break;
  }
  c.stepTimer = 0;
  c.leaveCountdown = LeaveCountdownStart;

  if (i > 0) {
    RaiseSatisfaction(c, OutOfTurnBonus);
    // Clients at lower indexes were passed over. In way 3 they lose 1800 with Diplomacy and 2988
    // without, and luck is asked anew for each of them.
    const int penalty = OwnsPowerup(PowerupId::Diplomacy) ? 1500 + 100 * w : 2490 + 166 * w;
    for (int j = 0; j < i; ++j) {
      if (LuckSkipsLoss()) continue;
      Clients[j].satisfaction = std::max(Clients[j].satisfaction - penalty, 0);
    }
  }
  // Comes after the satisfaction changes and the plate update, because the payment reads both.
  c.money = ComputePayment(c, w);
  return true;
}

bool CollectClientMoney(int i) {
  if (!IsClientIndex(i)) return false;
  ClientData& c = Clients[i];
  if (c.money == 0) return false;
  if (c.state != ClientState::Leaving && c.state != ClientState::MoneyWaiting) return false;
  LevelBalance = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(LevelBalance) + c.money, MaxBalance));
  c.money = 0;
  c.state = ClientState::MoneyWaiting;
  return true;
}

bool PutHeldIntoStorage() {
  if (HeldCount == 0) return false;
  // With a capacity of 6 and one sushi held, the sixth entry still fits (5 > 5 is false) and a
  // seventh is refused.
  if (static_cast<int>(SushiStorage.size()) > PlayerStorageCapacity - HeldCount) return false;
  SushiStorage.insert(SushiStorage.end(), HeldCount, HeldRecipe);
  HeldCount = 0;
  return true;
}

bool TakeFromStorage(int i) {
  if (HeldCount != 0 || i < 0 || static_cast<size_t>(i) >= SushiStorage.size()) return false;
  HeldRecipe = SushiStorage[i];
  HeldCount = 1;
  SushiStorage.erase(SushiStorage.begin() + i);
  return true;
}
