// The loading scene's title picture and the page of its text's font are
// made during the splash's steps: not before or in the first frame, and
// not in the loading scene's first frame, which finds them made and kept.
#include <gtest/gtest.h>

#include "framework/loop/SceneId.h"
#include "framework/media/Font.h"
#include "framework/media/Texture.h"
#include "game/screens/Program.h"
#include "game/screens/startup/CSceneLoading.h"
#include "screens/ProgramSupport.h"

using namespace program_test;

namespace {

struct Seen {
  bool picture = false, page = false;
  long decodes = 0;
  std::uint32_t scene = 0;
};

Seen Now() {
  return {LoadingScene.Picture().IsLoaded(), StyloFont.PageTexture(0) != 0, CLTexture::DecodeCount(),
          CurrentSceneId};
}

TEST_F(ProgramRun, TheLoadingScenesPictureAndFontPageAreMadeDuringTheSplash) {
  std::vector<Seen> frames;
  int loadingFrom = -1, pastLoading = -1;
  engine->SetBeforeFrame([&](int frame) {
    frames.push_back(Now());
    const bool loading = CurrentSceneId == static_cast<std::uint32_t>(SceneId::Loading);
    if (loadingFrom < 0 && loading) loadingFrom = frame;
    if (loadingFrom >= 0 && !loading && pastLoading < 0) {
      pastLoading = frame;
      engine->Close();
    }
    if (frame > 20000) engine->Close();
  });
  EXPECT_EQ(RunProgram(), 0);
  ASSERT_GT(loadingFrom, 2) << "the loading scene came";
  EXPECT_FALSE(frames[0].picture || frames[0].page) << "nothing before the first frame";
  EXPECT_FALSE(frames[1].picture || frames[1].page) << "nor in it";
  // Frame loadingFrom - 1 switched to the loading scene and drew it.
  const Seen& before = frames[static_cast<std::size_t>(loadingFrom - 1)];
  const Seen& after = frames[static_cast<std::size_t>(loadingFrom)];
  EXPECT_EQ(before.scene, static_cast<std::uint32_t>(SceneId::Splash));
  EXPECT_TRUE(before.picture && before.page) << "made during the splash";
  EXPECT_TRUE(after.picture) << "kept through the change of scene";
  EXPECT_EQ(after.decodes, before.decodes) << "the loading scene's first frame decoded nothing";
  ASSERT_GT(pastLoading, loadingFrom);
  EXPECT_FALSE(frames[static_cast<std::size_t>(pastLoading)].picture) << "gone with the loading scene";
}

}  // namespace
