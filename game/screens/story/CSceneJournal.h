#pragma once
// Scene 7: one full-screen journal page before an odd-numbered level.
// (Only the interface the menu writes into is here so far.)
#include <cstdint>

#include "framework/CLScene.h"

class CSceneJournal : public CLScene {
 public:
  std::uint32_t GetId() override { return 7; }
  // The page shown next, 0 to 19 (the menu sets it before an odd level).
  void SetPage(int page) { page_ = page; }
  int GetPage() const { return page_; }

 private:
  int page_ = 0;
};

extern CSceneJournal JournalScene;
