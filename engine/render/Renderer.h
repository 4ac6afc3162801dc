#pragma once
// Drawing and texture storage over one SDL renderer (a window's or a
// software one into memory); both backends hold one, so they draw alike.
//
// Textures are made at the picture's own size (no power-of-two rounding)
// in the format asked for: 32-bit ARGB, or R5G6B5 whose pixels really are
// quantised to 16 bits first. They are filtered linearly, so pictures and
// text drawn scaled or at a window size other than the logical screen's
// stay smooth; drawn at their own size on whole pixels they come out
// texel for texel.
//
// What a frame asks for is not always what it costs: a quad whose four
// corners have alpha 0 changes no pixel and is dropped; a picture whose
// every texel is opaque (noted when it is made) drawn with four opaque
// corners is copied without blending, which gives the same pixels: a 32-bit
// one on either renderer, an R5G6B5 one on an accelerated renderer; SDL's
// software renderer widens 16-bit texels one way when it copies and another
// when it blends, so there an R5G6B5 picture also keeps a 32-bit twin,
// widened as the blend widens it, copied instead for an upright, unflipped,
// evenly coloured opaque quad drawn texel for texel, or shrunk untinted
// (magnified, tinted while shrunk or faded, SDL's paths would differ); and consecutive quads of one texture in
// one blend state go to SDL as one submission, in their order.
// SetPlainDrawing turns all of them off, so tests can check that the pixels
// stay the same.
//
// A frame that is exactly the one on screen (the same steps: clears and
// quads with the same textures, corners, colours and blend; at the same
// logical and output size) is neither rasterised nor presented: its steps
// are held back while they match the last frame's, and drawn as soon as one
// differs. ForgetLastFrame makes the next frame draw whatever it is (the
// window was exposed or resized); freeing a texture or changing the drawing
// mode does so too.
//
// Texture handles are never reused: a freed or unknown handle draws
// nothing and has size 0. Everything here runs on the main thread.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/GameEngine.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Starts drawing through an SDL renderer (not owned). Detach frees every
  // texture; call it before the SDL renderer is destroyed.
  void Attach(SDL_Renderer* renderer);
  void Detach();
  SDL_Renderer* Sdl() const { return renderer_; }

  bool BeginScene();
  void Clear(std::uint32_t color);
  // Straight-alpha blending, the corner colours multiplied with the
  // texture. A quad without a live texture, or with a texture coordinate
  // outside 0..1, draws nothing.
  void RenderQuad(const GfxQuad& quad);
  void EndScene();
  // Hands the quads still held back to SDL (before the picture is read).
  void Flush();
  // Hands the quads already drawn to SDL, leaving those held back (the frame
  // may still turn out to be the one on screen).
  void SubmitDrawn() { FlushBatch(); }
  // The next frame is drawn and presented even if it is the last one again.
  void ForgetLastFrame() { shownValid_ = false; }
  // Frames not drawn because they were the one on screen.
  long SkippedFrames() const { return skipped_; }

  // PNG or JPEG bytes. Failure logs "Can't create texture" and gives 0.
  TextureHandle LoadFromMemory(const void* data, std::size_t size, bool bits32, bool grayscale,
                               bool mipmaps);
  // Pixels already decoded: rows without padding, ARGB words or R5G6B5.
  TextureHandle LoadFromPixels(const void* pixels, int width, int height, bool bits32);
  // Not offered: logs "Can't create texture" and gives 0.
  TextureHandle LoadMasked(const void* data, std::size_t size, const void* mask,
                           std::size_t maskSize, bool grayscale, bool mipmaps);
  void Free(TextureHandle texture);
  int Width(TextureHandle texture, bool original) const;
  int Height(TextureHandle texture, bool original) const;
  int TextureCount() const { return static_cast<int>(textures_.size()); }
  // The SDL texture behind a handle (null when none).
  SDL_Texture* SdlTexture(TextureHandle texture) const {
    const Texture* t = Find(texture);
    return t ? t->sdl : nullptr;
  }

  // Every quad drawn on its own and blended, as asked (for comparisons).
  void SetPlainDrawing(bool plain);
  // SDL submissions since the renderer was attached.
  long Submissions() const { return submissions_; }

 private:
  struct Texture {
    SDL_Texture* sdl = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every texel has alpha 255 (R5G6B5 always)
    bool argb = false;    // 32-bit texels
    bool blending = true;  // the blend mode SDL holds for it now
    SDL_Texture* wide = nullptr;  // the 32-bit twin on the software renderer
  };
  // Whether the software renderer may copy this quad from the 32-bit twin.
  bool CopiesWide(const Texture& texture, const GfxQuad& quad) const;
  // One step of a frame: a clear (texture 0, blend -1) or a quad.
  struct Step {
    GfxQuad quad;
    std::uint32_t clear = 0;
  };
  static bool SameStep(const Step& a, const Step& b);
  struct FrameSize {
    int logicalW = 0, logicalH = 0, outputW = 0, outputH = 0;
    bool operator==(const FrameSize&) const = default;
  };
  FrameSize CurrentSize() const;
  // True when the step is held back, the frame so far being the last one.
  bool HoldBack(const Step& step);
  // Draws the first `count` steps held back; the frame goes on drawing.
  void DrawHeld(std::size_t count);
  void DrawStep(const Step& step);
  void DrawClear(std::uint32_t color);
  void DrawQuad(const GfxQuad& quad);
  void FlushBatch() const;
  SDL_Texture* MakeWide(const void* pixels, int width, int height) const;
  const Texture* Find(TextureHandle texture) const;
  void FreeAll();

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<TextureHandle, Texture> textures_;
  bool plain_ = false;
  bool copyOpaque_ = false;
  bool copyWide_ = false;  // the software renderer: copy from 32-bit twins
  // The submission being gathered: quads of one texture in one blend state.
  mutable Texture* batchTexture_ = nullptr;
  mutable bool batchBlending_ = true;
  mutable bool batchWide_ = false;
  mutable std::vector<SDL_Vertex> batchVertices_;
  mutable std::vector<int> batchIndices_;
  mutable long submissions_ = 0;
  // The steps of the frame on screen and of the one being drawn.
  std::vector<Step> shown_, current_;
  FrameSize shownSize_, size_;
  bool shownValid_ = false;
  bool inScene_ = false;
  bool holding_ = false;
  long skipped_ = 0;
};
