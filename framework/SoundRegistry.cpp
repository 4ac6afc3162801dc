#include "framework/Sound.h"

// Nothing registers sounds yet.
void PauseAllSounds() {}
void ResumeAllSounds() {}
