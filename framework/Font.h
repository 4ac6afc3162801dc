#pragma once
// Bitmap fonts (registry part used by the frame loop).

// Unloads the page textures of every font in the font registry; pages load
// again at their next use.
void UnloadAllFonts();
