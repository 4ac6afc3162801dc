#pragma once
// The window in which the player answers a client's question.
#include "framework/CLCFrame.h"

class CSceneGame;

class CQuestionWindow : public CLCFrame {
 public:
  ~CQuestionWindow() override = default;
  void Initialize() override;

  // Opens the window for client `index`.
  void Open(int index);

  CSceneGame* owner = nullptr;
};

// The one window; set by its Initialize.
extern CQuestionWindow* QuestionWindowInstance;
