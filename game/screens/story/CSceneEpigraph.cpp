#include "game/screens/story/CSceneEpigraph.h"

CSceneEpigraph EpigraphScene;
