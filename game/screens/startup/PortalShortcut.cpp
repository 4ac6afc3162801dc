/*
 * Takes the web address out of an Internet shortcut file and hands it to the desktop's xdg-open.
 * OpenPortalShortcut reads the file into memory, ShortcutUrl finds the address and IsWebAddress
 * decides whether it is accepted; a failure at any step returns false before a process is started.
 */
#include "game/screens/startup/PortalShortcut.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

extern char** environ;

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualNoCase(s.substr(0, prefix.size()), prefix);
}

// The whole file, or false when it is not a plain file of sane size.
bool ReadSmallFile(const std::string& path, std::string& out) {
  int fd;
  do {
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_CLOEXEC keeps the
    // descriptor out of spawned programs.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st {};
  // fstat looks at the opened descriptor, so the file checked is the one that is read, even if the
  // path is replaced meanwhile.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size <= static_cast<off_t>(MaxShortcutFileSize);
  out.clear();
  char buffer[4096];
  while (ok) {
    // A read may return less than the buffer, so the loop goes on until 0, the end of the file.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > MaxShortcutFileSize) ok = false;  // it grew meanwhile
  }
  ::close(fd);
  return ok;
}
}  // namespace

bool IsWebAddress(std::string_view url) {
  std::size_t host;
  if (StartsNoCase(url, "http://")) host = 7;
  else if (StartsNoCase(url, "https://")) host = 8;
  else return false;
  if (url.size() <= host || url[host] == '/') return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Spaces, control characters and DEL are refused anywhere in the address; bytes from 0x80 up
    // pass.
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

std::string ShortcutUrl(std::string_view text) {
  // A UTF-8 byte order mark would otherwise stick to the first line and hide its '['.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool inSection = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a newline end is npos and substr takes the rest. Trim also removes the '\r' of
    // Windows line ends.
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.front() == '[') {
      inSection = EqualNoCase(line, "[InternetShortcut]");
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    if (!EqualNoCase(Trim(line.substr(0, equals)), "URL")) continue;
    const std::string_view url = Trim(line.substr(equals + 1));
    // The first URL key in the section decides: if its value is no web address, later ones are not
    // tried.
    return IsWebAddress(url) ? std::string(url) : std::string();
  }
  return std::string();
}

bool OpenPortalShortcut(const std::string& path) {
  std::string text;
  if (!ReadSmallFile(path, text)) return false;
  std::string url = ShortcutUrl(text);
  if (url.empty()) return false;

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child gets a session of its own, apart from the game's.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char program[] = "xdg-open";
  // No shell is involved, so characters such as '&' or ';' reach xdg-open as part of one argument.
  char* argv[] = {program, url.data(), nullptr};
  pid_t child = 0;
  const int result = posix_spawnp(&child, program, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  // Zero says that the process was started, not that a page opened; the child is not waited for.
  return result == 0;
}
