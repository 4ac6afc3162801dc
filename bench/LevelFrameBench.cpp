// A level-like frame at 1024x768 with the sample content, drawn through our
// widgets (opaque background, workplace, two full-screen alpha layers, 250
// board and client pictures, some grey, 20 labels of 50 glyphs with outline
// or shadow, buttons at rest and mid-fade), against a skilled bare SDL
// program drawing only the quads a player can see (see BareFrame.h), on the
// same renderer; headless and in a window. Each pass runs ours, plain (every
// quad on its own and blended, as before the renderer's shortcuts) and bare,
// in a rotating order, since the machine is shared. widgets_vs_bare should
// stay under 1.2.
//
// Also: making a level's 155 pictures at a scene's start (decoded at the
// first draw, one after another, against decoded when the scene opens and
// only uploaded at the draw), and loading a level's sounds with the mixer at
// the device's usual 44.1 kHz stereo against our fixed format.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareFrame.h"
#include "engine/EngineFactory.h"
#include "engine/audio/Audio.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/sdl/SdlEngine.h"
#include "framework/widgets/CLCButton.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLEngine.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Font.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/media/Texture.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

fs::path Run() { return fs::path(ZEMRIKU_BINARY_DIR) / "run"; }
fs::path Stage() { return fs::path(ZEMRIKU_BINARY_DIR) / "content-stage" / "files"; }

// Resource names of the level's pictures, from the generator's stage.
std::vector<std::u16string> LevelPictures() {
  std::vector<std::u16string> names;
  for (const auto& e : fs::recursive_directory_iterator(Stage() / "Game")) {
    if (e.path().extension() != ".png") continue;
    std::string name = "/";
    name += fs::relative(e.path(), Stage()).replace_extension().string();
    names.push_back(std::u16string(name.begin(), name.end()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Level {
  std::vector<std::unique_ptr<CLTexture>> textures;
  std::vector<std::unique_ptr<CLCImage>> images;
  std::vector<std::unique_ptr<CLCLabel>> labels;
  std::vector<std::unique_ptr<CLCButton>> buttons;
  CLScene scene;

  CLTexture* Texture(const std::u16string& name) {
    textures.push_back(std::make_unique<CLTexture>());
    textures.back()->LoadFromResource(name);
    return textures.back().get();
  }
  CLCImage* Image(CLTexture* t, float x, float y, float w, float h) {
    images.push_back(std::make_unique<CLCImage>());
    scene.AddComponent(images.back().get());
    images.back()->Initialize();
    images.back()->SetTexture(t);
    images.back()->SetRect(x, y, w, h);
    return images.back().get();
  }

  void Build() {
    const std::vector<std::u16string> names = LevelPictures();
    Image(Texture(u"/Game/background1"), 0, 0, 1024, 768);
    Image(Texture(u"/Game/Board/workplace"), 0, 400, 1024, 368);
    Image(Texture(u"/Game/QuestionWindow"), 0, 0, 1024, 768)->SetAlpha(140);
    Image(Texture(u"/Game/pause_svitok"), 0, 0, 1024, 768)->SetAlpha(90);
    std::vector<CLTexture*> small;
    for (const std::u16string& n : names)
      if (n.find(u"/Sushi/") != std::u16string::npos || n.find(u"/Ingredients/") != std::u16string::npos ||
          n.find(u"/Humans/") != std::u16string::npos)
        small.push_back(Texture(n));
    for (int i = 0; i < 250 && !small.empty(); ++i) {
      CLTexture* t = small[static_cast<std::size_t>(i) % small.size()];
      const float size = i < 150 ? 64 : 160;  // board items, then client-sized ones
      CLCImage* image = Image(t, float((i * 97) % 960), float((i * 53) % 700), size, size);
      if (i % 4 == 0) image->EnableGrayscale();
    }
    CLTexture* still = Texture(u"/Game/Board/pause_still");
    CLTexture* over = Texture(u"/Game/Board/pause_over");
    for (int i = 0; i < 6; ++i) {
      buttons.push_back(std::make_unique<CLCButton>());
      CLCButton& b = *buttons.back();
      scene.AddComponent(&b);
      b.Initialize();
      b.SetStyle(still, RGBColor{255, 255, 255}, 255, EffectOutline, RGBColor{0, 0, 0}, 1);
      b.SetStateStyle(WidgetHover, over, RGBColor{255, 255, 0}, 255, EffectOutline, RGBColor{0, 0, 0}, 1);
      b.SetCaption(u"Pause", &GabriolaFont, 1.0f, AlignCenter);
      b.SetRect(20.0f + i * 160, 10, 140, 50);
    }
    const std::u16string text = u"Salmon roll with rice and nori, two plates, coins: ";
    for (int i = 0; i < 20; ++i) {
      labels.push_back(std::make_unique<CLCLabel>());
      CLCLabel& l = *labels.back();
      scene.AddComponent(&l);
      l.InitializeWithoutText(i % 2 ? &StyloFont : &GabriolaFont, 0.8f, 255, RGBColor{255, 240, 200}, AlignLeft);
      l.SetText(text.substr(0, 50));
      l.SetEffect(i % 2 ? EffectOutline : EffectShadow, RGBColor{20, 10, 0}, 1.5f);
      l.SetRect(30, 80.0f + i * 32, 900, 30);
    }
    scene.Begin();
    scene.Resume();
  }
  void Frame() {
    // The drawing is compared: no frame is skipped as the one on screen.
    static_cast<EngineBase*>(Hge)->GetRenderer().ForgetLastFrame();
    Hge->Gfx_BeginScene();
    Hge->Gfx_Clear(0xFF000000);
    scene.Draw();
    Hge->Gfx_EndScene();
  }
  ~Level() {
    scene.Pause();
    scene.End();
    scene.Free();
  }
};

bool OpenContent() {
  if (!fs::exists(Run() / "Zemriku.pak")) return false;
  const std::string pack = (Run() / "Zemriku.pak").string();
  for (std::uint32_t block : {0u, 1u}) OpenResourceFile(Utf8ToWString(pack), block);
  StyloFont.Setup(u"/Fonts/Stylo");
  GabriolaFont.Setup(u"/Fonts/Gabriola");
  return true;
}

void CloseContent() {
  UnloadAllTextures();
  UnloadAllFonts();
  CloseResourceFiles();
}

template <class Engine>
void CompareFrame(benchmark::State& state, EngineBackend backend) {
  auto* engine = new QuadRecorder<Engine>();
  if (!AdoptGameEngine(engine, backend)) {
    engine->Release();
    state.SkipWithError("no engine");
    return;
  }
  Hge = engine;
  if (!Hge->System_Initiate() || !OpenContent()) {
    state.SkipWithError("the engine did not start or no sample content");
    Hge->Release();
    Hge = nullptr;
    return;
  }
  HgeRunning = true;
  {
    Level level;
    level.Build();
    level.buttons[1]->Update();
    level.Frame();
    engine->recording = true;
    level.Frame();
    engine->recording = false;
    // What a player can see, as bare SDL calls on the same textures.
    Renderer& renderer = engine->GetRenderer();
    const BareFrame bare(renderer, engine->quads);
    Clock::duration ours{}, plain{}, bareTime{};
    int pass = 0;
    for (auto _ : state) {
      for (int k = 0; k < 3; ++k) {
        const int which = (pass + k) % 3;
        const auto t0 = Clock::now();
        if (which == 0) {
          level.Frame();
        } else if (which == 1) {
          renderer.SetPlainDrawing(true);
          level.Frame();
          renderer.SetPlainDrawing(false);
        } else {
          bare.Draw();
        }
        (which == 0 ? ours : which == 1 ? plain : bareTime) += Clock::now() - t0;
      }
      ++pass;
    }
    const double n = double(state.iterations());
    auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
    state.counters["widgets_ms"] = ms(ours);
    state.counters["plain_ms"] = ms(plain);
    state.counters["bare_ms"] = ms(bareTime);
    state.counters["widgets_vs_bare"] = ms(ours) / ms(bareTime);
    state.counters["plain_vs_bare"] = ms(plain) / ms(bareTime);
    state.counters["quads_asked"] = double(engine->quads.size());
    state.counters["quads_seen"] = double(bare.QuadCount());
  }
  CloseContent();
  HgeRunning = false;
  Hge->Release();
  Hge = nullptr;
}

void BM_LevelFrameHeadless(benchmark::State& state) {
  CompareFrame<HeadlessEngine>(state, EngineBackend::Headless);
}
void BM_LevelFrameWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display");
    return;
  }
  CompareFrame<SdlEngine>(state, EngineBackend::Sdl);
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LevelFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The level's pictures made at a scene's start: arg 0 decodes at the first
// draw (as before), arg 1 decodes them when the scene opens. Reports the
// time of the opening and of the first frame separately.
void BM_LevelPicturesAtSceneStart(benchmark::State& state) {
  Hge = CreateGameEngine(EngineBackend::Headless);
  if (!Hge || !Hge->System_Initiate() || !OpenContent()) {
    state.SkipWithError("no engine or no sample content");
    return;
  }
  HgeRunning = true;
  const std::vector<std::u16string> names = LevelPictures();
  std::vector<std::unique_ptr<CLTexture>> textures;
  for (const std::u16string& n : names) {
    textures.push_back(std::make_unique<CLTexture>());
    textures.back()->LoadFromResource(n);
  }
  Clock::duration opening{}, firstFrame{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (state.range(0) == 1) {
      std::vector<CLTexture*> all;
      for (auto& t : textures) all.push_back(t.get());
      PrepareTextures(all);
    }
    const auto t1 = Clock::now();
    Hge->Gfx_BeginScene();
    for (auto& t : textures) t->Render(0, 0, 64, 64, 0, 255, 0, 0, 0, 0, t->GetWidth(), t->GetHeight());
    Hge->Gfx_EndScene();
    const auto t2 = Clock::now();
    opening += t1 - t0;
    firstFrame += t2 - t1;
    state.PauseTiming();
    UnloadAllTextures();
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["opening_ms"] = std::chrono::duration<double, std::milli>(opening).count() / n;
  state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(firstFrame).count() / n;
  state.counters["pictures"] = double(textures.size());
  textures.clear();
  CloseContent();
  HgeRunning = false;
  Hge->Release();
  Hge = nullptr;
}
BENCHMARK(BM_LevelPicturesAtSceneStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8);

// A level's music and effects loaded by the mixer: arg 0 opened at 44.1 kHz
// stereo (what the device offered before), arg 1 at our fixed format.
void BM_LevelSoundsLoad(benchmark::State& state) {
  std::vector<std::string> files;
  for (const char* folder : {"Game/Music", "Game/Sounds"})
    for (const auto& e : fs::directory_iterator(Stage() / folder)) {
      std::ifstream in(e.path(), std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (files.empty() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    state.SkipWithError("no sounds or no audio");
    return;
  }
  const bool fixed = state.range(0) == 1;
  if (Mix_OpenAudioDevice(fixed ? Audio::MixFrequency : 44100, AUDIO_S16SYS, fixed ? Audio::MixChannels : 2,
                          512, nullptr, 0) != 0) {
    state.SkipWithError("the mixer did not open");
    return;
  }
  double bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    std::vector<Mix_Chunk*> chunks;
    for (const std::string& f : files) {
      Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(f.data(), int(f.size())), 1);
      if (c) bytes += c->alen;
      chunks.push_back(c);
    }
    state.PauseTiming();
    for (Mix_Chunk* c : chunks)
      if (c) Mix_FreeChunk(c);
    state.ResumeTiming();
  }
  state.counters["sounds"] = double(files.size());
  state.counters["decoded_MB"] = bytes / 1e6;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_LevelSoundsLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// A window and its GL renderer up to the first frame shown: arg 0 a plain
// window (SDL makes it again for GL), arg 1 an OpenGL window from the start.
void BM_WindowToFirstFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (state.range(0) ? SDL_WINDOW_OPENGL : 0);
    SDL_Window* w = SDL_CreateWindow("first frame", 0, 0, 1024, 768, flags);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (r) {
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
    }
    state.PauseTiming();
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
