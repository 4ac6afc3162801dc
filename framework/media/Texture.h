#pragma once
// One picture: a byte source holding an image file, bound (anywhere, the
// loading worker included) without touching the engine, and turned into an
// engine texture and sprite only at its first draw on the main thread.
// Unloading frees those again; the binding stays, so the next draw makes
// them anew.
//
// Decoding the file is the slow part of making a texture, so it can be done
// ahead: Prepare (or PrepareTextures for many at once) decodes the picture
// into memory and the first draw only uploads it. Binding still costs no
// video memory, and only what is prepared or drawn costs memory at all.
// Scenes get this without code of their own: CLScene::Resume (and so every
// opening of a scene) prepares the pictures of its components
// (CLComponent::CollectTextures). A scene that draws a texture itself, or
// shows a picture through a component only later, prepares it where it
// knows it (its Begin, or when it picks the picture):
//   PrepareTextures({&background_, &plate_});
// A change of scene drops prepared pixels along with the loaded textures.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/GameEngine.h"
#include "engine/Sprite.h"
#include "engine/render/PixelFormat.h"
#include "framework/resources/LDataSource.h"
#include "framework/media/PointerRegistry.h"
#include "framework/base/WString.h"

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
  // Frees the engine textures (both colourings) and the prepared pixels.
  void Unload();
  // Makes the engine texture now (main thread) and keeps it through scene
  // changes, for a picture made ahead of the scene that shows it; false
  // lets the next change of scene free it again.
  void KeepLoaded(bool keep);
  // Decodes the bound picture into memory now, so that its first draw only
  // uploads it. Main thread; does nothing when loaded, prepared or unbound.
  void Prepare();
  bool IsPrepared() const { return pixels != nullptr; }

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
  // Draws in the given colouring from now on. Both colourings, once made,
  // are kept until Unload, so images sharing the texture in different
  // colourings switch without making anything again.
  void SelectGrayscale(bool value);
  // Pictures decoded from their files since the program started (main
  // thread and preparing threads together).
  static long DecodeCount();
  // Draws refused for a reason already logged once for this binding.
  int RepeatedErrors() const { return repeatedErrors; }

 private:
  friend void PrepareTextures(const std::vector<CLTexture*>& textures);
  // Reads the file and decodes it; false when it is not a picture.
  bool CanPrepare() const;
  // The engine texture of one colouring, from the prepared pixels.
  TextureHandle MakeVersion(bool grey);
  // Prepared pixels are dropped once both colourings exist.
  void DropPixelsWhenDone();

  bool loaded = false;
  bool bound = false;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  TextureHandle handle = 0;  // of the colouring drawn now
  // Engine textures made so far, colour and grey.
  TextureHandle versions[2] = {0, 0};
  std::unique_ptr<hgeSprite> sprite;
  // The decoded picture in the texture's format, in colour.
  std::unique_ptr<TexturePixels> pixels;
  // Decoding failed: the engine is given the file and says so itself.
  bool undecodable = false;
  LDataSource* source = nullptr;
  std::uint32_t type = 0;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  bool grayscale = false;
  // A type that is not a picture is logged at its first draw only.
  bool typeLogged = false;
  int repeatedErrors = 0;
};

// Decodes the pictures of all these textures (skipping those loaded,
// prepared, unbound or listed twice), on a few threads at once. Main thread.
void PrepareTextures(const std::vector<CLTexture*>& textures);
inline void PrepareTextures(std::initializer_list<CLTexture*> textures) {
  PrepareTextures(std::vector<CLTexture*>(textures));
}

// The textures that are loaded or prepared now. A texture joins at its
// creation (or preparation) and leaves when unloaded.
PointerRegistry<CLTexture>& TextureRegistry();

// Unloads every texture in the registry, leaving it empty. The frame loop
// calls it at every change of scene.
void UnloadAllTextures();
