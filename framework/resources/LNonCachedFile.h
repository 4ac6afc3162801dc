#pragma once
// A byte source over a disk file, read and written straight through the
// operating system. Its size is fixed at Open: writes never grow the file.
#include <cstdint>

#include "framework/resources/LDataSource.h"
#include "framework/base/WString.h"

class LNonCachedFile : public LDataSource {
 public:
  enum : uint32_t { ModeRead = 1, ModeWrite = 2 };

  LNonCachedFile() = default;
  ~LNonCachedFile() override;

  void Close() override;
  bool ReadAt(void* destination, uint32_t offset, uint32_t length) override;
  bool WriteAt(const void* source, uint32_t offset, uint32_t length) override;
  uint32_t Read(void* destination, uint32_t length) override;
  // Moves the file's pointer by a signed distance from the start (0), the
  // pointer (1) or the end (2); any other origin just reports the pointer.
  uint32_t Seek(int32_t amount, uint32_t origin) override;
  uint32_t Write(const void* source, uint32_t length) override;
  // Mode bit 0 read, bit 1 write. With write the file is created when
  // missing; without it the file must exist. Only a regular file (or a link
  // to one) opens, and the open never blocks. False leaves the source closed.
  virtual bool Open(const WString& path, uint32_t mode);

 private:
  uint32_t CurrentPointer();

  uint32_t mode = 0;
  int handle = -1;
};
