#include "framework/media/Texture.h"

PointerRegistry<CLTexture>& TextureRegistry() {
  // Never destroyed: textures that are static objects unload (and leave
  // the registry) during the program's own exit.
  static auto* registry = new PointerRegistry<CLTexture>;
  return *registry;
}

void UnloadAllTextures() {
  for (CLTexture* texture : TextureRegistry().TakeAll()) texture->Unload();
}
