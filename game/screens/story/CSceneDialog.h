#pragma once
// Scene 6: the story in eleven steps of slowly zooming pictures with a
// caption each and speech bubbles on three, read by a voice per step or
// timed without voices. Each new picture dissolves the old one over 51
// steps. Pre opens the game (then the profiles), Post ends it (then the
// credits).
#include <cstdint>

#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Sound.h"
#include "framework/media/Texture.h"

enum class DialogMode : int {
  Pre = 0,
  Post = 1,
};

struct DialogStep {
  int background = 0;
  float x = 0, y = 0;  // where the step's text sits on the picture
};

class CSceneDialog : public CLScene {
 public:
  static constexpr int StepCount = 11;
  static constexpr int BackgroundCount = 5;

  void Initialize() override;
  void Begin() override;
  void End() override;
  void Update() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetId() override { return 6; }
  std::uint32_t GetNextScene() override { return nextScene_; }

  // How a step's picture moves: 0 to 3 (the same in both modes).
  static int MotionKind(int step);
  // The top-left corner of a 1024 m by 768 m picture of this motion.
  static PointF PictureCorner(int kind, float zoom, int pan);

  DialogMode GetMode() const { return mode_; }
  int GetStep() const { return step_; }
  bool InVoiceMode() const { return voiceMode_; }
  int GetTicks() const { return ticks_; }
  int GetPreviousAlpha() const { return previousAlpha_; }
  const DialogStep& Row(DialogMode mode, int step) const {
    return steps_[static_cast<int>(mode)][step];
  }
  CLCImage& Picture() { return picture_; }
  CLCImage& PreviousPicture() { return previous_; }
  CLCImage& Caption() { return caption_; }
  CLCImage& Bubble() { return bubble_; }
  CLCImage& OldCaption() { return oldCaption_; }
  CLCImage& OldBubble() { return oldBubble_; }
  CLCLabel& Hint() { return hint_; }
  CLTexture& BackgroundTexture(int i) { return backgrounds_[i]; }
  CLTexture& TextTexture(DialogMode mode, int step) { return texts_[static_cast<int>(mode)][step]; }
  const CLSound& Voice() const { return voice_; }
  const CLSound& Music() const { return music_; }

 private:
  // Input ends the step: the voice stops, or the timed count jumps.
  void EndStep();
  void NextStep();
  // The bubble's place on a picture at (picture, zoom) for row r.
  static PointF BubblePlace(PointF picture, float zoom, const DialogStep& r);
  void PlaceTexts();
  void PlacePrevious();
  CLTexture* Text(int step) { return &texts_[static_cast<int>(mode_)][step]; }

  std::uint32_t nextScene_ = 0;
  DialogStep steps_[2][StepCount];
  CLCLabel hint_;
  DialogMode mode_ = DialogMode::Pre;
  int step_ = 0;
  CLSound voice_;
  CLSound music_;
  bool voiceMode_ = false;
  CLTexture backgrounds_[BackgroundCount];
  CLCImage picture_;
  CLCImage previous_;
  CLTexture texts_[2][StepCount];
  CLCImage caption_, bubble_, oldCaption_, oldBubble_;
  int ticks_ = 0, pan_ = 0;
  int previousTicks_ = 0, previousPan_ = 0;
  int previousAlpha_ = 0;
};

extern CSceneDialog DialogScene;
