#include "game/screens/story/CSceneJournal.h"

CSceneJournal JournalScene;
