/*
 * Tests one event against two close gestures; releases and other keys fail.
 */
#include "game/screens/subscenes/SubSceneInput.h"

bool IsCloseRequest(const CLEvent& event) {
  return (event.type == KeyPress && event.data.keyboard.key == EscapeKey) ||
         (event.type == MouseDown && event.data.mouse.button == ButtonRight);
}
