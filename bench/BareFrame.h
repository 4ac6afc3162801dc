#pragma once
// What the frame benchmarks compare with: the frame one of ours drew, as a
// skilled SDL program would draw it. Its own copies of the pictures (read
// back from ours, so the same texels in the same formats), each visible
// quad an SDL_RenderCopyF (flipped through SDL_RenderCopyExF) when it is an
// upright rectangle of one colour on whole texels, else SDL_RenderGeometry;
// a picture whose texels are all opaque drawn unblended under an opaque
// colour; colour, alpha and blend mode set only when they change. As an
// Atlas, every picture sits in one 32-bit texture. Timed frames rotate their
// order from pass to pass, since the machine is shared and noisy.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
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
  // The window's events handled and the pointer taken from them, as the
  // frame loop does before a frame.
  void Pump() {
    this->PumpEvents();
    this->ApplyMousePosition();
  }
  bool recording = false;
  std::vector<GfxQuad> quads;
};

class BareFrame {
 public:
  enum Layout { PerPicture, Atlas };

  BareFrame(Renderer& renderer, const std::vector<GfxQuad>& quads, Layout layout = PerPicture)
      : sdl_(renderer.Sdl()) {
    std::map<SDL_Texture*, int> index;
    std::vector<std::pair<const GfxQuad*, int>> visible;
    for (const GfxQuad& q : quads) {
      if (!(q.v[0].color >> 24) && !(q.v[1].color >> 24) && !(q.v[2].color >> 24) && !(q.v[3].color >> 24))
        continue;
      SDL_Texture* theirs = renderer.SdlTexture(q.texture);
      if (!theirs) continue;
      auto [it, added] = index.try_emplace(theirs, int(pictures_.size()));
      if (added && !Copy(theirs)) {
        index.erase(it);
        continue;
      }
      visible.emplace_back(&q, it->second);
    }
    if (layout == Atlas && !MakeAtlas()) atlasFailed_ = true;
    for (const auto& [q, picture] : visible) draws_.push_back(MakeDraw(*q, picture));
  }
  ~BareFrame() {
    for (Picture& p : pictures_)
      if (p.texture) SDL_DestroyTexture(p.texture);
    if (atlas_.texture) SDL_DestroyTexture(atlas_.texture);
  }
  BareFrame(const BareFrame&) = delete;
  BareFrame& operator=(const BareFrame&) = delete;

  void Draw() const {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (const DrawCall& d : draws_) {
      State& s = d.atlas ? atlas_.state : pictures_[d.picture].state;
      SDL_Texture* texture = d.atlas ? atlas_.texture : pictures_[d.picture].texture;
      const SDL_Color mod = d.copy ? d.v[0].color : SDL_Color{255, 255, 255, 255};
      if (mod.r != s.mod.r || mod.g != s.mod.g || mod.b != s.mod.b) SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
      if (mod.a != s.mod.a) SDL_SetTextureAlphaMod(texture, mod.a);
      s.mod = mod;
      if (d.blend != s.blend) SDL_SetTextureBlendMode(texture, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      s.blend = d.blend;
      if (!d.copy) SDL_RenderGeometry(sdl_, texture, d.v, 4, indices, 6);
      else if (d.flip) SDL_RenderCopyExF(sdl_, texture, &d.src, &d.dst, 0, nullptr, d.flip);
      else SDL_RenderCopyF(sdl_, texture, &d.src, &d.dst);
    }
    SDL_RenderPresent(sdl_);
  }
  std::size_t QuadCount() const { return draws_.size(); }
  std::size_t CopyCount() const {
    return std::size_t(std::count_if(draws_.begin(), draws_.end(), [](const DrawCall& d) { return d.copy; }));
  }
  std::size_t OpaqueCount() const {
    return std::size_t(std::count_if(draws_.begin(), draws_.end(), [](const DrawCall& d) { return !d.blend; }));
  }
  // An atlas asked for but larger than the renderer's textures.
  bool AtlasFailed() const { return atlasFailed_; }

 private:
  struct State {
    SDL_Color mod{255, 255, 255, 255};
    bool blend = true;
  };
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;
    std::vector<std::uint32_t> argb;  // kept for the atlas only
    int atlasX = 0, atlasY = 0;
    mutable State state;
  };
  struct DrawCall {
    int picture = 0;
    bool atlas = false;
    bool copy = false;
    bool blend = true;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_Vertex v[4]{};
  };

  // A copy of their texture: its texels read back through a target.
  bool Copy(SDL_Texture* theirs) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(theirs, &format, nullptr, &w, &h) != 0) return false;
    Picture p;
    p.width = w;
    p.height = h;
    p.argb.resize(std::size_t(w) * std::size_t(h));
    SDL_Texture* target = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(theirs, &mode);
    bool read = false;
    if (target && SDL_SetRenderTarget(sdl_, target) == 0) {
      SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
      SDL_RenderClear(sdl_);
      SDL_SetTextureBlendMode(theirs, SDL_BLENDMODE_NONE);
      read = SDL_RenderCopy(sdl_, theirs, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, p.argb.data(), w * 4) == 0;
      SDL_SetTextureBlendMode(theirs, mode);
      SDL_SetRenderTarget(sdl_, nullptr);
    }
    if (target) SDL_DestroyTexture(target);
    if (!read) return false;
    const bool wide = format != SDL_PIXELFORMAT_RGB565;
    p.opaque = !wide || std::all_of(p.argb.begin(), p.argb.end(), [](std::uint32_t c) { return c >> 24 == 0xFF; });
    p.texture = SDL_CreateTexture(sdl_, wide ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565,
                                  SDL_TEXTUREACCESS_STATIC, w, h);
    if (!p.texture) return false;
    if (wide) {
      SDL_UpdateTexture(p.texture, nullptr, p.argb.data(), w * 4);
    } else {
      std::vector<std::uint16_t> narrow(p.argb.size());
      for (std::size_t i = 0; i < narrow.size(); ++i) {
        const std::uint32_t c = p.argb[i];
        narrow[i] = std::uint16_t(((c >> 19) & 31) << 11 | ((c >> 10) & 63) << 5 | ((c >> 3) & 31));
      }
      SDL_UpdateTexture(p.texture, nullptr, narrow.data(), w * 2);
    }
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    pictures_.push_back(std::move(p));
    return true;
  }

  // Shelves, tallest pictures first, two texels apart.
  bool MakeAtlas() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    const int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : 4096, 8192);
    std::vector<int> order(pictures_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return pictures_[a].height > pictures_[b].height; });
    int x = 0, y = 0, shelf = 0, width = 0;
    for (int i : order) {
      Picture& p = pictures_[i];
      if (x + p.width > limit) {
        x = 0;
        y += shelf + 2;
        shelf = 0;
      }
      p.atlasX = x;
      p.atlasY = y;
      x += p.width + 2;
      shelf = std::max(shelf, p.height);
      width = std::max(width, x);
    }
    const int height = y + shelf;
    if (height > (info.max_texture_height > 0 ? info.max_texture_height : 4096)) return false;
    std::vector<std::uint32_t> texels(std::size_t(width) * std::size_t(height), 0);
    for (const Picture& p : pictures_)
      for (int row = 0; row < p.height; ++row)
        std::copy_n(p.argb.begin() + std::ptrdiff_t(row) * p.width, p.width,
                    texels.begin() + std::ptrdiff_t(p.atlasY + row) * width + p.atlasX);
    atlas_.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!atlas_.texture) return false;
    SDL_UpdateTexture(atlas_.texture, nullptr, texels.data(), width * 4);
    SDL_SetTextureScaleMode(atlas_.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(atlas_.texture, SDL_BLENDMODE_BLEND);
    atlas_.width = width;
    atlas_.height = height;
    return true;
  }

  DrawCall MakeDraw(const GfxQuad& q, int picture) const {
    const Picture& p = pictures_[picture];
    DrawCall d;
    d.picture = picture;
    d.atlas = atlas_.texture != nullptr;
    const float ox = d.atlas ? float(p.atlasX) : 0, oy = d.atlas ? float(p.atlasY) : 0;
    const float tw = d.atlas ? float(atlas_.width) : float(p.width), th = d.atlas ? float(atlas_.height) : float(p.height);
    bool opaqueCorners = true;
    for (int k = 0; k < 4; ++k) {
      const GfxVertex& v = q.v[k];
      d.v[k].position = {v.x, v.y};
      d.v[k].color = {Uint8(v.color >> 16), Uint8(v.color >> 8), Uint8(v.color), Uint8(v.color >> 24)};
      d.v[k].tex_coord = {(ox + v.tx * float(p.width)) / tw, (oy + v.ty * float(p.height)) / th};
      opaqueCorners = opaqueCorners && (v.color >> 24) == 0xFF;
    }
    d.blend = !(p.opaque && opaqueCorners);
    const GfxVertex* v = q.v;
    const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x &&
                         v[1].x > v[0].x && v[3].y > v[0].y;
    const bool straight = v[0].ty == v[1].ty && v[2].ty == v[3].ty && v[0].tx == v[3].tx && v[1].tx == v[2].tx;
    const bool oneColour = v[1].color == v[0].color && v[2].color == v[0].color && v[3].color == v[0].color;
    const float sx0 = std::min(v[0].tx, v[1].tx) * float(p.width), sx1 = std::max(v[0].tx, v[1].tx) * float(p.width);
    const float sy0 = std::min(v[0].ty, v[3].ty) * float(p.height), sy1 = std::max(v[0].ty, v[3].ty) * float(p.height);
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
    d.copy = upright && straight && oneColour && whole(sx0) && whole(sx1) && whole(sy0) && whole(sy1) && sx1 > sx0 &&
             sy1 > sy0;
    if (d.copy) {
      d.src = {int(std::lround(sx0 + ox)), int(std::lround(sy0 + oy)), int(std::lround(sx1 - sx0)),
               int(std::lround(sy1 - sy0))};
      d.dst = {v[0].x, v[0].y, v[1].x - v[0].x, v[3].y - v[0].y};
      d.flip = SDL_RendererFlip((v[1].tx < v[0].tx ? SDL_FLIP_HORIZONTAL : 0) | (v[3].ty < v[0].ty ? SDL_FLIP_VERTICAL : 0));
    }
    return d;
  }

  SDL_Renderer* sdl_;
  std::vector<Picture> pictures_;
  struct {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    mutable State state;
  } atlas_;
  bool atlasFailed_ = false;
  std::vector<DrawCall> draws_;
};

// Time spent in each of several frames run in turn, the first of them
// rotating from pass to pass; per pass, so that medians and spreads of the
// times and of the ratios to the last frame (the baseline) can be told.
struct RotatedTimes {
  using Clock = std::chrono::steady_clock;
  std::vector<std::vector<double>> ms;  // per frame kind, per pass
  long passes = 0;
  void Run(const std::vector<std::function<void()>>& frames) {
    if (ms.size() != frames.size()) ms.assign(frames.size(), {});
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const std::size_t which = (std::size_t(passes) + k) % frames.size();
      const auto t0 = Clock::now();
      frames[which]();
      ms[which].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    ++passes;
  }
  static double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::size_t(q * double(v.size() - 1) + 0.5)];
  }
  double Median(std::size_t kind) const { return kind < ms.size() ? Quantile(ms[kind], 0.5) : 0; }
  double Mean(std::size_t kind) const {
    if (kind >= ms.size() || ms[kind].empty()) return 0;
    double sum = 0;
    for (double t : ms[kind]) sum += t;
    return sum / double(ms[kind].size());
  }
  // Per pass: frame `kind` over frame `base`, at quantile q.
  double Ratio(std::size_t kind, std::size_t base, double q) const {
    std::vector<double> r;
    for (std::size_t i = 0; kind < ms.size() && base < ms.size() && i < ms[kind].size(); ++i)
      r.push_back(ms[kind][i] / ms[base][i]);
    return Quantile(r, q);
  }
  // Median ratio and its spread (quartiles) as counters named after `name`.
  template <class Counters>
  void Report(Counters& counters, const std::string& name, std::size_t kind, std::size_t base) const {
    counters[name] = Ratio(kind, base, 0.5);
    counters[name + "_q1"] = Ratio(kind, base, 0.25);
    counters[name + "_q3"] = Ratio(kind, base, 0.75);
  }
};

// Two frames, ours and the bare one, in alternating order.
struct PairedTimes {
  RotatedTimes times;
  long pairs = 0;
  void Run(const std::function<void()>& oursFrame, const std::function<void()>& bareFrame) {
    times.Run({oursFrame, bareFrame});
    pairs = times.passes;
  }
  double OursMs() const { return times.Mean(0); }
  double BareMs() const { return times.Mean(1); }
  template <class Counters>
  void Report(Counters& counters) const {
    counters["ours_ms"] = times.Median(0);
    counters["bare_ms"] = times.Median(1);
    times.Report(counters, "ours_vs_bare", 0, 1);
  }
};
