// The end of the level and the subscenes over it: win and loss, the pause
// and cookbook buttons, and the first step after each subscene closed.
#include "game/level/CSceneGame.h"

void CSceneGame::CheckLevelEnd() {}

void CSceneGame::UpdatePaused() {}

void CSceneGame::UpdateCookBook() {}

void CSceneGame::UpdateFinished() {}

void CSceneGame::OnPauseButton() {}

void CSceneGame::OnBookButton() {}
