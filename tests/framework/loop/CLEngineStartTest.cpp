// Start-up of the engine glue on the headless engine: the display-mode
// table, the fall-back to the other mode, full-screen switching, the engine's
// log routing and the single running copy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "engine/headless/HeadlessEngine.h"
#include "framework/loop/CLEngine.h"
#include "framework/loop/CLScene.h"
#include "framework/base/Random.h"
#include "support/LogText.h"

namespace {
class EngineStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // Holding a reference first lets the test set the desktop before
    // Initialize reads it (the engine is one shared object).
    held = dynamic_cast<HeadlessEngine*>(CreateGameEngine(EngineBackend::Headless));
    ASSERT_NE(held, nullptr);
    CLEngine::UseBackend(EngineBackend::Headless);
  }
  bool Start(bool fullscreen, int w1, int h1, int w2, int h2) {
    return CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", fullscreen,
                                static_cast<std::uint16_t>(w1), static_cast<std::uint16_t>(h1),
                                static_cast<std::uint16_t>(w2), static_cast<std::uint16_t>(h2));
  }
  bool Windowed() { return held->System_GetStateBool(EngineBoolState::Windowed); }
  int FrameRate() { return held->System_GetStateInt(EngineIntState::FrameRate); }

  ScratchUserFolders folders;
  HeadlessEngine* held = nullptr;
};
}  // namespace

// Frame borders 3 by 3 and a 23-pixel caption, as the headless engine reports.
struct ModeRow {
  const char* what;
  int desktopW, desktopH;
  bool askFull;
  int w1, h1, w2, h2;
  bool full;
  int width, height;
};

class ModeTable : public EngineStart, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(ModeTable, ChoosesSizeAndMode) {
  const ModeRow& row = GetParam();
  held->SetDesktopSize(row.desktopW, row.desktopH);
  ASSERT_TRUE(Start(row.askFull, row.w1, row.h1, row.w2, row.h2));
  EXPECT_EQ(!Windowed(), row.full);
  EXPECT_EQ(ScreenWidth, row.width);
  EXPECT_EQ(ScreenHeight, row.height);
  EXPECT_EQ(held->System_GetStateInt(EngineIntState::ScreenWidth), row.width);
  EXPECT_EQ(held->System_GetStateInt(EngineIntState::ScreenHeight), row.height);
  EXPECT_EQ(held->System_GetStateInt(EngineIntState::ScreenBpp), 32);
  EXPECT_EQ(FrameRate(), row.full ? FrameRateVSync : 60);
  EXPECT_TRUE(HgeRunning);
  EXPECT_EQ(DesktopWidth, row.desktopW);
  EXPECT_EQ(CaptionHeight, 23);
  EXPECT_EQ(SceneMap.at(0), &NullScene);
  EXPECT_EQ(SubSceneMap.at(0), &NullScene);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ModeTable,
    ::testing::Values(
        ModeRow{"both fit, wide desktop", 1920, 1080, false, 1024, 768, 1024, 768, false, 1024, 768},
        ModeRow{"the window needs its frame", 1024, 768, false, 1024, 768, 1024, 768, true, 1024, 768},
        ModeRow{"just fits", 1030, 797, false, 1024, 768, 1024, 768, false, 1024, 768},
        ModeRow{"one pixel short", 1030, 796, false, 1024, 768, 1024, 768, true, 1024, 768},
        ModeRow{"only size 1, fits", 1920, 1080, false, 1024, 768, 0, 0, false, 1024, 768},
        ModeRow{"only size 1, full asked", 1920, 1080, true, 1024, 768, 0, 0, true, 1024, 768},
        ModeRow{"only size 1, too big", 1024, 768, false, 1024, 768, 0, 768, true, 1024, 768},
        ModeRow{"only size 2", 1920, 1080, false, 0, 0, 800, 600, false, 800, 600},
        ModeRow{"full, wide desktop", 1920, 1080, true, 1024, 768, 1280, 720, true, 1280, 720},
        ModeRow{"full, 1.5 is not wide", 1500, 1000, true, 1024, 768, 1280, 720, true, 1024, 768},
        ModeRow{"window, both fit, narrow", 1600, 1200, false, 1024, 768, 1280, 720, false, 1024, 768},
        ModeRow{"window, both fit, wide", 1920, 1080, false, 1024, 768, 1280, 720, false, 1280, 720},
        ModeRow{"window, only 2 fits", 1280, 1024, false, 1600, 1200, 1024, 768, false, 1024, 768},
        ModeRow{"window, only 1 fits", 1280, 1024, false, 1024, 768, 1600, 900, false, 1024, 768},
        ModeRow{"window, neither, narrow", 1280, 1024, false, 1600, 1200, 1920, 1080, true, 1600, 1200},
        ModeRow{"window, neither, wide", 1366, 768, false, 1400, 1000, 1366, 768, true, 1366, 768}),
    [](const ::testing::TestParamInfo<ModeRow>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(EngineStart, NoSizeIsRefusedWithItsErrorLine) {
  EXPECT_FALSE(Start(false, 0, 768, 1024, 0));
  EXPECT_FALSE(HgeRunning);
  EXPECT_NE(ReadLogText().find("ERROR    CLEngine::Initialize: Display Should Support 0x768 or 1024x0"),
            std::string::npos);
}

TEST_F(EngineStart, FallsBackToTheOtherModeOnce) {
  held->SetDesktopSize(1920, 1080);
  held->FailInitiate(/*inWindow=*/false, /*inFullScreen=*/true);
  ASSERT_TRUE(Start(true, 1024, 768, 1024, 768));
  EXPECT_TRUE(Windowed());
  EXPECT_EQ(FrameRate(), 60);
}

TEST_F(EngineStart, FullScreenFailingOpensAWindowThatDoesNotFit) {
  held->SetDesktopSize(1024, 768);
  held->FailInitiate(false, true);
  ASSERT_TRUE(Start(false, 1024, 768, 1024, 768));
  EXPECT_TRUE(Windowed());
}

TEST_F(EngineStart, BothModesFailingIsAnInitError) {
  held->FailInitiate(true, true);
  EXPECT_FALSE(Start(false, 1024, 768, 1024, 768));
  EXPECT_FALSE(HgeRunning);
  EXPECT_NE(ReadLogText().find("ERROR    CLEngine::Initialize: HGE init error!"), std::string::npos);
}

TEST_F(EngineStart, LogsWindowCreatedAndTheEngineLinesAtHge) {
  ASSERT_TRUE(Start(false, 1024, 768, 1024, 768));
  Hge->System_Log(u"Can't load resource: %s", u"pictures/one.png");
  const std::string log = ReadLogText();
  EXPECT_NE(log.find("HGE      Init done."), std::string::npos) << log;
  EXPECT_NE(log.find("INFO     CLEngine::Initialize: Window Created"), std::string::npos);
  EXPECT_NE(log.find("HGE      Can't load resource: pictures/one.png"), std::string::npos);
}

TEST_F(EngineStart, SetFullscreenSwitchesOnlyOnAChange) {
  held->SetDesktopSize(1920, 1080);
  ASSERT_TRUE(Start(false, 1024, 768, 1024, 768));
  EXPECT_FALSE(CLEngine::SetFullscreen(false));
  EXPECT_TRUE(CLEngine::SetFullscreen(true));
  EXPECT_FALSE(Windowed());
  EXPECT_EQ(FrameRate(), FrameRateVSync);
  EXPECT_FALSE(CLEngine::SetFullscreen(true));
  EXPECT_TRUE(CLEngine::SetFullscreen(false));
  EXPECT_TRUE(Windowed());
  EXPECT_EQ(FrameRate(), 60);
}

TEST_F(EngineStart, FullScreenIsNeverRefusedOnASmallDesktop) {
  held->SetDesktopSize(1024, 768);
  ASSERT_TRUE(Start(false, 1024, 768, 1024, 768));
  ASSERT_FALSE(Windowed());
  // Alt+Enter flips the engine's state directly, into a window that does not fit.
  held->System_SetStateBool(EngineBoolState::Windowed, true);
  EXPECT_FALSE(CLEngine::SetFullscreen(false));  // already a window
  EXPECT_TRUE(CLEngine::SetFullscreen(true));    // and the way back is open
  EXPECT_FALSE(Windowed());
  EXPECT_FALSE(CLEngine::SetFullscreen(false));  // a window would not fit
  EXPECT_FALSE(Windowed());
}

TEST_F(EngineStart, FreeFreesTheScenesAndStopsTheEngine) {
  struct Counted : CLScene {
    int* frees;
    explicit Counted(int* f) : frees(f) {}
    void Free() override { ++*frees; }
  };
  int frees = 0;
  Counted scene(&frees), sub(&frees);
  ASSERT_TRUE(Start(false, 1024, 768, 1024, 768));
  SceneMap[3] = &scene;
  SubSceneMap[1] = &sub;
  held->AddRef();  // keep it readable after Free
  CLEngine::Free();
  EXPECT_EQ(frees, 2);
  EXPECT_FALSE(HgeRunning);
  EXPECT_EQ(Hge, nullptr);
  EXPECT_FALSE(held->IsRunning());
  const std::string log = ReadLogText();
  EXPECT_LT(log.find("CLEngine::Free: Freeing Scenes"), log.find("CLEngine::Free: Freeing SubScenes"));
  held->Release();
}

namespace {
// A copy of the game in a forked child, with its own runtime folder (none
// for an empty one) and the given save base. It waits until `go` is closed, runs Initialize,
// reports the result on `report` and then waits until `hold` is closed, so
// that a winner keeps its claim meanwhile. Forked before this process
// starts an engine, so the child starts from nothing.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fd), 0); }
  ~Pipe() { CloseWrite(), CloseRead(); }
  void CloseWrite() {
    if (fd[1] >= 0) close(fd[1]);
    fd[1] = -1;
  }
  void CloseRead() {
    if (fd[0] >= 0) close(fd[0]);
    fd[0] = -1;
  }
  void WaitForEof() {
    char ignored;
    while (read(fd[0], &ignored, 1) > 0) {
    }
  }
};

pid_t StartCopy(Pipe& go, Pipe& report, Pipe& hold, const std::string& runtime, const std::string& dataHome) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  go.CloseWrite();
  hold.CloseWrite();
  go.WaitForEof();
  if (runtime.empty()) unsetenv("XDG_RUNTIME_DIR");
  else setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  CLEngine::UseBackend(EngineBackend::Headless);
  const bool ran = CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                        1024, 768);
  const char result = ran ? '1' : '0';
  if (write(report.fd[1], &result, 1) != 1) _exit(4);
  hold.WaitForEof();
  _exit(ran ? 0 : 1);
}

char ReadResult(Pipe& report) {
  char result = 0;
  return read(report.fd[0], &result, 1) == 1 ? result : '?';
}

bool LogUnder(const std::filesystem::path& folder, const std::string& text) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = ReadFileBytes(entry.path());
    std::string narrow;
    for (std::size_t i = 0; i < bytes.size(); i += 2) narrow += bytes[i];
    if (narrow.find(text) != std::string::npos) return true;
  }
  return false;
}
}  // namespace

// The lock guards the save folder: a copy with another runtime folder (or
// none) still finds the running one and raises its window.
TEST(SingleCopy, ASecondStartRaisesTheFirstAndEndsWithItsLogLine) {
  for (const bool ownRuntime : {true, false}) {
    ScratchUserFolders folders;
    TempDir secondRuntime;
    Pipe go, report, hold;
    const pid_t child =
        StartCopy(go, report, hold, ownRuntime ? secondRuntime.str() : std::string(), folders.data.str());
    hold.CloseWrite();  // the child may end as soon as it has answered
    CLEngine::UseBackend(EngineBackend::Headless);
    ASSERT_TRUE(CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                     1024, 768));
    go.CloseWrite();
    EXPECT_EQ(ReadResult(report), '0') << ownRuntime;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(LogUnder(folders.data.path(), "INFO     CLEngine::Initialize: Game already started"));

    HeadlessEngine* engine = HeadlessHge();
    ASSERT_NE(engine, nullptr);
    engine->SetFrameLimit(1);
    CLEngine::Start();
    EXPECT_EQ(engine->RaiseRequests(), 1) << ownRuntime;
    CLEngine::Free();
  }
}

TEST(SingleCopy, CopiesStartedAtOnceCannotBothRun) {
  ScratchUserFolders folders;
  constexpr int Copies = 6;
  Pipe go, report, hold;
  std::vector<std::unique_ptr<TempDir>> runtimes;
  std::vector<pid_t> children;
  for (int i = 0; i < Copies; ++i) {
    runtimes.push_back(std::make_unique<TempDir>());
    // One without a runtime folder at all; the rest each with their own.
    children.push_back(StartCopy(go, report, hold, i == 0 ? std::string() : runtimes.back()->str(),
                                 folders.data.str()));
  }
  go.CloseWrite();  // all at once
  int running = 0;
  for (int i = 0; i < Copies; ++i) running += ReadResult(report) == '1';
  hold.CloseWrite();
  for (pid_t child : children) waitpid(child, nullptr, 0);
  EXPECT_EQ(running, 1);
}

namespace {
std::uint32_t ReseedValue = 0;
std::uint32_t ChosenReseed() { return ReseedValue; }
}  // namespace

// The game draws through its own generator: the start-up seeds that one,
// so two starts with different clocks begin with different draws.
TEST_F(EngineStart, SeedsTheGamesGeneratorFromTheReseedValue) {
  SetRandomReseedSource(ChosenReseed);
  std::vector<std::uint32_t> seeds;
  std::vector<int> firstDraws;
  for (std::uint32_t value : {11u, 12u}) {
    ReseedValue = value;
    RandomSeed(1);  // the generator's fixed default
    ASSERT_TRUE(Start(false, 1024, 768, 1024, 768));
    seeds.push_back(RandomSeedState());
    firstDraws.push_back(RandomRand());
    held->AddRef();
    CLEngine::Free();
  }
  SetRandomReseedSource(nullptr);
  EXPECT_EQ(seeds, (std::vector<std::uint32_t>{11u, 12u}));
  EXPECT_NE(firstDraws[0], firstDraws[1]);
}

TEST(SingleCopy, CopiesWithTheirOwnSavesBothRun) {
  ScratchUserFolders folders;
  Pipe go, report, hold;
  TempDir first, second;
  std::vector<pid_t> children = {StartCopy(go, report, hold, folders.runtime.str(), first.str()),
                                 StartCopy(go, report, hold, folders.runtime.str(), second.str())};
  go.CloseWrite();
  int running = 0;
  for (int i = 0; i < 2; ++i) running += ReadResult(report) == '1';
  hold.CloseWrite();
  for (pid_t child : children) waitpid(child, nullptr, 0);
  EXPECT_EQ(running, 2);
}
