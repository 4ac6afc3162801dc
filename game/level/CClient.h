#pragma once
// A client figure: the body, its order bubble, question box and sign, the
// plate and the money on the counter, drawn from element `index` of the
// rules' Clients with the level scene's textures.
#include <cstdint>
#include <algorithm>
#include <vector>

#include "framework/CLCFrame.h"

class CSceneGame;

class CClient : public CLCFrame {
 public:
  static constexpr std::uint32_t NoIndex = 255;

  // Leaves ClientList, so the callbacks never reach a figure that is gone.
  ~CClient() override;
  void Initialize() override;
  bool Begin() override;
  void Update() override;

  // Draws queue place `place` from now on and forgets the mood it saw.
  void BindToPlace(std::uint32_t place);

  CSceneGame* owner = nullptr;
  int lastSatisfaction = 0;
  std::uint32_t index = NoIndex;
};

// Every figure in the order it was initialised; the click callbacks walk it.
extern std::vector<CClient*> ClientList;
