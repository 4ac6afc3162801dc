#pragma once
// The text button: a caption over an optional picture that pulses (dims and
// brightens again, over and over) while the pointer is over it, shows at
// full strength while pressed and at half strength while disabled, and
// reports a click through a plain function pointer. A disabled one takes no
// notice of the mouse at all.
//
// Calling order: construct, Initialize (which clears the caption), Setup,
// SetTexture, SetCallback and the rectangle, then Resume.
#include <cstdint>

#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLComponent.h"
#include "framework/media/Texture.h"
#include "framework/widgets/WidgetState.h"

class CLCBlinkButton;
using BlinkButtonCallback = void (*)(CLCBlinkButton* button);

class CLCBlinkButton : public CLComponent {
 public:
  ~CLCBlinkButton() override = default;
  void Initialize() override;
  void Free() override;
  // One step of the pulse; no life-cycle check.
  void Update() override;
  // Nothing at all while invisible.
  void Draw() override;
  bool Pause() override;
  void CollectTextures(std::vector<CLTexture*>& out) override;
  bool Resume() override;
  void OnEvent(CLEvent event) override;

  // The caption's alignment, font, scale and text; the colour and effect
  // are applied to it at every draw.
  virtual void Setup(const WString& text, CLFont* font, float scale, TextAlign alignment,
                     RGBColor textColor, TextEffect textEffect, RGBColor effectColor,
                     float effectOffset);
  // The picture under the caption (null for none); with resize, the button
  // takes its size.
  virtual void SetTexture(CLTexture* texture, bool resize);
  // Out of WidgetDisabled; with the pointer over it the pulse starts at its
  // dimmest point.
  virtual void Enable();
  virtual void Disable();
  // Enabled, at rest, with the pointer measured anew.
  virtual void Reset();
  virtual void SetCallback(BlinkButtonCallback callback);
  // A click from the program (keyboard shortcuts); nothing while disabled.
  virtual void Click();
  virtual bool IsEnabled();
  virtual float GetTextWidth();

  WidgetState GetWidgetState() const { return pointer_.state; }
  // 0..255 dims, 256..511 brightens again.
  int GetPulse() const { return pulse_; }
  bool IsPressed() const { return pointer_.pressed; }
  bool IsInside() const { return pointer_.inside; }
  CLTexture* GetTexture() const { return texture_; }
  CLCLabel& GetCaption() { return caption_; }
  // The alpha that the caption and the picture are drawn with now.
  std::uint8_t GetDrawAlpha();

 private:
  WidgetPointer pointer_;
  RGBColor textColor_;
  TextEffect textEffect_ = EffectNone;
  RGBColor effectColor_;
  float effectOffset_ = 0;
  CLTexture* texture_ = nullptr;
  BlinkButtonCallback callback_ = nullptr;
  CLCLabel caption_;
  int pulse_ = 0;
};
