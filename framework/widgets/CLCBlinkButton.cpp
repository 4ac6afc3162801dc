/*
 * Draws a caption over an optional picture, both at one alpha that GetDrawAlpha works out from the
 * widget state and pulse_. Mouse events change pointer_, Update moves pulse_ on by a step, and
 * Draw reads the two. Colours and effect stay in the button, and Draw hands them to the caption
 * together with the current rectangle.
 */
#include "framework/widgets/CLCBlinkButton.h"

void CLCBlinkButton::Initialize() {
  CLComponent::Initialize();
  caption_.InitializeWithStyle(LabelStyle{nullptr, 0, 255, RGBColor{}, AlignCenter, WString()});
  caption_.SetRect(x_, y_, width_, height_);
  caption_.SetVisible(visible_);
  pointer_.pressed = false;
  pointer_.inside = false;
  pointer_.Settle();
  pulse_ = 0;
}

void CLCBlinkButton::Free() {
  CLComponent::Free();
  caption_.Free();
}

bool CLCBlinkButton::Pause() {
  const bool paused = CLComponent::Pause();
  if (paused) caption_.Pause();
  return paused;
}

bool CLCBlinkButton::Resume() {
  const bool resumed = CLComponent::Resume();
  if (resumed) caption_.Resume();
  return resumed;
}

void CLCBlinkButton::Update() {
  if (!pointer_.Enabled()) return;
  const bool inside = pointer_.inside;
  // While the pointer is inside, the wrap keeps the remainder: 510 becomes 520, then 8. Outside, a
  // resting 0 is mirrored to 512 and returns to 0. Leaving at 100 gives 110, then 402, with a
  // factor of 146 against 145 before the mirroring.
  if (pulse_ != 0 || inside) pulse_ += 10;
  // Leaving while dimming: jump to the brightening half at the same
  // brightness, and rest at full once it gets there.
  if (!inside && pulse_ < 256) pulse_ = 512 - pulse_;
  if (pulse_ >= 512) pulse_ = inside ? pulse_ - 512 : 0;
}

std::uint8_t CLCBlinkButton::GetDrawAlpha() {
  const int a = GetAlpha();
  switch (pointer_.state) {
    case WidgetDisabled: return static_cast<std::uint8_t>(a * 127 / 255);
    case WidgetPressed: return static_cast<std::uint8_t>(a);
    default: break;
  }
  // Pulses 255 and 256 both give 0, so the turn at the dimmest point shows no jump. Alpha 200 at
  // pulse 155 gives factor 100 and a result of 78.
  const int factor = pulse_ <= 255 ? 255 - pulse_ : pulse_ - 256;
  return static_cast<std::uint8_t>(a * factor / 255);
}

void CLCBlinkButton::Draw() {
  if (!visible_) return;
  CLComponent::Draw();
  caption_.SetRect(x_, y_, width_, height_);
  caption_.SetEffect(textEffect_, effectColor_, effectOffset_);
  caption_.SetColor(textColor_);
  const std::uint8_t alpha = GetDrawAlpha();
  caption_.SetAlpha(alpha);
  // The picture blinks together with the text.
  if (texture_) {
    const float w = texture_->GetWidth(), h = texture_->GetHeight();
    texture_->Render(x_, y_, width_, height_, 0, alpha, 0, 0, 0, 0, w, h);
  }
  caption_.Draw();
}

void CLCBlinkButton::OnEvent(CLEvent event) {
  if (!pointer_.Enabled() || pointer_.Cross(event)) return;
  // Release stands before the callback_ test, so a press is ended even when no callback is set.
  if (event.type == MouseDown && pointer_.inside) {
    pulse_ = 0;
    pointer_.Press();
  } else if (event.type == MouseUp && pointer_.Release() && callback_) {
    callback_(this);
  }
}

void CLCBlinkButton::Setup(const WString& text, CLFont* font, float scale, TextAlign alignment,
                           RGBColor textColor, TextEffect textEffect, RGBColor effectColor,
                           float effectOffset) {
  caption_.SetAlignment(alignment);
  caption_.SetFont(font);
  caption_.SetScale(scale);
  caption_.SetText(text);
  textColor_ = textColor;
  textEffect_ = textEffect;
  effectColor_ = effectColor;
  effectOffset_ = effectOffset;
}

void CLCBlinkButton::SetTexture(CLTexture* texture, bool resize) {
  texture_ = texture;
  if (resize && texture) {
    SetWidth(texture->GetWidth());
    SetHeight(texture->GetHeight());
  }
}

void CLCBlinkButton::Enable() {
  if (pointer_.Enabled()) return;
  pulse_ = pointer_.Enable(IsMouseOverOnScreen()) ? 255 : 0;
}

// pulse_ stands still from here on, as Update returns early; Enable sets it anew.
void CLCBlinkButton::Disable() { pointer_.state = WidgetDisabled; }

void CLCBlinkButton::Reset() {
  pointer_.Reset(IsMouseOverOnScreen());
  pulse_ = 0;
}

void CLCBlinkButton::SetCallback(BlinkButtonCallback callback) { callback_ = callback; }

// Needs neither a press nor the pointer over the button. The callback comes last, so changes it
// makes to the button are not overwritten here.
void CLCBlinkButton::Click() {
  if (!pointer_.Enabled()) return;
  pulse_ = 0;
  pointer_.Settle();
  if (callback_) callback_(this);
}

bool CLCBlinkButton::IsEnabled() { return pointer_.Enabled(); }

float CLCBlinkButton::GetTextWidth() { return caption_.GetTextWidth(); }

void CLCBlinkButton::CollectTextures(std::vector<CLTexture*>& out) {
  if (texture_) out.push_back(texture_);
}
