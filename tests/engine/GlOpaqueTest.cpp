// On SDL's OpenGL renderer (asked for by name, since under the virtual
// display the engine would pick the software one), a 32-bit picture whose
// every texel is opaque is copied unblended and gives the pixels of blending
// it, as read back from the window's renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/ImageFixtures.h"
#include "engine/OpaqueQuadCases.h"
#include "engine/core/EngineBase.h"
#include "support/Desktop.h"

namespace {

// Each shared quad case is drawn twice in one engine, first with the renderer's shortcuts and then
// with plain drawing, and the two read-backs are compared pixel by pixel. The helper draws the
// half-alpha ground, runs the case and reads the pixels while the scene is still open, since SDL
// does not promise the back buffer's contents after a present. A failed read comes back as an
// empty vector.
std::vector<uint32_t> DrawAndRead(EngineBase* engine, TextureHandle ground, const std::function<void()>& draw) {
  Renderer& renderer = engine->GetRenderer();
  Hge->Gfx_BeginScene();
  opaque_cases::Ground(ground);
  draw();
  // Quads still held back for gathering must reach SDL first, or the read would miss them.
  renderer.Flush();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer.Sdl(), &w, &h);
  std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (SDL_RenderReadPixels(renderer.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
    pixels.clear();
  Hge->Gfx_EndScene();
  return pixels;
}

TEST(GlOpaque, OpaqueArgbPicturesCopiedUnblendedKeepTheBlendedPixels) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  DesktopLock desktop;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  Hge = CreateGameEngine(EngineBackend::Sdl);
  auto* engine = dynamic_cast<EngineBase*>(Hge);
  ASSERT_NE(engine, nullptr);
  const bool up = Hge->System_Initiate();
  // Reset before the assertion, so a failed start does not leave the hint set for later tests.
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  ASSERT_TRUE(up);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(engine->GetRenderer().Sdl(), &info);
  // The hint is only a preference and SDL may fall back to another driver, so the name is checked.
  // GTEST_SKIP returns at once, hence the release before it.
  if (!info.name || std::strcmp(info.name, "opengl") != 0) {
    Hge->Release();
    Hge = nullptr;
    GTEST_SKIP() << "no OpenGL renderer";
  }
  const std::string opaqueBytes = EncodePngArgb(300, 200, opaque_cases::Gradient(300, 200, false));
  const std::string alphaBytes = EncodePngArgb(128, 64, opaque_cases::Gradient(128, 64, true));
  const TextureHandle ground = Hge->Texture_LoadFromMemory(opaqueBytes.data(), opaqueBytes.size(), false, false, false);
  const TextureHandle pic = Hge->Texture_LoadFromMemory(opaqueBytes.data(), opaqueBytes.size(), true, false, false);
  const TextureHandle alpha = Hge->Texture_LoadFromMemory(alphaBytes.data(), alphaBytes.size(), true, false, false);
  ASSERT_TRUE(ground && pic && alpha);
  for (const opaque_cases::Case& c : opaque_cases::Cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> fast = DrawAndRead(engine, ground, [&] { c.draw(pic, alpha); });
    engine->GetRenderer().SetPlainDrawing(true);
    const std::vector<uint32_t> plain = DrawAndRead(engine, ground, [&] { c.draw(pic, alpha); });
    engine->GetRenderer().SetPlainDrawing(false);
    // Two failed reads would compare as equal; this catches them, and the size check below catches
    // a failure of the plain read alone.
    ASSERT_FALSE(fast.empty());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fast.size() && i < plain.size(); ++i) differing += fast[i] != plain[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(fast.size(), plain.size());
  }
  // The loop ended on a plain drawing, so one more frame with shortcuts on is needed before asking
  // for the blend mode.
  DrawAndRead(engine, ground, [&] { hgeSprite(pic, 0, 0, 300, 200).Render(5, 5); });
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(engine->GetRenderer().SdlTexture(pic), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE) << "the copy really happened";
  Hge->Release();
  Hge = nullptr;
}

}  // namespace
