/*
 * Turns one block of a pack into an inflated buffer and then into a list of directory entries.
 * ReadPackBlock goes from the block table to the stored bytes, the header check and zlib, and
 * fills a PackBlock; ReadPackDirectory and PackEntryFitsData work on that result, so they come
 * after it. CheckPackBlockPlace takes the same road but stops at the stored header, and both use
 * StoredHeaderProblem, so they apply the same size limits. Nothing is kept between calls.
 */
#include "framework/resources/ResourcePackFormat.h"

#include <zlib.h>

#include <cstring>

namespace {

// Drops the buffer so that a failed block cannot be walked, but leaves the other fields, such as
// blockCount and shortRead, as they were read. A negative zlib code survives the trip through
// uint64_t: the cast to long long turns it back into, say, -3.
PackBlockStatus Damaged(PackBlock& out, const char16_t* format, uint64_t a = 0, uint64_t b = 0) {
  out.inflated.reset();
  out.inflatedSize = 0;
  // Values are 32-bit or sums of two; %lld keeps them exact.
  out.problem = FormatWString(format, static_cast<long long>(a), static_cast<long long>(b));
  return PackBlockStatus::Damaged;
}

// The 64-bit offset keeps a large block index from wrapping: index 0x20000000 puts its pair at
// 4294967300, which in 32 bits would be 4, the first pair. Once the size test passes, the
// narrowing cast loses nothing.
bool ReadWordAt(LDataSource& file, uint64_t offset, uint32_t& value) {
  uint8_t bytes[4];
  if (offset + 4 > file.GetSize()) return false;
  if (!file.ReadAt(bytes, static_cast<uint32_t>(offset), 4)) return false;
  value = PackWord(bytes);
  return true;
}

// What is wrong with a stored header's sizes (format and its two values),
// or no format when they fit a block of `got` bytes.
struct HeaderProblem {
  const char16_t* format = nullptr;
  uint64_t a = 0, b = 0;
};

// The order of the tests matters: the first one keeps the subtraction after it from wrapping. With
// stream word 1016, inflated size 1000 and compressed size 200, the stream runs from byte 16 to
// 216, so `got` must be at least 216.
HeaderProblem StoredHeaderProblem(uint32_t got, uint32_t streamWord, uint32_t inflatedSize, uint32_t compressedSize) {
  if (streamWord < inflatedSize)
    return {u"stream position word %lld is below the inflated size %lld", streamWord, inflatedSize};
  const uint64_t streamEnd = static_cast<uint64_t>(streamWord - inflatedSize) + compressedSize;
  if (streamEnd > got) return {u"compressed stream ends at %lld, past the %lld bytes of the block", streamEnd, got};
  // ReadPackBlock takes four words from the inflated buffer with no further length test, relying
  // on this one.
  if (inflatedSize < PackBlockHeaderSize) return {u"inflated size %lld is smaller than the block header", inflatedSize};
  if (inflatedSize > PackMaxInflatedSize)
    return {u"inflated size %lld is over the limit of %lld", inflatedSize, PackMaxInflatedSize};
  // For example, 100 compressed bytes may claim at most 100 * 1040 + 64 = 104064 inflated bytes.
  if (inflatedSize > static_cast<uint64_t>(compressedSize) * PackMaxInflateRatio + 64)
    return {u"inflated size %lld cannot come from %lld compressed bytes", inflatedSize, compressedSize};
  return {};
}

}  // namespace

bool ReadPackBlockCount(LDataSource& file, uint32_t& count) { return ReadWordAt(file, 0, count); }

// `problem` may be null, and is written only on failure. Messages count blocks from 1, so index 2
// is reported as block 3.
bool CheckPackBlockPlace(LDataSource& file, uint32_t index, WString* problem) {
  auto fail = [&](const char16_t* format, uint64_t a = 0, uint64_t b = 0) {
    if (problem) *problem = FormatWString(format, static_cast<long long>(a), static_cast<long long>(b));
    return false;
  };
  uint32_t count = 0, blockOffset = 0, storedSize = 0;
  if (!ReadWordAt(file, 0, count)) return fail(u"the file is too short for its block count");
  if (index >= count) return fail(u"it holds %lld blocks, not block %lld", count, uint64_t{index} + 1);
  // Index 2 has its offset word at 4 + 16 = 20 and its size word at 24.
  const uint64_t pairAt = 4 + 8 * static_cast<uint64_t>(index);
  if (!ReadWordAt(file, pairAt, blockOffset) || !ReadWordAt(file, pairAt + 4, storedSize))
    return fail(u"the block table ends past the end of the file (%lld bytes)", file.GetSize());
  // Stricter than ReadPackBlock, which accepts a block cut short by the end of the file if its
  // compressed stream is still complete.
  if (static_cast<uint64_t>(blockOffset) + storedSize > file.GetSize())
    return fail(u"block %lld ends past the end of the file (%lld bytes)", uint64_t{index} + 1, file.GetSize());
  if (storedSize < PackStoredHeaderSize)
    return fail(u"block %lld holds %lld bytes, fewer than its 16-byte header", uint64_t{index} + 1, storedSize);
  uint32_t streamWord = 0, inflatedSize = 0, compressedSize = 0;
  if (!ReadWordAt(file, uint64_t{blockOffset} + 4, streamWord) ||
      !ReadWordAt(file, uint64_t{blockOffset} + 8, inflatedSize) ||
      !ReadWordAt(file, uint64_t{blockOffset} + 12, compressedSize))
    return fail(u"the header of block %lld cannot be read", uint64_t{index} + 1);
  const HeaderProblem bad = StoredHeaderProblem(storedSize, streamWord, inflatedSize, compressedSize);
  if (bad.format) return fail(bad.format, bad.a, bad.b);
  return true;
}

PackBlockStatus ReadPackBlock(LDataSource& file, uint32_t index, PackBlock& out) {
  out = PackBlock();
  if (!ReadWordAt(file, 0, out.blockCount)) return PackBlockStatus::Unreadable;
  if (index >= out.blockCount) return PackBlockStatus::NoSuchBlock;

  uint64_t pairAt = 4 + 8 * static_cast<uint64_t>(index);
  uint32_t blockOffset = 0, storedSize = 0;
  if (!ReadWordAt(file, pairAt, blockOffset) || !ReadWordAt(file, pairAt + 4, storedSize))
    return PackBlockStatus::Unreadable;

  // Read what the file holds of the block: never more than is there, so a
  // lying stored size cannot make us allocate.
  uint32_t fileSize = file.GetSize();
  // Keeps the subtraction below from wrapping to a huge `available`.
  if (blockOffset > fileSize) return PackBlockStatus::Unreadable;
  uint32_t available = fileSize - blockOffset;
  // In a 1000-byte file, a block at 900 with stored size 300 gives 100 bytes and sets shortRead.
  // The header is then checked against those 100, not the 300 claimed.
  uint32_t got = storedSize < available ? storedSize : available;
  out.shortRead = got < storedSize;
  auto stored = std::make_unique_for_overwrite<uint8_t[]>(got ? got : 1);
  if (!file.ReadAt(stored.get(), blockOffset, got)) return PackBlockStatus::Unreadable;

  if (got < PackStoredHeaderSize) return Damaged(out, u"block holds %lld bytes, fewer than its 16-byte header", got);
  uint32_t streamWord = PackWord(stored.get() + 4);
  uint32_t inflatedSize = PackWord(stored.get() + 8);
  uint32_t compressedSize = PackWord(stored.get() + 12);
  const HeaderProblem bad = StoredHeaderProblem(got, streamWord, inflatedSize, compressedSize);
  if (bad.format) return Damaged(out, bad.format, bad.a, bad.b);
  uint64_t streamStart = streamWord - inflatedSize;

  // Allocated only after the header check has bounded the size. The bytes start uninitialised,
  // which is harmless because a stream that does not fill the whole buffer is refused below.
  out.inflated = std::make_unique_for_overwrite<uint8_t[]>(inflatedSize);
  uLongf room = inflatedSize;
  // `room` goes in as the buffer's capacity and comes back as the bytes produced. A stream that
  // ends early still gives Z_OK, hence the separate comparison with inflatedSize.
  int result = uncompress(out.inflated.get(), &room, stored.get() + streamStart, compressedSize);
  stored.reset();
  if (result != Z_OK) return Damaged(out, u"compressed stream does not inflate (zlib error %lld)", result);
  if (room != inflatedSize)
    return Damaged(out, u"stream inflates to %lld bytes instead of %lld", room, inflatedSize);
  out.inflatedSize = inflatedSize;

  const uint8_t* header = out.inflated.get();
  out.directoryOffset = PackWord(header);
  out.directorySize = PackWord(header + 4);
  out.dataOffset = PackWord(header + 8);
  out.dataSize = PackWord(header + 12);
  // Summed in 64 bits, since two 32-bit words could wrap to a small end that looks valid.
  // ReadPackDirectory depends on this test for its bounds.
  if (static_cast<uint64_t>(out.directoryOffset) + out.directorySize > inflatedSize)
    return Damaged(out, u"directory ends at %lld, past the inflated size %lld",
                   static_cast<uint64_t>(out.directoryOffset) + out.directorySize, inflatedSize);
  if (static_cast<uint64_t>(out.dataOffset) + out.dataSize > inflatedSize)
    return Damaged(out, u"data area ends at %lld, past the inflated size %lld",
                   static_cast<uint64_t>(out.dataOffset) + out.dataSize, inflatedSize);
  return PackBlockStatus::Ok;
}

// Entries read before a fault are still returned, so a non-empty `problem` means the list is
// partial. A block without a buffer gives an empty list and no problem.
std::vector<PackDirectoryEntry> ReadPackDirectory(const PackBlock& block, WString* problem) {
  std::vector<PackDirectoryEntry> entries;
  if (problem) problem->clear();
  if (!block.inflated) return entries;
  const uint8_t* base = block.inflated.get();
  // ReadPackBlock has checked that the directory lies inside the buffer.
  uint64_t pos = block.directoryOffset;
  uint64_t end = pos + block.directorySize;
  // Up to four bytes left at the end are ignored without a problem: with the directory at 16 and
  // size 100, `end` is 116 and no entry starts after 111.
  while (pos + 4 < end) {
    if (entries.size() >= PackMaxEntries) {
      if (problem) *problem = FormatWString(u"more than %d entries", static_cast<int>(PackMaxEntries));
      break;
    }
    // The smallest entry is ten bytes, nine fixed and the zero of an empty name; this also keeps
    // the length given to memchr from wrapping.
    if (end - pos < PackEntryFixedSize + 1) {
      if (problem)
        *problem = FormatWString(u"entry %d at %lld runs past the end of the directory",
                                 static_cast<int>(entries.size()), static_cast<long long>(pos));
      break;
    }
    const uint8_t* at = base + pos;
    const uint8_t* nameStart = at + PackEntryFixedSize;
    const void* zero = std::memchr(nameStart, 0, end - pos - PackEntryFixedSize);
    if (!zero) {
      if (problem)
        *problem = FormatWString(u"entry %d at %lld has no end to its name inside the directory",
                                 static_cast<int>(entries.size()), static_cast<long long>(pos));
      break;
    }
    PackDirectoryEntry entry;
    entry.offset = PackWord(at);
    entry.size = PackWord(at + 4);
    entry.type = at[8];
    const uint8_t* nameEnd = static_cast<const uint8_t*>(zero);
    entry.name.reserve(nameEnd - nameStart);
    for (const uint8_t* c = nameStart; c < nameEnd; ++c) entry.name.push_back(static_cast<char16_t>(*c));
    entries.push_back(std::move(entry));
    // Steps past the zero byte: a five-letter name moves on by 9 + 5 + 1 = 15. Each step is at
    // least ten bytes, so the walk ends.
    pos = static_cast<uint64_t>(nameEnd - base) + 1;
  }
  return entries;
}

// The offset counts from the start of the data area, not of the buffer. With dataSize 100, offset
// 90 and size 10 fit, but size 11 does not. ReadPackDirectory does not make this test, so its
// entries may point outside.
bool PackEntryFitsData(const PackBlock& block, const PackDirectoryEntry& entry) {
  return static_cast<uint64_t>(entry.offset) + entry.size <= block.dataSize;
}
