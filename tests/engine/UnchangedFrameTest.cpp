// A frame that is exactly the one on screen is neither rasterised nor
// presented; any difference (a clear colour, a corner, a colour, the order,
// one quad more or less, the grey version of a picture) draws it, with the
// pixels a full drawing gives; exposing the window draws it again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ImageFixtures.h"
#include "engine/Sprite.h"
#include "support/RecordingEngine.h"

namespace {

std::vector<uint32_t> Pattern(int w, int h) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.push_back(static_cast<uint32_t>((x * 5 + y) & 0xFF) << 24 | static_cast<uint32_t>(x * 4) << 16 |
                   static_cast<uint32_t>(y * 4) << 8 | 0x30);
  return px;
}

// What one frame asks for, so that a case can change one thing of it.
struct Scene {
  std::uint32_t clear = 0xFF102030;
  std::vector<GfxQuad> quads;
};

class UnchangedFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = RecordingEngine::Install();
    ASSERT_NE(engine, nullptr);
    Hge = engine;
    ASSERT_TRUE(Hge->System_Initiate());
    const std::string bytes = EncodePngArgb(64, 64, Pattern(64, 64));
    colour = Hge->Texture_LoadFromMemory(bytes.data(), bytes.size(), true, false, false);
    grey = Hge->Texture_LoadFromMemory(bytes.data(), bytes.size(), true, true, false);
    ASSERT_NE(colour, 0u);
    ASSERT_NE(grey, 0u);
    for (int i = 0; i < 3; ++i) {
      hgeSprite s(colour, 0, 0, 64, 64);
      s.SetColor(0xFFFFFFFF - static_cast<uint32_t>(i) * 0x00202020);
      base.quads.push_back(s.MakeQuad(100.0f + i * 40, 100.0f + i * 30, 0, 2, 2));
    }
  }
  void TearDown() override {
    Hge->Release();
    Hge = nullptr;
  }
  void Draw(const Scene& scene) {
    Hge->Gfx_BeginScene();
    Hge->Gfx_Clear(scene.clear);
    for (const GfxQuad& q : scene.quads) Hge->Gfx_RenderQuad(q);
    Hge->Gfx_EndScene();
  }

  RecordingEngine* engine = nullptr;
  TextureHandle colour = 0, grey = 0;
  Scene base;
};

TEST_F(UnchangedFrame, OnlyTheVerySameFrameIsSkippedAndEveryOtherDrawsInFull) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    bool skipped;
  };
  const Case cases[] = {
      {"the same frame", [](Scene&) {}, true},
      {"another clear colour", [](Scene& s) { s.clear = 0xFF102031; }, false},
      {"a corner moved by a hair", [](Scene& s) { s.quads[1].v[2].x += 0.01f; }, false},
      {"a corner's colour", [](Scene& s) { s.quads[2].v[3].color ^= 0x00000100; }, false},
      {"a corner's alpha", [](Scene& s) { s.quads[0].v[0].color ^= 0x01000000; }, false},
      {"a texture coordinate", [](Scene& s) { s.quads[0].v[1].tx = 0.5f; }, false},
      {"the order", [](Scene& s) { std::swap(s.quads[0], s.quads[2]); }, false},
      {"one quad less", [](Scene& s) { s.quads.pop_back(); }, false},
      {"one quad more", [](Scene& s) { s.quads.push_back(s.quads[0]); }, false},
      {"the grey version", [this](Scene& s) { s.quads[1].texture = grey; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene changed = base;
    c.change(changed);
    // The full drawing of the changed frame, to compare with.
    engine->Expose();
    Draw(changed);
    const std::vector<uint32_t> full = engine->CopyPixels();
    engine->Expose();
    Draw(base);
    const long skippedBefore = engine->SkippedFrames(), submittedBefore = engine->DrawSubmissions();
    Draw(changed);
    EXPECT_EQ(engine->SkippedFrames() - skippedBefore, c.skipped ? 1 : 0);
    if (c.skipped) {
      EXPECT_EQ(engine->DrawSubmissions(), submittedBefore) << "nothing rasterised";
    }
    EXPECT_TRUE(engine->CopyPixels() == full) << "the picture is that of the frame asked for";
    EXPECT_EQ(engine->Quads().size(), changed.quads.size()) << "the recording still sees every quad";
    // Asked for once more, it is the frame on screen.
    Draw(changed);
    EXPECT_EQ(engine->SkippedFrames() - skippedBefore, c.skipped ? 2 : 1);
  }
}

TEST_F(UnchangedFrame, ExposingFreeingOrChangingTheDrawingModeDrawsTheSameFrameAgain) {
  const std::vector<std::function<void()>> events = {
      [this] { engine->Expose(); },
      [this] {
        const std::string bytes = EncodePngArgb(4, 4, Pattern(4, 4));
        Hge->Texture_Free(Hge->Texture_LoadFromMemory(bytes.data(), bytes.size(), true, false, false));
      },
      [this] { engine->SetPlainDrawing(false); },
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    Draw(base);
    Draw(base);
    const long skipped = engine->SkippedFrames();
    events[i]();
    Draw(base);
    EXPECT_EQ(engine->SkippedFrames(), skipped);
    Draw(base);
    EXPECT_EQ(engine->SkippedFrames(), skipped + 1);
  }
}

TEST_F(UnchangedFrame, APictureReadMidFrameShowsWhatWasAskedForSoFar) {
  Draw(base);
  Hge->Gfx_BeginScene();
  Hge->Gfx_Clear(base.clear);
  // The last frame's quads are still on screen, but this frame has none yet.
  EXPECT_EQ(engine->Pixel(110, 110), base.clear);
  Hge->Gfx_RenderQuad(base.quads[0]);
  Hge->Gfx_EndScene();
  EXPECT_EQ(engine->SkippedFrames(), 0);
}

}  // namespace
