#include "framework/Font.h"

// Nothing registers fonts yet.
void UnloadAllFonts() {}
