#include "engine/core/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/FileKind.h"

namespace {
bool IsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && path[0] == '/' && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(address->sun_path)) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}
}  // namespace

SingleInstance::~SingleInstance() {
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(boundSocket_.c_str());
  }
  if (lockFd_ >= 0) close(lockFd_);
}

void SingleInstance::SetName(const std::string& name) {
  std::string kept;
  for (char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.')
      kept += c;
  }
  // Never a name of dots alone: the files must stay inside the folder.
  if (kept.find_first_not_of('.') == std::string::npos) kept = "game";
  name_ = kept;
}

void SingleInstance::SetFallbackFolder(const std::string& folder) { fallback_ = folder; }

namespace {
std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && IsFolder(runtime) ? runtime : "";
}

// A short tag of the lock's folder, so copies guarding different save
// folders never share a socket in the runtime folder.
std::string FolderTag(const std::string& folder) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
}  // namespace

std::string SingleInstance::Folder() const {
  if (!fallback_.empty() && fallback_[0] == '/') {
    std::error_code ec;
    std::filesystem::create_directories(fallback_, ec);
    if (IsFolder(fallback_)) return fallback_;
  }
  return RuntimeFolder();
}

std::string SingleInstance::LockPath() const {
  const std::string folder = Folder();
  return folder.empty() ? "" : folder + "/" + name_ + ".lock";
}

std::string SingleInstance::SocketPath() const {
  const std::string folder = Folder();
  if (folder.empty()) return "";
  const std::string runtime = RuntimeFolder();
  if (runtime.empty() || runtime == folder) return folder + "/" + name_ + ".sock";
  return runtime + "/" + name_ + "-" + FolderTag(folder) + ".sock";
}

std::string SingleInstance::RunningSocketPath() const {
  // The running copy wrote its socket's path into the lock file; a copy
  // with another runtime folder finds it there.
  const std::string lock = LockPath();
  const int fd = lock.empty() ? -1 : open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  char text[sizeof(sockaddr_un::sun_path)] = {};
  ssize_t n = -1;
  if (fd >= 0) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) n = pread(fd, text, sizeof text - 1, 0);
    close(fd);
  }
  if (n > 1 && text[0] == '/') return std::string(text, static_cast<std::size_t>(n));
  return SocketPath();
}

bool SingleInstance::Refuse(const std::string& path, const std::string& why) {
  problem_ = "\"" + path + "\" " + why;
  return false;
}

bool SingleInstance::OtherIsRunning() {
  if (lockFd_ >= 0) return false;
  problem_.clear();
  const std::string path = LockPath();
  if (path.empty()) return false;
  // Only a plain file of our own is a lock. Anything else put at its name
  // (a link, a pipe, a folder, a device) is left as it is: opening a device
  // could act on it, and a link would lock some other file.
  struct stat named {};
  if (lstat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
    return Refuse(path, std::string("is ") + FileKindName(named.st_mode) + ", not a plain file");
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Refuse(path, std::string("cannot be opened - ") + std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return Refuse(path, std::string("is ") + FileKindName(info.st_mode) + ", not a plain file");
  }
  // The socket's path is written into the lock: a second name for the
  // file (a hard link) would have that written into some other file.
  if (info.st_nlink > 1) {
    close(fd);
    return Refuse(path, "has other names (hard links), so it is not a lock of its own");
  }
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return true;
    return Refuse(path, std::string("cannot be locked - ") + std::strerror(error));
  }
  lockFd_ = fd;
  Listen();
  return false;
}

void SingleInstance::Listen() {
  const std::string path = SocketPath();
  sockaddr_un address;
  if (!FillAddress(path, &address)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // We hold the lock, so a socket file left there belongs to a copy that died.
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, 4) != 0) {
    close(fd);
    return;
  }
  listenFd_ = fd;
  boundSocket_ = path;
  // A copy that cannot read the path looks in its own runtime folder.
  if (ftruncate(lockFd_, 0) == 0) (void)!pwrite(lockFd_, path.data(), path.size(), 0);
}

bool SingleInstance::AskOtherToRaise() {
  sockaddr_un address;
  // The running copy may have taken the lock a moment ago and not be
  // listening yet: try for a short while.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (!FillAddress(RunningSocketPath(), &address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      const char message[] = "raise\n";
      const bool sent = send(fd, message, sizeof(message) - 1, MSG_NOSIGNAL) > 0;
      close(fd);
      return sent;
    }
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool SingleInstance::TakeRaiseRequest() {
  if (listenFd_ < 0) return false;
  const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return false;
  // Whatever the caller wrote, a connection is a request to come forward.
  close(fd);
  return true;
}
