// The portal's shortcut at exit: which addresses are opened, how the file
// is read, and that xdg-open is started directly, detached, or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/screens/startup/PortalShortcut.h"
#include "support/TempDir.h"

namespace {

TEST(PortalShortcut, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"http://plovix.test/", true},
      {"https://plovix.test/games?id=7&from=zemriku", true},
      {"HTTPS://PLOVIX.TEST", true},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"ftp://plovix.test/", false},
      {"javascript:alert(1)", false},
      {"-http://plovix.test/", false},
      {"/usr/bin/xterm", false},
      {"http://plovix.test/a b", false},
      {"http://plovix.test/\x01", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
}

// Every refusal comes back as an empty string, so a missing key, a wrong section and a file:
// address look alike to the caller. The key must match as a whole: BASEURL does not count as URL.
TEST(PortalShortcut, ReadsTheAddressOfTheShortcutSection) {
  struct Case {
    const char* what;
    std::string text;
    std::string url;
  };
  const Case cases[] = {
      {"plain", "[InternetShortcut]\r\nURL=https://plovix.test/z\r\n", "https://plovix.test/z"},
      {"byte order mark, blanks, key case",
       "\xEF\xBB\xBF[internetshortcut]\n  url = http://plovix.test/  \nIconIndex=0\n",
       "http://plovix.test/"},
      {"other sections first",
       "[DEFAULT]\nBASEURL=http://elsewhere.test/\n[InternetShortcut]\nURL=http://plovix.test/\n",
       "http://plovix.test/"},
      {"key outside the section", "URL=http://plovix.test/\n[Other]\nURL=http://x.test/\n", ""},
      {"no address", "[InternetShortcut]\nIconFile=x.ico\n", ""},
      {"not a web address", "[InternetShortcut]\nURL=file:///bin/sh\n", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortcutUrl(c.text), c.url) << c.what;
}

// A stand-in xdg-open, alone on PATH, that writes its arguments, one a
// line, and then its session id into the folder it lives in (shell
// built-ins only: nothing else is on PATH).
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string script = "#!/bin/sh\n"
                               "cd \"${0%/*}\"\n"
                               "printf '%s\\n' \"$@\" > args\n"
                               "read -r stat < /proc/$$/stat\n"
                               "set -- $stat\n"
                               "printf '%s\\n' \"$6\" > session\n";
    WriteFileBytes(bin.path() / "xdg-open", script);
    // The search along PATH only starts a file that has its execute bit set.
    chmod((bin.str() + "/xdg-open").c_str(), 0755);
  }
  // The name is the same on each call, so a later text replaces the earlier one.
  std::string Shortcut(const std::string& text) {
    const std::string path = files.str() + "/Plovix.url";
    WriteFileBytes(path, text);
    return path;
  }
  // The opener's session id, once it has written it (0 after 10 s).
  long OpenerSession() {
    for (int i = 0; i < 1000; ++i) {
      const std::string session = ReadFileBytes(bin.path() / "session");
      // The closing newline shows that the whole number is there; a read in mid-write could
      // otherwise give too few digits.
      if (!session.empty() && session.back() == '\n') return std::stol(session);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  // bin has to stand before path, whose initializer reads it: members are built in the order they
  // are declared.
  TempDir bin, files;
  ScopedEnv path{"PATH", bin.str().c_str()};
};

TEST_F(FakeOpener, StartsTheOpenerWithTheAddressAloneInItsOwnSession) {
  // A shell would end the command at the first semicolon and expand ${IFS}. Only a direct start
  // hands over the address unchanged.
  const std::string url = "https://plovix.test/?a=1;touch${IFS}pwned&b='2'|x";
  ASSERT_TRUE(OpenPortalShortcut(Shortcut("[InternetShortcut]\r\nURL=" + url + "\r\n")));
  // The opener runs detached and may still be writing when the call returns, so this wait must
  // come before args is read.
  const long session = OpenerSession();
  ASSERT_NE(session, 0);
  EXPECT_NE(session, static_cast<long>(getsid(0)));
  EXPECT_EQ(ReadFileBytes(bin.path() / "args"), url + "\n");
  EXPECT_FALSE(std::filesystem::exists(bin.path() / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(files.path() / "pwned"));
}

TEST_F(FakeOpener, NothingStartsWithoutAWebAddressOrAPlainFile) {
  // This check has to come first, since Shortcut creates a file at this very path.
  EXPECT_FALSE(OpenPortalShortcut(files.str() + "/Plovix.url"));  // missing
  EXPECT_FALSE(OpenPortalShortcut(Shortcut("[InternetShortcut]\nURL=file:///bin/sh\n")));
  // The address is well formed, so only the size can refuse it: its 19 leading characters plus
  // MaxShortcutFileSize more are already over the limit.
  EXPECT_FALSE(OpenPortalShortcut(
      Shortcut("[InternetShortcut]\nURL=http://plovix.test/" +
               std::string(MaxShortcutFileSize, 'a') + "\n")));
  // Linux lets a folder be opened for reading, so a successful open alone does not prove a plain
  // file.
  std::filesystem::create_directory(files.path() / "folder.url");
  EXPECT_FALSE(OpenPortalShortcut(files.str() + "/folder.url"));
  // A pipe with no writer would block a plain open.
  const std::string fifo = files.str() + "/fifo.url";
  // Asserted, because without the pipe the next check would pass merely for a missing file.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(OpenPortalShortcut(fifo));
  EXPECT_FALSE(std::filesystem::exists(bin.path() / "args"));
}

TEST_F(FakeOpener, NoOpenerChangesNothing) {
  // The shortcut itself is valid here, so the false result must come from the failed start of the
  // program.
  std::filesystem::remove(bin.path() / "xdg-open");
  EXPECT_FALSE(OpenPortalShortcut(Shortcut("[InternetShortcut]\nURL=http://plovix.test/\n")));
}

}  // namespace
