#include "game/screens/story/CSceneAuthors.h"

CSceneAuthors AuthorsScene;
