#pragma once
// The window in which the player answers a client's question: the question
// in one or two lines, the four answers in the order the rules drew, a
// guess and a cancel button, and with StrikeWrongAnswer a red line through
// one wrong answer. It fades in while the level is in its question state,
// takes one click from its 35th step on and hands it to the rules.
#include <cstdint>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/media/Texture.h"

class CSceneGame;

class CQuestionWindow : public CLCFrame {
 public:
  static constexpr int AnswerSlots = 4;
  static constexpr std::uint32_t FullyOpen = 40;  // steps of the fade-in
  static constexpr std::uint32_t AcceptsClicksFrom = 35;

  ~CQuestionWindow() override = default;
  void Initialize() override;
  bool Begin() override;
  void Update() override;

  // Fills and shows the window for client `index`, whose question the rules
  // have just opened.
  void Open(int index);
  void OnButton(CLCBlinkButton* widget);

  CSceneGame* owner = nullptr;
  CLTexture backgroundTexture;
  CLCImage background;
  CLTexture redLineTextures[3];  // left cap, middle, right cap
  CLCImage redLine[3];
  CLTexture guessTexture;
  CLTexture cancelTexture;
  CLCBlinkButton guessButton;
  CLCBlinkButton cancelButton;
  CLCLabel questionLines[2];
  CLCBlinkButton answerButtons[AnswerSlots];
  std::uint32_t openCounter = 0;

 private:
  void Close();
};

// The one window; set by its Initialize.
extern CQuestionWindow* QuestionWindowInstance;

// The shared callback of the window's seven buttons.
void QuestionWindowOnButton(CLCBlinkButton* widget);
