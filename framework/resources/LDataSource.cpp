/*
 * Gives bounds-checked access to one memory block: positioned calls test the range and copy all or
 * nothing, while sequential calls also advance a shared position. The typed helpers build
 * little-endian values on Read and Write and turn a short transfer into 0 or false. The position
 * never passes the size, so size - position cannot wrap.
 */
#include "framework/resources/LDataSource.h"

#include <cstring>

LDataSource::LDataSource(uint8_t* data, uint32_t size, bool owns)
    : open(true), size(size), position(0), data(data), owns(owns) {}

// Calls the non-virtual helper because any derived part is already gone here; a derived class must
// release its own handle in its own destructor.
LDataSource::~LDataSource() { CloseMemory(); }

void LDataSource::CloseMemory() {
  // Makes closing twice harmless: the destructor comes here again after an explicit Close.
  if (!open) return;
  if (owns) delete[] data;
  size = 0;
  position = 0;
  data = nullptr;
  owns = false;
  open = false;
}

void LDataSource::Close() { CloseMemory(); }

uint32_t LDataSource::GetSize() { return size; }

uint32_t LDataSource::GetPosition() { return position; }

bool LDataSource::ReadAt(void* destination, uint32_t offset, uint32_t length) {
  if (!Fits(offset, length, size)) return false;
  // A zero length must skip memcpy, since a closed source has a null data pointer.
  if (length) std::memcpy(destination, data + offset, length);
  return true;
}

bool LDataSource::WriteAt(const void* source, uint32_t offset, uint32_t length) {
  if (!Fits(offset, length, size)) return false;
  if (length) std::memcpy(data + offset, source, length);
  return true;
}

uint32_t LDataSource::Read(void* destination, uint32_t length) {
  if (!Fits(position, length, size)) {
    // With size 10, position 8 and length 4, two bytes are copied, the position becomes 10 and the
    // result is 0.
    uint32_t rest = size - position;
    if (rest) std::memcpy(destination, data + position, rest);
    position = size;
    return 0;
  }
  if (length) std::memcpy(destination, data + position, length);
  position += length;
  return length;
}

uint32_t LDataSource::Write(const void* source, uint32_t length) {
  if (!Fits(position, length, size)) {
    uint32_t rest = size - position;
    if (rest) std::memcpy(data + position, source, rest);
    position = size;
    return 0;
  }
  if (length) std::memcpy(data + position, source, length);
  position += length;
  return length;
}

uint32_t LDataSource::Seek(int32_t amount, uint32_t origin) {
  uint32_t distance = static_cast<uint32_t>(amount);
  switch (origin) {
    case 0: position = distance > size ? size : distance; break;
    case 1: {
      // From position 10, -3 gives 7; from position 2 it wraps to 4294967295 and so lands at the
      // size, not at 0.
      uint32_t target = position + distance;  // wraps, so a negative amount moves back
      position = target > size ? size : target;
      break;
    }
    case 2: position = distance > size ? 0 : size - distance; break;
    default: break;
  }
  return position;
}

// The typed helpers go through the virtual Read and Write, so a file source
// gets them for free.
uint8_t LDataSource::ReadByte() {
  uint8_t b[1] = {0};
  return Read(b, 1) == 1 ? b[0] : 0;
}

int8_t LDataSource::ReadChar() { return static_cast<int8_t>(ReadByte()); }

uint16_t LDataSource::ReadWord() {
  uint8_t b[2] = {0, 0};
  if (Read(b, 2) != 2) return 0;
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t LDataSource::ReadShort() { return static_cast<int16_t>(ReadWord()); }

uint32_t LDataSource::ReadDword() {
  uint8_t b[4] = {0, 0, 0, 0};
  if (Read(b, 4) != 4) return 0;
  // Each byte is widened before its shift, because a promoted int shifted by 24 could reach the
  // sign bit. Bytes 78 56 34 12 give 0x12345678.
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

int32_t LDataSource::ReadInt() { return static_cast<int32_t>(ReadDword()); }

bool LDataSource::ReadBool() { return ReadByte() != 0; }

bool LDataSource::WriteByte(uint8_t value) { return Write(&value, 1) == 1; }

bool LDataSource::WriteChar(int8_t value) { return WriteByte(static_cast<uint8_t>(value)); }

bool LDataSource::WriteBool(bool value) { return WriteByte(value ? 1 : 0); }

bool LDataSource::WriteWord(uint16_t value) {
  // Low byte first whatever the host's byte order, so ReadWord gets the same value back: 0x1234 is
  // stored as 34 12.
  uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return Write(b, 2) == 2;
}

bool LDataSource::WriteShort(int16_t value) { return WriteWord(static_cast<uint16_t>(value)); }

bool LDataSource::WriteDword(uint32_t value) {
  uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                  static_cast<uint8_t>(value >> 24)};
  return Write(b, 4) == 4;
}

bool LDataSource::WriteInt(int32_t value) { return WriteDword(static_cast<uint32_t>(value)); }
