/*
 * Joins an icon button and a mark into one frame whose children update only while it takes events.
 */
#include "game/screens/shop/COnePowerup.h"

#include "game/screens/shop/CSceneLevelUps.h"

void COnePowerup::Initialize() {
  if (children_.empty()) {
    AddChild(&icon);
    AddChild(&mark);
  }
  CLCFrame::Initialize();
  icon.SetCallback(LevelUpsOnButton);
}

void COnePowerup::Update() {
  if (AreEventsEnabled()) CLCFrame::Update();
}

void COnePowerup::EnableEvents() {
  const bool wasEnabled = AreEventsEnabled();
  CLCFrame::EnableEvents();
  if (wasEnabled) return;
  // The pointer may have moved while events were off, so the icon's hover state is read afresh.
  const bool over = icon.IsMouseOverOnScreen();
  icon.SetMouseInside(over);
  if (icon.IsEnabled()) icon.Reset();
}
