/*
 * Shows a client's question and passes the player's choice to the rules. Open fills the texts,
 * Update drives openCounter while the scene is in its Question state, and that one counter sets
 * both the alpha and the moment from which OnButton accepts clicks. Close does not hide the
 * window: it returns the scene to Playing and zeroes the counter, so the next Update makes the
 * window fully transparent.
 */
#include "game/level/CQuestionWindow.h"

#include "framework/media/Font.h"
#include "framework/base/WString.h"
#include "game/level/CSceneGame.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"

CQuestionWindow* QuestionWindowInstance = nullptr;

namespace {
constexpr float WindowX = 170, WindowY = 395, WindowWidth = 684, WindowHeight = 317;
constexpr float TextLeft = 44, TextWidth = 596;
constexpr float LineHeight = 36, TwoLinesTop = 14, SecondLineTop = 52, OneLineTop = 30;
// Pitch and height are equal, so the four slots touch without overlapping: they start at 93, 127,
// 161 and 195 and end at 229, above the guess and cancel buttons.
constexpr float SlotTop = 93, SlotPitch = 34, SlotHeight = 34;
constexpr float RedLineDrop = 10, RedLineHeight = 8, RedCapWidth = 18;
constexpr float GuessX = 50, GuessY = 252, CancelX = 483, CancelY = 257;
// Times FullyOpen this gives 6 * 40 = 240, which still fits the byte passed to SetAlpha; a larger
// step or a longer fade must keep the product at 255 or less.
constexpr int AlphaPerStep = 6;
constexpr int TipWindowOpen = 12;

bool Owns(PowerupId id) { return GetCurrentRecord().powerupOwned[static_cast<int>(id)]; }
}  // namespace

void CQuestionWindow::Initialize() {
  QuestionWindowInstance = this;
  if (children_.empty()) {
    AddChild(&background);
    for (CLCLabel& line : questionLines) AddChild(&line);
    for (CLCBlinkButton& slot : answerButtons) AddChild(&slot);
    for (CLCImage& piece : redLine) AddChild(&piece);
    AddChild(&guessButton);
    AddChild(&cancelButton);
  }
  CLCFrame::Initialize();
  backgroundTexture.LoadFromResource(u"/Game/QuestionWindow");
  redLineTextures[0].LoadFromResource(u"/Game/RedLine/L");
  redLineTextures[1].LoadFromResource(u"/Game/RedLine/M");
  redLineTextures[2].LoadFromResource(u"/Game/RedLine/R");
  guessTexture.LoadFromResource(u"/Game/Guess");
  cancelTexture.LoadFromResource(u"/Game/QuestionCancel");
  for (int k = 0; k < 2; ++k) {
    questionLines[k].SetupWithoutText(&GabriolaHlFont, 1.0f, 255, RGBColor{}, AlignLeft);
    // Provisional places: Open sets both lines again to suit the question.
    questionLines[k].SetRect(TextLeft, TwoLinesTop + 38.0f * static_cast<float>(k), TextWidth, 38);
  }
  for (int s = 0; s < AnswerSlots; ++s) {
    answerButtons[s].SetRect(TextLeft, SlotTop + SlotPitch * static_cast<float>(s), TextWidth,
                             SlotHeight);
    answerButtons[s].SetCallback(QuestionWindowOnButton);
  }
  guessButton.SetCallback(QuestionWindowOnButton);
  cancelButton.SetCallback(QuestionWindowOnButton);
}

bool CQuestionWindow::Begin() {
  if (!CLCFrame::Begin()) return false;
  SetRect(WindowX, WindowY, WindowWidth, WindowHeight);
  background.SetTexture(&backgroundTexture);
  background.SetRect(0, 0, WindowWidth, WindowHeight);
  guessButton.SetTexture(&guessTexture, true);
  guessButton.SetPosition(GuessX, GuessY);
  cancelButton.SetTexture(&cancelTexture, true);
  cancelButton.SetPosition(CancelX, CancelY);
  for (int k = 0; k < 3; ++k) redLine[k].SetTexture(&redLineTextures[k]);
  // A window left open when an earlier level ended starts closed and deaf to clicks.
  openCounter = 0;
  Hide();
  return true;
}

void CQuestionWindow::Open(int index) {
  const ClientData c = GetClient(static_cast<std::uint32_t>(index));
  const QuestionData q = GetQuestion(c.questionId);

  // A question without a second line sits lower, at 30, between the two places 14 and 52 used for
  // a pair.
  if (!q.line2.empty()) {
    questionLines[0].SetText(q.line1);
    questionLines[0].SetRect(TextLeft, TwoLinesTop, TextWidth, LineHeight);
    questionLines[1].SetText(q.line2);
    questionLines[1].SetRect(TextLeft, SecondLineTop, TextWidth, LineHeight);
    questionLines[1].Show();
  } else {
    questionLines[0].SetText(q.line1);
    questionLines[0].SetRect(TextLeft, OneLineTop, TextWidth, LineHeight);
    questionLines[1].Hide();
  }
  questionLines[0].Show();
  // Alpha goes to 0 before Show, so the window does not appear at its previous strength before
  // Update fades it in.
  SetAlpha(0);
  Show();

  const bool strike = Owns(PowerupId::StrikeWrongAnswer);
  for (int s = 0; s < AnswerSlots; ++s) {
    // The rank says which of the question's answers stands in slot s: ranks 2, 0, 3, 1 put
    // answers[2] in the top slot. A rank out of range leaves just the dash.
    const int rank = c.answerRanks[s];
    const WString answer = rank >= 0 && rank < AnswerCount ? q.answers[rank] : WString();
    CLCBlinkButton& slot = answerButtons[s];
    slot.Setup(FormatWString(u"- %s", answer.c_str()), &GabriolaFont, 1.0f, AlignLeft, RGBColor{},
               EffectNone, RGBColor{}, 0);
    slot.Show();
    if (strike && s == c.struckSlot) {
      // The width is measured after Setup has set this answer's text. For 200 pixels the caps
      // start at 44 and 226 and the middle fills the 164 between them; a text under 36 wide gets a
      // middle of 0.
      const float w = slot.GetTextWidth();
      const float y = SlotTop + SlotPitch * static_cast<float>(s) + RedLineDrop;
      redLine[0].SetRect(TextLeft, y, RedCapWidth, RedLineHeight);
      redLine[1].SetRect(TextLeft + RedCapWidth, y, std::max(w - 2 * RedCapWidth, 0.0f), RedLineHeight);
      redLine[2].SetRect(TextLeft + w - RedCapWidth, y, RedCapWidth, RedLineHeight);
    }
  }
  for (CLCImage& piece : redLine) piece.SetVisible(strike);
}

void CQuestionWindow::Update() {
  CLCFrame::Update();
  if (owner && owner->state == GameSceneState::Question) {
    openCounter += Owns(PowerupId::FastQuestionWindow) ? 2 : 1;
    // The tip is asked for on the step after the counter reaches 40, and on each later step too,
    // as the counter is set back to 40 every time; the flag in the record limits it to one
    // showing.
    if (openCounter > FullyOpen) {
      openCounter = FullyOpen;
      owner->ShowTipOnce(TipWindowOpen);
    }
  } else {
    openCounter = 0;
  }
  SetAlpha(static_cast<std::uint8_t>(AlphaPerStep * openCounter));
}

void CQuestionWindow::OnButton(CLCBlinkButton* widget) {
  // Without FastQuestionWindow clicks count from step 35, with it from step 18, when the counter
  // is 36. Close zeroes the counter at once, so a second click cannot answer again.
  if (!owner || openCounter < AcceptsClicksFrom) return;
  if (widget == &guessButton) {
    GuessClientQuestion(owner->questionClient);
    owner->questionClient = 0;
    Close();
  } else if (widget == &cancelButton) {
    // Cancelling can be refused, and the window then stays open with its client unchanged.
    if (CancelClientQuestion()) Close();
  } else {
    for (int s = 0; s < AnswerSlots; ++s) {
      if (widget != &answerButtons[s]) continue;
      // The rules get the slot number, not the rank, and questionClient is reset only after it has
      // been used.
      AnswerClientQuestion(owner->questionClient, s);
      owner->questionClient = 0;
      Close();
    }
  }
}

void CQuestionWindow::Close() {
  owner->state = GameSceneState::Playing;
  openCounter = 0;
  owner->sounds[SoundCloseQuestion].Play();
}

void QuestionWindowOnButton(CLCBlinkButton* widget) {
  if (QuestionWindowInstance) QuestionWindowInstance->OnButton(widget);
}
