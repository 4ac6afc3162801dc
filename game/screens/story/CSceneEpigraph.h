#pragma once
// Scene 5: an epigraph typed over the title picture while its voice reads it.
// (Only the interface the menu writes into is here so far.)
#include <cstdint>

#include "framework/CLScene.h"

enum class EpigraphId : int {
  Pre = 0,
  Memory = 1,
  Speed = 2,
  Speech = 3,
  Stress = 4,
  Post = 5,
};

class CSceneEpigraph : public CLScene {
 public:
  std::uint32_t GetId() override { return 5; }
  // Which epigraph the next showing is (the menu sets it before a band).
  void SetEpigraphId(EpigraphId id) { epigraphId_ = id; }
  EpigraphId GetEpigraphId() const { return epigraphId_; }

 private:
  EpigraphId epigraphId_ = EpigraphId::Pre;
};

extern CSceneEpigraph EpigraphScene;
