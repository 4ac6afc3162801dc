// The real program on the sample content with a fresh save folder, played
// headless by a scripted player from a first start to a later start; and
// the window closed at each scene of that run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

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
    // The children start from this process's player: make it a fresh one's
    // (an earlier test here may have read a profile into it).
    PlayerName = u"Demo";
    for (ProgressRecord& record : ProgressRecords) record = ProgressRecord{};
    CurrentProfileSlot = 0;
    CurrentWayIndex = NoWayChosen;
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
  InChild(run.str(), [&] {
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
    for (SceneId s : {SceneId::Win, SceneId::Loose, SceneId::CookBook, SceneId::Pause, SceneId::Confirm})
      EXPECT_TRUE(Saw(first, SceneId::Game, Id(s))) << "subscene " << static_cast<int>(s);
    // Epigraph 0 at the start, then level 1's own and its journal page.
    ASSERT_GE(first.epigraphs.size(), 2u);
    EXPECT_EQ(first.epigraphs[0], static_cast<int>(EpigraphId::Pre));
    EXPECT_EQ(first.epigraphs[1], static_cast<int>(EpigraphId::Memory));
    ASSERT_FALSE(first.journalPages.empty());
    EXPECT_EQ(first.journalPages[0], 0);
    // The win card counted its bonus into the way's coins.
    EXPECT_GT(first.bonusOfWinCard, 0u);
    EXPECT_EQ(first.coinsAfterWinCard, first.coinsBeforeWinCard + static_cast<std::int32_t>(first.bonusOfWinCard));
    EXPECT_TRUE(first.levelTwoOpenOnMap);
    EXPECT_GE(first.boughtPowerup, 0);
    EXPECT_TRUE(first.sawQuestion);
    EXPECT_TRUE(first.restarted);
    EXPECT_EQ(first.namesTyped, 1);
    EXPECT_EQ(first.Taken().size(), first.shots.size());
    const std::string log = ReadLogText();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    // What the player holds at the end, to compare with the file.
    WriteFileBytes(run.path() / "held.txt", std::to_string(ProgressRecords[0].coins) + " " +
                                                std::to_string(first.boughtPowerup));
  });

  // What the run kept, in the file's layout: the name, level 1 won and
  // rated, the coins, the power-up bought with the coins won.
  const std::string profile = Profile();
  ASSERT_EQ(profile.size(), ProfileFileSize);
  std::istringstream held(ReadFileBytes(run.path() / "held.txt"));
  std::int64_t coins = -1;
  int powerup = -1;
  held >> coins >> powerup;
  EXPECT_EQ(profile.substr(8, 8), std::string("A\0n\0n\0\0\0", 8));
  EXPECT_EQ(U32At(profile, CoinsAt), static_cast<std::uint32_t>(coins));
  EXPECT_EQ(U32At(profile, LevelsAt), 1u);
  EXPECT_GE(static_cast<unsigned char>(profile[RatingsAt]), 1);
  EXPECT_EQ(static_cast<unsigned char>(profile[RatingsAt + 1]), 0);
  ASSERT_GE(powerup, 0);
  for (int id = 0; id < PowerupCount; ++id) EXPECT_EQ(profile[RecordAt + id], id == powerup ? 1 : 0) << id;
  EXPECT_EQ(ReadFileBytes(OptionsFile())[4], 1);  // slot 1 remembered

  // The later start: the opening once more, then past the profile
  // selection without a name typed, to the menu with it all.
  InChild(run.str(), [&] {
    RunDriver second(Goal::Second);
    EXPECT_EQ(Run(second, false), 0);
    EXPECT_EQ(second.failure, "");
    EXPECT_EQ(second.namesTyped, 0);
    EXPECT_TRUE(Saw(second, SceneId::ProfileSelect));
    EXPECT_TRUE(Saw(second, SceneId::Menu));
    EXPECT_FALSE(Saw(second, SceneId::Game));
    EXPECT_EQ(PlayerName, u"Ann");
    EXPECT_EQ(ProgressRecords[0].coins, coins);
    EXPECT_TRUE(ProgressRecords[0].powerupOwned[powerup]);
  });
  EXPECT_EQ(Profile(), profile);

  // Read back by the save code.
  ASSERT_TRUE(ApplyProfileImage(profile));
  EXPECT_EQ(PlayerName, u"Ann");
  EXPECT_EQ(ProgressRecords[0].coins, coins);
  EXPECT_EQ(ProgressRecords[0].levelsCompleted, 1u);
  EXPECT_GE(ProgressRecords[0].rating[0], 1);
  EXPECT_TRUE(ProgressRecords[0].powerupOwned[powerup]);
}

// The window closed (the close request a click on its cross or Alt+F4
// makes) at each scene of the run: the program ends in order with 0, the
// options and, once a name was given, the profile saved and readable.
struct CloseAt {
  const char* what;
  Place place;
  int occurrence;  // the place's n-th opening in the run, from 1
  bool profileSaved;
  std::uint32_t levelsWon;
  const char16_t* name = u"Ann";
};

void PrintTo(const CloseAt& row, std::ostream* out) { *out << row.what; }

class CloseDuringTheRun : public WholeRun, public ::testing::WithParamInterface<CloseAt> {};

TEST_P(CloseDuringTheRun, EndsInOrderWithTheProfileSaved) {
  const CloseAt& row = GetParam();
  InChild(run.str(), [&] {
    RunDriver driver(Goal::FirstLevel);
    driver.stopAt = [&] {
      return driver.At() == row.place && driver.FramesIn() >= 20 &&
             std::count(driver.Seen().begin(), driver.Seen().end(), row.place) >= row.occurrence;
    };
    EXPECT_EQ(Run(driver, false), 0);
    EXPECT_EQ(driver.failure, "");
    EXPECT_TRUE(driver.stopped) << "never reached";
  });

  const std::string log = RunLog(users);
  std::size_t at = 0;
  for (const char* line : {"INFO     CLEngine::Free: Freeing Scenes", "INFO     CLEngine::Free: Freeing SubScenes"}) {
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line;
  }
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  const std::string options = ReadFileBytes(OptionsFile());
  ASSERT_EQ(options.size(), OptionsFileSize);
  EXPECT_EQ(options[4], row.profileSaved ? 1 : 0);
  if (!row.profileSaved) {
    EXPECT_FALSE(fs::exists(SaveFolder() / "Profile01.ls"));
    return;
  }
  const std::string profile = Profile();
  ASSERT_EQ(profile.size(), ProfileFileSize);
  ASSERT_TRUE(ApplyProfileImage(profile));
  EXPECT_EQ(PlayerName, row.name);
  EXPECT_EQ(ProgressRecords[0].levelsCompleted, row.levelsWon);
}

constexpr std::uint32_t Level = Id(SceneId::Game);

INSTANTIATE_TEST_SUITE_P(
    Scenes, CloseDuringTheRun,
    ::testing::Values(CloseAt{"the logo", {Id(SceneId::Splash), 0}, 1, false, 0},
                      CloseAt{"the loading", {Id(SceneId::Loading), 0}, 1, false, 0},
                      CloseAt{"the epigraph", {Id(SceneId::Epigraph), 0}, 1, false, 0},
                      CloseAt{"the story", {Id(SceneId::Dialog), 0}, 1, false, 0},
                      // The first start's selection takes slot 1 as it opens:
                      // the default profile is kept under it.
                      CloseAt{"the profile selection", {Id(SceneId::ProfileSelect), 0}, 1, true, 0, u"Demo"},
                      CloseAt{"the menu", {Id(SceneId::Menu), 0}, 1, true, 0},
                      CloseAt{"the journal", {Id(SceneId::Journal), 0}, 1, true, 0},
                      CloseAt{"level 1", {Level, 0}, 1, true, 0},
                      // The level is won from the step that shows its card.
                      CloseAt{"the win card", {Level, Id(SceneId::Win)}, 1, true, 1},
                      CloseAt{"the shop", {Id(SceneId::LevelUps), 0}, 1, true, 1},
                      CloseAt{"the loss card", {Level, Id(SceneId::Loose)}, 1, true, 1},
                      CloseAt{"the cookbook", {Level, Id(SceneId::CookBook)}, 1, true, 1},
                      CloseAt{"the pause", {Level, Id(SceneId::Pause)}, 1, true, 1},
                      CloseAt{"the confirmation", {Level, Id(SceneId::Confirm)}, 1, true, 1},
                      CloseAt{"the credits", {Id(SceneId::Authors), 0}, 1, true, 1},
                      CloseAt{"the exit logo", {Id(SceneId::Splash), 0}, 2, true, 1}));

// A pack whose block table ends after block 0 is a whole pack: its block 1
// is logged missing once and the game plays on without its names.
TEST_F(WholeRun, ALocalePackOfOnlyItsFirstBlockPlaysOnToTheMenu) {
  const std::string pack = ReadFileBytes(run.path() / "English.pak");
  ASSERT_GE(pack.size(), 12u);
  const std::size_t offset = U32At(pack, 4), size = U32At(pack, 8);
  std::string first(12, '\0');
  for (int i = 0; i < 4; ++i) {
    first[i] = static_cast<char>(i == 0);                 // one block,
    first[4 + i] = static_cast<char>((12u >> (8 * i)) & 0xFF);  // right after the table,
    first[8 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  }
  WriteFileBytes(run.path() / "English.pak", first + pack.substr(offset, size));

  InChild(run.str(), [&] {
    RunDriver driver(Goal::FirstLevel);
    driver.stopAt = [&] { return driver.At() == Place{Id(SceneId::Menu), 0} && driver.FramesIn() >= 20; };
    EXPECT_EQ(Run(driver, false), 0);
    EXPECT_EQ(driver.failure, "");
    EXPECT_TRUE(driver.stopped) << "the menu was never reached";
  });
  const std::string log = RunLog(users);
  const std::string missing = "ERROR    CLResourceFile::Initialize: Can't read 2/1 file in English.pak";
  const std::size_t at = log.find(missing);
  EXPECT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(missing, at + 1), std::string::npos) << log;
  // The names it would have held are simply absent.
  EXPECT_NE(log.find("/Dialog/Pre/Txt00"), std::string::npos) << log;
  EXPECT_NE(log.find("INFO     CLEngine::Free: Freeing Scenes"), std::string::npos) << log;
}

}  // namespace
