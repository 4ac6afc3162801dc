#pragma once
// A page of the main menu: a full-screen frame whose events can be switched
// off while another page is current, so that the widgets of a hidden page
// never move under the pointer. A page that starts taking events measures
// the pointer anew for its children (they missed the moves meanwhile), and
// one that stops lets go of the pointer, so nothing stays highlighted.
#include "framework/loop/CLCFrame.h"

class CCMenuPageFrame : public CLCFrame {
 public:
  void EnableEvents() override;
  void DisableEvents() override;

 private:
  // Sends MouseIn or MouseOut to each child whose inside flag differs from
  // `inside(child)`.
  template <typename Inside>
  void Cross(Inside inside);
};
