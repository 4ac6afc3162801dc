/*
 * Holds the shared fonts and the list through which they are unloaded.
 */
#include "framework/media/Font.h"

std::vector<CLFont*> FontRegistry;

CLFont StyloFont;
CLFont GabriolaFont;
CLFont GabriolaHlFont;

void UnloadAllFonts() {
  for (CLFont* font : FontRegistry) font->Unload();
}
