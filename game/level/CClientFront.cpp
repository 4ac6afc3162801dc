#include "game/level/CClientFront.h"

void CClientFront::Draw() {}
