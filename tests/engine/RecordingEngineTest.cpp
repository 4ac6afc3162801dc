/*
 * Checks the test engine that notes what was drawn and played instead of showing it. It is
 * installed first, after which the ordinary factory returns the same object, so code under test
 * reaches it unknowingly. Drawing is checked through the quad list and frame count, which change
 * when a scene ends, and sound through simulated channels. A second test separates recording from
 * the drawing of pixels. Each test releases the engine at its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/RecordingEngine.h"

namespace {

TEST(RecordingEngine, RecordsQuadsOfTheLastFrameAndSimulatesChannels) {
  RecordingEngine* engine = RecordingEngine::Install();
  ASSERT_NE(engine, nullptr);
  // CreateGameEngine hands out the installed engine.
  GameEngine* shared = CreateGameEngine(EngineBackend::Headless);
  ASSERT_EQ(shared, engine);
  // Gives back only the reference the factory handed out; the engine stays in use until the
  // Release at the end.
  shared->Release();
  ASSERT_TRUE(engine->System_Initiate());

  GfxQuad quad;
  // Corners run clockwise from the top left, so x from 10 to 30 and y from 20 to 60 must be
  // reported as a 20 by 40 box.
  const float xs[4] = {10, 30, 30, 10}, ys[4] = {20, 20, 60, 60};
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = xs[i];
    quad.v[i].y = ys[i];
    quad.v[i].color = 0x00FFFFFF;  // alpha 0 is still recorded
  }
  engine->Gfx_BeginScene();
  engine->Gfx_RenderQuad(quad);
  engine->Gfx_RenderQuad(quad);
  engine->Gfx_EndScene();
  engine->Gfx_BeginScene();
  engine->Gfx_RenderQuad(quad);
  // A frame in progress does not replace the last one.
  EXPECT_EQ(engine->Quads().size(), 2u);
  engine->Gfx_EndScene();
  ASSERT_EQ(engine->Quads().size(), 1u);
  const RecordingEngine::Quad& q = engine->Quads()[0];
  EXPECT_EQ(q.x, 10);
  EXPECT_EQ(q.y, 20);
  EXPECT_EQ(q.w, 20);
  EXPECT_EQ(q.h, 40);
  EXPECT_EQ(q.Alpha(), 0);
  EXPECT_EQ(engine->FramesDrawn(), 2);

  const char bytes[] = "sound";
  // sizeof counts the closing zero, so the stream is six bytes long, and the comparison below uses
  // the same length.
  StreamHandle stream = engine->Stream_Load(bytes, sizeof bytes);
  ASSERT_NE(stream, 0u);
  ChannelHandle first = engine->Stream_Play(stream, false, 70);
  EXPECT_TRUE(engine->Channel_IsPlaying(first));
  // Playing again retires the old channel.
  ChannelHandle second = engine->Stream_Play(stream, true, 50);
  EXPECT_FALSE(engine->Channel_IsPlaying(first));
  EXPECT_TRUE(engine->StreamPlaying(stream));
  engine->Channel_Pause(second);
  EXPECT_FALSE(engine->Channel_IsPlaying(second));
  engine->Channel_Resume(second);
  engine->EndStream(stream);
  EXPECT_FALSE(engine->Channel_IsPlaying(second));
  // Two plays were started; pausing and resuming adds none.
  EXPECT_EQ(engine->PlayCount(stream), 2);
  EXPECT_EQ(engine->StreamBytes(stream), std::string(bytes, sizeof bytes));
  engine->SetSilent(true);
  EXPECT_TRUE(engine->Sound_IsSilent());
  // While silent, playing a stream must not yield a channel that counts as playing.
  EXPECT_FALSE(engine->Channel_IsPlaying(engine->Stream_Play(stream, false)));

  engine->Release();
  // Once released, a new shared engine can be made again.
  GameEngine* fresh = CreateGameEngine(EngineBackend::Headless);
  ASSERT_NE(fresh, nullptr);
  // The null cast shows that the factory is back to making an ordinary engine.
  EXPECT_EQ(dynamic_cast<RecordingEngine*>(fresh), nullptr);
  fresh->Release();
}

// With rasterising off the frame is recorded as ever but its pixels stay as
// they were; switched back on, the same frame is drawn.
TEST(RecordingEngine, RecordsWithoutRasterisingWhenAsked) {
  RecordingEngine* engine = RecordingEngine::Install();
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->System_Initiate());
  const std::vector<std::uint32_t> white(16, 0xFFFFFFFF);
  GfxQuad quad;
  // A white texture leaves the corner colour unchanged, so the quad shows as pure red.
  quad.texture = engine->Texture_LoadFromPixels(white.data(), 4, 4, true);
  ASSERT_NE(quad.texture, 0u);
  const float xs[4] = {10, 110, 110, 10}, ys[4] = {10, 10, 110, 110}, us[4] = {0, 1, 1, 0},
              vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = xs[i];
    quad.v[i].y = ys[i];
    quad.v[i].tx = us[i];
    quad.v[i].ty = vs[i];
    quad.v[i].color = 0xFFFF0000;
  }
  auto frame = [&] {
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0xFF0000FF);
    engine->Gfx_RenderQuad(quad);
    engine->Gfx_EndScene();
  };
  // The first point lies inside the quad, which spans 10 to 110, and the second is reached only by
  // the clear. Both are read before any frame to show later that neither step touched them.
  const std::uint32_t before = engine->Pixel(50, 50), corner = engine->Pixel(500, 500);
  engine->SetRasterise(false);
  frame();
  EXPECT_EQ(engine->Quads().size(), 1u);
  EXPECT_EQ(engine->FramesDrawn(), 1);
  EXPECT_EQ(engine->Pixel(50, 50), before);
  EXPECT_EQ(engine->Pixel(500, 500), corner);
  engine->SetRasterise(true);
  frame();
  // The list still holds one quad because each finished frame replaces the one before.
  EXPECT_EQ(engine->Quads().size(), 1u);
  EXPECT_EQ(engine->Pixel(50, 50), 0xFFFF0000u);
  EXPECT_EQ(engine->Pixel(500, 500), 0xFF0000FFu);
  engine->Texture_Free(quad.texture);
  engine->Release();
}

}  // namespace
