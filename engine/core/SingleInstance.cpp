#include "engine/core/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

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

std::string SingleInstance::Folder() const {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && IsFolder(runtime))
    return runtime;
  if (fallback_.empty() || fallback_[0] != '/') return "";
  std::error_code ec;
  std::filesystem::create_directories(fallback_, ec);
  return IsFolder(fallback_) ? fallback_ : "";
}

std::string SingleInstance::LockPath() const {
  const std::string folder = Folder();
  return folder.empty() ? "" : folder + "/" + name_ + ".lock";
}

std::string SingleInstance::SocketPath() const {
  const std::string folder = Folder();
  return folder.empty() ? "" : folder + "/" + name_ + ".sock";
}

bool SingleInstance::OtherIsRunning() {
  if (lockFd_ >= 0) return false;
  const std::string path = LockPath();
  if (path.empty()) return false;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return true;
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
}

bool SingleInstance::AskOtherToRaise() {
  sockaddr_un address;
  if (!FillAddress(SocketPath(), &address)) return false;
  // The running copy may have taken the lock a moment ago and not be
  // listening yet: try for a short while.
  for (int attempt = 0; attempt < 20; ++attempt) {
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
