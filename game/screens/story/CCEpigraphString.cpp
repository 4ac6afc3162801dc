/*
 * Types one line of text that ends at the right edge: SetText measures the whole string once to
 * fix its left edge, and Update then moves typed_ and subStep_ on. Layout rebuilds the labels from
 * those two counters, the newest four characters one by one and the older ones as a single string.
 * The widget's rectangle must be set before SetText, which reads it.
 */
#include "game/screens/story/CCEpigraphString.h"

#include "framework/media/Font.h"

void CCEpigraphString::Initialize() {
  for (CLCLabel& glyph : glyphs_) AddChild(&glyph);
  AddChild(&settled_);
  CLCFrame::Initialize();
  for (CLComponent* child : children_)
    static_cast<CLCLabel*>(child)->SetupWithoutText(&StyloFont, Scale, 255, RGBColor{0, 0, 0},
                                                    AlignLeft);
}

bool CCEpigraphString::Begin() {
  if (!CLCFrame::Begin()) return false;
  for (CLComponent* child : children_) static_cast<CLCLabel*>(child)->SetText(WString());
  return true;
}

void CCEpigraphString::SetText(const WString& text) {
  text_ = text;
  subStep_ = 0;
  typed_ = 0;
  active_ = true;
  textWidth_ = StyloFont.GetStringWidth(text_, Scale);
  left_ = GetX() + GetWidth() - textWidth_;
}

void CCEpigraphString::Update() {
  if (!active_) return;
  if (++frameCounter_ >= period_) {
    frameCounter_ = 0;
  } else {
    // Every third update only resets the clock, so four substeps take six updates. At full length
    // the first test fails and subStep_ stays at 0.
    if (typed_ < Length() && ++subStep_ == 4) {
      ++typed_;
      subStep_ = 0;
    }
    Layout();
  }
  CLCFrame::Update();
}

void CCEpigraphString::Layout() {
  const int n = typed_;
  float offset = 0;
  if (n > FreshGlyphs) {
    // A growing string: a line may be as long as the configuration allows.
    const WString settled = text_.substr(0, static_cast<std::size_t>(n - FreshGlyphs));
    settled_.SetText(settled);
    settled_.SetPosition(left_, GetY());
    offset = StyloFont.GetStringWidth(settled, Scale);
  } else {
    settled_.SetText(WString());
  }
  int label = 0;
  for (int k = n - FreshGlyphs; k < n; ++k) {
    if (k < 0) {
      glyphs_[0].Hide();
      continue;
    }
    const int age = n - 1 - k;
    const WString glyph(1, text_[static_cast<std::size_t>(k)]);
    CLCLabel& shown = glyphs_[label++];
    shown.Show();
    shown.SetText(glyph);
    shown.SetPosition(left_ + offset, GetY());
    // The newest character starts at 0 and the oldest of the four ends at 64 * 3 + 16 * 3 = 240,
    // so the sum fits a byte.
    shown.SetAlpha(static_cast<std::uint8_t>(64 * age + 16 * subStep_));
    offset += StyloFont.GetStringWidth(glyph, Scale);
  }
}
