#pragma once
// Creating the engine. There is one shared engine per process: a second
// call with the same backend gives the same object with one more reference
// (Release drops one).
#include "engine/GameEngine.h"

enum class EngineBackend {
  Sdl,       // a real window on the display
  Headless,  // no window: an in-memory surface and scripted input (tests)
};

class EngineBase;

// Null when an engine of the other backend already exists.
GameEngine* CreateGameEngine(EngineBackend backend);

// Makes an engine object of the caller's (a test's engine of its own kind)
// the shared engine of that backend, which later CreateGameEngine calls
// hand out. False, taking nothing, while another engine is shared.
bool AdoptGameEngine(EngineBase* engine, EngineBackend backend);
