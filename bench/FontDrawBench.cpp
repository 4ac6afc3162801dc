// Text drawing on the headless engine with the game's own three fonts from
// the generated main pack: one 60-character line per iteration (the pages
// are loaded before timing starts), and what the fonts hold in memory once
// every page has been drawn: the page textures (32-bit, so 4 bytes a
// pixel), the encoded page pictures in the pack, and the glyph tables.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/EngineFactory.h"
#include "engine/GameEngine.h"
#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/resources/ResourceFileRegistry.h"

namespace {

const WString Line = u"Fresh tuna, rice and nori: the client wants it right now!!  ";
static_assert(sizeof(u"Fresh tuna, rice and nori: the client wants it right now!!  ") / 2 - 1 == 60);

// Every code each font defines, so that drawing it touches every page.
WString AllGlyphs(const CLFont& font) {
  WString text;
  for (uint32_t c = 0; c < 0x10000; ++c)
    if (font.Glyph(static_cast<char16_t>(c)).defined) text.push_back(static_cast<char16_t>(c));
  return text;
}

struct Fonts {
  bool ok = false;
  Fonts() {
    const WString pack = Utf8ToWString(ZEMRIKU_BINARY_DIR "/run/Zemriku.pak");
    Hge = CreateGameEngine(EngineBackend::Headless);
    if (!Hge || !Hge->System_Initiate()) return;
    HgeRunning = true;
    if (!OpenResourceFile(pack, 0)->IsInitialized()) return;
    StyloFont.Setup(u"/Fonts/Stylo");
    GabriolaFont.Setup(u"/Fonts/Gabriola");
    GabriolaHlFont.Setup(u"/Fonts/GabriolaHl");
    ok = StyloFont.GetResource() && GabriolaFont.GetResource() && GabriolaHlFont.GetResource();
  }
  ~Fonts() {
    UnloadAllFonts();
    HgeRunning = false;
    if (Hge) {
      Hge->System_Shutdown();
      Hge->Release();
      Hge = nullptr;
    }
    CloseResourceFiles();
  }
};

Fonts& Shared() {
  static Fonts fonts;
  return fonts;
}

void DrawLine(benchmark::State& state, CLFont& font, float scale) {
  if (!Shared().ok) {
    state.SkipWithError("no fonts: build the content first (run/Zemriku.pak)");
    return;
  }
  Hge->Gfx_BeginScene();
  font.DrawString(Line, scale, 10, 100, 255, 0);  // the pages load here, untimed
  for (auto _ : state) font.DrawString(Line, scale, 10, 100, 255, 0);
  Hge->Gfx_EndScene();
  state.counters["glyphs_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * Line.size(), benchmark::Counter::kIsRate);
}

void BM_DrawLineStylo(benchmark::State& state) { DrawLine(state, StyloFont, 0.65f); }
void BM_DrawLineGabriola(benchmark::State& state) { DrawLine(state, GabriolaFont, 1.0f); }
BENCHMARK(BM_DrawLineStylo);
BENCHMARK(BM_DrawLineGabriola);

// Measuring a line is done every frame by centred labels.
void BM_MeasureLine(benchmark::State& state) {
  if (!Shared().ok) {
    state.SkipWithError("no fonts: build the content first (run/Zemriku.pak)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(StyloFont.GetStringWidth(Line, 0.65f));
}
BENCHMARK(BM_MeasureLine);

void BM_PageMemory(benchmark::State& state) {
  if (!Shared().ok) {
    state.SkipWithError("no fonts: build the content first (run/Zemriku.pak)");
    return;
  }
  double textureBytes = 0, encodedBytes = 0, pages = 0;
  for (auto _ : state) {
    textureBytes = encodedBytes = pages = 0;
    UnloadAllFonts();
    Hge->Gfx_BeginScene();
    for (CLFont* font : FontRegistry) {
      font->DrawString(AllGlyphs(*font), 1.0f, 0, 0, 255, 0);
      for (uint32_t p = 0; p < font->PageSlots(); ++p) {
        const TextureHandle t = font->PageTexture(p);
        if (!t) continue;
        ++pages;
        textureBytes += 4.0 * Hge->Texture_GetWidth(t) * Hge->Texture_GetHeight(t);
        const WString name = FormatWString(u"%s/%02d", font->GetResource()->GetName().c_str(), int(p));
        if (CLResource* r = FindResource(name)) encodedBytes += r->size;
      }
    }
    Hge->Gfx_EndScene();
  }
  state.counters["pages"] = pages;
  state.counters["page_texture_MiB"] = textureBytes / (1 << 20);
  state.counters["page_pictures_KiB"] = encodedBytes / 1024;
  state.counters["glyph_tables_MiB"] = 3.0 * sizeof(CLFont) / (1 << 20);
}
BENCHMARK(BM_PageMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
