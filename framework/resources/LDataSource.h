#pragma once
// A sized run of bytes read and written at an offset or from a current
// position. The base class works on a block of memory; LNonCachedFile works
// on a disk file. Nothing here logs: every failure shows in the result.
#include <cstdint>

class LDataSource {
 public:
  LDataSource() = default;
  // An open source over size bytes at data; with owns set, Close frees the
  // block with delete[].
  LDataSource(uint8_t* data, uint32_t size, bool owns = false);
  virtual ~LDataSource();
  LDataSource(const LDataSource&) = delete;
  LDataSource& operator=(const LDataSource&) = delete;

  virtual void Close();
  virtual uint32_t GetSize();
  // False, copying nothing, when offset + length lies past the end.
  virtual bool ReadAt(void* destination, uint32_t offset, uint32_t length);
  virtual bool WriteAt(const void* source, uint32_t offset, uint32_t length);
  // The count copied; 0 when fewer than length bytes remained (those that
  // remained are still copied and the position ends at the size).
  virtual uint32_t Read(void* destination, uint32_t length);
  virtual uint8_t ReadByte();
  virtual int8_t ReadChar();
  virtual uint16_t ReadWord();
  virtual int16_t ReadShort();
  virtual uint32_t ReadDword();
  virtual int32_t ReadInt();
  virtual bool ReadBool();
  // Origin 0 from the start, 1 from the position (amount taken modulo 2^32),
  // 2 back from the end; the result always lies in 0..size.
  virtual uint32_t Seek(int32_t amount, uint32_t origin);
  virtual uint32_t Write(const void* source, uint32_t length);
  virtual bool WriteByte(uint8_t value);
  virtual bool WriteChar(int8_t value);
  virtual bool WriteWord(uint16_t value);
  virtual bool WriteShort(int16_t value);
  virtual bool WriteDword(uint32_t value);
  virtual bool WriteInt(int32_t value);
  virtual bool WriteBool(bool value);
  virtual uint32_t GetPosition();

  bool IsOpen() const { return open; }

 protected:
  // True when offset + length fits in size (no wrap-around).
  static bool Fits(uint32_t offset, uint32_t length, uint32_t size) {
    return static_cast<uint64_t>(offset) + length <= size;
  }
  void CloseMemory();

  bool open = false;
  uint32_t size = 0;
  uint32_t position = 0;
  uint8_t* data = nullptr;
  bool owns = false;
};
