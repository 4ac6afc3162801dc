/*
 * Holds the one definition of the engine pointer declared extern in GameEngine.h.
 */
#include "engine/GameEngine.h"

GameEngine* Hge = nullptr;
