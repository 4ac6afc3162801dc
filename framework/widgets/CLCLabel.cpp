/*
 * Stores a text with its style and works out position and colours afresh on each draw, so the
 * setters can be called in any order and take effect at the next Draw. The Setup and Initialize
 * variants all end in Setup, which replaces the whole style and clears size and effect. Width and
 * effect therefore have to be set after it.
 */
#include "framework/widgets/CLCLabel.h"

void CLCLabel::Free() {
  CLComponent::Free();
  font_ = nullptr;
}

void CLCLabel::SetText(const WString& text) { text_ = text; }

void CLCLabel::Setup(LabelStyle style) {
  font_ = style.font;
  scale_ = style.scale;
  SetAlpha(style.alpha);
  text_ = std::move(style.text);
  color_ = style.color;
  alignment_ = style.alignment;
  // With width 0, centred text straddles x and right-aligned text ends at x.
  SetSize(0, 0);
  effect_ = EffectNone;
}

void CLCLabel::SetupWithoutText(CLFont* font, float scale, std::uint8_t alpha, RGBColor color,
                                TextAlign alignment) {
  Setup(LabelStyle{font, scale, alpha, color, alignment, WString()});
}

void CLCLabel::InitializeWithStyle(LabelStyle style) {
  CLComponent::Initialize();
  Setup(std::move(style));
}

void CLCLabel::InitializeWithoutText(CLFont* font, float scale, std::uint8_t alpha,
                                     RGBColor color, TextAlign alignment) {
  InitializeWithStyle(LabelStyle{font, scale, alpha, color, alignment, WString()});
}

void CLCLabel::SetFont(CLFont* font) { font_ = font; }
void CLCLabel::SetScale(float scale) { scale_ = scale; }
void CLCLabel::SetColor(RGBColor color) { color_ = color; }
void CLCLabel::SetAlignment(TextAlign alignment) { alignment_ = alignment; }
WString CLCLabel::GetText() { return text_; }

float CLCLabel::GetTextWidth() { return font_ ? font_->GetStringWidth(text_, scale_) : 0.0f; }

void CLCLabel::SetEffect(TextEffect effect, RGBColor color, float offset) {
  effect_ = effect;
  effectColor_ = color;
  effectOffset_ = offset;
}

void CLCLabel::DrawCopy(float x, float y, std::uint8_t alpha, RGBColor color) {
  // The font takes its colour as 0x00BBGGRR.
  const std::uint32_t bgr = color.red | (color.green << 8) | (color.blue << 16);
  font_->DrawString(text_, scale_, x, y, alpha, bgr);
}

void CLCLabel::Draw() {
  CLComponent::Draw();
  if (!font_) return;
  float x = x_;
  switch (alignment_) {
    case AlignLeft: break;
    // In a width of 200, a text 80 wide starts 60 to the right of x; a text wider than the label
    // starts left of x.
    case AlignCenter: x += (width_ - GetTextWidth()) / 2; break;
    case AlignRight: x += width_ - GetTextWidth(); break;
    default: return;
  }
  const float y = y_, o = effectOffset_;
  const int a = GetAlpha();
  if (effect_ == EffectOutline) {
    // At alpha 255 the copies get 42; below alpha 6 the division gives 0.
    const auto copy = static_cast<std::uint8_t>(a / 6);
    DrawCopy(x + o, y + o, copy, effectColor_);
    DrawCopy(x + o, y - o, copy, effectColor_);
    DrawCopy(x - o, y - o, copy, effectColor_);
    DrawCopy(x - o, y + o, copy, effectColor_);
  } else if (effect_ == EffectShadow) {
    DrawCopy(x + o, y + o, static_cast<std::uint8_t>(a / 4), effectColor_);
  }
  // Drawn last so that the text covers its own outline or shadow.
  DrawCopy(x, y, static_cast<std::uint8_t>(a), color_);
}
