#pragma once
// The picture button: one of four state pictures (by WidgetState) under an
// optional caption, a hover highlight that fades in and out over a few
// steps, and a click (a press inside, then the release inside) reported
// through a plain function pointer. The textures belong to the owner.
//
// Calling order: construct, Initialize (which clears the caption), then the
// styles, caption, fade mode, callback and rectangle, then Resume.
#include <cstdint>

#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLComponent.h"
#include "framework/media/Texture.h"
#include "framework/widgets/WidgetState.h"

class CLCButton;
using ButtonCallback = void (*)(CLCButton* button);

// What the button shows in one WidgetState.
struct ButtonStateStyle {
  CLTexture* texture = nullptr;
  RGBColor textColor;
  std::uint8_t captionAlpha = 255;  // relative to the button's alpha
  TextEffect textEffect = EffectNone;
  RGBColor effectColor;
  float effectOffset = 0;
};

class CLCButton : public CLComponent {
 public:
  ~CLCButton() override = default;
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

  // A state of 4 or more is ignored. The picture sizes that state's image.
  virtual void SetStateStyle(std::uint32_t state, CLTexture* texture, RGBColor textColor,
                             std::uint8_t captionAlpha, TextEffect textEffect,
                             RGBColor effectColor, float effectOffset);
  // The same style for all four states.
  virtual void SetStyle(CLTexture* texture, RGBColor textColor, std::uint8_t captionAlpha,
                        TextEffect textEffect, RGBColor effectColor, float effectOffset);
  virtual void SetFadeMode(FadeMode mode);
  virtual void SetCaption(const WString& text, CLFont* font, float scale, TextAlign alignment);
  // Out of WidgetDisabled, highlighted at once when the pointer is over it.
  virtual void Enable();
  virtual void Disable();
  // Enabled, at rest, with the pointer measured anew.
  virtual void Reset();
  virtual void SetCallback(ButtonCallback callback);

  WidgetState GetWidgetState() const { return pointer_.state; }
  int GetFade() const { return fade_; }
  bool IsPressed() const { return pointer_.pressed; }
  bool IsInside() const { return pointer_.inside; }
  FadeMode GetFadeMode() const { return fadeMode_; }
  const ButtonStateStyle& GetStateStyle(WidgetState state) const { return styles_[state]; }
  CLCImage& GetImage(WidgetState state) { return images_[state]; }
  CLCLabel& GetCaption() { return caption_; }

 private:
  // Lays the caption out by one state's style, at `alpha`, and draws it.
  void DrawCaption(WidgetState style, std::uint8_t alpha);
  void DrawImage(WidgetState state, std::uint8_t alpha);

  WidgetPointer pointer_;
  ButtonStateStyle styles_[4];
  CLCImage images_[4];
  CLCLabel caption_;
  int fade_ = 0;  // 0 no highlight .. 255 full
  FadeMode fadeMode_ = FadeCross;
  ButtonCallback callback_ = nullptr;
};
