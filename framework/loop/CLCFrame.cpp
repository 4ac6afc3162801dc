/*
 * Makes a group of components behave as one. Each life cycle call runs the base step for the frame
 * itself and then goes to the children in the order they were added, which is also the drawing
 * order. Begin, End, Pause and Resume reach the children only if the frame's own state changed, so
 * a repeated call stops here.
 */
#include "framework/loop/CLCFrame.h"

void CLCFrame::AddChild(CLComponent* child) {
  children_.push_back(child);
  child->SetParent(this);
}

void CLCFrame::Initialize() {
  CLComponent::Initialize();
  for (CLComponent* child : children_) child->Initialize();
}

void CLCFrame::Free() {
  CLComponent::Free();  // its Pause and End are the frame's, so they reach the children
  for (CLComponent* child : children_) child->Free();
}

bool CLCFrame::Begin() {
  if (!CLComponent::Begin()) return false;
  for (CLComponent* child : children_) child->Begin();
  return true;
}

bool CLCFrame::End() {
  if (!CLComponent::End()) return false;
  for (CLComponent* child : children_) child->End();
  return true;
}

void CLCFrame::Update() {
  CLComponent::Update();
  for (CLComponent* child : children_) child->Update();
}

void CLCFrame::Draw() {
  CLComponent::Draw();
  const unsigned frameAlpha = GetAlpha();
  for (CLComponent* child : children_) {
    if (!child->IsVisible()) continue;
    const PointF position = child->GetPosition();
    const std::uint8_t alpha = child->GetAlpha();
    child->SetPosition(x_ + position.x, y_ + position.y);
    // Alphas multiply as fractions of 255: 128 in a frame at 128 gives 64.
    child->SetAlpha(static_cast<std::uint8_t>(frameAlpha * alpha / 255));
    child->Draw();
    // The child's own values must come back after drawing, or the frame's offset and fade would
    // add up with every frame drawn.
    child->SetPosition(position.x, position.y);
    child->SetAlpha(alpha);
  }
}

bool CLCFrame::Pause() {
  const bool paused = CLComponent::Pause();
  if (paused) {
    for (CLComponent* child : children_) child->Pause();
  }
  return paused;
}

bool CLCFrame::Resume() {
  const bool resumed = CLComponent::Resume();
  if (resumed) {
    for (CLComponent* child : children_) child->Resume();
  }
  return resumed;
}

void CLCFrame::OnEvent(CLEvent event) {
  // Disabling events cuts off the whole subtree, since children get mouse events only through
  // here.
  if (eventsEnabled_) DispatchMouseEvent(children_, event);
}

void CLCFrame::EnableEvents() { eventsEnabled_ = true; }
void CLCFrame::DisableEvents() { eventsEnabled_ = false; }
bool CLCFrame::AreEventsEnabled() { return eventsEnabled_; }

void CLCFrame::CollectTextures(std::vector<CLTexture*>& out) {
  for (CLComponent* child : children_) child->CollectTextures(out);
}
