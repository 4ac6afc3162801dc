#pragma once
// Ids of the scenes and of the subscenes: two separate key spaces, so the
// same number names one scene and one subscene. 0 is the empty scene in both.
#include <cstdint>

enum class SceneId : std::uint32_t {
  // scenes
  Splash = 1,
  Menu = 2,
  Authors = 3,
  Game = 4,
  Epigraph = 5,
  Dialog = 6,
  Journal = 7,
  LevelUps = 8,
  Loading = 9,
  ProfileSelect = 10,
  // subscenes
  Pause = 1,
  Confirm = 2,
  CookBook = 3,
  Win = 4,
  Loose = 5,
};

// From a scene's GetNextScene it ends the program; from a subscene's it
// closes the subscene.
inline constexpr std::uint32_t SceneIdClose = 255;
