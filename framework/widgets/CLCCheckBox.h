#pragma once
// An on/off switch: a box picture with a check mark over it, each chosen by
// WidgetState, with a hover fade; a click toggles it and reports the new
// value through a plain function pointer. While pressed (and while
// disabled) the mark shows whatever the value, as a preview of the click.
//
// The owner writes the eight textures before Initialize (which hands them
// to the pictures) and `checked` after it (Initialize clears it); writing
// `checked` calls nothing.
#include <cstdint>

#include "framework/widgets/CLCImage.h"
#include "framework/loop/CLComponent.h"
#include "framework/media/Texture.h"
#include "framework/widgets/WidgetState.h"

class CLCCheckBox;
using CheckBoxCallback = void (*)(CLCCheckBox* box, bool checked);

class CLCCheckBox : public CLComponent {
 public:
  ~CLCCheckBox() override = default;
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

  // Out of WidgetDisabled, highlighted at once when the pointer is over it.
  virtual void Enable();
  // The fade stays.
  virtual void Disable();
  virtual void SetCallback(CheckBoxCallback callback);

  WidgetState GetWidgetState() const { return pointer_.state; }
  int GetFade() const { return fade_; }
  bool IsPressed() const { return pointer_.pressed; }

  // Indexed by WidgetState; not owned.
  CLTexture* boxTextures[4] = {};
  CLTexture* checkTextures[4] = {};
  bool checked = false;

 private:
  void DrawImage(CLCImage& image, std::uint8_t alpha);

  WidgetPointer pointer_;
  CLCImage boxImages_[4];
  CLCImage checkImages_[4];
  int fade_ = 0;
  CheckBoxCallback callback_ = nullptr;
};
