#pragma once
// One picture: a byte source holding an image file, bound (anywhere, the
// loading worker included) without touching the engine, and turned into an
// engine texture and sprite only at its first draw on the main thread.
// Unloading frees those again; the binding stays, so the next draw makes
// them anew.
#include <cstdint>
#include <memory>

#include "engine/GameEngine.h"
#include "engine/Sprite.h"
#include "framework/LDataSource.h"
#include "framework/PointerRegistry.h"
#include "framework/WString.h"

class CLTexture {
 public:
  CLTexture() = default;
  virtual ~CLTexture();
  CLTexture(const CLTexture&) = delete;
  CLTexture& operator=(const CLTexture&) = delete;

  // Unloads, then binds the source (not owned; it must outlive the
  // binding) and reads the picture's size from it. A source that holds no
  // readable picture leaves the size 0, so it draws nothing.
  void Bind(LDataSource* source, std::uint32_t type);
  // Binds the named pack resource; a missing name is a warning and keeps
  // the former binding.
  void LoadFromResource(const WString& name);
  // Makes the engine texture and sprite (main thread). Render calls it.
  void Initialize();
  void Unload();

  // Draws the picture scaled by width / picture width and height / picture
  // height, turned by rotation radians about (x, y); the source rectangle
  // (picture pixels, clamped to the picture) picks the part drawn and its
  // top-left corner lands on (x, y). The hot spot is not used.
  void Render(float x, float y, float width, float height, float rotation, std::uint8_t alpha,
              float hotX, float hotY, float srcX, float srcY, float srcWidth, float srcHeight);
  // The same drawing with the arguments in another order; null draws nothing.
  static void Render(CLTexture* texture, float rotation, std::uint8_t alpha, float x, float y,
                     float width, float height, float hotX, float hotY, float srcX, float srcY,
                     float srcWidth, float srcHeight);

  bool IsLoaded() const { return loaded; }
  bool IsBound() const { return bound; }
  // The picture's own size, read when it was bound.
  std::uint16_t GetWidth() const { return width; }
  std::uint16_t GetHeight() const { return height; }
  TextureHandle GetHandle() const { return handle; }
  std::uint32_t GetType() const { return type; }
  // Desaturated creation; takes effect at the next creation (unload first).
  bool IsGrayscale() const { return grayscale; }
  void SetGrayscale(bool value) { grayscale = value; }
  // Draws refused for a reason already logged once for this binding.
  int RepeatedErrors() const { return repeatedErrors; }

 private:
  bool loaded = false;
  bool bound = false;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  TextureHandle handle = 0;
  std::unique_ptr<hgeSprite> sprite;
  LDataSource* source = nullptr;
  std::uint32_t type = 0;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  bool grayscale = false;
  // A type that is not a picture is logged at its first draw only.
  bool typeLogged = false;
  int repeatedErrors = 0;
};

// The textures that are loaded now. A texture joins at its creation and
// leaves when unloaded.
PointerRegistry<CLTexture>& TextureRegistry();

// Unloads every texture in the registry, leaving it empty. The frame loop
// calls it at every change of scene.
void UnloadAllTextures();
