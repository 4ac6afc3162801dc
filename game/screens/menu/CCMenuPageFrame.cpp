/*
 * Sends a page's children the MouseIn and MouseOut events that match its being switched on or off.
 * Both switches go through Cross, which skips children whose flag is already right.
 */
#include "game/screens/menu/CCMenuPageFrame.h"

#include "framework/loop/CLEngine.h"

template <typename Inside>
void CCMenuPageFrame::Cross(Inside inside) {
  const PointF screen = GetScreenPosition();
  for (CLComponent* child : children_) {
    const bool now = inside(child);
    if (now == child->IsMouseInside()) continue;
    // Events carry child coordinates: pointer x 600, frame 0 and child 550 give 50.
    const float x = MouseX - screen.x - child->GetX(), y = MouseY - screen.y - child->GetY();
    if (now) {
      // The flag is set before MouseIn and cleared after MouseOut, so both handlers run with it
      // true.
      child->SetMouseInside(true);
      child->OnEvent(CLEventMouseIn(x, y, MouseButtons[0], MouseButtons[1], MouseButtons[2], 0, 0));
    } else {
      child->OnEvent(CLEventMouseOut(x, y, MouseButtons[0], MouseButtons[1], MouseButtons[2], 0, 0));
      child->SetMouseInside(false);
    }
  }
}

void CCMenuPageFrame::EnableEvents() {
  CLCFrame::EnableEvents();
  const bool overScreen = MouseX >= 0 && MouseX < ScreenWidth && MouseY >= 0 && MouseY < ScreenHeight;
  Cross([&](CLComponent* child) { return overScreen && child->IsMouseOverOnScreen(); });
}

void CCMenuPageFrame::DisableEvents() {
  Cross([](CLComponent*) { return false; });
  CLCFrame::DisableEvents();
}
