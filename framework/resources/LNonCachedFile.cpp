#include "framework/resources/LNonCachedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace {

// Positions and sizes are 32-bit; a larger file is seen as its first 4 GiB.
uint32_t Clamp32(off_t value) {
  if (value < 0) return 0;
  if (static_cast<uint64_t>(value) > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(value);
}

// Moves `length` bytes through `step` (one read or write call given the
// bytes done so far), retrying interrupted calls. Gives the bytes moved
// before the end of the file, or -1 on an error.
template <typename Step>
int64_t Transfer(uint32_t length, Step step) {
  uint32_t done = 0;
  while (done < length) {
    ssize_t n = step(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return done;
}

// pread/pwrite leave the file pointer where it was, which is what the
// positioned calls promise.
bool ReadFully(int fd, void* destination, uint32_t length, uint32_t offset) {
  auto* out = static_cast<uint8_t*>(destination);
  return Transfer(length, [&](uint32_t done) {
           return ::pread(fd, out + done, length - done, static_cast<off_t>(offset) + done);
         }) == length;
}

bool WriteFully(int fd, const void* source, uint32_t length, uint32_t offset) {
  const auto* in = static_cast<const uint8_t*>(source);
  return Transfer(length, [&](uint32_t done) {
           return ::pwrite(fd, in + done, length - done, static_cast<off_t>(offset) + done);
         }) == length;
}

}  // namespace

LNonCachedFile::~LNonCachedFile() { LNonCachedFile::Close(); }

bool LNonCachedFile::Open(const WString& path, uint32_t mode) {
  Close();
  // Never blocking: a pipe or device named by a path from outside would
  // otherwise hang the open itself, before the file-type check below.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (mode & ModeWrite) flags |= O_CREAT | ((mode & ModeRead) ? O_RDWR : O_WRONLY);
  else flags |= O_RDONLY;
  int fd;
  do {
    fd = ::open(WStringToUtf8(path).c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;  // only plain files are byte sources
    return false;
  }
  handle = fd;
  this->mode = mode;
  size = Clamp32(st.st_size);
  position = 0;
  data = nullptr;
  owns = false;
  open = true;
  return true;
}

void LNonCachedFile::Close() {
  if (!open) return;
  ::close(handle);
  handle = -1;
  size = 0;
  position = 0;
  open = false;
}

uint32_t LNonCachedFile::CurrentPointer() { return Clamp32(::lseek(handle, 0, SEEK_CUR)); }

bool LNonCachedFile::ReadAt(void* destination, uint32_t offset, uint32_t length) {
  if (!open || !(mode & ModeRead) || !Fits(offset, length, size)) return false;
  return ReadFully(handle, destination, length, offset);
}

bool LNonCachedFile::WriteAt(const void* source, uint32_t offset, uint32_t length) {
  if (!open || !(mode & ModeWrite) || !Fits(offset, length, size)) return false;
  return WriteFully(handle, source, length, offset);
}

uint32_t LNonCachedFile::Read(void* destination, uint32_t length) {
  if (!open || !(mode & ModeRead) || !Fits(position, length, size)) return 0;
  auto* out = static_cast<uint8_t*>(destination);
  int64_t done = Transfer(length, [&](uint32_t n) { return ::read(handle, out + n, length - n); });
  position = CurrentPointer();
  return done < 0 ? 0 : static_cast<uint32_t>(done);
}

uint32_t LNonCachedFile::Write(const void* source, uint32_t length) {
  if (!open || !(mode & ModeWrite) || !Fits(position, length, size)) return 0;
  const auto* in = static_cast<const uint8_t*>(source);
  int64_t done = Transfer(length, [&](uint32_t n) { return ::write(handle, in + n, length - n); });
  position = CurrentPointer();
  return done < 0 ? 0 : static_cast<uint32_t>(done);
}

uint32_t LNonCachedFile::Seek(int32_t amount, uint32_t origin) {
  if (!open) return position;
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin <= 2) {
    off_t moved = ::lseek(handle, amount, whence[origin]);
    if (moved >= 0) {
      position = Clamp32(moved);
      return position;
    }
  }
  position = CurrentPointer();
  return position;
}
