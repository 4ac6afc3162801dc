/*
 * Draws a button from four images and one shared caption, choosing pictures and alphas by
 * pointer_.state and fade_. Mouse events change the pointer state, Update steps the fade, and Draw
 * shows one picture for the disabled and pressed states or a blend of normal and hover for the
 * others. Each state's look is kept in styles_, which outlives Free and refills the images on the
 * next Initialize.
 */
#include "framework/widgets/CLCButton.h"

namespace {
// a * b * c / 65025, in integers, truncating.
std::uint8_t Scale2(int a, int b, int c) { return static_cast<std::uint8_t>(a * b * c / 65025); }
// Two alphas of 0..255 give one in the same range: 200 and 128 make 25600 / 255 = 100.
std::uint8_t Scale1(int a, int b) { return static_cast<std::uint8_t>(a * b / 255); }
}  // namespace

void CLCButton::Initialize() {
  CLComponent::Initialize();
  for (int i = 0; i < 4; ++i) {
    images_[i].Initialize();
    // Free took the pictures away; a button initialised again keeps its styles.
    images_[i].SetTexturePointer(styles_[i].texture);
    images_[i].SetRect(x_, y_, width_, height_);
    images_[i].SetVisible(visible_);
  }
  // The font and text are cleared here too, so SetCaption has to follow; styles_, fadeMode_ and
  // callback_ keep their values.
  caption_.InitializeWithStyle(LabelStyle{nullptr, 0, 255, RGBColor{}, AlignCenter, WString()});
  caption_.SetRect(x_, y_, width_, height_);
  caption_.SetVisible(visible_);
  pointer_.inside = false;
  pointer_.pressed = false;
  pointer_.Settle();
  fade_ = 0;
}

void CLCButton::Free() {
  CLComponent::Free();
  for (CLCImage& image : images_) image.Free();
  caption_.Free();
}

bool CLCButton::Pause() {
  const bool paused = CLComponent::Pause();
  if (paused) {
    for (CLCImage& image : images_) image.Pause();
    caption_.Pause();
  }
  return paused;
}

bool CLCButton::Resume() {
  const bool resumed = CLComponent::Resume();
  if (resumed) {
    for (CLCImage& image : images_) image.Resume();
    caption_.Resume();
  }
  return resumed;
}

void CLCButton::Update() {
  // The fade stands still while disabled; Enable and Reset both set it anew.
  if (pointer_.Enabled()) fade_ = StepHoverFade(fade_, pointer_.inside, 20);
}

void CLCButton::DrawImage(WidgetState state, std::uint8_t alpha) {
  CLCImage& image = images_[state];
  // Setting the rectangle at each draw makes the picture fill the button, whatever size SetTexture
  // gave the image.
  image.SetRect(x_, y_, width_, height_);
  image.SetAlpha(alpha);
  image.Draw();
}

// The one caption_ may be drawn twice in a frame with different styles, so every call sets all
// that differs between them. `alpha` must already include the style's captionAlpha, which is not
// applied here.
void CLCButton::DrawCaption(WidgetState style, std::uint8_t alpha) {
  const ButtonStateStyle& s = styles_[style];
  caption_.SetRect(x_, y_, width_, height_);
  caption_.SetAlpha(alpha);
  caption_.SetEffect(s.textEffect, s.effectColor, s.effectOffset);
  caption_.SetColor(s.textColor);
  caption_.Draw();
}

void CLCButton::Draw() {
  if (!visible_) return;
  CLComponent::Draw();
  const int a = GetAlpha(), f = fade_;
  const WidgetState s = pointer_.state;
  if (s == WidgetDisabled || s == WidgetPressed) {
    DrawImage(s, static_cast<std::uint8_t>(a));
    DrawCaption(s, Scale1(a, styles_[s].captionAlpha));
    return;
  }
  // Normal and hover take the same path: from here fade_ decides the mix, not the state, so the
  // highlight can still fade out after the pointer has left.
  const FadeAlphas pictures = GetFadeAlphas(fadeMode_, static_cast<std::uint8_t>(a), f);
  DrawImage(WidgetNormal, pictures.normal);
  DrawImage(WidgetHover, pictures.hover);
  const int normal = styles_[WidgetNormal].captionAlpha, hover = styles_[WidgetHover].captionAlpha;
  // The captions follow the mode as well. With both caption alphas and the button at 255 and a
  // fade of 102, FadeCross draws normal at 153 and hover at 102, while FadeHoverIn keeps normal at
  // 255 under hover at 102. FadeNormalOut draws hover first, at full, so that the normal caption
  // fades away on top of it.
  switch (fadeMode_) {
    case FadeCross:
      DrawCaption(WidgetNormal, Scale2(a, normal, 255 - f));
      DrawCaption(WidgetHover, Scale2(a, hover, f));
      break;
    case FadeHoverIn:
      DrawCaption(WidgetNormal, Scale1(a, normal));
      DrawCaption(WidgetHover, Scale2(a, hover, f));
      break;
    case FadeNormalOut:
      DrawCaption(WidgetHover, Scale1(a, hover));
      DrawCaption(WidgetNormal, Scale2(a, 255 - f, normal));
      break;
  }
}

void CLCButton::OnEvent(CLEvent event) {
  // A disabled button still follows the pointer, but reports nothing.
  if (pointer_.Cross(event)) return;
  if (event.type == MouseDown && pointer_.inside) {
    // The pressed picture ignores the fade; setting it to full means that a release inside shows
    // the whole highlight instead of a half-finished fade.
    fade_ = 255;
    pointer_.Press();
  } else if (event.type == MouseUp && pointer_.Release() && callback_) {
    callback_(this);
  }
}

void CLCButton::SetStateStyle(std::uint32_t state, CLTexture* texture, RGBColor textColor,
                              std::uint8_t captionAlpha, TextEffect textEffect,
                              RGBColor effectColor, float effectOffset) {
  if (state >= 4) return;
  styles_[state] = ButtonStateStyle{texture, textColor, captionAlpha, textEffect, effectColor,
                                    effectOffset};
  images_[state].SetTexture(texture);
}

void CLCButton::SetStyle(CLTexture* texture, RGBColor textColor, std::uint8_t captionAlpha,
                         TextEffect textEffect, RGBColor effectColor, float effectOffset) {
  for (std::uint32_t state = 0; state < 4; ++state)
    SetStateStyle(state, texture, textColor, captionAlpha, textEffect, effectColor, effectOffset);
}

void CLCButton::SetFadeMode(FadeMode mode) { fadeMode_ = mode; }

void CLCButton::SetCaption(const WString& text, CLFont* font, float scale, TextAlign alignment) {
  caption_.SetAlignment(alignment);
  caption_.SetFont(font);
  caption_.SetScale(scale);
  caption_.SetText(text);
}

void CLCButton::Enable() {
  // Without this return, a second call would restart a fade already under way.
  if (pointer_.Enabled()) return;
  fade_ = pointer_.Enable(IsMouseOverOnScreen()) ? 255 : 0;
}

void CLCButton::Disable() {
  pointer_.state = WidgetDisabled;
  fade_ = 0;
}

void CLCButton::Reset() {
  pointer_.Reset(IsMouseOverOnScreen());
  fade_ = 0;
}

void CLCButton::SetCallback(ButtonCallback callback) { callback_ = callback; }

// Repeats are not filtered here: after SetStyle all four images hold the same texture.
void CLCButton::CollectTextures(std::vector<CLTexture*>& out) {
  for (CLCImage& image : images_) image.CollectTextures(out);
}
