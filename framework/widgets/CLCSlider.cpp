/*
 * Maps between a value, a thumb position and a mouse position. Setup fixes the range and the
 * pixels per step, which Draw uses to place the thumb; TrackMouse goes the other way, from a point
 * to a value, by cutting the width into bands. Presses and drags reach TrackMouse through OnEvent,
 * and only that path calls the callback. Setup also stores the textures apart from the pictures,
 * so that Initialize can hand them back after Free.
 */
#include "framework/widgets/CLCSlider.h"

#include <algorithm>
#include <cmath>

#include "framework/base/Log.h"

namespace {
void InitializeImage(CLCImage& image, CLTexture* texture, float x, float y) {
  image.Initialize();
  // Free took the picture away; a slider initialised again keeps its own.
  image.SetTexturePointer(texture);
  image.SetPosition(x, y);
  image.Show();
}

// A missing picture counts as width 0, so the callers need no null check of their own.
int PictureWidth(CLTexture* texture) { return texture ? texture->GetWidth() : 0; }
}  // namespace

void CLCSlider::Initialize() {
  CLComponent::Initialize();
  InitializeImage(trackImage_, trackTexture_, x_, y_);
  for (int i = 0; i < 4; ++i) InitializeImage(thumbImages_[i], thumbTextures_[i], x_, y_);
  pointer_.inside = false;
  pointer_.pressed = false;
  // Keeps a disabled slider disabled.
  pointer_.Settle();
  fade_ = 0;
}

void CLCSlider::Free() {
  CLComponent::Free();
  trackImage_.Free();
  for (CLCImage& image : thumbImages_) image.Free();
}

bool CLCSlider::Pause() {
  const bool paused = CLComponent::Pause();
  if (paused) {
    trackImage_.Pause();
    for (CLCImage& image : thumbImages_) image.Pause();
  }
  return paused;
}

bool CLCSlider::Resume() {
  const bool resumed = CLComponent::Resume();
  if (resumed) {
    trackImage_.Resume();
    for (CLCImage& image : thumbImages_) image.Resume();
  }
  return resumed;
}

int CLCSlider::Clamp(int value) const {
  // An empty or reversed range holds the minimum alone.
  return std::clamp(value, minimum_, std::max(minimum_, maximum_));
}

void CLCSlider::Setup(CLTexture* track, CLTexture* thumbDisabled, CLTexture* thumbNormal,
                      CLTexture* thumbHover, CLTexture* thumbPressed, int minimum, int maximum,
                      int value) {
  if (maximum < minimum)
    Log(LogWarning, FormatWString(u"CLCSlider::Setup: Maximum %d is below minimum %d", maximum,
                                  minimum));
  minimum_ = minimum;
  maximum_ = maximum;
  // Clamp reads the stored range, so both limits have to be in place first.
  value_ = Clamp(value);
  trackTexture_ = track;
  thumbTextures_[WidgetDisabled] = thumbDisabled;
  thumbTextures_[WidgetNormal] = thumbNormal;
  thumbTextures_[WidgetHover] = thumbHover;
  thumbTextures_[WidgetPressed] = thumbPressed;
  trackImage_.SetTexture(track);
  for (int i = 0; i < 4; ++i) thumbImages_[i].SetTexture(thumbTextures_[i]);
  // Without a track picture the slider keeps the size it had.
  if (track) SetSize(track->GetWidth(), track->GetHeight());
  // In 64 bits: the extremes of int must not overflow the span. A thumb
  // no narrower than the track (or no track) has nowhere to travel.
  const long long span = static_cast<long long>(maximum) - minimum;
  const int travel = PictureWidth(track) - PictureWidth(thumbDisabled);
  // A track of 200 with a thumb of 20 and a range of 0 to 10 gives 180 / 10 = 18 pixels per step.
  // The test on span also prevents a division by zero.
  pixelsPerStep_ = span > 0 && travel > 0 ? static_cast<float>(travel) / span : 0;
}

void CLCSlider::SetFadeMode(FadeMode mode) { fadeMode_ = mode; }
// The thumb needs no update here, since Draw derives its place from the value.
void CLCSlider::SetValue(int value) { value_ = Clamp(value); }

void CLCSlider::Update() {
  if (pointer_.Enabled()) fade_ = StepHoverFade(fade_, pointer_.inside, 10);
}

void CLCSlider::DrawThumb(WidgetState state, float x, float y, std::uint8_t alpha) {
  CLCImage& thumb = thumbImages_[state];
  thumb.SetPosition(x, y);
  thumb.SetAlpha(alpha);
  thumb.Draw();
}

void CLCSlider::Draw() {
  if (!visible_) return;
  CLComponent::Draw();
  const std::uint8_t a = GetAlpha();
  trackImage_.SetPosition(x_, y_);
  trackImage_.SetAlpha(a);
  trackImage_.Draw();
  const float thumbX =
      x_ + static_cast<float>(static_cast<long long>(value_) - minimum_) * pixelsPerStep_;
  const WidgetState s = pointer_.state;
  // The pressed and disabled thumbs stand alone; the fade blends only the normal and hover ones.
  if (s == WidgetDisabled || s == WidgetPressed) {
    DrawThumb(s, thumbX, y_, a);
    return;
  }
  const FadeAlphas alphas = GetFadeAlphas(fadeMode_, a, fade_);
  DrawThumb(WidgetNormal, thumbX, y_, alphas.normal);
  DrawThumb(WidgetHover, thumbX, y_, alphas.hover);
}

void CLCSlider::TrackMouse(float x, float y) {
  // The width is a divisor below, and the negated test also turns away a NaN.
  if (PictureWidth(trackTexture_) == 0 || !(width_ > 0)) return;
  const int old = value_;
  // A point above or below the slider leaves the value as it was.
  if (y >= 0 && y < height_) {
    // The extra one gives the maximum a band of its own: 0 to 10 over a width of 220 makes 11
    // bands of 20 pixels, so x = 45 gives 2. At x = 220 the band is 11, which Clamp brings back to
    // 10.
    const double bands = static_cast<double>(maximum_) - minimum_ + 1;
    const double band = std::trunc(static_cast<double>(x) / width_ * bands);
    // Far outside the bands (a point left of the slider) clamps before
    // the conversion, which could not hold it.
    const double wanted = std::clamp(minimum_ + band, -2147483648.0, 2147483647.0);
    value_ = Clamp(static_cast<int>(wanted));
  }
  // Moving within one band reports nothing.
  if (value_ != old && callback_) callback_(this, value_);
}

void CLCSlider::OnEvent(CLEvent event) {
  if (!pointer_.Enabled() || pointer_.Cross(event)) return;
  if (event.type == MouseDown && pointer_.inside) {
    fade_ = 255;
    pointer_.Press();
    // A press alone already picks a value, without waiting for a move.
    TrackMouse(event.data.mouse.x, event.data.mouse.y);
  } else if (event.type == MouseMove && pointer_.pressed && pointer_.inside) {
    TrackMouse(event.data.mouse.x, event.data.mouse.y);
  } else if (event.type == MouseUp) {
    pointer_.Release();  // no click: the value changed on the way
  }
}

void CLCSlider::Enable() {
  if (pointer_.Enabled()) return;
  fade_ = pointer_.Enable(IsMouseOverOnScreen()) ? 255 : 0;
}

void CLCSlider::Disable() { pointer_.state = WidgetDisabled; }

void CLCSlider::SetCallback(SliderCallback callback) { callback_ = callback; }

void CLCSlider::CollectTextures(std::vector<CLTexture*>& out) {
  trackImage_.CollectTextures(out);
  for (CLCImage& image : thumbImages_) image.CollectTextures(out);
}
