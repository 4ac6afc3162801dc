#pragma once
// Picks an integer between a minimum and a maximum by pressing or dragging
// on a horizontal track: a track picture and a thumb picture chosen by
// WidgetState, with a hover fade; every change the mouse makes is reported
// through a plain function pointer. The width is cut into one equal band
// per value. The owner keeps the textures alive.
#include <cstdint>

#include "framework/widgets/CLCImage.h"
#include "framework/loop/CLComponent.h"
#include "framework/media/Texture.h"
#include "framework/widgets/WidgetState.h"

class CLCSlider;
using SliderCallback = void (*)(CLCSlider* slider, int value);

class CLCSlider : public CLComponent {
 public:
  ~CLCSlider() override = default;
  void Initialize() override;
  void Free() override;
  // One step of the hover fade; no life-cycle check.
  void Update() override;
  // Nothing at all while invisible.
  void Draw() override;
  bool Pause() override;
  void CollectTextures(std::vector<CLTexture*>& out) override;
  bool Resume() override;
  void OnEvent(CLEvent event) override;

  // Pictures, range and value (clamped into the range; no callback). The
  // slider takes the track's size; the thumb travels the track's width less
  // the disabled thumb's. A maximum not above the minimum leaves a single
  // value, the minimum.
  virtual void Setup(CLTexture* track, CLTexture* thumbDisabled, CLTexture* thumbNormal,
                     CLTexture* thumbHover, CLTexture* thumbPressed, int minimum, int maximum,
                     int value);
  virtual void SetFadeMode(FadeMode mode);
  // Clamped into the range; no callback.
  virtual void SetValue(int value);
  // Out of WidgetDisabled, highlighted at once when the pointer is over it.
  virtual void Enable();
  // The fade stays.
  virtual void Disable();
  virtual void SetCallback(SliderCallback callback);

  int GetValue() const { return value_; }
  int GetMinimum() const { return minimum_; }
  int GetMaximum() const { return maximum_; }
  float GetPixelsPerStep() const { return pixelsPerStep_; }
  WidgetState GetWidgetState() const { return pointer_.state; }
  int GetFade() const { return fade_; }
  bool IsPressed() const { return pointer_.pressed; }

 private:
  // The value under (x, y), relative to the slider; calls back on a change.
  void TrackMouse(float x, float y);
  int Clamp(int value) const;
  void DrawThumb(WidgetState state, float x, float y, std::uint8_t alpha);

  CLTexture* trackTexture_ = nullptr;
  CLTexture* thumbTextures_[4] = {};
  CLCImage trackImage_;
  CLCImage thumbImages_[4];
  float pixelsPerStep_ = 0;
  int minimum_ = 0;
  int maximum_ = 10;
  int value_ = 0;
  int fade_ = 0;
  WidgetPointer pointer_;
  FadeMode fadeMode_ = FadeCross;
  SliderCallback callback_ = nullptr;
};
