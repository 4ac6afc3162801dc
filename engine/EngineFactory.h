#pragma once
// Creating the engine. There is one shared engine per process: a second
// call with the same backend gives the same object with one more reference
// (Release drops one).
#include "engine/GameEngine.h"

enum class EngineBackend {
  Sdl,       // a real window on the display
  Headless,  // no window: an in-memory surface and scripted input (tests)
};

// Null when an engine of the other backend already exists.
GameEngine* CreateGameEngine(EngineBackend backend);
