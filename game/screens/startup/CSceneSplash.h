#pragma once
// Scene 1, the first scene of a run and the last: the start logos of the
// configuration one after another, then the title, then the loading scene;
// when the player leaves, the first end logo and the end of the program.
// Every picture fades in, holds and fades out; logos grow slowly.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/widgets/CLCImage.h"
#include "framework/loop/CLScene.h"
#include "framework/resources/LNonCachedFile.h"
#include "framework/media/Texture.h"
#include "framework/resources/XMLConfig.h"

enum SplashMode : std::uint32_t {
  SplashDone = 0,
  SplashStartLogos = 1,
  SplashTitle = 2,
  SplashExitLogo = 3,
};

enum SplashPhase : std::uint32_t {
  SplashFinished = 0,
  SplashFadeIn = 1,
  SplashHold = 2,
  SplashFadeOut = 3,
};

// An external logo file larger than this is not read.
constexpr std::uint32_t MaxLogoFileSize = 64u << 20;

class CSceneSplash : public CLScene {
 public:
  void Initialize() override;
  void Begin() override;
  void End() override;
  void Update() override;
  void Draw() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetId() override;
  std::uint32_t GetNextScene() override;

  SplashMode GetMode() const { return mode_; }
  SplashPhase GetPhase() const { return phase_; }
  std::uint32_t GetCounter() const { return counter_; }
  int GetLogoIndex() const { return logoIndex_; }
  CLCImage& Image() { return image_; }

 private:
  // Chooses, binds and places the picture of the current mode.
  void PrepareLogo();
  // Binds one logo; false (nothing bound) when it cannot be shown.
  bool LoadLogoImage(const SplashLogo& logo);
  void PlaceImage();
  // Opens the external logo files of one time, one slot per logo.
  void OpenLogoFiles(LogoTime time);
  void CloseLogoFiles();
  void Finish();

  SplashMode mode_ = SplashStartLogos;
  SplashPhase phase_ = SplashFadeIn;
  std::uint32_t counter_ = 0;
  CLTexture texture_;
  CLCImage image_;
  int logoIndex_ = 0;
  int logoCount_ = 0;
  bool quit_ = false;
  std::vector<std::unique_ptr<LNonCachedFile>> logoFiles_;
  // The texture reads the current logo's file: unbound before files close.
  bool boundToFile_ = false;
  // Steps taken before the loading scene's pictures were made ahead.
  int stepsBeforeLoading_ = 0;
  bool loadingMade_ = false;
};

extern CSceneSplash SplashScene;
