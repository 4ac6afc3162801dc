/*
 * Holds the question table and carries a question from the asking client to its effect on
 * satisfaction. Permissions are filled during static initialisation and again by
 * BuildQuestionTable, which adds the texts. OpenClientQuestion moves a client from Asking to
 * Answering and records it in AskingClient; CancelClientQuestion relies on that index to go back,
 * while AnswerClientQuestion scores a button and moves on to QuestionHiding. GuessClientQuestion
 * only picks a button and leaves the scoring to AnswerClientQuestion.
 */
#include "game/rules/QuestionTable.h"

#include <algorithm>
#include <cstdint>

#include "framework/base/Log.h"
#include "framework/base/Random.h"
#include "framework/resources/XMLConfig.h"

const int AnswerScores[AnswerCount] = {5, -1, -5, -10};

namespace {
// Kinds as bits: a question suits its askers' wording.
constexpr uint32_t AllKinds = 0xFF;
// Bit k stands for the ClientKind of value k, so 0xFC clears bits 0 and 1, Boy and Girl.
constexpr uint32_t Adults = 0xFC;        // no children
constexpr uint32_t Males = 0x55;         // Boy, Man1, Man2, Ded
constexpr uint32_t Females = 0xAA;       // Girl, Woman1, Woman2, Babka
constexpr uint32_t Women = 0xA8;         // Woman1, Woman2, Babka
constexpr uint32_t Men = 0x54;           // Man1, Man2, Ded

uint32_t KindsAllowed(int id) {
  switch (id) {
    case 4: case 8: case 31: case 46: return Adults;
    case 21: case 22: case 34: case 36: case 37: case 42: return Males;
    case 28: return Females;
    case 24: case 45: return Women;
    case 25: return Men;
    default: return AllKinds;
  }
}

void SetPermissions(QuestionData* table) {
  for (int id = 0; id < QuestionCount; ++id)
    for (int k = 0; k < ClientKindCount; ++k)
      table[id].allowedForKind[k] = (KindsAllowed(id) >> k) & 1u;
}

struct PermissionsAtStart {
  PermissionsAtStart() { SetPermissions(QuestionTable); }
};

int ClampSatisfaction(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, MaxSatisfaction));
}
}  // namespace

QuestionData QuestionTable[QuestionCount];
// Must stay below the table: objects in one source file are initialised in order of definition, so
// the flags are written only after the table itself is constructed.
static PermissionsAtStart SetAtStart;

void BuildQuestionTable() {
  SetPermissions(QuestionTable);
  for (int i = 0; i < QuestionCount; ++i) {
    QuestionData& q = QuestionTable[i];
    q.line1 = CLXMLConfig::GetTranslation("quest_q0", i);
    q.line2 = CLXMLConfig::GetTranslation("quest_q1", i);
    q.answers[0] = CLXMLConfig::GetTranslation("quest_a0", i);
    q.answers[1] = CLXMLConfig::GetTranslation("quest_a1", i);
    q.answers[2] = CLXMLConfig::GetTranslation("quest_a2", i);
    q.answers[3] = CLXMLConfig::GetTranslation("quest_a3", i);
  }
}

QuestionData GetQuestion(int i) {
  if (i < 0 || i >= QuestionCount) FatalExit();
  return QuestionTable[i];
}

bool QuestionAllowsKind(int questionId, ClientKind kind) {
  const uint32_t k = static_cast<uint32_t>(kind);
  if (questionId < 0 || questionId >= QuestionCount || k >= ClientKindCount) return false;
  return QuestionTable[questionId].allowedForKind[k];
}

bool OpenClientQuestion(int i) {
  if (!IsClientIndex(i) || Clients[i].state != ClientState::Asking) return false;
  ClientData& c = Clients[i];
  c.state = ClientState::Answering;
  c.nextState = ClientState::None;
  c.stepTimer = 0;
  AskingClient = i;
  return true;
}

bool CancelClientQuestion() {
  if (!IsClientIndex(AskingClient) || Clients[AskingClient].state != ClientState::Answering)
    return false;
  ClientData& c = Clients[AskingClient];
  c.state = ClientState::QuestionShowing;
  c.nextState = ClientState::None;
  // The box fades in anew from here; a timer left over from the window
  // could be past the fade's end.
  c.stepTimer = 0;
  return true;
}

void AnswerClientQuestion(int i, int s) {
  if (!IsClientIndex(i) || s < 0 || s >= AnswerCount) return;
  ClientData& c = Clients[i];
  if (c.state != ClientState::Answering) return;
  c.state = ClientState::QuestionHiding;
  c.nextState = ClientState::None;
  c.stepTimer = 0;

  const int rank = c.answerRanks[s];
  // A rank outside 0..3 counts as the worst answer, -10.
  const int score = (rank >= 0 && rank < AnswerCount) ? AnswerScores[rank] : AnswerScores[AnswerCount - 1];
  // The time penalty in 64 bits: a window left open for days must not wrap.
  // Past a few thousand it cannot make a difference, satisfaction being
  // clamped to 0..10000 at the end.
  const int64_t q = std::min<int64_t>(
      (static_cast<int64_t>(RulesLevel()) + 60) * std::max(c.questionTimer, 0) / 300, 1000000);

  // With RulesLevel() 10 and questionTimer 300, q is 70 * 300 / 300 = 70, so a right answer adds 5
  // * 200 - 70 = 930.
  if (score > 0) {
    c.satisfaction = ClampSatisfaction(c.satisfaction + score * 200 - q);
  } else {
    // With Luck, one wrong answer in five costs nothing: neither the score, nor the time penalty,
    // nor the other clients' share is applied.
    const bool luckSkips = RandomByte(0, 4) == 0 && OwnsPowerup(PowerupId::Luck);
    if (!luckSkips) {
      const bool diplomacy = OwnsPowerup(PowerupId::Diplomacy);
      int64_t own = score * 200 - q;
      // Diplomacy keeps four fifths of the loss. For score -5 and q 70, own goes from -1070 to
      // -856, and the share for others from -100 to -80.
      if (diplomacy) own = own / 5 * 4;
      int64_t mood = c.satisfaction + own;
      const int others = diplomacy ? score * 80 / 5 : score * 20;
      const size_t counter = std::min<size_t>(Clients.size(), MaxClients);
      for (size_t j = 0; j < counter; ++j) {
        // The answering client takes the shared loss on top of its own. The rest need only a lower
        // bound, because others is negative in this branch.
        if (static_cast<int>(j) == i) mood += others;  // clamped below
        else Clients[j].satisfaction = std::max(Clients[j].satisfaction + others, 0);
      }
      c.satisfaction = ClampSatisfaction(mood);
    }
  }
  c.questionTimer = 0;
  c.satisfaction = ClampSatisfaction(c.satisfaction);
}

void GuessClientQuestion(int i) {
  if (!IsClientIndex(i)) return;
  const ClientState state = Clients[i].state;
  if (state != ClientState::Answering && state != ClientState::Asking) return;
  int button = 0;
  if (OwnsPowerup(PowerupId::BetterGuess)) {
    const int* ranks = Clients[i].answerRanks;
    if (RandomByte(0, 9) < 7) {
      // Finds the button that holds rank 0. Without one the index would be AnswerCount, which
      // AnswerClientQuestion refuses.
      button = static_cast<int>(std::find(ranks, ranks + AnswerCount, 0) - ranks);
    } else {
      // Relies on exactly one button having rank 0: the other three then fill the array before one
      // of them is drawn.
      int wrong[AnswerCount - 1];
      int n = 0;
      for (int s = 0; s < AnswerCount && n < AnswerCount - 1; ++s)
        if (ranks[s] != 0) wrong[n++] = s;
      button = wrong[RandomByte(0, 2)];
    }
  } else {
    button = static_cast<int>(RandomInt(0, 3));
  }
  AnswerClientQuestion(i, button);
}
