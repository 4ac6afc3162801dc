// The real program on the sample content with a fresh save folder, played
// headless by a scripted player from a first start to a later start; and
// the window closed at each scene of that run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/rules/SaveFiles.h"
#include "game/screens/Program.h"
#include "screens/ProgramSupport.h"
#include "screens/wholegame/WholeRun.h"
#include "screens/wholegame/WholeRunShots.h"

using namespace program_test;
using namespace whole_run;

namespace {

// Way 0's record in a profile file: after the 8-byte head and the name.
constexpr std::size_t RecordAt = 40, CoinsAt = RecordAt + 12, LevelsAt = RecordAt + 16,
                      RatingsAt = RecordAt + 102;

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

class WholeRun : public ProgramRun {
 protected:
  // Silent: sounds that gate a scene (the map's gong, the card's count)
  // would otherwise hold it in real time against the scripted clock.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "none", 1);
    ProgramRun::SetUp();
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
  // Runs the program once with the driver, the headless hands and no
  // drawing but for the pictures; its exit code.
  int Run(RunDriver& driver, bool pictures) {
    std::string due;
    int shotStage = 0;  // 1: draw this frame, 2: save what it drew
    driver.shoot = [&](const std::string& name) {
      if (pictures) due = name;
    };
    driver.onStop = [&] { engine->Close(); };
    engine->SetBeforeFrame([&](int) {
      if (shotStage == 2) {
        EXPECT_TRUE(engine->SavePng(ShotPath(due, "headless")));
        due.clear();
        shotStage = 0;
      }
      driver.BeforeFrame();
      if (!due.empty() && shotStage == 0) shotStage = 1;
      Hge->System_SetStateFunc(EngineFuncState::Render, shotStage == 1 ? CLEngine::RenderFunc : nullptr);
      if (shotStage == 1) shotStage = 2;
      if (driver.pending.empty()) return;
      const InputStep step = driver.pending.front();
      driver.pending.erase(driver.pending.begin());
      scripted_player::ApplyHeadless(step, *engine);
      if (step.kind == InputStep::Text) driver.busyFrames = static_cast<int>(step.text.size()) + 1;
    });
    engine->SetFrameLimit(400000);
    const int code = RunProgram();
    engine->SetBeforeFrame(nullptr);
    return code;
  }

  std::string Profile() const { return ReadFileBytes(SaveFolder() / "Profile01.ls"); }
};

bool Saw(const RunDriver& d, SceneId scene, std::uint32_t sub = 0) {
  return std::find(d.Seen().begin(), d.Seen().end(), Place{Id(scene), sub}) != d.Seen().end();
}

TEST_F(WholeRun, AFirstStartPlayedThroughAndALaterStartWithTheSameProfile) {
  RunDriver first(Goal::FirstLevel);
  first.shots = SceneShots(first);
  EXPECT_EQ(Run(first, true), 0);
  EXPECT_EQ(first.failure, "");
  EXPECT_EQ(first.goal(), Goal::Exit);

  // The scenes in the order a player meets them.
  const std::vector<std::uint32_t> opening = {Id(SceneId::Splash), Id(SceneId::Loading),
                                              Id(SceneId::Epigraph), Id(SceneId::Dialog),
                                              Id(SceneId::ProfileSelect), Id(SceneId::Menu)};
  std::vector<std::uint32_t> scenes;
  for (const Place& p : first.Seen())
    if (p.sub == 0 && (scenes.empty() || scenes.back() != p.scene)) scenes.push_back(p.scene);
  ASSERT_GE(scenes.size(), opening.size());
  EXPECT_EQ(std::vector<std::uint32_t>(scenes.begin(), scenes.begin() + 6), opening);
  EXPECT_EQ(scenes.back(), Id(SceneId::Splash));  // the exit logo
  for (SceneId s : {SceneId::Journal, SceneId::Game, SceneId::LevelUps, SceneId::Authors})
    EXPECT_TRUE(Saw(first, s)) << static_cast<int>(s);
  // Epigraph 0 at the start, then level 1's own and its journal page.
  ASSERT_GE(first.epigraphs.size(), 2u);
  EXPECT_EQ(first.epigraphs[0], static_cast<int>(EpigraphId::Pre));
  EXPECT_EQ(first.epigraphs[1], static_cast<int>(EpigraphId::Memory));
  ASSERT_FALSE(first.journalPages.empty());
  EXPECT_EQ(first.journalPages[0], 0);

  // What the run kept: the name, level 1 won and rated, the bonus counted,
  // level 2 opened, a power-up bought with the coins won.
  EXPECT_TRUE(first.levelTwoOpenOnMap);
  EXPECT_GE(first.boughtPowerup, 0);
  const std::string profile = Profile();
  ASSERT_EQ(profile.size(), ProfileFileSize);
  EXPECT_EQ(profile.substr(8, 8), std::string("A\0n\0n\0\0\0", 8));
  EXPECT_EQ(U32At(profile, LevelsAt), 1u);
  EXPECT_GE(static_cast<unsigned char>(profile[RatingsAt]), 1);
  EXPECT_EQ(static_cast<unsigned char>(profile[RatingsAt + 1]), 0);
  if (first.boughtPowerup >= 0) {
    EXPECT_EQ(profile[RecordAt + first.boughtPowerup], 1);
  }
  EXPECT_EQ(ReadFileBytes(OptionsFile())[4], 1);  // slot 1 remembered

  // The later start: no story, no name typed, the menu at once with it all.
  RunDriver second(Goal::Second);
  EXPECT_EQ(Run(second, false), 0);
  EXPECT_EQ(second.failure, "");
  EXPECT_FALSE(Saw(second, SceneId::Epigraph));
  EXPECT_FALSE(Saw(second, SceneId::Dialog));
  EXPECT_TRUE(Saw(second, SceneId::Menu));
  EXPECT_EQ(PlayerName, u"Ann");
  EXPECT_EQ(Profile(), profile);

  // Read back by the save code.
  PlayerName.clear();
  ProgressRecords[0] = ProgressRecord{};
  ASSERT_TRUE(ApplyProfileImage(profile));
  EXPECT_EQ(PlayerName, u"Ann");
  EXPECT_EQ(ProgressRecords[0].coins, static_cast<std::int32_t>(U32At(profile, CoinsAt)));
  EXPECT_EQ(ProgressRecords[0].levelsCompleted, 1u);
  if (first.boughtPowerup >= 0) {
    EXPECT_TRUE(ProgressRecords[0].powerupOwned[first.boughtPowerup]);
  }
  const std::string log = ReadLogText();
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

}  // namespace
