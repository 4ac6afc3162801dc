/*
 * Keeps two parallel sets of four pictures, box and mark, both indexed by the same widget state.
 * Mouse events pass through OnEvent into the pointer record, which decides the state and whether a
 * release counts as a click. Update moves only the hover fade, and Draw turns state, fade and
 * value into alphas. Free makes the pictures drop their textures, and Initialize hands them over
 * again.
 */
#include "framework/widgets/CLCCheckBox.h"

namespace {
void InitializeImage(CLCImage& image, CLTexture* texture, float x, float y) {
  image.Initialize();
  image.SetTexture(texture);
  image.SetPosition(x, y);
  image.Show();
}
}  // namespace

void CLCCheckBox::Initialize() {
  CLComponent::Initialize();
  for (int i = 0; i < 4; ++i) {
    InitializeImage(boxImages_[i], boxTextures[i], x_, y_);
    InitializeImage(checkImages_[i], checkTextures[i], x_, y_);
  }
  pointer_.inside = false;
  pointer_.pressed = false;
  // Settle leaves a disabled widget disabled, so initialising again does not enable it.
  pointer_.Settle();
  fade_ = 0;
  checked = false;
}

void CLCCheckBox::Free() {
  CLComponent::Free();
  for (int i = 0; i < 4; ++i) {
    boxImages_[i].Free();
    checkImages_[i].Free();
  }
}

bool CLCCheckBox::Pause() {
  const bool paused = CLComponent::Pause();
  if (paused) {
    for (int i = 0; i < 4; ++i) {
      boxImages_[i].Pause();
      checkImages_[i].Pause();
    }
  }
  return paused;
}

bool CLCCheckBox::Resume() {
  const bool resumed = CLComponent::Resume();
  if (resumed) {
    for (int i = 0; i < 4; ++i) {
      boxImages_[i].Resume();
      checkImages_[i].Resume();
    }
  }
  return resumed;
}

void CLCCheckBox::Update() {
  // At 10 a step, a full fade from 0 to 255 takes 26 steps; a disabled box holds its fade.
  if (pointer_.Enabled()) fade_ = StepHoverFade(fade_, pointer_.inside, 10);
}

void CLCCheckBox::DrawImage(CLCImage& image, std::uint8_t alpha) {
  // Stretched to the box.
  image.SetRect(x_, y_, width_, height_);
  image.SetAlpha(alpha);
  image.Draw();
}

void CLCCheckBox::Draw() {
  if (!visible_) return;
  CLComponent::Draw();
  const std::uint8_t a = GetAlpha();
  const WidgetState s = pointer_.state;
  if (s == WidgetDisabled || s == WidgetPressed) {
    DrawImage(boxImages_[s], a);
    DrawImage(checkImages_[s], a);
    return;
  }
  DrawImage(boxImages_[WidgetNormal], a);
  // The normal box stays at full alpha underneath, so the box never turns see-through halfway; at
  // alpha 200 and fade 51 the hover box gets 40.
  DrawImage(boxImages_[WidgetHover], GetFadeAlphas(FadeHoverIn, a, fade_).hover);
  if (checked) {
    const FadeAlphas marks = GetFadeAlphas(FadeCross, a, fade_);
    DrawImage(checkImages_[WidgetNormal], marks.normal);
    DrawImage(checkImages_[WidgetHover], marks.hover);
  }
}

void CLCCheckBox::OnEvent(CLEvent event) {
  if (!pointer_.Enabled() || pointer_.Cross(event)) return;
  if (event.type == MouseDown && pointer_.inside) {
    // A press skips the rest of the fade, so the highlight is full when the state returns to
    // hover.
    fade_ = 255;
    pointer_.Press();
  } else if (event.type == MouseUp && pointer_.Release()) {
    // Flipped before the call, so the callback finds the new value in the box as well as in its
    // argument.
    checked = !checked;
    if (callback_) callback_(this, checked);
  }
}

void CLCCheckBox::Enable() {
  // An enabled box keeps its running fade and press.
  if (pointer_.Enabled()) return;
  fade_ = pointer_.Enable(IsMouseOverOnScreen()) ? 255 : 0;
}

void CLCCheckBox::Disable() { pointer_.state = WidgetDisabled; }

void CLCCheckBox::SetCallback(CheckBoxCallback callback) { callback_ = callback; }

void CLCCheckBox::CollectTextures(std::vector<CLTexture*>& out) {
  for (CLCImage& image : boxImages_) image.CollectTextures(out);
  for (CLCImage& image : checkImages_) image.CollectTextures(out);
}
