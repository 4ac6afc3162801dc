#include "game/level/CQuestionWindow.h"

CQuestionWindow* QuestionWindowInstance = nullptr;

void CQuestionWindow::Initialize() {
  QuestionWindowInstance = this;
  CLCFrame::Initialize();
  Hide();
}

void CQuestionWindow::Open(int index) {
  (void)index;
  Show();
}
