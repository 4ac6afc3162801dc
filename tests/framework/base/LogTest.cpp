#include "framework/base/Log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <thread>

#include "support/TempDir.h"

namespace {

// Decodes a UTF-16LE file into units.
WString ReadUtf16(const std::filesystem::path& path) {
  std::string bytes = ReadFileBytes(path);
  WString out;
  // Takes two bytes per unit, low byte first: 41 01 becomes 0x0141. An odd byte at the end is
  // dropped. The casts to unsigned char keep bytes from 0x80 up from turning negative and filling
  // the high half.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return out;
}

// Unsets the three profile variables and points the base at a scratch folder.
struct LogEnv {
  // Declared first because xdg below takes its path. Members are destroyed in reverse, so the
  // variables are given up before the folder goes.
  TempDir dir;
  ScopedEnv a{"ALLUSERS", nullptr}, b{"ALLUSERSPROFILE", nullptr}, c{"USERPROFILE", nullptr};
  ScopedEnv xdg{"XDG_DATA_HOME", dir.str().c_str()};
};

}  // namespace

TEST(LogLine, EachLevelHasItsTagAndTheLineEndsInCrLf) {
  // The known tags are padded to nine characters, so messages line up. An unknown level such as 7
  // gets no tag, and its message follows the time stamp directly.
  struct Case {
    int level;
    const char* tag;
  } cases[] = {{LogPlain, "         "}, {LogError, "ERROR    "}, {LogWarning, "WARNING  "},
               {LogInfo, "INFO     "},  {LogHge, "HGE      "},  {7, ""}};
  for (const Case& c : cases) {
    std::string line = WStringToUtf8(FormatLogLine(c.level, u"CLEngine::Initialize: Window Created"));
    std::regex pattern("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}  " + std::string(c.tag) +
                       "CLEngine::Initialize: Window Created\r\n");
    EXPECT_TRUE(std::regex_match(line, pattern)) << "level " << c.level << ": [" << line << "]";
  }
}

TEST(LogLine, LineBreaksInAMessageCannotStartALine) {
  std::string line = WStringToUtf8(FormatLogLine(LogInfo, u"one\r\n2026-01-01 00:00:00  ERROR    forged"));
  // The first line feed is the last character and the first carriage return the one before it, so
  // the message added neither. Its own breaks appear as backslash escapes, and the forged entry
  // stays inside the line.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_EQ(line.find('\r'), line.size() - 2);
  EXPECT_NE(line.find("one\\r\\n2026"), std::string::npos);
}

TEST(LogFile, WritesUtf16LittleEndianWithoutByteOrderMark) {
  LogEnv env;
  InitializeLog(u"Lorvane Games", u"Zemriku");
  WString path = LogFilePath();
  std::string p = WStringToUtf8(path);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  ASSERT_EQ(p.rfind(env.dir.str() + "/Lorvane Games/Zemriku/Logs/", 0), 0u) << p;
  EXPECT_TRUE(std::regex_match(p.substr(p.rfind('/')), std::regex("/\\d{4}_\\d{2}_\\d{2} \\d{2}_\\d{2}_\\d{2}\\.txt")));
  // Starting the log creates the file but writes nothing into it.
  EXPECT_TRUE(ReadFileBytes(p).empty());

  Log(LogWarning, u"Sushi \u0141");
  // The log is still open here, so Log must have brought the line into the file before it
  // returned.
  std::string bytes = ReadFileBytes(p);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_NE(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  // The length is passed because the literal contains zero bytes, at the first of which the string
  // would otherwise end.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
  WString text = ReadUtf16(p);
  EXPECT_NE(text.find(u"WARNING  Sushi \u0141\r\n"), WString::npos);
}

// The stamp a log file started at `now` is named by.
std::string LogStamp(std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y_%m_%d %H_%M_%S", &tm);
  return stamp;
}

TEST(LogFile, ASecondRunInTheSameSecondKeepsTheFirstRunsLog) {
  LogEnv env;
  // The first run's log for this second and the next few, so the start
  // below falls in one of them whatever the clock does meanwhile.
  const std::filesystem::path logs = env.dir.path() / "Lorvane Games" / "Zemriku" / "Logs";
  std::filesystem::create_directories(logs);
  const std::time_t now = std::time(nullptr);
  // Covers the current second and the three after it, so a start within that time meets a name
  // already taken.
  for (int s = 0; s < 4; ++s) WriteFileBytes(logs / (LogStamp(now + s) + ".txt"), "first run");
  InitializeLog(u"Lorvane Games", u"Zemriku");
  const std::filesystem::path second = WStringToUtf8(LogFilePath());
  EXPECT_EQ(second.parent_path(), logs);
  const std::string name = second.filename().string();
  ASSERT_GE(name.size(), 8u) << name;
  // The suffix is 8 characters long. Cutting it off below gives the name of the first run's file,
  // which must still hold its old text.
  EXPECT_EQ(name.substr(name.size() - 8), " (2).txt");
  EXPECT_TRUE(ReadFileBytes(second).empty());
  const std::filesystem::path first = logs / (name.substr(0, name.size() - 8) + ".txt");
  EXPECT_EQ(ReadFileBytes(first), "first run");
}

// Links at every name the log could take (each of the next seconds, every
// numbered name), to a file outside the game's folders and to nowhere: the
// run has no log file, and neither target is written or made.
TEST(LogFile, NeverWritesThroughALinkAtItsName) {
  LogEnv env;
  const std::filesystem::path logs = env.dir.path() / "Lorvane Games" / "Zemriku" / "Logs";
  std::filesystem::create_directories(logs);
  const std::filesystem::path target = env.dir.path() / "elsewhere.txt", nowhere = env.dir.path() / "nowhere.txt";
  WriteFileBytes(target, "not the game's");
  const std::time_t now = std::time(nullptr);
  for (int s = 0; s < 4; ++s)
    for (int n = 1; n <= 100; ++n)
      std::filesystem::create_symlink(n % 2 ? target : nowhere,
                                      logs / (LogStamp(now + s) + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".txt"));
  InitializeLog(u"Lorvane Games", u"Zemriku");
  EXPECT_TRUE(LogFilePath().empty()) << WStringToUtf8(LogFilePath());
  Log(LogInfo, u"nowhere to go");
  EXPECT_EQ(ReadFileBytes(target), "not the game's");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  for (const auto& entry : std::filesystem::directory_iterator(logs)) EXPECT_TRUE(entry.is_symlink()) << entry.path();
}

// A link swapped in for the log while the game runs is not followed: the
// lines go on into the file the run made.
TEST(LogFile, ALinkSwappedInWhileRunningIsNotFollowed) {
  LogEnv env;
  InitializeLog(u"Lorvane Games", u"Zemriku");
  const std::filesystem::path path = WStringToUtf8(LogFilePath());
  ASSERT_FALSE(path.empty());
  Log(LogInfo, u"first");
  const std::filesystem::path target = env.dir.path() / "elsewhere.txt", moved = env.dir.path() / "moved.txt";
  WriteFileBytes(target, "not the game's");
  std::filesystem::rename(path, moved);
  std::filesystem::create_symlink(target, path);
  Log(LogInfo, u"second");
  EXPECT_EQ(ReadFileBytes(target), "not the game's");
  const WString text = ReadUtf16(moved);
  EXPECT_NE(text.find(u"INFO     first"), WString::npos);
  EXPECT_NE(text.find(u"INFO     second"), WString::npos);
}

// A name that cannot be made for another reason than being taken is not
// kept: the run goes on without a log file.
TEST(LogFile, ANameThatCannotBeMadeIsNotKept) {
  LogEnv env;
  const std::filesystem::path game = env.dir.path() / "Lorvane Games" / "Zemriku";
  std::filesystem::create_directories(game);
  WriteFileBytes(game / "Logs", "a file where the folder should be");
  InitializeLog(u"Lorvane Games", u"Zemriku");
  EXPECT_TRUE(LogFilePath().empty()) << WStringToUtf8(LogFilePath());
  Log(LogInfo, u"dropped");
  EXPECT_EQ(ReadFileBytes(game / "Logs"), "a file where the folder should be");
}

TEST(LogFile, LinesFromBeforeTheLogExistsAreWrittenOnceItDoes) {
  // A fresh process of its own: this one's log may already be open.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if no log was open before InitializeLog and both lines are in the
  // file, the early one first. Lines logged too soon are therefore held back, not lost or put
  // after newer ones.
  EXPECT_EXIT(
      {
        LogEnv env;
        Log(LogError, u"CLXMLConfig::Load: early");
        const bool wasOpen = !LogFilePath().empty();
        InitializeLog(u"Lorvane Games", u"Zemriku");
        Log(LogInfo, u"late");
        WString text = ReadUtf16(WStringToUtf8(LogFilePath()));
        size_t early = text.find(u"ERROR    CLXMLConfig::Load: early");
        size_t late = text.find(u"INFO     late");
        std::exit(!wasOpen && early != WString::npos && late != WString::npos && early < late ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(LogFile, LinesFromTwoThreadsNeverInterleave) {
  LogEnv env;
  InitializeLog(u"Lorvane Games", u"Zemriku");
  constexpr int kLines = 400;
  auto writer = [](const char16_t* who) {
    for (int i = 0; i < kLines; ++i) Log(LogInfo, FormatWString(u"%s line %04d of a longer message", who, i));
  };
  // Both threads write 400 lines through the same open log, with nothing but Log itself to keep
  // them apart.
  std::thread a(writer, u"main"), b(writer, u"worker");
  a.join();
  b.join();
  std::string text = WStringToUtf8(ReadUtf16(WStringToUtf8(LogFilePath())));
  // The text is split at line feeds, so each piece still ends in its carriage return.
  std::regex line("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}  INFO     (main|worker) line \\d{4} of a longer message\r");
  size_t count = 0, start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1, ++count)
    ASSERT_TRUE(std::regex_match(text.substr(start, nl - start), line)) << text.substr(start, nl - start);
  // Nothing is left after the last line feed, so no line was cut off; the count below shows that
  // none was lost.
  EXPECT_EQ(start, text.size());
  EXPECT_EQ(count, 2u * kLines);
}

// The blocks together fix the order: ALLUSERS, ALLUSERSPROFILE, USERPROFILE, XDG_DATA_HOME, then
// .local/share under HOME. The first three are unset here so that a block sees only what it sets
// itself.
TEST(LogFolders, BaseFallsBackThroughTheVariablesAndNeverToTheRoot) {
  ScopedEnv a{"ALLUSERS", nullptr}, b{"ALLUSERSPROFILE", nullptr}, c{"USERPROFILE", nullptr};
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/home"), home("HOME", "/home/p");
    EXPECT_EQ(GetUserBaseFolder(), "/data/home");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr), home("HOME", "/home/p");
    EXPECT_EQ(GetUserBaseFolder(), "/home/p/.local/share");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative"), home("HOME", "/home/p");
    EXPECT_EQ(GetUserBaseFolder(), "/home/p/.local/share");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr), home("HOME", nullptr);
    // With no variable left the result is empty. A path built on it would begin at the root, so
    // the log must stay closed.
    EXPECT_EQ(GetUserBaseFolder(), "");
    InitializeLog(u"Lorvane Games", u"Zemriku");
    // Must hold even if an earlier test in this process had opened a log: a start without a base
    // folder leaves no old path behind.
    EXPECT_TRUE(LogFilePath().empty());
    Log(LogInfo, u"dropped");  // must not crash or write anywhere
  }
  {
    ScopedEnv up("USERPROFILE", "/c"), all("ALLUSERSPROFILE", "/b"), xdg("XDG_DATA_HOME", "/x");
    EXPECT_EQ(GetUserBaseFolder(), "/b");
    // Added to the variables already set in this block, so it has to win over all of them.
    ScopedEnv first("ALLUSERS", "/a");
    EXPECT_EQ(GetUserBaseFolder(), "/a");
  }
  {
    // A relative value counts as unset: it would move with the current folder.
    ScopedEnv up("USERPROFILE", "up"), all("ALLUSERSPROFILE", "./b"), first("ALLUSERS", "a/"),
        xdg("XDG_DATA_HOME", "/x");
    EXPECT_EQ(GetUserBaseFolder(), "/x");
    ScopedEnv absolute("USERPROFILE", "/c");
    EXPECT_EQ(GetUserBaseFolder(), "/c");
  }
}

TEST(LogFatal, LogsItsLineThenEndsWithANonZeroStatus) {
  LogEnv env;
  InitializeLog(u"Lorvane Games", u"Zemriku");
  // Taken before the fatal call, which ends only the child process that EXPECT_EXIT runs it in.
  // This process goes on and finds the child's line in the same file.
  std::string path = WStringToUtf8(LogFilePath());
  EXPECT_EXIT(FatalError(u"CLComponent::Initialize: already initialised"), testing::ExitedWithCode(3), "");
  EXPECT_NE(ReadUtf16(path).find(u"ERROR    CLComponent::Initialize: already initialised"), WString::npos);
}
