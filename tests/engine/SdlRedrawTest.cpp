// In a real window an unchanged frame is not drawn again, until something
// may have spoilt what the window shows: an exposure, a change of size, a
// switch to full screen and back, a change of focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/ImageFixtures.h"
#include "engine/Sprite.h"
#include "engine/core/EngineBase.h"
#include "support/Desktop.h"

namespace {

// A real SDL engine runs a render callback that issues the same draws each time, and the
// renderer's count of skipped frames tells whether a frame was drawn. Each case first settles the
// window, confirms that one more frame is skipped, spoils the window and expects the next frame to
// leave the count alone. The texture handle is global because the callbacks are plain functions
// that capture nothing.
TextureHandle Picture = 0;

bool Frame() { return false; }
bool Render() {
  // Nothing here may vary between calls: a changing position or colour would make the frames
  // differ, and the window would never settle.
  hgeSprite s(Picture, 0, 0, 32, 32);
  Hge->Gfx_BeginScene();
  Hge->Gfx_Clear(0xFF203040);
  s.Render(100, 100, 0, 3, 3);
  Hge->Gfx_EndScene();
  return false;
}

// Only the notice is queued and the window itself stays as it is. The zeroed event carries 0 by 0
// as the size in the size-changed case.
void Push(Uint8 windowEvent, SDL_Window* window) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = windowEvent;
  event.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&event);
}

TEST(SdlRedraw, AnUnchangedFrameIsDrawnAgainOnlyAfterTheWindowMayHaveLostIt) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  DesktopLock desktop;
  Hge = CreateGameEngine(EngineBackend::Sdl);
  auto* engine = dynamic_cast<EngineBase*>(Hge);
  ASSERT_NE(engine, nullptr);
  Hge->System_SetStateFunc(EngineFuncState::Frame, Frame);
  Hge->System_SetStateFunc(EngineFuncState::Render, Render);
  ASSERT_TRUE(Hge->System_Initiate());
  const std::string bytes = EncodePngArgb(32, 32, std::vector<uint32_t>(32 * 32, 0xFF80FF40));
  Picture = Hge->Texture_LoadFromMemory(bytes.data(), bytes.size(), true, false, false);
  ASSERT_NE(Picture, 0u);
  Renderer& renderer = engine->GetRenderer();
  SDL_Window* window = SDL_RenderGetWindow(renderer.Sdl());
  ASSERT_NE(window, nullptr);
  // Two skipped frames in a row: the window has settled.
  auto settle = [&] {
    // A drawn frame sets the run back to 0, so skip, draw, skip, skip ends after the fourth frame.
    // The limit of 300 stops a window that never settles from hanging the test.
    for (int i = 0, run = 0; i < 300 && run < 2; ++i) {
      const long before = renderer.SkippedFrames();
      engine->RunFrame();
      run = renderer.SkippedFrames() > before ? run + 1 : 0;
    }
  };
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  // Order matters: the last case switches back from the full screen that the case before it leaves
  // on.
  const Case cases[] = {
      {"exposed", [&] { Push(SDL_WINDOWEVENT_EXPOSED, window); }},
      {"resized", [&] { Push(SDL_WINDOWEVENT_SIZE_CHANGED, window); }},
      {"focus lost", [&] { Push(SDL_WINDOWEVENT_FOCUS_LOST, window); }},
      {"focus gained", [&] { Push(SDL_WINDOWEVENT_FOCUS_GAINED, window); }},
      {"full screen", [&] { Hge->System_SetStateBool(EngineBoolState::Windowed, false); }},
      {"windowed again", [&] { Hge->System_SetStateBool(EngineBoolState::Windowed, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settle();
    const long skipped = renderer.SkippedFrames();
    engine->RunFrame();
    EXPECT_EQ(renderer.SkippedFrames(), skipped + 1) << "settled: the same frame is not drawn";
    c.spoil();
    engine->RunFrame();
    // With 7 skips after settling, the check above wants 8, and this one wants 8 still.
    EXPECT_EQ(renderer.SkippedFrames(), skipped + 1) << "drawn again";
  }
  Hge->Release();
  Hge = nullptr;
}

}  // namespace
