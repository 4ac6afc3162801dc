// The program entry on the headless engine with the sample content: the
// early stops (exit code 1, a log line, nothing saved) and the order of a
// whole start-up and shutdown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <functional>
#include <map>
#include <thread>

#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/ResourcePackFormat.h"
#include "framework/media/Sound.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/startup/CSceneLoading.h"
#include "game/screens/startup/CSceneSplash.h"
#include "game/screens/startup/LoadingWorker.h"
#include "game/screens/Program.h"
#include "game/screens/ProgramScenes.h"
#include "screens/startup/LoadingGate.h"
#include "screens/ProgramSupport.h"
#include "support/FileKinds.h"

using namespace program_test;

namespace {

// Runs the whole program through RunProgram on the headless engine and judges it by what it leaves
// behind: exit code, log, save folder and the globals its shutdown resets. The fixtures build on
// ProgramRun, which makes a scratch run folder current, so the bare file names in the tables
// resolve there. A table row pairs a step that spoils the run folder or the lock with the log text
// expected from it. Starts that might block go through RunProgramWithin in a forked child, so the
// test learns of them only by exit code and files. Frame hooks must be set before the program is
// started, since RunProgram returns only after its shutdown.
struct EarlyStop {
  const char* what;
  // Runs in the run folder, the current folder.
  std::function<void(HeadlessEngine*)> arrange;
  const char* logged;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing row would be shown as raw bytes of the struct.
void PrintTo(const EarlyStop& row, std::ostream* out) { *out << row.what; }

class EarlyStops : public ProgramRun, public ::testing::WithParamInterface<EarlyStop> {};

// Cuts from the first opening Locale tag to the end of the last closing one in a single erase, so
// whatever stands between several locales goes too. The 9 is the length of the closing tag: with
// from 10 and to 50 it erases 49 characters, 10 to 58. Text lacking either tag comes back
// unchanged.
std::string WithoutLocales(std::string config) {
  const std::size_t from = config.find("<Locale "), to = config.rfind("</Locale>");
  if (from != std::string::npos && to != std::string::npos && to > from)
    config.erase(from, to + 9 - from);
  return config;
}

TEST_P(EarlyStops, ExitWithOneALogLineAndNothingSaved) {
  const EarlyStop& row = GetParam();
  // A remembered profile must not be written back either.
  WriteOptions(std::string("\x01\x00\x05\x05\x03\x00\x00\x00", 8));
  // Taken before the arrange step, so the comparison after the run shows that the early stop did
  // not rewrite the file.
  const std::string options = ReadFileBytes(OptionsFile());
  row.arrange(engine);

  EXPECT_EQ(RunProgram(), 1);

  EXPECT_EQ(ReadFileBytes(OptionsFile()), options);
  // The exact list matters: the options name a remembered profile, and a stop that saved it would
  // add a second file here.
  EXPECT_EQ(SavedFiles(), std::vector<std::string>{"Options.ls"});
  EXPECT_FALSE(HgeRunning);
  // FindLine matches part of a line and gives -1 when there is none, so 0, a match on the very
  // first line, still counts.
  EXPECT_GE(FindLine(row.logged), 0) << ReadLogText();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EarlyStops,
    ::testing::Values(
        EarlyStop{"no configuration",
                  [](HeadlessEngine*) { std::filesystem::remove("Config.xml"); },
                  "ERROR    RunProgram: Can't read Config.xml - there is no such file"},
        EarlyStop{"configuration not well formed",
                  [](HeadlessEngine*) { WriteFileBytes("Config.xml", "<Game>\n<Locale lang=\"en\">"); },
                  "ERROR    RunProgram: Can't read Config.xml - Error reading Element value at the end of the file (line 2)"},
        EarlyStop{"configuration without a locale",
                  [](HeadlessEngine*) {
                    WriteFileBytes("Config.xml", WithoutLocales(ReadFileBytes("Config.xml")));
                  },
                  "ERROR    RunProgram: Can't read Config.xml - it names no Locale"},
        EarlyStop{"configuration empty", [](HeadlessEngine*) { WriteFileBytes("Config.xml", ""); },
                  "ERROR    RunProgram: Can't read Config.xml - it is empty"},
        EarlyStop{"main pack missing",
                  [](HeadlessEngine*) { std::filesystem::remove("Zemriku.pak"); },
                  "ERROR    RunProgram: Can't read resource file - Zemriku.pak"},
        EarlyStop{"locale pack is a folder",
                  [](HeadlessEngine*) {
                    // The file has to go first: a folder cannot be created under a name that a
                    // file still holds.
                    std::filesystem::remove("English.pak");
                    std::filesystem::create_directory("English.pak");
                  },
                  "ERROR    RunProgram: Can't read resource file - English.pak"},
        EarlyStop{"engine starts in neither mode",
                  [](HeadlessEngine* e) { e->FailInitiate(true, true); },
                  "ERROR    CLEngine::Initialize: HGE init error!"}),
    [](const auto& info) {
      // Parameterised test names may hold only letters, digits and underscores, and must differ
      // within the suite. "main pack missing" becomes main_pack_missing; two rows whose texts
      // differ only in punctuation would collide.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Unlike the table above, no options are written beforehand, so a save folder found afterwards
// could only have been made by the run itself.
TEST_F(ProgramRun, NoConfigurationWritesNoSaveFolder) {
  std::filesystem::remove("Config.xml");
  EXPECT_EQ(RunProgram(), 1);
  EXPECT_FALSE(std::filesystem::exists(SaveFolder()));
}

// What the start-up has done by the first frame.
struct StartState {
  // Tells a start-up that never reached frame 0 from one that reached it and left the defaults
  // below.
  bool seen = false;
  std::vector<std::pair<WString, std::uint32_t>> blocks;
  std::vector<CLFont*> fonts;
  bool styloHasGlyphs = false;
  int musicVolume = -1, soundVolume = -1;
  bool questionsRead = false, recipesNamed = false;
  std::vector<std::uint32_t> sceneIds, subSceneIds;
  bool windowed = false;
  bool splashReady = false, loadingReady = false;
};

TEST_F(ProgramRun, TheFirstFrameFindsTheStartUpDoneAndTheShutdownSaves) {
  // Cursor off, in a window, music 3, effects 4, no profile.
  const std::string options("\x00\x00\x03\x04\x00\x00\x00\x00", 8);
  WriteOptions(options);
  StartState state;
  // The state is copied inside the hook because the shutdown empties the pack list before
  // RunProgram returns. The captures by reference hold because RunProgram runs in this process and
  // ends before these locals do. Frame 0 only looks; frame 1 closes the engine, so the first frame
  // gets to run in between.
  engine->SetBeforeFrame([&](int frame) {
    if (frame == 0) {
      state.seen = true;
      for (CLResourceFile* file : GetResourceFiles())
        state.blocks.emplace_back(file->GetPath(), file->GetIndex());
      state.fonts = FontRegistry;
      state.styloHasGlyphs = StyloFont.Glyph(u'A').defined && GabriolaHlFont.Glyph(u'A').defined;
      state.musicVolume = MusicVolume;
      state.soundVolume = SoundVolume;
      state.questionsRead = !QuestionTable[0].line1.empty();
      state.recipesNamed = !RecipeTable[0].name.empty();
      for (const auto& [id, scene] : SceneMap) state.sceneIds.push_back(id);
      for (const auto& [id, scene] : SubSceneMap) state.subSceneIds.push_back(id);
      state.windowed = engine->System_GetStateBool(EngineBoolState::Windowed);
      state.splashReady = SplashScene.Image().GetState() != StateUninitialized;
      state.loadingReady = LoadingScene.Label().GetState() != StateUninitialized;
    }
    if (frame == 1) engine->Close();
  });

  EXPECT_EQ(RunProgram(), 0);

  ASSERT_TRUE(state.seen);
  using Block = std::pair<WString, std::uint32_t>;
  // Only index 0 of each pack is open at the first frame. The closing test further down counts
  // four open blocks once the worker has reached its last entry.
  EXPECT_EQ(state.blocks, (std::vector<Block>{{u"Zemriku.pak", 0}, {u"English.pak", 0}}));
  EXPECT_EQ(state.fonts, (std::vector<CLFont*>{&StyloFont, &GabriolaFont, &GabriolaHlFont}));
  EXPECT_TRUE(state.styloHasGlyphs);
  EXPECT_EQ(state.musicVolume, 3);
  EXPECT_EQ(state.soundVolume, 4);
  EXPECT_TRUE(state.questionsRead);
  EXPECT_TRUE(state.recipesNamed);
  EXPECT_TRUE(state.windowed);
  EXPECT_TRUE(state.splashReady);
  EXPECT_TRUE(state.loadingReady);
  // Eleven ids, while ProgramScenes lists ten: id 0 is registered besides that list. The subscenes
  // work the same way, with 0 beside the five listed ones.
  EXPECT_EQ(state.sceneIds, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(state.subSceneIds, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));

  // The shutdown: packs closed, options written back, engine freed.
  EXPECT_TRUE(GetResourceFiles().empty());
  EXPECT_FALSE(HgeRunning);
  EXPECT_EQ(ReadFileBytes(OptionsFile()), options);
  EXPECT_EQ(SavedFiles(), std::vector<std::string>{"Options.ls"});
  const int created = FindLine("INFO     CLEngine::Initialize: Window Created");
  const int opened = FindLine("INFO     CLEngine::FrameFunc: Opening scene - 1", created);
  const int freed = FindLine("INFO     CLEngine::Free: Freeing Scenes", opened);
  EXPECT_GE(created, 0);
  EXPECT_GT(opened, created);
  EXPECT_GT(freed, opened) << ReadLogText();
}

// The start-up registers the scenes, and the worker initialises them, in a
// fixed order: the level's scenes after the menu's, the subscenes last.
TEST(ProgramScenes, ListsFollowTheStartUpAndLoadingOrder) {
  auto ids = [](const std::vector<CLScene*>& scenes) {
    std::vector<std::uint32_t> out;
    for (CLScene* scene : scenes) out.push_back(scene->GetId());
    return out;
  };
  EXPECT_EQ(ids(ProgramScenes()), (std::vector<std::uint32_t>{1, 9, 5, 6, 10, 2, 3, 4, 7, 8}));
  EXPECT_EQ(ids(ProgramSubScenes()), (std::vector<std::uint32_t>{3, 1, 2, 4, 5}));
  // Epigraph, dialog, profiles, menu, credits, journal, level, shop; then
  // cookbook, pause, confirmation, win and loss.
  EXPECT_EQ(ids(LoadingWorkerScenes()),
            (std::vector<std::uint32_t>{5, 6, 10, 2, 3, 7, 4, 8, 3, 1, 2, 4, 5}));
  const std::vector<CLScene*>& subScenes = ProgramSubScenes();
  const std::vector<CLScene*>& worker = LoadingWorkerScenes();
  // Must stop the test on failure: the comparison below starts at the ninth entry and reads as
  // many as there are subscenes, 8 + 5 = 13. It compares pointers, which says more than the ids,
  // since scenes and subscenes share numbers such as 3.
  ASSERT_EQ(worker.size(), 13u);
  EXPECT_TRUE(std::equal(subScenes.begin(), subScenes.end(), worker.begin() + 8));
}

// What the worker saw once it could go on after the window had closed.
struct AfterClose {
  // Each default is the opposite of what the test expects (4, false, true), so a gate callback
  // that never ran fails all three checks instead of passing by accident.
  std::size_t blocks = 0;
  bool optionsWritten = true;
  bool engineRunning = false;
};
// These two stand at namespace scope so that the callback, a lambda without captures, can reach
// them.
AfterClose SeenAfterClose;
std::filesystem::path OptionsPath;

TEST_F(ProgramRun, ClosingDuringLoadingWaitsForTheWorker) {
  // Static because the worker's list keeps its address after this function returns, and because
  // the capture-free lambda in the opener thread uses it.
  static LoadingGate gate;
  OptionsPath = OptionsFile();
  gate.afterOpen = [] {
    SeenAfterClose.blocks = GetResourceFiles().size();
    SeenAfterClose.optionsWritten = std::filesystem::exists(OptionsPath);
    SeenAfterClose.engineRunning = HgeRunning;
  };
  // Appended last, so the worker has been through its regular entries by the time it meets the
  // gate.
  LoadingWorkerScenes().push_back(&gate);
  std::thread opener;
  engine->SetBeforeFrame([&](int) {
    // Holds off until the loading scene is current and the worker has reached the gate. Once the
    // opener has been started it is joinable, so later frames return here too: closing happens
    // once, and no second thread is assigned over a running one, which would terminate the
    // process.
    if (CurrentSceneId != static_cast<std::uint32_t>(SceneId::Loading) || !gate.started.load() ||
        opener.joinable())
      return;
    engine->Close();
    // Time enough for a shutdown that did not wait to close the packs,
    // save and free the engine.
    opener = std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      gate.Open();
    });
  });

  EXPECT_EQ(RunProgram(), 0);
  // A std::thread that is still joinable when destroyed terminates the process, so the join cannot
  // be left out even though the gate is already open.
  opener.join();

  // Four blocks still open, no options file and a running engine together show that closing packs,
  // saving and freeing had all not begun while the worker was held.
  EXPECT_EQ(SeenAfterClose.blocks, 4u);
  EXPECT_FALSE(SeenAfterClose.optionsWritten);
  EXPECT_TRUE(SeenAfterClose.engineRunning);
  // Then the whole shutdown ran: a first run's options are saved.
  EXPECT_EQ(ReadFileBytes(OptionsFile()), std::string("\x01\x01\x09\x0a\x00\x00\x00\x00", 8));
  EXPECT_TRUE(GetResourceFiles().empty());
  EXPECT_FALSE(HgeRunning);
  EXPECT_GE(FindLine("INFO     CLEngine::FrameFunc: Opening scene - 9"), 0);
}

}  // namespace

namespace {

// Runs the program's start-up in a forked child, so a start that blocks
// shows as a time-out instead of a hung test: the exit code, or -1 when it
// had not ended within the limit.
int RunProgramWithin(std::chrono::seconds limit) {
  const pid_t child = fork();
  // The child inherits the fixture's engine, frame hook and current folder, but what it changes in
  // memory stays with it; globals such as HgeRunning tell the parent nothing about the run. _exit
  // skips the exit handlers and stream flushing that belong to the test process.
  if (child == 0) _exit(RunProgram());
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    // A child ended by a signal reports 128, whatever the signal, so a crash cannot pass for the
    // exit code 1 that the callers expect.
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // SIGKILL cannot be caught, so the blocking wait that follows returns, and it reaps the child so
  // that no zombie is left behind.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

struct HostileStart {
  std::string what;
  std::function<void()> arrange;  // in the run folder
  // Searched for as a part of the log, so a row may give just the beginning of a line where the
  // rest varies.
  const char* logged;
};

void PrintTo(const HostileStart& row, std::ostream* out) { *out << row.what; }

// Where block `index` of a pack's bytes lies: its offset and stored size.
std::pair<std::size_t, std::size_t> BlockSpan(const std::string& pack, int index) {
  // A pack opens with a 4-byte block count, then 8 bytes per block: offset, then stored size.
  // Block 1's entry starts at 4 + 8 = 12 and its size at 16. Nothing is checked here, so the pack
  // must hold at least that entry.
  const auto* table = reinterpret_cast<const std::uint8_t*>(pack.data()) + 4 + 8 * index;
  return {PackWord(table), PackWord(table + 4)};
}

// The main pack cut where `at` says, given its bytes.
void CutMainPack(const std::function<std::size_t(const std::string&)>& at) {
  // The cut position is worked out from the whole pack, as the block table is needed to find it;
  // the result is the number of bytes kept.
  const std::string bytes = ReadFileBytes("Zemriku.pak");
  WriteFileBytes("Zemriku.pak", bytes.substr(0, at(bytes)));
}

// Turns 100 bytes in the middle of block `index`'s stream over.
void DamageStream(const char* pack, int index) {
  std::string bytes = ReadFileBytes(pack);
  const auto [offset, size] = BlockSpan(bytes, index);
  // Inverting all bits changes each of these bytes for certain, while the file's length and block
  // table stay as they were. With a stored size of 1000 it touches bytes 500 to 599; a block under
  // 200 bytes would let the range run past its end.
  for (std::size_t i = offset + size / 2; i < offset + size / 2 + 100; ++i) bytes[i] = static_cast<char>(~bytes[i]);
  WriteFileBytes(pack, bytes);
}

std::vector<HostileStart> HostileStartRows() {
  // GoogleTest asks for the rows before any test runs, when there is no scratch folder yet. So the
  // rows only store closures, and the files are touched when a test calls arrange.
  std::vector<HostileStart> rows;
  // What the start-up says each kind is.
  const std::map<FileKind, const char*> configLines = {
      {FileKind::Fifo, "ERROR    RunProgram: Can't read Config.xml - it is a pipe (FIFO)"},
      {FileKind::Folder, "ERROR    RunProgram: Can't read Config.xml - it is a folder"},
      {FileKind::LinkToFifo, "ERROR    RunProgram: Can't read Config.xml - it is a link to a pipe (FIFO)"},
      {FileKind::LinkToFolder, "ERROR    RunProgram: Can't read Config.xml - it is a link to a folder"},
      {FileKind::LinkToDevice, "ERROR    RunProgram: Can't read Config.xml - it is a link to a device"}};
  for (const FileKindCase& c : HostileFileKinds()) {
    // Copied out of the loop variable because the closures run long after this loop has ended.
    // Each kind makes three rows: configuration, main pack and locale pack.
    const FileKind kind = c.kind;
    // The at() lookup throws for a kind that has no line in the map, so a newly added kind needs
    // its message there first.
    rows.push_back({std::string("Config.xml is ") + c.name, [kind] { MakeFileKind("Config.xml", kind); },
                    configLines.at(kind)});
    rows.push_back({std::string("the main pack is ") + c.name, [kind] { MakeFileKind("Zemriku.pak", kind); },
                    "ERROR    RunProgram: Can't read resource file - Zemriku.pak: it cannot be opened"});
    rows.push_back({std::string("the locale pack is ") + c.name, [kind] { MakeFileKind("English.pak", kind); },
                    "ERROR    RunProgram: Can't read resource file - English.pak: it cannot be opened"});
  }
  rows.push_back({"Config.xml nested 100000 levels", [] {
                    std::string nested;
                    for (int i = 0; i < 100000; ++i) nested += "<a>";
                    std::string config = ReadFileBytes("Config.xml");
                    config.insert(config.find("<Splash>"), nested);
                    WriteFileBytes("Config.xml", config);
                  },
                  "ERROR    CLXMLConfig::Initialize: The configuration nests elements deeper than 16 levels"});
  // The parser would take minutes over it; the count before it refuses it
  // well within the bound.
  rows.push_back({"Config.xml with 200000 attributes on one element", [] {
                    // The names a0, a1 and so on all differ, because a repeated attribute name is
                    // not well-formed XML and would be another fault than the one meant.
                    std::string attributes;
                    for (int i = 0; i < 200000; ++i) attributes += " a" + std::to_string(i) + "='v'";
                    std::string config = ReadFileBytes("Config.xml");
                    // The 7 is the length of "<Splash", so the attributes land between the
                    // element's name and the rest of its tag.
                    config.insert(config.find("<Splash") + 7, attributes);
                    WriteFileBytes("Config.xml", config);
                  },
                  "ERROR    CLXMLConfig::Initialize: An element of the configuration holds more than 1024 attributes "
                  "(200000 at line "});
  // Cut in the block table, in each block's header, inside each block and
  // one byte short of the end.
  using At = std::function<std::size_t(const std::string&)>;
  // The labels count blocks from 1 and BlockSpan from 0. The fixed cuts follow from the layout: 3
  // falls inside the 4-byte count, and 10 inside the size word of the first entry, bytes 8 to 11.
  const std::pair<const char*, At> cuts[] = {
      {"empty", [](const std::string&) { return 0; }},
      {"in the block count", [](const std::string&) { return 3; }},
      {"in the block table", [](const std::string&) { return 10; }},
      {"in block 1's header", [](const std::string& p) { return BlockSpan(p, 0).first + 7; }},
      {"inside block 1", [](const std::string& p) { return BlockSpan(p, 0).first + BlockSpan(p, 0).second / 2; }},
      {"in block 2's header", [](const std::string& p) { return BlockSpan(p, 1).first + 12; }},
      {"inside block 2", [](const std::string& p) { return BlockSpan(p, 1).first + BlockSpan(p, 1).second / 3; }},
      {"one byte short", [](const std::string& p) { return p.size() - 1; }},
  };
  for (const auto& [where, at] : cuts) {
    // The function is captured by copy because the array of cuts is local and gone when the row
    // runs. The expected text stops after the colon, leaving the reason open.
    rows.push_back({std::string("the main pack cut ") + where, [at] { CutMainPack(at); },
                    "ERROR    RunProgram: Can't read resource file - Zemriku.pak: "});
  }
  rows.push_back({"the main pack's first block does not inflate", [] { DamageStream("Zemriku.pak", 0); },
                  "ERROR    CLResourceFile::Initialize: Block 1/2 of Zemriku.pak is damaged"});
  return rows;
}

class HostileStarts : public ProgramRun, public ::testing::WithParamInterface<HostileStart> {};

TEST_P(HostileStarts, EndWithinSecondsWithOneALogLineAndNothingSaved) {
  WriteOptions(std::string("\x01\x00\x05\x05\x00\x00\x00\x00", 8));
  const std::string options = ReadFileBytes(OptionsFile());
  GetParam().arrange();
  EXPECT_EQ(RunProgramWithin(std::chrono::seconds(20)), 1);
  // The child wrote this log, so it is read back from the data folder on disk.
  const std::string log = RunLog(users);
  EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
  EXPECT_EQ(ReadFileBytes(OptionsFile()), options);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileStarts, ::testing::ValuesIn(HostileStartRows()), [](const auto& info) {
  std::string name;
  for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// What sits at a path, to show it was left as it was: its kind, a link's
// target, a file's bytes, a folder's names.
std::string WhatIsAt(const fs::path& path) {
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and describe the target, or fail on a
  // dangling one.
  if (lstat(path.c_str(), &info) != 0) return "nothing";
  std::error_code ec;
  if (S_ISLNK(info.st_mode)) return "link to " + fs::read_symlink(path, ec).string();
  // Pipes and devices are answered before any content is read, as opening a pipe that has no
  // writer would block the test.
  if (S_ISFIFO(info.st_mode)) return "pipe";
  if (S_ISCHR(info.st_mode)) return "device " + std::to_string(info.st_rdev);
  // The mode carries both type and permission bits, and the link count shows a hard link added or
  // removed, neither of which the bytes alone would reveal.
  std::string what = "mode " + std::to_string(info.st_mode) + " links " + std::to_string(info.st_nlink);
  if (S_ISDIR(info.st_mode)) {
    for (const auto& entry : fs::directory_iterator(path, ec)) what += " " + entry.path().filename().string();
    return what;
  }
  return what + " holding " + ReadFileBytes(path);
}

struct LockKind {
  const char* what;
  // Puts it at the lock's name; false when this system cannot make it.
  std::function<bool(const fs::path& lock, const fs::path& options)> make;
  const char* why;
};

void PrintTo(const LockKind& row, std::ostream* out) { *out << row.what; }

class LockIsNoPlainFile : public ProgramRun, public ::testing::WithParamInterface<LockKind> {};

// A second copy that started beside a lock it could not take would save
// its old progress over the first copy's: it must not run at all.
TEST_P(LockIsNoPlainFile, StopsTheStartWithOneLeavingItAndTheSavesAsTheyAre) {
  const LockKind& row = GetParam();
  WriteOptions(std::string("\x01\x00\x05\x05\x01\x00\x00\x00", 8));
  WriteFileBytes(SaveFolder() / "Profile01.ls", std::string(ProfileFileSize, '\0'));
  // The lock lies beside the save folder, not in it, which is why SavedFiles counts just the
  // options and the profile at the end.
  const fs::path lock = SaveFolder().parent_path() / "Zemriku.lock";
  if (!row.make(lock, OptionsFile())) GTEST_SKIP() << "cannot make " << row.what << " here";
  // The target is described too: for the dangling link it is "nothing" and must stay so, which a
  // start that followed the link and created the file would break.
  const std::string before = WhatIsAt(lock), targetBefore = WhatIsAt(lock.string() + ".target");
  const std::string options = ReadFileBytes(OptionsFile()), profile = ReadFileBytes(SaveFolder() / "Profile01.ls");

  EXPECT_EQ(RunProgramWithin(std::chrono::seconds(20)), 1);

  const std::string log = RunLog(users);
  EXPECT_NE(log.find("ERROR    CLEngine::Initialize: Can't take the single-copy lock - \"" + lock.string() + "\" " +
                     row.why),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Window Created"), std::string::npos) << log;
  EXPECT_EQ(WhatIsAt(lock), before);
  EXPECT_EQ(WhatIsAt(lock.string() + ".target"), targetBefore);
  EXPECT_EQ(ReadFileBytes(OptionsFile()), options);
  EXPECT_EQ(ReadFileBytes(SaveFolder() / "Profile01.ls"), profile);
  EXPECT_EQ(SavedFiles().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LockIsNoPlainFile,
    ::testing::Values(
        LockKind{"a dangling link",
                 [](const fs::path& lock, const fs::path&) {
                   fs::create_symlink(lock.string() + ".target", lock);
                   return true;
                 },
                 "is a link, not a plain file"},
        LockKind{"a link to a file",
                 [](const fs::path& lock, const fs::path&) {
                   WriteFileBytes(lock.string() + ".target", "someone's file");
                   fs::create_symlink(lock.string() + ".target", lock);
                   return true;
                 },
                 "is a link, not a plain file"},
        LockKind{"a pipe", [](const fs::path& lock, const fs::path&) { return mkfifo(lock.c_str(), 0600) == 0; },
                 "is a pipe (FIFO), not a plain file"},
        LockKind{"a folder",
                 [](const fs::path& lock, const fs::path&) {
                   // One call makes both the folder and an entry in it, so WhatIsAt would also
                   // notice if the folder had been emptied or replaced.
                   fs::create_directories(lock / "inside");
                   return true;
                 },
                 "is a folder, not a plain file"},
        LockKind{"a device",
                 [](const fs::path& lock, const fs::path&) { return mknod(lock.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
                 "is a device, not a plain file"},
        LockKind{"an unreadable file",
                 [](const fs::path& lock, const fs::path&) {
                   if (geteuid() == 0) return false;  // root reads it all the same
                   WriteFileBytes(lock, "");
                   // Permissions go last, since the file could not be opened for writing once they
                   // are gone.
                   fs::permissions(lock, fs::perms::none);
                   return true;
                 },
                 "cannot be opened - Permission denied"},
        LockKind{"a second name of the options file",
                 [](const fs::path& lock, const fs::path& options) {
                   // Both names now lead to the same file, so anything written through the lock
                   // would land in the player's options.
                   fs::create_hard_link(options, lock);
                   return true;
                 },
                 "has other names (hard links), so it is not a lock of its own"}),
    [](const auto& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// A block the loading worker cannot read ends the game in order: the loop
// stops, everything is saved and freed, and the exit code says it failed.
TEST_F(ProgramRun, ABlockTheWorkerCannotReadEndsTheGameInOrderWithOne) {
  struct Row {
    const char* what;
    // Either step may be empty and is tested before the call. Damage to block 2 can be done before
    // the start, because the start-up opens only the first block; the removal has to wait until
    // the first frame, or the start-up itself would stop on the missing pack.
    std::function<void()> beforeStart, atFirstFrame;
    const char* logged;
  } rows[] = {
      {"its stream is damaged", [] { DamageStream("Zemriku.pak", 1); }, nullptr, "ERROR    CLResourceFile::Initialize: Block 2/2 of Zemriku.pak is damaged"},
      {"its pack was removed after the start", nullptr, [] { fs::remove("Zemriku.pak"); },
       "ERROR    CLResourceFile::Initialize: Can't read resource file - Zemriku.pak"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each pass needs an intact pack, as the one before has damaged it on disk. Overwriting is
    // allowed because the fixture has already put a copy there.
    fs::copy_file(SampleRunFolder() / "Zemriku.pak", run.path() / "Zemriku.pak",
                  fs::copy_options::overwrite_existing);
    // Without saved options each pass is a first run, so the file checked at the end must have
    // been written by this run and holds the defaults.
    fs::remove_all(SaveFolder());
    if (row.beforeStart) row.beforeStart();
    // Set in the parent and inherited by the fork, so the hook runs in the child, though the file
    // it removes is gone for both. Each pass replaces the hook of the one before.
    engine->SetBeforeFrame([&](int frame) {
      if (frame == 0 && row.atFirstFrame) row.atFirstFrame();
    });
    // RunLog returns the first log it comes across, so an earlier pass's file left here could be
    // read in place of this one's.
    fs::remove_all(users.data.path() / "Lorvane Games" / "Zemriku" / "Logs");
    EXPECT_EQ(RunProgramWithin(std::chrono::seconds(30)), 1);
    const std::string log = RunLog(users);
    EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    EXPECT_NE(log.find("INFO     CLEngine::FrameFunc: Closing scene - 9"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO     CLEngine::Free: Freeing Scenes"), std::string::npos) << log;
    // Here the exit code is 1 and yet the options are saved, unlike the early stops: the main loop
    // had started, so the full shutdown runs.
    EXPECT_EQ(ReadFileBytes(OptionsFile()), std::string("\x01\x01\x09\x0a\x00\x00\x00\x00", 8));
  }
}

}  // namespace
