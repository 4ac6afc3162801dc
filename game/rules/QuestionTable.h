#pragma once
// The fifty client questions and the operations the question sign and the
// question window call. When a question starts, and which one, is decided
// by TickLevel.
#include "framework/base/WString.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"  // QuestionCount, QuestionAskedFlags

constexpr int AnswerCount = 4;

struct QuestionData {
  WString line1;
  WString line2;                  // may be empty: the window shows one line
  WString answers[AnswerCount];   // answer 0 is right, 1..3 wrong in rising degree
  bool allowedForKind[ClientKindCount] = {};
};

// Indexed by question id. The permission flags are set from the start, so
// the rules can pick questions before the texts are read.
extern QuestionData QuestionTable[QuestionCount];

// Score of an answer by its rank: right 5, wrong -1, -5, -10.
extern const int AnswerScores[AnswerCount];

// Sets the permissions and reads the texts ("quest_q0", "quest_q1",
// "quest_a0".."quest_a3", index = question id). Runs at start-up and again
// on the loading worker, so it touches nothing but the table.
void BuildQuestionTable();
// A copy of entry i; an id outside 0..49 stops the program.
QuestionData GetQuestion(int i);
bool QuestionAllowsKind(int questionId, ClientKind kind);

// Client i (Asking) opens its question window: Answering. False when it cannot.
bool OpenClientQuestion(int i);
// The open window is cancelled: the client shows its question box again
// and asks anew. False when no client is Answering at AskingClient.
bool CancelClientQuestion();
// Answers client i's question with button s (0..3); does nothing unless
// the client is Answering and both indices are in range.
void AnswerClientQuestion(int i, int s);
// The window's guess button: answers with a random button, right 7 times
// in 10 with BetterGuess and 1 in 4 without.
void GuessClientQuestion(int i);
