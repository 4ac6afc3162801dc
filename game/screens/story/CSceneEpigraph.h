#pragma once
// Scene 5: an epigraph typed line by line over the title picture while its
// voice reads it. It opens the game, each band of ten levels and the ending;
// any key or mouse button cuts it short.
#include <cstdint>
#include <vector>

#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Sound.h"
#include "framework/media/Texture.h"
#include "game/screens/story/CCEpigraphString.h"

enum class EpigraphId : int {
  Pre = 0,
  Memory = 1,
  Speed = 2,
  Speech = 3,
  Stress = 4,
  Post = 5,
};

enum EpigraphState : int {
  EpigraphIdle = 0,
  EpigraphLeadIn = 1,
  EpigraphTyping = 2,
  EpigraphLeadOut = 3,
};

class CSceneEpigraph : public CLScene {
 public:
  static constexpr int EpigraphCount = 6;
  static constexpr int MaxLines = 7;

  void Initialize() override;
  void Begin() override;
  void End() override;
  void Update() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetId() override { return 5; }
  std::uint32_t GetNextScene() override { return nextScene_; }

  // Which epigraph the next showing is (the menu sets it before a band).
  void SetEpigraphId(EpigraphId id) { epigraphId_ = id; }
  EpigraphId GetEpigraphId() const { return epigraphId_; }

  EpigraphState GetState() const { return state_; }
  int GetPace() const { return pace_; }
  int GetCurrentLine() const { return currentLine_; }
  // The lines of an epigraph, each with its typed tail of five spaces.
  const std::vector<WString>& Lines(EpigraphId id) const { return lines_[Index(id)]; }
  CCEpigraphString& Line(int i) { return strings_[i]; }
  CLCLabel& Hint() { return hint_; }
  CLCImage& Background() { return background_; }
  const CLSound& Voice() const { return voice_; }

 private:
  static int Index(EpigraphId id);
  void StartVoice();
  void StartLeadOut();

  CLCLabel hint_;
  EpigraphState state_ = EpigraphIdle;
  std::uint32_t nextScene_ = 0;
  EpigraphId epigraphId_ = EpigraphId::Pre;
  CLTexture title_;
  CLCImage background_;
  std::vector<WString> lines_[EpigraphCount];
  int pace_ = 0;
  CCEpigraphString strings_[MaxLines];
  int currentLine_ = 0;
  CLSound voice_;
};

extern CSceneEpigraph EpigraphScene;
