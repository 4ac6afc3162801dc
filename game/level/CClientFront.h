#pragma once
// The part of a client figure that lies on the counter (plate, served
// sushi, coins), drawn a second time after the board.
#include "framework/CLComponent.h"

class CClient;

class CClientFront : public CLComponent {
 public:
  ~CClientFront() override = default;
  void Draw() override;

  CClient* client = nullptr;
};
