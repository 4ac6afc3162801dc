#include "game/screens/subscenes/SubSceneInput.h"

#include "framework/CLEngine.h"
#include "game/rules/PlayerData.h"

void BeginSoftwareCursor(CLCImage& cursor, CLTexture& arrow) {
  cursor.SetTexture(&arrow);
  Hge->System_SetStateBool(EngineBoolState::HideMouse, CustomCursorOption);
  cursor.SetVisible(CustomCursorOption);
}

void FollowPointer(CLCImage& cursor) { cursor.SetPosition(MouseX, MouseY); }

void SoftwareCursorEvent(CLCImage& cursor, const CLEvent& event) {
  if (!CustomCursorOption) return;
  if (event.type == MouseIn) cursor.Show();
  else if (event.type == MouseOut) cursor.Hide();
}

bool IsCloseRequest(const CLEvent& event) {
  return (event.type == KeyPress && event.data.keyboard.key == EscapeKey) ||
         (event.type == MouseDown && event.data.mouse.button == ButtonRight);
}
