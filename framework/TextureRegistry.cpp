#include "framework/Texture.h"

// Nothing registers textures yet.
void UnloadAllTextures() {}
