// One full level frame with a busy counter (four waiting clients with
// two-line orders, a held sushi at the pointer, the recipe popup open, the
// recipe tooltip over a bubble): the level's step and its drawing through
// our layers, against bare SDL_RenderGeometry calls of the same quads that
// frame recorded, on textures made from the same pictures in the same
// formats, frame for frame in the same run. overhead_pct is how much longer our frames take;
// it should stay under 20.
//
// Runs on the sample content of the build folder. The headless case draws
// with SDL's software renderer into memory; the window case needs a display.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelFormat.h"
#include "engine/sdl/SdlEngine.h"
#include "framework/CLEngine.h"
#include "framework/Font.h"
#include "framework/ResourceFileRegistry.h"
#include "framework/SceneId.h"
#include "framework/XMLConfig.h"
#include "game/level/CSceneGame.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"

namespace {

constexpr int ScreenW = 1024;
constexpr int ScreenH = 768;

// The bytes and format a texture was made from.
struct Picture {
  std::string bytes;
  bool bits32 = false, grayscale = false;
};

// An engine of either backend that keeps a copy of the quads of one frame
// and of every texture's picture.
template <typename Base>
class QuadRecorder : public Base {
 public:
  void Gfx_RenderQuad(const GfxQuad& quad) override {
    if (recording) quads.push_back(quad);
    Base::Gfx_RenderQuad(quad);
  }
  TextureHandle Texture_LoadFromMemory(const void* data, std::size_t size, bool bits32, bool grayscale,
                                       bool mipmaps) override {
    const TextureHandle t = Base::Texture_LoadFromMemory(data, size, bits32, grayscale, mipmaps);
    if (t) pictures[t] = {std::string(static_cast<const char*>(data), size), bits32, grayscale};
    return t;
  }
  bool recording = false;
  std::vector<GfxQuad> quads;
  std::map<TextureHandle, Picture> pictures;
};

class BareFrame {
 public:
  BareFrame(SDL_Renderer* renderer, const std::vector<GfxQuad>& quads, const std::map<TextureHandle, Picture>& pictures)
      : renderer_(renderer) {
    for (const GfxQuad& quad : quads) {
      SDL_Texture*& t = textures_[quad.texture];
      const auto picture = pictures.find(quad.texture);
      if (!t && picture != pictures.end()) {
        // The same pixels in the same format as the engine's texture.
        DecodedImage image;
        DecodeImage(picture->second.bytes.data(), picture->second.bytes.size(), image);
        const bool bits32 = picture->second.bits32;
        TexturePixels px = MakeTexturePixels(image, bits32, picture->second.grayscale);
        t = SDL_CreateTexture(renderer, bits32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565,
                              SDL_TEXTUREACCESS_STATIC, px.width, px.height);
        SDL_UpdateTexture(t, nullptr,
                          bits32 ? static_cast<const void*>(px.pixels32.data()) : px.pixels16.data(),
                          px.width * (bits32 ? 4 : 2));
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      }
      Quad q;
      q.texture = t;
      for (int k = 0; k < 4; ++k) {
        const GfxVertex& v = quad.v[k];
        q.v[k].position = {v.x, v.y};
        q.v[k].color = {Uint8(v.color >> 16), Uint8(v.color >> 8), Uint8(v.color), Uint8(v.color >> 24)};
        q.v[k].tex_coord = {v.tx, v.ty};
      }
      quads_.push_back(q);
    }
  }
  ~BareFrame() {
    for (auto& [handle, t] : textures_)
      if (t) SDL_DestroyTexture(t);
  }
  void Draw() {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Quad& q : quads_) SDL_RenderGeometry(renderer_, q.texture, q.v, 4, indices, 6);
    SDL_RenderPresent(renderer_);
  }
  size_t QuadCount() const { return quads_.size(); }

 private:
  struct Quad {
    SDL_Texture* texture;
    SDL_Vertex v[4];
  };
  SDL_Renderer* renderer_;
  std::map<TextureHandle, SDL_Texture*> textures_;
  std::vector<Quad> quads_;
};

ClientData Waiting(ClientKind kind, int seat, int first, int second) {
  ClientData c;
  c.kind = kind;
  c.state = ClientState::Waiting;
  c.x = SeatX(seat);
  c.satisfaction = 9000;
  c.patience = 1;
  c.order = {{first, 2}, {second, 1}};
  return c;
}

// The busy counter, set again before every frame so that nothing moves on.
void KeepTheCounterBusy(CSceneGame& scene) {
  if (Clients.size() != 4)
    Clients = {Waiting(ClientKind::Man1, 0, 3, 7), Waiting(ClientKind::Girl, 1, 1, 2),
               Waiting(ClientKind::Ded, 2, 9, 4), Waiting(ClientKind::Woman2, 3, 0, 5)};
  for (ClientData& c : Clients) c.patience = 1;
  HeldRecipe = 1;
  HeldCount = 1;
  LevelBalance = 5000;
  LevelTicks = 0;
  scene.popupTimer = 1024;
  scene.popupX = SeatX(2) - 100;
  scene.popupY = 264;
  scene.popupRecipe = 9;
}

template <typename Engine>
void Compare(benchmark::State& state, EngineBackend backend) {
  namespace fs = std::filesystem;
  const fs::path old = fs::current_path();
  fs::current_path(fs::path(ZEMRIKU_BINARY_DIR) / "run");
  auto* engine = new QuadRecorder<Engine>();
  if (!AdoptGameEngine(engine, backend)) {
    state.SkipWithError("the engine could not be adopted");
    return;
  }
  CLEngine::UseBackend(backend);
  auto owned = std::make_unique<CSceneGame>();  // a fresh scene for each run, as the packs are
  CSceneGame& scene = *owned;
  if (!CLXMLConfig::Initialize(u"Config.xml") ||
      !CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, ScreenW, ScreenH, ScreenW, ScreenH)) {
    state.SkipWithError("the engine did not start");
    return;
  }
  BuildQuestionTable();
  InitRecipeTable();
  for (std::uint32_t block : {0u, 1u}) {
    OpenResourceFile(CLXMLConfig::GetMainResourceFile(), block);
    OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), block);
  }
  StyloFont.Setup(u"/Fonts/Stylo");
  GabriolaFont.Setup(u"/Fonts/Gabriola");
  GabriolaHlFont.Setup(u"/Fonts/GabriolaHl");
  scene.Initialize();
  SceneMap[static_cast<std::uint32_t>(SceneId::Game)] = &scene;
  CurrentWayIndex = 0;
  ProgressRecord record;
  for (bool& shown : record.tipShown) shown = true;
  ProgressRecords[0] = record;
  CurrentLevel = 2;
  CustomCursorOption = true;
  CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Game));

  // The pointer rests on the third client's bubble: its tooltip shows.
  const int pointerX = static_cast<int>(SeatX(2)) - 67 + 100, pointerY = 56 + 50;
  if constexpr (std::is_same_v<Engine, HeadlessEngine>) {
    engine->MoveMouse(static_cast<float>(pointerX), static_cast<float>(pointerY));
  } else {
    const std::string move = "xdotool search --classname '^Zemriku$' | head -1 | xargs -I{} xdotool mousemove --window {} " +
                             std::to_string(pointerX) + " " + std::to_string(pointerY) + " >/dev/null 2>&1";
    if (std::system(move.c_str()) != 0) state.counters["no_pointer"] = 1;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration stepTime{};
  auto frame = [&] {
    KeepTheCounterBusy(scene);
    const auto t0 = Clock::now();
    CLEngine::FrameFunc();
    stepTime += Clock::now() - t0;
    CLEngine::RenderFunc();
  };
  for (int i = 0; i < 30; ++i) frame();  // pictures made, hover fades settled
  engine->recording = true;
  frame();
  engine->recording = false;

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
    BareFrame bare(renderer, engine->quads, engine->pictures);
    Clock::duration layerTime{}, bareTime{};
    stepTime = {};
    bare.Draw();
    for (auto _ : state) {
      auto t0 = Clock::now();
      frame();
      auto t1 = Clock::now();
      bare.Draw();
      auto t2 = Clock::now();
      layerTime += t1 - t0;
      bareTime += t2 - t1;
    }
    const double frames = double(state.iterations());
    const double layerS = std::chrono::duration<double>(layerTime).count();
    const double bareS = std::chrono::duration<double>(bareTime).count();
    state.counters["quads"] = double(bare.QuadCount());
    state.counters["layer_fps"] = frames / layerS;
    state.counters["bare_fps"] = frames / bareS;
    state.counters["step_ms"] = std::chrono::duration<double>(stepTime).count() * 1000 / frames;
    state.counters["overhead_pct"] = (layerS / bareS - 1) * 100;
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  CLEngine::Free();
  engine->Release();  // the reference the adoption gave
  SceneMap.erase(static_cast<std::uint32_t>(SceneId::Game));
  CurrentSceneId = 0;
  UnloadAllFonts();
  CloseResourceFiles();
  owned.reset();
  GameSceneInstance = nullptr;
  QuestionWindowInstance = nullptr;
  std::error_code ignored;
  fs::current_path(old, ignored);
}

void BM_LevelClientsFrameHeadless(benchmark::State& state) {
  Compare<HeadlessEngine>(state, EngineBackend::Headless);
}

void BM_LevelClientsFrameWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display");
    return;
  }
  Compare<SdlEngine>(state, EngineBackend::Sdl);
}

}  // namespace

BENCHMARK(BM_LevelClientsFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LevelClientsFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);
