#pragma once
// Scene 3: the credits. They play the menu's music object, which the menu
// hands in. (Only the interface the menu writes into is here so far.)
#include <cstdint>

#include "framework/CLScene.h"

class CLSound;

class CSceneAuthors : public CLScene {
 public:
  std::uint32_t GetId() override { return 3; }
  // The menu's music (not owned); null until the menu hands it in.
  void SetMusic(CLSound* music) { music_ = music; }
  CLSound* GetMusic() const { return music_; }

 private:
  CLSound* music_ = nullptr;
};

extern CSceneAuthors AuthorsScene;
