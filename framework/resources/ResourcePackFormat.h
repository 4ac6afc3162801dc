#pragma once
// Reading the on-disk layout of resource packs. A pack comes from outside
// the program, so nothing here trusts a byte of it: every offset and size is
// checked in 64-bit arithmetic against the bytes actually there, and sizes
// are capped before anything is allocated. These functions never log and
// never end the program; CLResourceFile and the pack tool report what they
// find in their own way.
//
// Layout (all integers little-endian, unsigned 32-bit):
//   file:           block count n, then n pairs (offset from file start, stored size)
//   stored block:   word (unused), stream position word, inflated size,
//                   compressed size; the zlib stream begins (stream position
//                   word - inflated size) bytes after the start of the block
//   inflated block: directory offset, directory size, data offset, data size
//   directory:      entries (data offset, size, type byte, name bytes, 0);
//                   an entry starts at every position below
//                   directory offset + directory size - 4
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/resources/LDataSource.h"
#include "framework/base/WString.h"

// Caps against damaged or hostile packs. No real block comes near them.
constexpr uint32_t PackMaxInflatedSize = 512u << 20;
constexpr uint32_t PackMaxEntries = 1u << 20;
// Deflate cannot expand data more than about 1032 to 1; a header that claims
// more is lying, and believing it would allocate far more than the file holds.
constexpr uint64_t PackMaxInflateRatio = 1040;

constexpr uint32_t PackStoredHeaderSize = 16;
constexpr uint32_t PackBlockHeaderSize = 16;
constexpr uint32_t PackEntryFixedSize = 9;

enum class PackBlockStatus {
  Ok,
  Unreadable,   // the block count, the block's table entry or its bytes cannot be read
  NoSuchBlock,  // the index is not below the block count
  Damaged,      // the block's own fields do not fit; `problem` says which
};

struct PackBlock {
  uint32_t blockCount = 0;
  bool shortRead = false;  // the file ended before the block's stored size
  std::unique_ptr<uint8_t[]> inflated;
  uint32_t inflatedSize = 0;
  uint32_t directoryOffset = 0;
  uint32_t directorySize = 0;
  uint32_t dataOffset = 0;
  uint32_t dataSize = 0;
  WString problem;
};

// Reads block `index` of the pack in `file`, inflates it and checks that its
// directory and data areas lie inside it. Anything but Ok leaves no buffer.
PackBlockStatus ReadPackBlock(LDataSource& file, uint32_t index, PackBlock& out);

// A quick check without inflating anything, for a pack the game is about to
// use: the block table holds block `index`, the block lies whole inside the
// file, and its stored header puts the compressed stream inside the block
// with sizes the reader accepts. False with `problem` saying why.
bool CheckPackBlockPlace(LDataSource& file, uint32_t index, WString* problem);

// The block count at the head of the pack; false when the file is too short
// to hold one.
bool ReadPackBlockCount(LDataSource& file, uint32_t& count);

struct PackDirectoryEntry {
  WString name;  // one character per name byte (0 to 255)
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t type = 0;
};

// Walks the directory of a block that ReadPackBlock accepted. An entry that
// runs past the end of the directory, or whose name has no zero byte inside
// it, cannot be stepped over: the walk stops there and `problem` says so.
// More than PackMaxEntries entries also stop it.
std::vector<PackDirectoryEntry> ReadPackDirectory(const PackBlock& block, WString* problem);

// True when the entry's bytes lie inside the block's data area.
bool PackEntryFitsData(const PackBlock& block, const PackDirectoryEntry& entry);

// The little-endian word at p.
inline uint32_t PackWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
