#pragma once
// Running the program's start-up in the test process: the sample content
// copied into a scratch run folder that becomes the current folder, the
// user folders in scratch space, and the headless engine held before the
// start-up so the test can script it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"
#include "framework/loop/CLEngine.h"
#include "support/LogText.h"
#include "support/TempDir.h"

namespace program_test {

namespace fs = std::filesystem;

// Where the build puts the game and its sample content.
inline fs::path SampleRunFolder() { return fs::path(ZEMRIKU_BINARY_DIR) / "run"; }

// The game's files of the sample run folder, copied into `folder`.
inline void CopySampleRun(const fs::path& folder) {
  for (const char* name : {"Config.xml", "Zemriku.pak", "English.pak"})
    fs::copy_file(SampleRunFolder() / name, folder / name);
}

class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const fs::path& folder) : old_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~ScopedCurrentFolder() {
    std::error_code ignored;
    fs::current_path(old_, ignored);
  }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  fs::path old_;
};

// Every log of the data folder as UTF-8 (one log file per run), also when
// another process wrote them.
inline std::vector<std::string> RunLogs(const ScratchUserFolders& users) {
  const fs::path logs = users.data.path() / "Lorvane Games" / "Zemriku" / "Logs";
  std::vector<std::string> texts;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(logs, ec)) {
    const std::string bytes = ReadFileBytes(entry.path());
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    texts.push_back(WStringToUtf8(units));
  }
  return texts;
}

// The run's log, in a fresh data folder.
inline std::string RunLog(const ScratchUserFolders& users) {
  const std::vector<std::string> texts = RunLogs(users);
  return texts.empty() ? "" : texts.front();
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    CopySampleRun(run.path());
    engine = dynamic_cast<HeadlessEngine*>(CreateGameEngine(EngineBackend::Headless));
    ASSERT_NE(engine, nullptr);
    CLEngine::UseBackend(EngineBackend::Headless);
  }

  fs::path SaveFolder() const { return users.data.path() / "Lorvane Games" / "Zemriku" / "Save"; }
  fs::path OptionsFile() const { return SaveFolder() / "Options.ls"; }

  // Every file below the save folder (none when it does not exist).
  std::vector<std::string> SavedFiles() const {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::exists(SaveFolder(), ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(SaveFolder()))
      if (!entry.is_directory()) files.push_back(entry.path().filename().string());
    return files;
  }

  void WriteOptions(const std::string& bytes) {
    fs::create_directories(SaveFolder());
    WriteFileBytes(OptionsFile(), bytes);
  }

  std::string Config() const { return ReadFileBytes(run.path() / "Config.xml"); }
  void SetConfig(const std::string& text) { WriteFileBytes(run.path() / "Config.xml", text); }

  // Lines of this run's log (UTF-8, with their stamps), in order.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string text = ReadLogText();
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  // Index of the first line at or after `from` that contains `part`, or -1.
  int FindLine(const std::string& part, int from = 0) const {
    const std::vector<std::string> lines = LogLines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].find(part) != std::string::npos) return i;
    return -1;
  }

  ScratchUserFolders users;
  TempDir run;
  ScopedCurrentFolder inRun{run.path()};
  HeadlessEngine* engine = nullptr;
};

}  // namespace program_test
