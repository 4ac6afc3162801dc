#pragma once
// Textures (registry part used by the frame loop).

// Unloads every texture in the texture registry, leaving it empty. The
// frame loop calls it at every change of scene.
void UnloadAllTextures();
