#pragma once
// Scene 7: one full-screen journal page before an odd-numbered level. It
// fades in, stays while its voice plays (or until input when it has none),
// fades out, and the level starts.
#include <cstdint>

#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Sound.h"
#include "framework/media/Texture.h"

enum JournalState : int {
  JournalFadeIn = 0,
  JournalHold = 1,
  JournalFadeOut = 2,
};

class CSceneJournal : public CLScene {
 public:
  static constexpr int PageCount = 20;
  // Steps of each fade.
  static constexpr int FadeSteps = 63;

  void Initialize() override;
  void Begin() override;
  void Update() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetId() override { return 7; }
  std::uint32_t GetNextScene() override { return nextScene_; }

  // The page shown next, 0 to 19 (the menu sets it before an odd level).
  void SetPage(int page) { page_ = page; }
  int GetPage() const { return page_; }

  JournalState GetState() const { return state_; }
  int GetCounter() const { return counter_; }
  bool HasVoice() const { return voicePresent_; }
  CLCImage& Page() { return image_; }
  CLCLabel& Hint() { return hint_; }
  CLTexture& PageTexture(int i) { return pages_[i]; }
  const CLSound& Voice() const { return voice_; }

 private:
  std::uint32_t nextScene_ = 0;
  int page_ = 0;
  CLTexture pages_[PageCount];
  CLCImage image_;
  CLCLabel hint_;
  CLSound voice_;
  bool voicePresent_ = false;
  JournalState state_ = JournalFadeIn;
  int counter_ = 0;
};

extern CSceneJournal JournalScene;
