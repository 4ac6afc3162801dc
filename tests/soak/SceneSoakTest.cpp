// Every scene of the game under a seeded stream of random input, from the
// program's real start-up with the sample content: each case holds one
// scene for its frames (a scene the input leaves, or one that would end the
// program, is entered again) and then shuts the program down in order. No
// crash, fatal error or error line; the saves are whole and read back.
//
// One case per process, as ctest runs them. Each round prints its seed
// first; to replay one:
//   ZEMRIKU_SOAK_SEED=0x... test_soak --gtest_filter='*<Scene>*'
// runs that seed alone, straight after the start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/CLEngine.h"
#include "framework/CLScene.h"
#include "framework/Log.h"
#include "framework/Random.h"
#include "game/level/LevelHandOver.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/LoadingWorker.h"
#include "game/screens/Program.h"
#include "game/screens/story/CSceneAuthors.h"
#include "game/screens/story/CSceneEpigraph.h"
#include "game/screens/story/CSceneJournal.h"
#include "screens/ProgramSupport.h"
#include "soak/RandomInput.h"
#include "support/RecordingEngine.h"

using namespace program_test;

namespace {

using Clock = std::chrono::steady_clock;
using Rng = soak::RandomInput;

constexpr std::uint32_t Id(SceneId id) { return static_cast<std::uint32_t>(id); }

// How much the soak runs: the frames held in the scenes over all cases, the
// seeds of each case (the later ones calmer), the frames a case may spend
// elsewhere before it re-enters, one frame in so many rasterised, and a
// wall-clock cap per case (slow builds stop there, but only a case past its
// minimum passes).
constexpr int TotalFrames = 102000;
constexpr int SeedsPerCase = 3;
constexpr int Calmness[SeedsPerCase] = {1, 1, 12};
constexpr int MinimumFrames = 1500;
constexpr int AwayLimit = 20;
constexpr int RasteriseEvery = 97;
constexpr auto WallCap = std::chrono::seconds(75);

// The profile the soak plays as, on a way and level the draw chooses, with
// a record that fits them.
void PlayAs(Rng& rng, std::uint32_t level) {
  CurrentProfileSlot = static_cast<std::uint8_t>(1 + rng.Below(3));
  PlayerName = u"Soak";
  CurrentWayIndex = static_cast<std::uint8_t>(rng.Below(WayCount));
  ProgressRecord& record = ProgressRecords[CurrentWayIndex];
  record.levelsCompleted = std::max(record.levelsCompleted, level - 1);
  record.coins = static_cast<std::int32_t>(rng.Below(3000));
  for (int i = 0; i < ProgressRecord::PowerupCount; ++i) record.powerupOwned[i] = rng.Chance(1, 3);
  // Half the time every tip is seen already; else some come up.
  const bool allSeen = rng.Chance(1, 2);
  for (bool& shown : record.tipShown) shown = allSeen || rng.Chance(1, 2);
  CurrentLevel = level;
  LevelsOpen = std::max(LevelsOpen, level);
}

void LevelBelow(Rng& rng) { PlayAs(rng, 1 + rng.Below(40)); }

struct Target {
  const char* name;
  std::uint32_t scene;
  std::uint32_t subscene;  // 0: the scene alone
  // Sets what the scene needs before it is entered.
  void (*prepare)(Rng&);
  // Also counted as the scene (the start-up's loading belongs to the splash).
  std::uint32_t alsoScene = 0;
  // Scenes that any press cuts short get calmer input, and are entered
  // again as soon as they ask to leave: the scene after them would decode
  // its pictures each time (its own case soaks it).
  int calm = 1;
  bool heldAtLeave = false;
};

const Target Targets[] = {
    {"Splash", Id(SceneId::Splash), 0, [](Rng&) {}, Id(SceneId::Loading), 4},
    {"Epigraph", Id(SceneId::Epigraph), 0,
     [](Rng& rng) {
       // The band epigraphs lead into a level: a way and a level are set, as the menu does.
       PlayAs(rng, 1 + rng.Below(40));
       EpigraphScene.SetEpigraphId(static_cast<EpigraphId>(rng.Below(6)));
     },
     0, 3, true},
    {"Dialog", Id(SceneId::Dialog), 0, [](Rng&) {}, 0, 2, true},
    {"ProfileSelect", Id(SceneId::ProfileSelect), 0, [](Rng&) {}},
    {"Menu", Id(SceneId::Menu), 0,
     [](Rng& rng) {
       PlayAs(rng, 1 + rng.Below(40));
       MenuRequestedPage = static_cast<MenuPage>(1 + rng.Below(4));
     }},
    {"Authors", Id(SceneId::Authors), 0, [](Rng&) {}, 0, 3, true},
    {"Game", Id(SceneId::Game), 0, [](Rng& rng) { PlayAs(rng, 1 + rng.Below(40)); }},
    {"Journal", Id(SceneId::Journal), 0,
     [](Rng& rng) {
       PlayAs(rng, 1 + 2 * rng.Below(20));
       JournalScene.SetPage(static_cast<int>(rng.Below(CSceneJournal::PageCount)));
     },
     0, 3, true},
    {"LevelUps", Id(SceneId::LevelUps), 0, [](Rng& rng) { PlayAs(rng, 2 + 2 * rng.Below(20)); }},
    // The subscenes over a level: a level of the draw's way is begun first.
    {"Pause", Id(SceneId::Game), Id(SceneId::Pause), LevelBelow},
    {"Confirm", Id(SceneId::Game), Id(SceneId::Confirm), LevelBelow},
    {"CookBook", Id(SceneId::Game), Id(SceneId::CookBook), LevelBelow},
    {"Win", Id(SceneId::Game), Id(SceneId::Win), LevelBelow, 0, 2},
    {"Loose", Id(SceneId::Game), Id(SceneId::Loose), LevelBelow, 0, 2},
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

constexpr int CaseCount = static_cast<int>(sizeof Targets / sizeof Targets[0]);
constexpr int FramesPerSeed = (TotalFrames + CaseCount * SeedsPerCase - 1) / (CaseCount * SeedsPerCase);

// Fixed per case, so a CI run repeats the last one. The last hex digit is
// the round, which chooses the calmness (a replayed seed keeps it).
std::vector<std::uint32_t> SeedsOf(const Target& target) {
  if (const char* replay = std::getenv("ZEMRIKU_SOAK_SEED"))
    return {static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 0))};
  std::vector<std::uint32_t> seeds;
  for (int i = 0; i < SeedsPerCase; ++i)
    seeds.push_back(0x50A4C000u + target.scene * 0x100u + target.subscene * 0x10u + static_cast<std::uint32_t>(i));
  return seeds;
}

std::uint32_t SoakReseed() { return 0x13572468u; }

CLScene* Scene(std::uint32_t id) {
  auto it = SceneMap.find(id);
  return it == SceneMap.end() ? nullptr : it->second;
}

// Drives one case from the engine's frame hook.
class Soak {
 public:
  Soak(RecordingEngine& engine, const Target& target)
      : engine_(engine), target_(target), seeds_(SeedsOf(target)), input_(seeds_.front()),
        start_(Clock::now()) {}

  void BeforeFrame() {
    engine_.SetRasterise(++frames_ % RasteriseEvery == 0);
    // The splash is soaked from the very first frame, through the loading.
    if (!started_ && target_.scene == Id(SceneId::Splash)) StartRound(false);
    if (!started_) {
      // The start-up runs under random input too, until the worker is done
      // and the game has passed the loading scene.
      const bool loaded = LoadingDone.load() && CurrentSceneId != Id(SceneId::Splash) &&
                          CurrentSceneId != Id(SceneId::Loading);
      if (loaded) StartRound(true);
      else input_.Frame(engine_);
      return;
    }

    // A frame that would end the program enters the scene again instead.
    CLScene* current = Scene(CurrentSceneId);
    if (CurrentSceneId == 0 || !current || current->GetNextScene() == SceneIdClose) {
      ++exits_;
      Enter();
    } else if (InTarget() && target_.heldAtLeave && current->GetNextScene() != 0) {
      ++leaves_;
      Enter();
    } else if (InTarget()) {
      away_ = 0;
    } else if (++away_ > AwayLimit) {
      ++leaves_;
      Enter();
    }

    if (InTarget()) {
      ++framesByScene_[{CurrentSceneId, CurrentSubSceneId}];
      if (++roundFrames_ >= FramesPerSeed) {
        if (round_ + 1 < seeds_.size() && Clock::now() - start_ < WallCap) {
          ++round_;
          StartRound(true);
        } else {
          Finish();
          return;
        }
      }
    }
    if (Clock::now() - start_ > WallCap && TargetFrames() >= MinimumFrames) {
      Finish();
      return;
    }
    // The scene could not be held: stop, the check below fails.
    if (frames_ > 6 * FramesPerSeed * static_cast<int>(seeds_.size())) {
      Finish();
      return;
    }
    if (input_.Frame(engine_) && CLEngine::ExitFunc()) {
      // The window closes and the scene agrees: the program would end here.
      ++exits_;
      Enter();
    }
  }

  int TargetFrames() const {
    int total = 0;
    for (const auto& [where, frames] : framesByScene_) total += frames;
    return total;
  }
  const std::map<std::pair<std::uint32_t, std::uint32_t>, int>& FramesByScene() const { return framesByScene_; }
  int Frames() const { return frames_; }
  int Exits() const { return exits_; }
  int Leaves() const { return leaves_; }
  std::uint32_t Seed() const { return seeds_[round_]; }
  bool Finished() const { return finished_; }

 private:
  bool InTarget() const {
    const bool scene = CurrentSceneId == target_.scene ||
                       (target_.alsoScene != 0 && CurrentSceneId == target_.alsoScene);
    return scene && CurrentSubSceneId == target_.subscene;
  }

  void StartRound(bool enter) {
    started_ = true;
    roundFrames_ = 0;
    const std::uint32_t seed = seeds_[round_];
    std::fprintf(stderr, "soak %s: seed 0x%08x (replay: ZEMRIKU_SOAK_SEED=0x%08x)\n", target_.name, seed, seed);
    char line[80];
    std::snprintf(line, sizeof line, "Soak: seed 0x%08x", seed);
    Log(LogInfo, Utf8ToWString(line));
    input_ = Rng(seed, target_.calm * Calmness[(seed & 0xF) % SeedsPerCase]);
    Rng::Calm(engine_);
    RandomSeed(seed);
    if (enter) Enter();
  }

  void Enter() {
    away_ = 0;
    // A subscene left for its level opens over the same level again.
    if (target_.subscene != 0 && CurrentSceneId == target_.scene && CurrentSubSceneId == 0) {
      CLEngine::RunSubScene(target_.subscene);
      return;
    }
    target_.prepare(input_);
    CLEngine::RunScene(target_.scene);
    if (target_.subscene != 0) CLEngine::RunSubScene(target_.subscene);
  }

  void Finish() {
    finished_ = true;
    Rng::Calm(engine_);
    engine_.SetRasterise(true);
    // The loop ends before its next frame, as after a close.
    engine_.SetFrameLimit(engine_.FramesRun());
  }

  RecordingEngine& engine_;
  const Target& target_;
  std::vector<std::uint32_t> seeds_;
  Rng input_;
  Clock::time_point start_;
  bool started_ = false, finished_ = false;
  std::size_t round_ = 0;
  int frames_ = 0, roundFrames_ = 0, away_ = 0, exits_ = 0, leaves_ = 0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> framesByScene_;
};

class SceneSoak : public ProgramRun, public ::testing::WithParamInterface<Target> {
 protected:
  void SetUp() override {
    CopySampleRun(run.path());
    recording = RecordingEngine::Install();
    ASSERT_NE(recording, nullptr);
    engine = recording;
    CLEngine::UseBackend(EngineBackend::Headless);
    SetRandomReseedSource(SoakReseed);
    // The credits wait a moment of real time after each input.
    CSceneAuthors::SetPauseFunction([](unsigned) {});
  }
  void TearDown() override {
    CSceneAuthors::SetPauseFunction(nullptr);
    SetRandomReseedSource(nullptr);
    if (recording) recording->Release();
  }

  // ERROR lines of the run, each with the seed of the round it came in.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> errors;
    std::string seed = "start-up";
    for (const std::string& line : LogLines()) {
      if (const std::size_t at = line.find("Soak: seed "); at != std::string::npos) seed = line.substr(at + 11);
      if (line.find("ERROR") != std::string::npos) errors.push_back(seed + ": " + line);
    }
    return errors;
  }

  RecordingEngine* recording = nullptr;
};

TEST_P(SceneSoak, HoldsUnderRandomInputAndLeavesWholeSaves) {
  // The scenes are the program's own objects, initialised once per process.
  static bool ranHere = false;
  if (ranHere) GTEST_SKIP() << "one case per process (ctest runs each on its own)";
  ranHere = true;
  const Target& target = GetParam();
  // No profile yet and the game in a window: the first run's path.
  WriteOptions(std::string("\x01\x00\x09\x0a\x00\x00\x00\x00", 8));
  Soak soak(*recording, target);
  recording->SetBeforeFrame([&](int) { soak.BeforeFrame(); });
  const auto began = Clock::now();

  EXPECT_EQ(RunGame(), 0) << "last seed " << std::hex << soak.Seed();

  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::string where;
  for (const auto& [scene, frames] : soak.FramesByScene())
    where += " " + std::to_string(scene.first) + "/" + std::to_string(scene.second) + ":" + std::to_string(frames);
  std::fprintf(stderr, "soak %s: %d frames in the scene (%s), %d in all, re-entered after %d leaves and %d exits, %.1f s\n",
               target.name, soak.TargetFrames(), where.c_str(), soak.Frames(), soak.Leaves(), soak.Exits(), seconds);
  EXPECT_TRUE(soak.Finished()) << "the loop ended before the soak did, last seed " << std::hex << soak.Seed();
  EXPECT_GE(soak.TargetFrames(), MinimumFrames) << "last seed " << std::hex << soak.Seed();

  const std::vector<std::string> errors = ErrorLines();
  EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, first: " << errors.front();

  // The saves the run left are whole and read back by the save code.
  ASSERT_TRUE(fs::exists(OptionsFile()));
  const std::string options = ReadFileBytes(OptionsFile());
  EXPECT_EQ(options.size(), OptionsFileSize);
  ApplyOptionsImage(options);
  EXPECT_EQ(MakeOptionsImage(), options);
  int profiles = 0;
  for (const std::string& name : SavedFiles()) {
    if (name == "Options.ls") continue;
    SCOPED_TRACE(name);
    const std::string bytes = ReadFileBytes(SaveFolder() / name);
    EXPECT_EQ(bytes.size(), ProfileFileSize);
    EXPECT_TRUE(ApplyProfileImage(bytes));
    EXPECT_EQ(MakeProfileImage(), bytes);
    ++profiles;
  }
  // A run that chose a profile saved it.
  if (CurrentProfileSlot != 0) {
    EXPECT_GE(profiles, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneSoak, ::testing::ValuesIn(Targets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
