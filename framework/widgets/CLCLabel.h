#pragma once
// One line of text in a bitmap font: scaled, coloured, aligned left,
// centred or right in the component's width, optionally with an outline
// (four offset copies) or a drop shadow (one) in a second colour. Nothing
// wraps or clips. The text element of every scene and the buttons' caption.
#include <cstdint>

#include "framework/loop/CLComponent.h"
#include "framework/media/Font.h"
#include "framework/base/WString.h"

enum TextEffect : std::uint32_t {
  EffectNone = 0,
  EffectOutline = 1,  // four copies, offset diagonally, at a sixth of the alpha
  EffectShadow = 2,   // one copy down and right, at a quarter of the alpha
};

enum TextAlign : std::uint32_t {
  AlignLeft = 0,    // starts at x
  AlignCenter = 1,  // centred in the width (on x when the width is 0)
  AlignRight = 2,   // ends at x + width
};

struct RGBColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

struct LabelStyle {
  CLFont* font = nullptr;
  float scale = 0;
  std::uint8_t alpha = 255;
  RGBColor color;
  TextAlign alignment = AlignLeft;
  WString text;
};

class CLCLabel : public CLComponent {
 public:
  ~CLCLabel() override = default;
  void Free() override;
  // Draws whether visible or not: scenes and frames skip hidden components.
  // A label without a font draws nothing.
  void Draw() override;

  virtual void SetText(const WString& text);
  // Font, scale, alpha, text, colour and alignment; width and height 0 and
  // no effect.
  virtual void Setup(LabelStyle style);
  virtual void SetupWithoutText(CLFont* font, float scale, std::uint8_t alpha, RGBColor color,
                                TextAlign alignment);
  // The checks and state change of Initialize, then Setup.
  virtual void InitializeWithStyle(LabelStyle style);
  virtual void InitializeWithoutText(CLFont* font, float scale, std::uint8_t alpha,
                                     RGBColor color, TextAlign alignment);
  virtual void SetFont(CLFont* font);
  virtual void SetScale(float scale);
  virtual void SetColor(RGBColor color);
  virtual void SetAlignment(TextAlign alignment);
  virtual WString GetText();
  // The text's advance at the label's scale; 0 without a font.
  virtual float GetTextWidth();
  virtual void SetEffect(TextEffect effect, RGBColor color, float offset);

  CLFont* GetFont() const { return font_; }
  float GetScale() const { return scale_; }
  TextAlign GetAlignment() const { return alignment_; }
  RGBColor GetColor() const { return color_; }
  TextEffect GetEffect() const { return effect_; }
  RGBColor GetEffectColor() const { return effectColor_; }
  float GetEffectOffset() const { return effectOffset_; }

 private:
  void DrawCopy(float x, float y, std::uint8_t alpha, RGBColor color);

  TextEffect effect_ = EffectNone;
  CLFont* font_ = nullptr;
  float scale_ = 0;
  WString text_;
  TextAlign alignment_ = AlignLeft;
  RGBColor color_;
  RGBColor effectColor_;
  float effectOffset_ = 0;
};
