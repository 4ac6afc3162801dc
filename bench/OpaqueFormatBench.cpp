// Opaque (R5G6B5) pictures on SDL's software renderer: drawn blended from
// their 16-bit texture, as the game does, against the same picture stored
// as 32-bit ARGB, widened the way the blend widens it (v * 255 / max), and
// copied without blending. Each case reports the time of both and how many
// of the frame's pixels differ; a difference means the 32-bit store would
// change what the player sees in that case, so the renderer copies from its
// 32-bit twins only where none differ (upright, untinted when shrunk, never
// magnified or faded).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int W = 1024, H = 768;

struct Case {
  float x, y, w, h;
  Uint8 tint, alpha;
};
const Case Cases[] = {
    {0, 0, 1024, 768, 255, 255},     // 0: full screen, texel for texel
    {0.5f, 0.25f, 1024, 768, 255, 255},  // 1: off the pixel grid
    {3, 7, 500, 333, 255, 255},      // 2: scaled down
    {0, 0, 1024, 768, 200, 255},     // 3: tinted
    {0, 0, 1100, 800, 255, 255},     // 4: scaled up
    {0, 0, 1024, 768, 255, 128},     // 5: half transparent (a fade)
};

Uint32 Widened(Uint16 p) {
  const Uint32 r = (p >> 11) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63, b = (p & 31) * 255 / 31;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void BM_OpaquePicture32BitCopy(benchmark::State& state) {
  const Case& c = Cases[state.range(0)];
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  std::mt19937 rng(1);
  std::vector<Uint16> px(W * H);
  for (Uint16& p : px) p = static_cast<Uint16>(rng());
  std::vector<Uint32> wide(W * H);
  for (int i = 0; i < W * H; ++i) wide[i] = Widened(px[i]);
  SDL_Texture* t16 = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STATIC, W, H);
  SDL_Texture* t32 = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, W, H);
  SDL_UpdateTexture(t16, nullptr, px.data(), W * 2);
  SDL_UpdateTexture(t32, nullptr, wide.data(), W * 4);
  SDL_SetTextureBlendMode(t16, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(t32, SDL_BLENDMODE_NONE);
  for (SDL_Texture* t : {t16, t32}) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto draw = [&](SDL_Texture* t) {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    const float xs[4] = {c.x, c.x + c.w, c.x + c.w, c.x}, ys[4] = {c.y, c.y, c.y + c.h, c.y + c.h};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) v[k] = {{xs[k], ys[k]}, {c.tint, c.tint, c.tint, c.alpha}, {us[k], vs[k]}};
    SDL_SetRenderDrawColor(r, 30, 60, 90, 255);
    SDL_RenderClear(r);
    SDL_RenderGeometry(r, t, v, 4, indices, 6);
    SDL_RenderFlush(r);
  };
  auto frame = [&] {
    const Uint32* p = static_cast<const Uint32*>(surface->pixels);
    return std::vector<Uint32>(p, p + W * H);
  };
  draw(t16);
  const std::vector<Uint32> blended = frame();
  draw(t32);
  const std::vector<Uint32> copied = frame();
  double differing = 0;
  for (int i = 0; i < W * H; ++i) differing += blended[i] != copied[i];
  using Clock = std::chrono::steady_clock;
  Clock::duration time16{}, time32{};
  long n = 0;
  for (auto _ : state) {
    // Both orders in turn: the machine is shared.
    for (int k = 0; k < 2; ++k) {
      const bool first16 = (n + k) % 2 == 0;
      const auto t0 = Clock::now();
      draw(first16 ? t16 : t32);
      (first16 ? time16 : time32) += Clock::now() - t0;
    }
    ++n;
  }
  state.counters["blend16_ms"] = std::chrono::duration<double, std::milli>(time16).count() / double(n);
  state.counters["copy32_ms"] = std::chrono::duration<double, std::milli>(time32).count() / double(n);
  state.counters["pixels_differing"] = differing;
  SDL_DestroyTexture(t16);
  SDL_DestroyTexture(t32);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_OpaquePicture32BitCopy)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
