#pragma once
// A level fixture played in a real window on the virtual display, one test
// at a time on it. Without a display the test skips, and its tear-down then
// leaves alone what its set-up never made.
#include <gtest/gtest.h>

#include <memory>

#include "level/LevelFixture.h"
#include "support/Desktop.h"

namespace level_test {

template <class Fixture>
class InAWindow : public Fixture {
 public:
  InAWindow() { this->windowed_ = true; }

 protected:
  void SetUp() override {
    if (!HaveDisplay()) {
      skipped_ = true;
      GTEST_SKIP() << "no display";
    }
    lock_ = std::make_unique<DesktopLock>();
    Fixture::SetUp();
  }
  void TearDown() override {
    if (!skipped_) Fixture::TearDown();
  }

 private:
  bool skipped_ = false;
  std::unique_ptr<DesktopLock> lock_;
};

}  // namespace level_test
