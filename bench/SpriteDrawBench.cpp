// Frames per second of a typical level frame (a full-screen opaque
// background, two full-screen alpha layers, 150 sprites cut from an atlas)
// drawn through our engine layer, and the same quads drawn with bare
// SDL_RenderGeometry calls on a renderer of the same kind, frame for frame
// in the same run. overhead_pct is how much longer our frames take; it
// should stay under 10.
//
// The headless case draws with SDL's software renderer into memory; the
// window case needs a display (run it under xvfb-run or on a desktop).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/GameEngine.h"
#include "engine/Sprite.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelFormat.h"
#include "tests/engine/ImageFixtures.h"

namespace {

constexpr int ScreenW = 1024;
constexpr int ScreenH = 768;
constexpr int SpriteCount = 150;

struct Picture {
  std::string bytes;
  bool bits32;
};

// The pictures of the frame: background, two layers, the sprite atlas.
std::vector<Picture> MakePictures() {
  std::vector<uint32_t> background, layer1, layer2;
  for (int y = 0; y < ScreenH; ++y)
    for (int x = 0; x < ScreenW; ++x) {
      background.push_back(0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40);
      layer1.push_back(uint32_t((x + y) & 0xFF) << 24 | 0x00204080);
      layer2.push_back((y > ScreenH / 2 ? 0xC0000000u : 0x20000000u) | 0x00FFFFFF);
    }
  std::vector<uint32_t> atlas;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int cx = x % 64 - 32, cy = y % 64 - 32;
      const bool inside = cx * cx + cy * cy < 900;
      atlas.push_back((inside ? 0xFF000000u : 0u) | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x80);
    }
  return {{EncodePngArgb(ScreenW, ScreenH, background), false},
          {EncodePngArgb(ScreenW, ScreenH, layer1), true},
          {EncodePngArgb(ScreenW, ScreenH, layer2), true},
          {EncodePngArgb(256, 256, atlas), true}};
}

struct SpriteDraw {
  int picture;
  float sx, sy, sw, sh;
  float x, y, rotation;
  uint32_t colour;
};

std::vector<SpriteDraw> MakeDraws() {
  std::vector<SpriteDraw> draws = {
      {0, 0, 0, ScreenW, ScreenH, 0, 0, 0, 0xFFFFFFFF},
      {1, 0, 0, ScreenW, ScreenH, 0, 0, 0, 0xFFFFFFFF},
      {2, 0, 0, ScreenW, ScreenH, 0, 0, 0, 0xFFFFFFFF},
  };
  for (int i = 0; i < SpriteCount; ++i) {
    const float cell = float(i % 16);
    draws.push_back({3, std::fmod(cell, 4.0f) * 64, std::floor(cell / 4) * 64, 64, 64,
                     float((i * 97) % (ScreenW - 64)), float((i * 53) % (ScreenH - 64)),
                     i % 5 == 0 ? 0.3f * float(i % 7) : 0.0f,
                     i % 3 == 0 ? 0xC0FFFFFFu : 0xFFFFFFFFu});
  }
  return draws;
}

// The same frame with bare SDL: textures made from the same pixels in the
// same formats, quads turned into SDL vertices once, up front.
class BareFrame {
 public:
  BareFrame(SDL_Renderer* renderer, const std::vector<Picture>& pictures,
            const std::vector<GfxQuad>& quads, const std::vector<int>& pictureOfQuad)
      : renderer_(renderer) {
    for (const Picture& p : pictures) {
      DecodedImage image;
      DecodeImage(p.bytes.data(), p.bytes.size(), image);
      TexturePixels px = MakeTexturePixels(image, p.bits32, false);
      SDL_Texture* t = SDL_CreateTexture(renderer, p.bits32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565,
                                         SDL_TEXTUREACCESS_STATIC, px.width, px.height);
      SDL_UpdateTexture(t, nullptr,
                        p.bits32 ? static_cast<const void*>(px.pixels32.data()) : px.pixels16.data(),
                        px.width * (p.bits32 ? 4 : 2));
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      textures_.push_back(t);
    }
    for (size_t i = 0; i < quads.size(); ++i) {
      Quad q;
      q.texture = textures_[pictureOfQuad[i]];
      for (int k = 0; k < 4; ++k) {
        const GfxVertex& v = quads[i].v[k];
        q.v[k].position = {v.x, v.y};
        q.v[k].color = {Uint8(v.color >> 16), Uint8(v.color >> 8), Uint8(v.color), Uint8(v.color >> 24)};
        q.v[k].tex_coord = {v.tx, v.ty};
      }
      quads_.push_back(q);
    }
  }
  ~BareFrame() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
  }
  void Draw() {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Quad& q : quads_) SDL_RenderGeometry(renderer_, q.texture, q.v, 4, indices, 6);
    SDL_RenderPresent(renderer_);
  }

 private:
  struct Quad {
    SDL_Texture* texture;
    SDL_Vertex v[4];
  };
  SDL_Renderer* renderer_;
  std::vector<SDL_Texture*> textures_;
  std::vector<Quad> quads_;
};

// Runs the layer's frame and the bare frame in turn and reports both.
void Compare(benchmark::State& state, EngineBackend backend) {
  Hge = CreateGameEngine(backend);
  if (!Hge || !Hge->System_Initiate()) {
    state.SkipWithError("the engine did not start");
    if (Hge) Hge->Release();
    Hge = nullptr;
    return;
  }
  const std::vector<Picture> pictures = MakePictures();
  std::vector<TextureHandle> textures;
  for (const Picture& p : pictures)
    textures.push_back(Hge->Texture_LoadFromMemory(p.bytes.data(), p.bytes.size(), p.bits32, false, false));
  std::vector<hgeSprite> sprites;
  std::vector<SpriteDraw> draws = MakeDraws();
  std::vector<GfxQuad> quads;
  std::vector<int> pictureOfQuad;
  for (const SpriteDraw& d : draws) {
    sprites.emplace_back(textures[d.picture], d.sx, d.sy, d.sw, d.sh);
    sprites.back().SetColor(d.colour);
    quads.push_back(sprites.back().MakeQuad(d.x, d.y, d.rotation, 1, 1));
    pictureOfQuad.push_back(d.picture);
  }

  // The bare renderer is of the same kind as the backend's.
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (backend == EngineBackend::Headless) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, ScreenW, ScreenH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  } else {
    window = SDL_CreateWindow("bare", 0, 0, ScreenW, ScreenH, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer) SDL_RenderSetLogicalSize(renderer, ScreenW, ScreenH);
  {
    BareFrame bare(renderer, pictures, quads, pictureOfQuad);
    auto layerFrame = [&] {
      Hge->Gfx_BeginScene();
      Hge->Gfx_Clear(0xFF000000);
      for (size_t i = 0; i < draws.size(); ++i) sprites[i].Render(draws[i].x, draws[i].y, draws[i].rotation);
      Hge->Gfx_EndScene();
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration layerTime{}, bareTime{};
    layerFrame();
    bare.Draw();
    for (auto _ : state) {
      auto t0 = Clock::now();
      layerFrame();
      auto t1 = Clock::now();
      bare.Draw();
      auto t2 = Clock::now();
      layerTime += t1 - t0;
      bareTime += t2 - t1;
    }
    const double frames = double(state.iterations());
    const double layerS = std::chrono::duration<double>(layerTime).count();
    const double bareS = std::chrono::duration<double>(bareTime).count();
    state.counters["layer_fps"] = frames / layerS;
    state.counters["bare_fps"] = frames / bareS;
    state.counters["overhead_pct"] = (layerS / bareS - 1) * 100;
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  Hge->Release();
  Hge = nullptr;
}

void BM_LevelFrameHeadless(benchmark::State& state) { Compare(state, EngineBackend::Headless); }

void BM_LevelFrameWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display");
    return;
  }
  Compare(state, EngineBackend::Sdl);
}

}  // namespace

BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LevelFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);
