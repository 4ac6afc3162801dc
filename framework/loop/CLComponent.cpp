/*
 * Keeps the state, rectangle and alpha of one component and hands mouse events to a list of them.
 * Initialize leads to the not-loaded state, Resume to loaded, Pause back again, and Free to
 * uninitialized; Update and Draw end the process unless the state is loaded. Begin and End toggle
 * a separate flag that those checks ignore. Positions are relative to the parent, so screen
 * positions are found by walking up the parent chain.
 */
#include "framework/loop/CLComponent.h"

#include "framework/loop/CLEngine.h"
#include "framework/base/Log.h"

void CLComponent::CheckCanInitialize() const {
  if (state_ != StateUninitialized) FatalError(u"CLComponent::Initialize: Twice initialize");
}

void CLComponent::CheckRunning(bool forDraw) const {
  if (state_ == StateLoaded) return;
  FatalError(forDraw ? u"CLComponent::Draw: LComponent draw in incorrect state"
                     : u"CLComponent::Update: LComponent update in incorrect state");
}

void CLComponent::Initialize() {
  CheckCanInitialize();
  state_ = StateNotLoaded;
  begun_ = false;
}

void CLComponent::Free() {
  // Pausing an uninitialized component is fatal, so Free needs an earlier Initialize. The test for
  // not loaded avoids the warning Pause would log.
  if (state_ != StateNotLoaded) Pause();
  if (begun_) End();
  state_ = StateUninitialized;
}

bool CLComponent::Begin() {
  // The result says whether anything changed; CLCFrame relies on it to decide whether to pass the
  // call on.
  if (begun_) return false;
  begun_ = true;
  return true;
}

bool CLComponent::End() {
  if (!begun_) return false;
  begun_ = false;
  return true;
}

void CLComponent::Update() {
  CheckRunning(false);
  ++updates_;
}

void CLComponent::Draw() {
  CheckRunning(true);
  ++draws_;
}

bool CLComponent::Pause() {
  switch (state_) {
    // FatalError does not return, so this case cannot fall through into the next.
    case StateUninitialized: FatalError(u"CLComponent::Pause: Pause without initialize");
    case StateNotLoaded:
      Log(LogWarning, u"CLComponent::Pause: Pause in notloaded state");
      return false;
    case StateLoaded: break;
  }
  state_ = StateNotLoaded;
  return true;
}

bool CLComponent::Resume() {
  switch (state_) {
    case StateUninitialized: FatalError(u"CLComponent::Resume: Resume without initialize");
    case StateLoaded:
      Log(LogWarning, u"CLComponent::Resume: Resume in loaded state");
      return false;
    case StateNotLoaded: break;
  }
  state_ = StateLoaded;
  return true;
}

bool CLComponent::IsPointInside(float px, float py) {
  // The right and bottom edges are outside, so of two components side by side only one claims the
  // shared edge. A zero or negative size contains no point.
  return x_ <= px && px < x_ + width_ && y_ <= py && py < y_ + height_;
}

// Compares the pointer with the stored rectangle as it stands; parent offsets are counted only in
// IsMouseOverOnScreen.
bool CLComponent::IsMouseOver() { return IsPointInside(MouseX, MouseY); }

PointF CLComponent::GetScreenPosition() {
  PointF position = GetPosition();
  for (CLComponent* frame = parent_; frame; frame = frame->GetParent()) {
    position.x += frame->GetX();
    position.y += frame->GetY();
  }
  return position;
}

bool CLComponent::IsMouseOverOnScreen() {
  // The inside test works on the stored (relative) rectangle, so the
  // parents' offsets come off the pointer instead.
  const PointF screen = GetScreenPosition();
  // With a parent at x 100 and this component at 10, screen.x - x_ is 100, so a pointer at 115 is
  // tested as 15.
  return IsPointInside(MouseX - (screen.x - x_), MouseY - (screen.y - y_));
}

void CLComponent::OnEvent(CLEvent) {}

float CLComponent::GetX() { return x_; }
float CLComponent::GetY() { return y_; }
float CLComponent::GetWidth() { return width_; }
float CLComponent::GetHeight() { return height_; }
PointF CLComponent::GetPosition() { return PointF{x_, y_}; }
SizeF CLComponent::GetSize() {
  // Negative sizes are clamped here only; GetWidth, GetHeight and GetRect return them as stored.
  return SizeF{width_ < 0 ? 0 : width_, height_ < 0 ? 0 : height_};
}
RectF CLComponent::GetRect() {
  RectF rect;
  rect.x = x_;
  rect.y = y_;
  rect.width = width_;
  rect.height = height_;
  return rect;
}
bool CLComponent::IsVisible() { return visible_; }
std::uint8_t CLComponent::GetAlpha() { return alpha_; }

CLComponent* CLComponent::SetX(float x) {
  x_ = x;
  return this;
}
CLComponent* CLComponent::SetY(float y) {
  y_ = y;
  return this;
}
CLComponent* CLComponent::SetWidth(float width) {
  width_ = width;
  return this;
}
CLComponent* CLComponent::SetHeight(float height) {
  height_ = height;
  return this;
}
CLComponent* CLComponent::SetPosition(float x, float y) {
  x_ = x;
  y_ = y;
  return this;
}
CLComponent* CLComponent::SetSize(float width, float height) {
  width_ = width;
  height_ = height;
  return this;
}
CLComponent* CLComponent::SetRect(float x, float y, float width, float height) {
  SetPosition(x, y);
  return SetSize(width, height);
}
CLComponent* CLComponent::Show() { return SetVisible(true); }
CLComponent* CLComponent::Hide() { return SetVisible(false); }
CLComponent* CLComponent::SetVisible(bool visible) {
  visible_ = visible;
  return this;
}
CLComponent* CLComponent::SetAlpha(std::uint8_t alpha) {
  alpha_ = alpha;
  return this;
}

void DispatchMouseEvent(const std::vector<CLComponent*>& components, const CLEvent& event) {
  if (!event.IsMouse()) return;
  const float x = event.data.mouse.x, y = event.data.mouse.y;
  // By index: a handler that adds a component must not break the walk.
  for (std::size_t i = 0; i < components.size(); ++i) {
    CLComponent* component = components[i];
    // Each component gets a fresh copy, so one's shifted coordinates do not reach the next. An
    // event at (50, 40) arrives at a component placed at (30, 10) as (20, 30), the space in which
    // a frame's children are positioned.
    CLEvent copy = event;
    copy.data.mouse.x = x - component->GetX();
    copy.data.mouse.y = y - component->GetY();
    // Uses the unshifted point, because the inside test already takes the component's position
    // into account.
    const bool inside = component->IsPointInside(x, y);
    switch (event.type) {
      case MouseDown:
      case MouseUp:
      case MouseWheel:
        // The walk does not stop at a hit, so overlapping components all receive the event. A
        // release outside the component that got the press is not delivered to it.
        if (inside) component->OnEvent(copy);
        break;
      default:  // MouseMove, MouseIn, MouseOut alike
        if (inside) {
          // The type is worked out anew from the component's own flag. When a frame receives
          // MouseOut, a child that was under the pointer thus gets its own MouseOut as well.
          copy.type = component->IsMouseInside() ? MouseMove : MouseIn;
          component->SetMouseInside(true);
          component->OnEvent(copy);
        } else if (component->IsMouseInside()) {
          copy.type = MouseOut;
          component->OnEvent(copy);
          // Cleared after the handler, so IsMouseInside still holds while MouseOut is being
          // handled.
          component->SetMouseInside(false);
        }
        break;
    }
  }
}
