// The loading scene and its worker on the sample content: the pulse of the
// text, the hand-over to the epigraph scene, and what the worker opens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"
#include "game/screens/startup/CSceneLoading.h"
#include "game/screens/startup/LoadingWorker.h"
#include "game/screens/ProgramScenes.h"
#include "screens/startup/LoadingGate.h"
#include "screens/ProgramSupport.h"

using namespace program_test;

namespace {

class Loading : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // The program entry's start-up up to the loop.
    ASSERT_TRUE(CLXMLConfig::Initialize(u"Config.xml"));
    ASSERT_TRUE(CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                     1024, 768));
    OpenResourceFile(CLXMLConfig::GetMainResourceFile(), 0);
    OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), 0);
    StyloFont.Setup(u"/Fonts/Stylo");
    scene.Initialize();
  }
  void TearDown() override {
    gate.Open();
    WaitForLoadingWorker();
    // The program entry's shutdown.
    CloseResourceFiles();
    CLEngine::Free();
    scene.Free();
  }
  void Open() {
    scene.Begin();
    scene.Resume();
  }
  void Draw() {
    Hge->Gfx_BeginScene();
    Hge->Gfx_Clear(0xFF000000);
    scene.Draw();
    Hge->Gfx_EndScene();
  }
  // Pixels of the text's band (y 700 to 745) darker than the title's light
  // floor there, from x0 up to x1.
  int DarkPixels(int x0, int x1) {
    int dark = 0;
    for (int y = 700; y < 746; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = engine->Pixel(x, y);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 240) ++dark;
      }
    return dark;
  }

  CSceneLoading scene;
  LoadingGate gate;
};

// The text's alpha at step k (from 1) while the worker runs: up over 256
// steps, down over 256, each turn's value held for two steps.
int PulseAlpha(int k) {
  const int phase = (k - 1) % 512 + 1;
  if (phase <= 255) return phase;
  if (phase == 256) return 255;
  if (phase <= 511) return 511 - phase;
  return 0;
}

TEST_F(Loading, PulsesWhileTheWorkerRunsThenAsksForTheEpigraph) {
  LoadingWorkerScenes().push_back(&gate);
  Open();
  for (int step = 1; step <= 1100; ++step) {
    scene.Update();
    ASSERT_EQ(scene.Label().GetAlpha(), PulseAlpha(step)) << "step " << step;
    ASSERT_EQ(scene.GetNextScene(), 0u);
  }
  EXPECT_EQ(PulseAlpha(512), 0);
  EXPECT_EQ(PulseAlpha(513), 1);

  gate.Open();
  WaitForLoadingWorker();
  scene.Update();
  EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Epigraph));
  EXPECT_EQ(scene.Label().GetAlpha(), PulseAlpha(1100));  // the pulse stops
  scene.Update();
  EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Epigraph));

  // The worker's work, seen through the flag.
  EXPECT_NE(gate.thread, std::this_thread::get_id());
  EXPECT_EQ(gate.payload, 42);
  EXPECT_EQ(gate.blocksOpen, 4u);
  std::vector<std::pair<WString, std::uint32_t>> blocks;
  for (CLResourceFile* file : GetResourceFiles()) blocks.emplace_back(file->GetPath(), file->GetIndex());
  EXPECT_EQ(blocks, (std::vector<std::pair<WString, std::uint32_t>>{
                        {u"Zemriku.pak", 0}, {u"English.pak", 0}, {u"Zemriku.pak", 1}, {u"English.pak", 1}}));
}

TEST_F(Loading, AWorkerDoneBeforeTheFirstStepLeavesAtOnce) {
  Open();
  WaitForLoadingWorker();
  EXPECT_EQ(scene.GetNextScene(), 0u);
  scene.Update();
  EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Epigraph));
  EXPECT_EQ(scene.GetPulseCounter(), 0);
}

TEST_F(Loading, TheWorkerRunsOncePerRun) {
  Open();
  WaitForLoadingWorker();
  scene.Pause();
  scene.End();
  // Opened again, the scene does not start a second worker (which would
  // initialise every scene twice) and leaves as soon as it steps.
  LoadingWorkerScenes().push_back(&gate);
  Open();
  scene.Update();
  EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Epigraph));
  EXPECT_FALSE(gate.started.load());
}

TEST_F(Loading, ShowsTheTitleAndTheTextEndingAtX1000) {
  LoadingWorkerScenes().push_back(&gate);
  Open();
  EXPECT_EQ(scene.Image().GetRect().width, 1024);
  EXPECT_EQ(scene.Image().GetRect().height, 768);
  EXPECT_TRUE(scene.Image().GetTexture()->IsBound());
  CLCLabel& label = scene.Label();
  EXPECT_EQ(label.GetText(), u"Loading…");
  EXPECT_EQ(label.GetFont(), &StyloFont);
  EXPECT_FLOAT_EQ(label.GetScale(), 0.7f);
  EXPECT_EQ(label.GetAlignment(), AlignRight);
  EXPECT_EQ(label.GetEffect(), EffectNone);
  EXPECT_EQ(label.GetColor().red + label.GetColor().green + label.GetColor().blue, 0);
  EXPECT_FLOAT_EQ(label.GetX(), 0);
  EXPECT_FLOAT_EQ(label.GetY(), 700);
  EXPECT_FLOAT_EQ(label.GetWidth(), 1000);

  for (int step = 0; step < 255; ++step) scene.Update();
  Draw();
  if (const char* shots = std::getenv("ZEMRIKU_SHOT_DIR")) engine->SavePng(std::string(shots) + "/loading.png");
  const int full = DarkPixels(0, 1004);
  EXPECT_GT(full, 500);
  EXPECT_EQ(DarkPixels(1004, 1024), 0);
  // The top of the title picture shows as it is (the sky is light).
  const std::uint32_t sky = engine->Pixel(600, 40);
  EXPECT_GT((sky >> 16) & 0xFF, 200u);

  for (int step = 255; step < 511; ++step) scene.Update();
  ASSERT_EQ(scene.Label().GetAlpha(), 0);
  Draw();
  EXPECT_EQ(DarkPixels(0, 1004), 0);
}

}  // namespace
