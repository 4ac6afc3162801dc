#pragma once
// The part of a client figure that lies on the counter (plate, served
// sushi, coins), drawn a second time after the board so that it lies on
// top of the counter. It draws the figure's own widgets where the figure's
// step put them and changes nothing.
#include "framework/loop/CLComponent.h"

class CClient;

class CClientFront : public CLComponent {
 public:
  ~CClientFront() override = default;
  void Draw() override;

  CClient* client = nullptr;
};
