#include "framework/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

std::mutex LogMutex;
WString LogPath;
// The file created for this run, kept open: every line goes to that very
// file with one write, so a link or another file put at its name later is
// never written through, and nothing waits in a buffer.
int LogFd = -1;
bool LogInitialized = false;
// Lines from before the log existed (the configuration is read first).
std::vector<WString> PendingLines;
constexpr size_t MaxPendingLines = 256;

const char16_t* LevelTag(int level) {
  switch (level) {
    case LogPlain: return u"         ";
    case LogError: return u"ERROR    ";
    case LogWarning: return u"WARNING  ";
    case LogInfo: return u"INFO     ";
    case LogHge: return u"HGE      ";
    default: return u"";
  }
}

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

WString Widen(const char* text) {
  WString out;
  for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
  return out;
}

std::string Utf16Bytes(const WString& line) {
  std::string bytes;
  bytes.reserve(line.size() * 2);
  for (char16_t u : line) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Caller holds LogMutex.
void AppendLine(const WString& line) {
  if (LogFd < 0) return;
  WriteAll(LogFd, Utf16Bytes(line));
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string GetUserBaseFolder() {
  // Only an absolute folder: a relative one would depend on where the game
  // was started, and its saves would seem lost from anywhere else.
  for (const char* name : {"ALLUSERS", "ALLUSERSPROFILE", "USERPROFILE"}) {
    std::string v = Env(name);
    if (!v.empty() && v[0] == '/') return v;
  }
  std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg;
  std::string home = Env("HOME");
  if (!home.empty() && home != "/") return home + "/.local/share";
  return std::string();
}

WString FormatLogLine(int level, const WString& message) {
  std::tm tm = LocalNow();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d  ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  WString line = Widen(stamp);
  line += LevelTag(level);
  for (char16_t c : message) {
    if (c == u'\r') line += u"\\r";
    else if (c == u'\n') line += u"\\n";
    else line.push_back(c);
  }
  line += u"\r\n";
  return line;
}

void InitializeLog(const WString& company, const WString& product) {
  std::lock_guard<std::mutex> lock(LogMutex);
  LogInitialized = true;
  LogPath.clear();
  if (LogFd >= 0) ::close(LogFd);
  LogFd = -1;
  std::string base = GetUserBaseFolder();
  if (base.empty()) {
    PendingLines.clear();
    return;
  }
  // A fresh account may not have ~/.local/share yet.
  for (size_t slash = base.find('/', 1); slash != std::string::npos; slash = base.find('/', slash + 1))
    ::mkdir(base.substr(0, slash).c_str(), 0755);
  ::mkdir(base.c_str(), 0755);
  std::string path = base;
  for (const WString& part : {company, product, WString(u"Logs")}) {
    path += '/';
    path += WStringToUtf8(part);
    ::mkdir(path.c_str(), 0755);  // an existing or unmakeable folder is passed over
  }
  std::tm tm = LocalNow();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "/%04d_%02d_%02d %02d_%02d_%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  // A second start in the same second (the copy that finds the game already
  // running logs that too) must not empty the running game's log: it gets a
  // file of its own, "<stamp> (2).txt" and so on. Always a new file: a name
  // taken by anything (a link included, which O_EXCL never follows) is
  // passed over, and when no name can be had the run has no log file.
  for (int n = 1; n <= 100; ++n) {
    const std::string file = path + stamp + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".txt";
    int fd;
    do {
      fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      LogFd = fd;
      LogPath = Utf8ToWString(file);
      break;
    }
    if (errno != EEXIST) break;
  }
  for (const WString& line : PendingLines) AppendLine(line);
  PendingLines.clear();
}

void Log(int level, const WString& message) {
  WString line = FormatLogLine(level, message);
  std::lock_guard<std::mutex> lock(LogMutex);
  if (!LogInitialized) {
    if (PendingLines.size() < MaxPendingLines) PendingLines.push_back(std::move(line));
    return;
  }
  AppendLine(line);
}

WString LogFilePath() {
  std::lock_guard<std::mutex> lock(LogMutex);
  return LogPath;
}

void FatalError(const WString& message) {
  Log(LogError, message);  // written and closed before we go
  // No window may be showing it: the terminal gets the reason too.
  std::fprintf(stderr, "zemriku: %s\n", WStringToUtf8(message).c_str());
  FatalExit();
}

void FatalExit() {
  std::fflush(nullptr);
  std::_Exit(3);
}
