// The program from its start with the sample content: logo, title,
// loading, the opening epigraph and the opening dialog, each cut short by
// the player, up to the profile selection, where the window is closed.
#include <gtest/gtest.h>

#include "framework/SceneId.h"
#include "game/screens/Program.h"
#include "game/screens/story/CSceneDialog.h"
#include "game/screens/story/CSceneEpigraph.h"
#include "screens/ProgramSupport.h"
#include "support/RecordingEngine.h"

using namespace program_test;

namespace {

TEST_F(ProgramRun, RunsThroughTheOpeningStoryToTheProfiles) {
  // Voices end only when the test says so, however slowly the frames come.
  engine->Release();
  engine = RecordingEngine::Install();
  ASSERT_NE(engine, nullptr);
  // In a window, no profile.
  const std::string options("\x01\x00\x09\x0a\x00\x00\x00\x00", 8);
  WriteOptions(options);
  std::uint32_t scene = 0;
  int framesIn = 0;
  bool typed = false, pictured = false;
  engine->SetBeforeFrame([&](int) {
    if (CurrentSceneId != scene) {
      scene = CurrentSceneId;
      framesIn = 0;
    }
    ++framesIn;
    // The player waits 40 frames, then presses a key (Escape in the dialog).
    if (scene == static_cast<std::uint32_t>(SceneId::Epigraph)) {
      if (framesIn == 40) {
        typed = EpigraphScene.Line(0).Typed() > 0;
        engine->PressKey(32);
      }
      if (framesIn == 41) engine->ReleaseKey(32);
    }
    if (scene == static_cast<std::uint32_t>(SceneId::Dialog)) {
      if (framesIn == 40) {
        pictured = DialogScene.Picture().GetTexture() == &DialogScene.BackgroundTexture(4) &&
                   DialogScene.Caption().IsVisible();
        engine->PressKey(27);
      }
      if (framesIn == 41) engine->ReleaseKey(27);
    }
    // The profile selection follows; the player closes the window there.
    if (scene == static_cast<std::uint32_t>(SceneId::ProfileSelect) && framesIn == 5) engine->Close();
  });
  engine->SetFrameLimit(5000);

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_LT(engine->FramesRun(), 5000);
  EXPECT_TRUE(typed);
  EXPECT_TRUE(pictured);
  EXPECT_EQ(DialogScene.GetMode(), DialogMode::Post);
  int at = 0;
  for (const char* line :
       {"INFO     CLEngine::FrameFunc: Opening scene - 9", "INFO     CLEngine::FrameFunc: Opening scene - 5",
        "INFO     CLEngine::FrameFunc: Opening scene - 6",
        "INFO     CLEngine::FrameFunc: Opening scene - 10",
        "INFO     CLEngine::Free: Freeing Scenes"}) {
    at = FindLine(line, at);
    ASSERT_GE(at, 0) << line << "\n" << ReadLogText();
  }
  const std::string log = ReadLogText();
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  // The options are written back at exit (the first-run profile's own
  // options by then).
  EXPECT_EQ(ReadFileBytes(OptionsFile()).size(), options.size());
}

}  // namespace
