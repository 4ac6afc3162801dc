/*
 * Builds the hint from a row of fixed-width tiles and moves it as one frame. SetText measures the
 * text and lays the tiles out, which needs the font that Initialize sets; Update then only moves
 * the frame.
 */
#include "game/level/CCToolTip.h"

#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"

void CCToolTip::Initialize() {
  for (CLCImage& image : background) AddChild(&image);
  AddChild(&text);
  CLCFrame::Initialize();
  textures[0].LoadFromResource(u"/Game/SmallInfo/Left");
  textures[1].LoadFromResource(u"/Game/SmallInfo/Mid");
  textures[2].LoadFromResource(u"/Game/SmallInfo/Right");
  background[0].SetTexture(&textures[0]);
  for (int k = 1; k <= MiddleTiles; ++k) background[k].SetTexture(&textures[1]);
  background[9].SetTexture(&textures[2]);
  text.SetAlignment(AlignCenter);
  text.SetColor(RGBColor{});
  text.SetFont(&GabriolaFont);
  text.SetScale(0.7f);
}

void CCToolTip::SetText(const WString& value) {
  text.SetText(value);
  Layout();
}

void CCToolTip::Layout() {
  int w = static_cast<int>(text.GetTextWidth()) + 6;
  // Rounded up to whole tiles: a text of 100 becomes 106 with the margin, then 138, or three
  // tiles.
  if (w % Pitch != 0) w += Pitch - w % Pitch;
  // The two caps alone take up two tiles.
  if (w < 2 * Pitch) w = 2 * Pitch;
  const float ox = childOffsetX, oy = childOffsetY;
  background[0].SetPosition(ox, oy);
  background[0].Show();
  background[9].SetPosition(ox + static_cast<float>(w - Pitch), oy);
  background[9].Show();
  for (int k = 1; k <= MiddleTiles; ++k) {
    background[k].SetPosition(ox + static_cast<float>(Pitch * k), oy);
    // Shown only if it ends before the right edge, where the right cap sits: at width 138 tile 1
    // ends at 92 and shows, tile 2 ends at 138 and stays hidden.
    background[k].SetVisible(Pitch * (k + 1) < w);
  }
  text.SetRect(ox, oy, static_cast<float>(w), 20);
  SetSize(static_cast<float>(w), 20);
}

void CCToolTip::Update() {
  float x = MouseX, y = MouseY - 18;
  // The tiles are drawn at the child offset, so it counts towards the right edge.
  if (x + childOffsetX + GetWidth() >= 1024) x = 1024 - childOffsetX - GetWidth();
  if (y + childOffsetY + GetHeight() >= 768) y = 768 - childOffsetY - GetHeight();
  SetPosition(x, y);
  CLCFrame::Update();
}
