#include "game/rules/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/base/Log.h"

namespace {

void (*BeforeRenameHook)(const std::string&) = nullptr;

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Takes errno's value, not errno: the formatting below may change it.
void LogWriteFailure(const char16_t* who, const char16_t* what, const std::string& path, int error) {
  Log(LogError, FormatWString(u"%s: %s \"%s\" - %s", who, what, Utf8ToWString(path).c_str(),
                              ErrnoText(error).c_str()));
}

}  // namespace

WString ErrnoText(int error) { return Utf8ToWString(std::strerror(error)); }

void SetBeforeRenameHook(void (*hook)(const std::string&)) { BeforeRenameHook = hook; }

ReadStatus ReadFilePrefix(const std::string& path, size_t maxBytes, std::string& out, uint64_t* fileSize) {
  out.clear();
  // Without blocking, and only a plain file (or a link to one): a pipe or
  // device at a save's name must not hang the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadStatus::NotAFile;
  }
  out.resize(maxBytes);
  size_t done = 0;
  while (done < maxBytes) {
    ssize_t n = ::read(fd, out.data() + done, maxBytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      out.clear();
      errno = error;
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);
  // Read up to the cap, a longer file shows its real size.
  if (fileSize) *fileSize = std::max<uint64_t>(static_cast<uint64_t>(st.st_size), done);
  return ReadStatus::Ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, const char16_t* who) {
  const std::string temp = path + ".tmp";
  // Always a new file of our own: whatever sits at the temporary name (a
  // stale one, or a link to a file elsewhere) is removed, never written through.
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogWriteFailure(who, u"Cannot create", temp, errno);
    return false;
  }
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    LogWriteFailure(who, u"Cannot write", temp, error);
    ::unlink(temp.c_str());
    return false;
  }
  if (BeforeRenameHook) BeforeRenameHook(temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    LogWriteFailure(who, u"Cannot replace", path, errno);
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a folder that cannot be synced still
  // holds the complete new file.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}
