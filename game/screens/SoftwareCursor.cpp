/*
 * Switches between the drawn cursor and the system one, and moves the drawn one with the pointer
 * taken from MouseX and MouseY.
 */
#include "game/screens/SoftwareCursor.h"

#include "framework/widgets/CLCImage.h"
#include "framework/loop/CLEngine.h"
#include "framework/loop/CLEvent.h"
#include "game/rules/PlayerData.h"

void ShowSoftwareCursor(CLCImage& cursor, bool show) {
  cursor.SetVisible(show);
  if (Hge) Hge->System_SetStateBool(EngineBoolState::HideMouse, show);
}

void ApplySoftwareCursorOption(CLCImage& cursor) { ShowSoftwareCursor(cursor, CustomCursorOption); }

void FollowPointer(CLCImage& cursor) { cursor.SetPosition(MouseX, MouseY); }

void FollowPointerCrossing(CLCImage& cursor, int eventType) {
  // With the option off, a MouseIn must not bring up the picture beside the system cursor.
  if (!CustomCursorOption) return;
  if (eventType == MouseIn) cursor.Show();
  else if (eventType == MouseOut) cursor.Hide();
}
