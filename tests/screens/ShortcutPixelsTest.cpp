// The start-up's frames (logo, title, loading) drawn by the renderer as it
// draws them and drawn plainly, quad by quad and blended, are the same
// pixels.
#include <gtest/gtest.h>

#include "framework/loop/CLEngine.h"
#include "framework/loop/SceneId.h"
#include "game/screens/Program.h"
#include "screens/ProgramSupport.h"
#include "support/SamePixels.h"

using namespace program_test;

TEST_F(ProgramRun, StartUpFramesKeepTheirPixels) {
  int compared = 0;
  bool sawLoading = false;
  engine->SetBeforeFrame([&](int frame) {
    if (frame == 0) return;
    sawLoading = sawLoading || CurrentSceneId == static_cast<std::uint32_t>(SceneId::Loading);
    if (frame % 9 == 1) {
      ++compared;
      EXPECT_TRUE(same_pixels::SameAsPlain(engine, [] { CLEngine::RenderFunc(); }))
          << "frame " << frame << " of scene " << CurrentSceneId;
    }
    if (frame > 600 || (sawLoading && CurrentSceneId != static_cast<std::uint32_t>(SceneId::Loading)))
      engine->Close();
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(sawLoading);
  EXPECT_GT(compared, 20);
}
