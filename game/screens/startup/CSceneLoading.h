#pragma once
// Scene 9: the title picture with a pulsing "loading" text while a worker
// thread opens the second block of both packs and initialises every other
// scene and subscene; once the worker is done it asks for the epigraph
// scene (the worker: LoadingWorker.h).
#include <cstdint>

#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Texture.h"

class CSceneLoading : public CLScene {
 public:
  void Initialize() override;
  // Starts the worker (once per run).
  void Begin() override;
  // Lets the picture made ahead go with the scene.
  void End() override;
  // Makes the title picture, then the text's font page, one per call (main
  // thread), so that the scene's first frame does not wait for them; true
  // once both are made. The splash calls it during its steps.
  bool MakeAhead();
  const CLTexture& Picture() const { return texture_; }
  void Update() override;
  std::uint32_t GetId() override;
  std::uint32_t GetNextScene() override { return nextScene_; }

  // The label's alpha follows this counter and direction (0 rising, 1 falling).
  int GetPulseCounter() const { return pulseCounter_; }
  int GetPulseDirection() const { return pulseDirection_; }
  CLCImage& Image() { return image_; }
  CLCLabel& Label() { return label_; }

 private:
  std::uint32_t nextScene_ = 0;
  CLTexture texture_;
  CLCImage image_;
  CLCLabel label_;
  int pulseDirection_ = 0;
  int pulseCounter_ = 0;
  bool fontMade_ = false;
};

extern CSceneLoading LoadingScene;
