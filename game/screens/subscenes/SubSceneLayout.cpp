/*
 * Places items from their caption widths as measured at the call, so set text first and call again
 * after changing it.
 */
#include "game/screens/subscenes/SubSceneLayout.h"

void PlaceButtonEndingAt(CLCBlinkButton& button, float right, float y) {
  const float w = button.GetTextWidth();
  button.SetRect(right - w, y, w < 0 ? 0 : w, 30);
}

void CenterRow(CLCImage& image, CLCLabel& label, float center, float gap) {
  const float imageWidth = image.GetWidth();
  image.SetX(center - (imageWidth + gap + label.GetTextWidth()) / 2);
  label.SetX(image.GetX() + imageWidth + gap);
}
