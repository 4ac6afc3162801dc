#pragma once
// What the frame benchmarks compare with: the quads one frame of ours asked
// for, replayed as bare SDL_RenderGeometry calls (one per quad, blended, the
// invisible ones left out) on the same SDL renderer and the same textures,
// so only our layers' work differs. Timed pairs alternate their order,
// since the machine is shared and noisy.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <vector>

#include "engine/GameEngine.h"
#include "engine/render/Renderer.h"

// An engine of either backend that keeps the quads of one frame when told to.
template <class Base>
class QuadRecorder : public Base {
 public:
  void Gfx_RenderQuad(const GfxQuad& quad) override {
    if (recording) quads.push_back(quad);
    Base::Gfx_RenderQuad(quad);
  }
  bool recording = false;
  std::vector<GfxQuad> quads;
};

class BareFrame {
 public:
  BareFrame(Renderer& renderer, const std::vector<GfxQuad>& quads) : sdl_(renderer.Sdl()) {
    for (const GfxQuad& q : quads) {
      if (!(q.v[0].color >> 24) && !(q.v[1].color >> 24) && !(q.v[2].color >> 24) && !(q.v[3].color >> 24))
        continue;
      Quad b{renderer.SdlTexture(q.texture), {}};
      if (!b.texture) continue;
      for (int k = 0; k < 4; ++k) {
        const GfxVertex& v = q.v[k];
        b.v[k].position = {v.x, v.y};
        b.v[k].color = {Uint8(v.color >> 16), Uint8(v.color >> 8), Uint8(v.color), Uint8(v.color >> 24)};
        b.v[k].tex_coord = {v.tx, v.ty};
      }
      quads_.push_back(b);
    }
  }
  void Draw() const {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    modes_.resize(quads_.size());
    for (std::size_t i = 0; i < quads_.size(); ++i) {
      const Quad& q = quads_[i];
      SDL_GetTextureBlendMode(q.texture, &modes_[i]);
      SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(sdl_, q.texture, q.v, 4, indices, 6);
    }
    SDL_RenderPresent(sdl_);
    // Our renderer remembers the modes it set: they are put back.
    for (std::size_t i = quads_.size(); i-- > 0;) SDL_SetTextureBlendMode(quads_[i].texture, modes_[i]);
  }
  std::size_t QuadCount() const { return quads_.size(); }

 private:
  struct Quad {
    SDL_Texture* texture;
    SDL_Vertex v[4];
  };
  SDL_Renderer* sdl_;
  std::vector<Quad> quads_;
  mutable std::vector<SDL_BlendMode> modes_;
};

// Time spent in each of two frames run as a pair, the first first on even
// pairs and second first on odd ones.
struct PairedTimes {
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, bare{};
  long pairs = 0;
  void Run(const std::function<void()>& oursFrame, const std::function<void()>& bareFrame) {
    const bool oursFirst = pairs++ % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      const bool isOurs = (k == 0) == oursFirst;
      const auto t0 = Clock::now();
      (isOurs ? oursFrame : bareFrame)();
      (isOurs ? ours : bare) += Clock::now() - t0;
    }
  }
  double OursMs() const { return std::chrono::duration<double, std::milli>(ours).count() / double(pairs); }
  double BareMs() const { return std::chrono::duration<double, std::milli>(bare).count() / double(pairs); }
};
