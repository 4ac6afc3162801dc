#pragma once
// One typewriter line of an epigraph: characters appear one every six steps
// and brighten over their first four places; everything older sits in one
// settled label. The line ends at the widget's right edge.
#include <cstdint>

#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/base/WString.h"

class CCEpigraphString : public CLCFrame {
 public:
  static constexpr float Scale = 0.35f;
  static constexpr int FreshGlyphs = 4;

  void Initialize() override;
  // Empties every label of the line as well.
  bool Begin() override;
  void Update() override;

  // Starts typing this text from its first character (the typing clock
  // keeps its phase).
  void SetText(const WString& text);
  // Stops typing; the line keeps what it shows.
  void Deactivate() { active_ = false; }

  bool IsActive() const { return active_; }
  bool IsTyped() const { return typed_ >= Length(); }
  int Typed() const { return typed_; }
  int Length() const { return static_cast<int>(text_.size()); }
  int SubStep() const { return subStep_; }
  float LeftEdge() const { return left_; }
  CLCLabel& Glyph(int i) { return glyphs_[i]; }
  CLCLabel& Settled() { return settled_; }

 private:
  void Layout();

  CLCLabel glyphs_[FreshGlyphs];
  CLCLabel settled_;
  WString text_;
  int typed_ = 0;
  int subStep_ = 0;
  bool active_ = false;
  float textWidth_ = 0;
  float left_ = 0;
  int period_ = 3;
  int frameCounter_ = 0;
};
