// The engine's plain-file loader and its log lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "support/TempDir.h"

namespace {
// Filled by Sink and cleared before each row, so a row sees only its own log lines.
std::vector<std::u16string> Lines;

// Keeps the format with its first "%s" argument filled in.
void Sink(const char16_t* format, va_list args) {
  std::u16string line = format;
  // Only the first argument is read, and only when the format asks for one; va_arg on a missing
  // argument would be undefined.
  if (const auto at = line.find(u"%s"); at != std::u16string::npos)
    line.replace(at, 2, va_arg(args, const char16_t*));
  Lines.push_back(line);
}

// Widens byte by byte, which is right for ASCII names only.
std::u16string Wide(const std::string& narrow) { return std::u16string(narrow.begin(), narrow.end()); }
}  // namespace

TEST(ResourceLoadFile, ReadsWholeFilesAndLogsWhatItCannotRead) {
  TempDir dir;
  // The length is given because the picture holds a zero byte, which would otherwise end the
  // string after four bytes.
  WriteFileBytes(dir.path() / "picture.png", std::string("\x89PNG\0\1\2", 7));
  WriteFileBytes(dir.path() / "empty.txt", "");
  GameEngine* engine = CreateGameEngine(EngineBackend::Headless);
  engine->System_SetLogSink(Sink);

  struct Row {
    std::string name;
    bool loads;
    std::string bytes;
  };
  const Row rows[] = {
      {dir.str() + "/picture.png", true, std::string("\x89PNG\0\1\2", 7)},
      {dir.str() + "/empty.txt", true, ""},
      {dir.str() + "/missing.png", false, ""},
      {dir.str(), false, ""},  // a folder is no file
      {"", false, ""},
  };
  for (const Row& row : rows) {
    Lines.clear();
    // Starts at a nonzero value so that the zero expected on failure must have been written by the
    // loader.
    std::uint32_t size = 12345;
    const std::u16string name = Wide(row.name);
    void* block = engine->Resource_LoadFile(name.c_str(), &size);
    EXPECT_EQ(block != nullptr, row.loads) << row.name;
    // An empty file still gives a block, with size 0; only a null pointer means failure.
    if (block) {
      EXPECT_EQ(std::string(static_cast<char*>(block), size), row.bytes);
      EXPECT_TRUE(Lines.empty());
      engine->Resource_Free(block);
    } else {
      EXPECT_EQ(size, 0u);
      EXPECT_EQ(Lines, std::vector<std::u16string>{u"Can't load resource: " + name}) << row.name;
    }
  }
  engine->Release();
}
