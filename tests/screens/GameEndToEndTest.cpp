// The real game on the virtual display with the sample content, as a player
// starts it: the splash logo, the title and the loading scene show, the
// window is closed with the keyboard, the game exits 0 and saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "screens/ProgramSupport.h"
#include "support/Desktop.h"
#include "support/Screenshot.h"

using namespace program_test;

namespace {

using Clock = std::chrono::steady_clock;

// The game as a child process in the sample run folder, with its user
// folders in scratch space.
class Game {
 public:
  // Standard error goes to `errors` when given, else nowhere. `display`
  // false starts it with no display at all; `extra` adds to its variables.
  explicit Game(const ScratchUserFolders& users, const std::string& errors = "", bool display = true,
                const std::vector<std::string>& extra = {}) {
    const std::string data = users.data.str(), runtime = users.runtime.str(), home = home_.str();
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    std::vector<std::string> env = {"HOME=" + home, "XDG_DATA_HOME=" + data, "XDG_RUNTIME_DIR=" + runtime,
                                    "PATH=" + path, "SDL_AUDIODRIVER=dummy"};
    if (display) env.push_back(std::string("DISPLAY=") + (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""));
    env.insert(env.end(), extra.begin(), extra.end());
    // The virtual display may want its authority file; sanitizer builds
    // want their settings.
    for (const char* name : {"XAUTHORITY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "SDL_RENDER_DRIVER"})
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string folder = SampleRunFolder().string();
    pid_ = fork();
    if (pid_ == 0) {
      const int quiet = errors.empty() ? open("/dev/null", O_WRONLY)
                                       : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (quiet >= 0) dup2(quiet, STDERR_FILENO);
      if (chdir(folder.c_str()) == 0)
        execle(ZEMRIKU_GAME_PATH, ZEMRIKU_GAME_PATH, static_cast<char*>(nullptr), envp.data());
      _exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status once the game has ended within the time, else -1.
  int WaitForExit(std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      if (!Running()) return exitStatus_;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  bool Running() {
    if (exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return false;
    }
    return true;
  }
  int ExitStatus() const { return exitStatus_; }
  void Signal(int number) {
    if (pid_ > 0 && !exited_) kill(pid_, number);
  }

 private:
  TempDir home_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitStatus_ = -1;
};

std::string WaitForWindow(Game& game) {
  // Generous: a sanitizer build on a busy machine starts slowly.
  const auto end = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < end && game.Running()) {
    const std::string window = FindWindowByClass("Zemriku");
    if (!window.empty()) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}

// Closes the game as a player does from the keyboard (the virtual display
// has no window manager to close it), asking again until it has ended; its
// exit status, or -1 when it did not end.
int CloseAndWait(Game& game, const std::string& window) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (!game.Running()) return game.ExitStatus();
    if (!FindWindowByClass("Zemriku").empty()) {
      Xdo("windowfocus --sync " + window);
      Xdo("key alt+F4");
    }
    const int status = game.WaitForExit(std::chrono::seconds(1));
    if (status >= 0) return status;
  }
  return game.WaitForExit(std::chrono::seconds(10));
}

fs::path OptionsFile(const ScratchUserFolders& users) {
  return users.data.path() / "Lorvane Games" / "Zemriku" / "Save" / "Options.ls";
}

class GameEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  }
  ScratchUserFolders users;
  TempDir scratch;
};

TEST_F(GameEndToEnd, ShowsTheLogoTitleAndLoadingThenClosesCleanly) {
  DesktopLock desktop;
  // In a window (the virtual display has no window manager to make a
  // full-screen window cover it).
  fs::create_directories(OptionsFile(users).parent_path());
  WriteFileBytes(OptionsFile(users), std::string("\x01\x00\x09\x0a\x00\x00\x00\x00", 8));
  Game game(users);
  const std::string window = WaitForWindow(game);
  ASSERT_FALSE(window.empty()) << "no game window; running " << game.Running() << "\n" << RunLog(users);
  const std::string where = CommandOutput("xdotool getwindowgeometry --shell " + window);
  auto field = [&](const char* name) {
    const std::size_t at = where.find(name);
    return at == std::string::npos ? 0 : std::stoi(where.substr(at + std::strlen(name)));
  };
  const int left = field("X="), top = field("Y=");

  // Pictures until the loading scene has opened (and a little more).
  bool sawLogo = false, sawTitleAfterLogo = false;
  Clock::time_point loadingSeen{};
  const auto end = Clock::now() + std::chrono::seconds(40);
  while (Clock::now() < end && game.Running()) {
    Screenshot shot;
    if (!shot.Take(scratch.str())) continue;
    auto at = [&](int x, int y) { return shot.At(left + x, top + y); };
    const Rgb corner = at(990, 740), banner = at(40, 100), middle = at(480, 290);
    // The logo: on black, with the light middle of the sample company logo.
    if (corner.Sum() < 30 && at(30, 30).Sum() < 30 && middle.Sum() > 450) sawLogo = true;
    // The title (from a third of its fade-in on, and under the loading
    // scene): its light floor bottom right and its red banners top left.
    if (sawLogo && corner.r > 70 && corner.r >= corner.b && banner.r > 40 &&
        banner.r > 2 * banner.g)
      sawTitleAfterLogo = true;
    if (loadingSeen == Clock::time_point{} &&
        RunLog(users).find("CLEngine::FrameFunc: Opening scene - 9") != std::string::npos)
      loadingSeen = Clock::now();
    if (loadingSeen != Clock::time_point{} && Clock::now() - loadingSeen > std::chrono::seconds(1))
      break;
  }
  EXPECT_TRUE(sawLogo);
  EXPECT_TRUE(sawTitleAfterLogo);
  EXPECT_NE(loadingSeen, Clock::time_point{}) << RunLog(users);

  // Scenes still to come may keep the game going: close it then.
  EXPECT_EQ(CloseAndWait(game, window), 0) << RunLog(users);
  EXPECT_EQ(ReadFileBytes(OptionsFile(users)), std::string("\x01\x00\x09\x0a\x00\x00\x00\x00", 8));
}

TEST_F(GameEndToEnd, AFirstRunClosedOnTheSplashSavesItsOptions) {
  DesktopLock desktop;
  Game game(users);
  const std::string window = WaitForWindow(game);
  ASSERT_FALSE(window.empty()) << "no game window; running " << game.Running() << "\n" << RunLog(users);
  EXPECT_EQ(CloseAndWait(game, window), 0) << RunLog(users);

  // A first run: cursor on, full screen, music 9, effects 10, no profile.
  EXPECT_EQ(ReadFileBytes(OptionsFile(users)), std::string("\x01\x01\x09\x0a\x00\x00\x00\x00", 8));
  const std::string log = RunLog(users);
  std::size_t at = 0;
  for (const char* line :
       {"INFO     CLEngine::Initialize: Window Created", "INFO     CLEngine::FrameFunc: Opening scene - 1",
        "INFO     CLEngine::FrameFunc: Opening null subscene", "INFO     CLEngine::Free: Freeing Scenes",
        "INFO     CLEngine::Free: Freeing SubScenes"}) {
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << log;
    if (at == std::string::npos) break;
  }
  EXPECT_EQ(log.find("Opening scene - 9"), std::string::npos);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// A closed terminal or a logout ends the game the orderly way: saved, exit 0.
TEST_F(GameEndToEnd, HangupTerminateAndInterruptEndTheGameInOrder) {
  for (const int number : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    DesktopLock desktop;
    ScratchUserFolders own;
    Game game(own);
    ASSERT_FALSE(WaitForWindow(game).empty()) << "no game window\n" << RunLog(own);
    game.Signal(number);
    EXPECT_EQ(game.WaitForExit(std::chrono::seconds(20)), 0) << RunLog(own);
    EXPECT_EQ(ReadFileBytes(OptionsFile(own)), std::string("\x01\x01\x09\x0a\x00\x00\x00\x00", 8));
    EXPECT_NE(RunLog(own).find("INFO     CLEngine::Free: Freeing Scenes"), std::string::npos);
  }
}

// The X connection closed under the game (another client kills it) while it
// loads: the loss is logged, the options saved, and the game ends non-zero
// without an abort or a sanitizer report.
TEST_F(GameEndToEnd, ALostDisplayIsLoggedSavesAndEndsWithoutAnAbort) {
  DesktopLock desktop;
  fs::create_directories(OptionsFile(users).parent_path());
  const std::string options("\x01\x00\x04\x05\x00\x00\x00\x00", 8);
  WriteFileBytes(OptionsFile(users), options);
  const std::string errors = scratch.str() + "/stderr.txt";
  Game game(users, errors);
  const std::string window = WaitForWindow(game);
  ASSERT_FALSE(window.empty()) << "no game window; running " << game.Running() << "\n" << RunLog(users);
  // Once the loading scene has begun its worker, or at the latest after a while.
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < end && game.Running() &&
         RunLog(users).find("CLEngine::FrameFunc: Opening scene - 9") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(game.Running()) << RunLog(users);
  Xdo("windowkill " + window);
  const int status = game.WaitForExit(std::chrono::seconds(20));
  EXPECT_EQ(status, 1) << RunLog(users);
  const std::string log = RunLog(users);
  EXPECT_NE(log.find("ERROR    RunProgram: The display was lost; saving and ending"), std::string::npos) << log;
  EXPECT_EQ(ReadFileBytes(OptionsFile(users)), options);
  const std::string said = ReadFileBytes(errors);
  for (const char* report : {"terminate called", "Sanitizer", "runtime error"})
    EXPECT_EQ(said.find(report), std::string::npos) << said;
}

// With no display the game must not run unseen on SDL's off-screen driver
// (holding the lock, so a later start would call itself a second copy): it
// says why and ends at once with exit code 1, saving nothing. Only the
// player's own SDL_VIDEODRIVER brings the off-screen driver in.
TEST(GameWithoutDisplay, EndsAtOnceWithItsReasonAndOnlyAnAskedDriverRunsUnseen) {
  ScratchUserFolders users;
  fs::create_directories(OptionsFile(users).parent_path());
  const std::string options("\x01\x01\x04\x05\x00\x00\x00\x00", 8);
  WriteFileBytes(OptionsFile(users), options);
  // Twice: the second start finds the lock free again.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    Game game(users, "", /*display=*/false);
    EXPECT_EQ(game.WaitForExit(std::chrono::seconds(20)), 1) << RunLog(users);
  }
  const std::vector<std::string> logs = RunLogs(users);
  EXPECT_FALSE(logs.empty());
  for (const std::string& log : logs) {
    const std::string line = "HGE      Can't start SDL video: no display answers";
    const std::size_t reason = log.find(line);
    ASSERT_NE(reason, std::string::npos) << log;
    EXPECT_EQ(log.find(line, reason + 1), std::string::npos) << log;  // once
    EXPECT_LT(reason, log.find("ERROR    CLEngine::Initialize: HGE init error!")) << log;
    EXPECT_EQ(log.find("Game already started"), std::string::npos) << log;
  }
  EXPECT_EQ(ReadFileBytes(OptionsFile(users)), options);
  EXPECT_FALSE(fs::exists(OptionsFile(users).parent_path() / "Profile01.ls"));

  ScratchUserFolders asked;
  Game unseen(asked, "", /*display=*/false, {"SDL_VIDEODRIVER=offscreen"});
  const auto end = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < end && unseen.Running() &&
         RunLog(asked).find("CLEngine::Initialize: Window Created") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(unseen.Running()) << RunLog(asked);
  unseen.Signal(SIGTERM);
  EXPECT_EQ(unseen.WaitForExit(std::chrono::seconds(20)), 0) << RunLog(asked);
}

}  // namespace
