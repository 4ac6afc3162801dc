/*
 * Serialises resource entries into the bytes of a pack, in three layers. BuildPack runs each block
 * through BuildInflatedBlock and BuildStoredBlock, then AssemblePack puts the count and table in
 * front. Numbers are written as little-endian 32-bit words, so each layer sums its sizes in a
 * wider type and refuses a result that would not fit before it narrows them. An empty string means
 * failure, which is unambiguous because even a pack without blocks has its count word.
 */
#include "tools/pack/PackWriter.h"

#include <zlib.h>

#include <limits>

namespace {

constexpr uint64_t MaxWord = std::numeric_limits<uint32_t>::max();

std::string Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return std::string();
}

}  // namespace

void AppendPackWord(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Overwrites in place and does not grow the string, so at + 4 must not exceed out.size().
void PutPackWord(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string BuildInflatedBlock(const PackWriterBlock& entries, std::string* error) {
  uint64_t directorySize = 0, dataSize = 0;
  for (const PackWriterEntry& e : entries) {
    if (e.name.find('\0') != std::string::npos) return Fail(error, "resource name holds a zero byte");
    // Nine fixed bytes (offset, size, type), then the name and its terminating zero. The
    // terminator is why a name may not hold a zero byte itself.
    directorySize += 9 + e.name.size() + 1;
    dataSize += e.bytes.size();
  }
  if (16 + directorySize + dataSize > MaxWord) return Fail(error, "block is larger than 4 GiB");

  std::string out;
  out.reserve(16 + directorySize + dataSize);
  // The header gives start and length of the directory, then of the data. One entry "/a" with 5
  // bytes has a 12-byte directory, so the words are 16, 12, 28, 5 and the block is 33 bytes long.
  AppendPackWord(out, 16);
  AppendPackWord(out, static_cast<uint32_t>(directorySize));
  AppendPackWord(out, static_cast<uint32_t>(16 + directorySize));
  AppendPackWord(out, static_cast<uint32_t>(dataSize));
  // Offsets count from the start of the data area, so the first entry has 0. The directory and the
  // data must be written in the same order for them to hold.
  uint32_t offset = 0;
  for (const PackWriterEntry& e : entries) {
    AppendPackWord(out, offset);
    AppendPackWord(out, static_cast<uint32_t>(e.bytes.size()));
    out.push_back(static_cast<char>(e.type));
    out += e.name;
    out.push_back('\0');
    offset += static_cast<uint32_t>(e.bytes.size());
  }
  for (const PackWriterEntry& e : entries) out += e.bytes;
  return out;
}

std::string BuildStoredBlock(const std::string& inflated, std::string* error) {
  if (inflated.size() + 16 > MaxWord) return Fail(error, "block is larger than 4 GiB");
  // room goes in as the buffer's capacity and comes back as the stream's real length, to which the
  // buffer is then cut.
  uLongf room = compressBound(inflated.size());
  std::string stream(room, '\0');
  if (compress2(reinterpret_cast<Bytef*>(stream.data()), &room, reinterpret_cast<const Bytef*>(inflated.data()),
                inflated.size(), Z_BEST_COMPRESSION) != Z_OK)
    return Fail(error, "zlib could not compress the block");
  stream.resize(room);
  // Checked again because data that does not compress can come out slightly larger than it went
  // in.
  if (16 + stream.size() > MaxWord) return Fail(error, "block is larger than 4 GiB");

  std::string out;
  out.reserve(16 + stream.size());
  AppendPackWord(out, 0);
  AppendPackWord(out, static_cast<uint32_t>(inflated.size() + 16));
  AppendPackWord(out, static_cast<uint32_t>(inflated.size()));
  AppendPackWord(out, static_cast<uint32_t>(stream.size()));
  out += stream;
  return out;
}

std::string AssemblePack(const std::vector<std::string>& storedBlocks, std::string* error) {
  uint64_t total = 4 + 8 * static_cast<uint64_t>(storedBlocks.size());
  for (const std::string& b : storedBlocks) total += b.size();
  if (total > MaxWord) return Fail(error, "pack is larger than 4 GiB");

  std::string out;
  out.reserve(total);
  AppendPackWord(out, static_cast<uint32_t>(storedBlocks.size()));
  // Block offsets count from the start of the file, past the count and the whole table. Blocks of
  // 40 and 50 bytes get offsets 20 and 60 in a file of 110.
  uint64_t offset = 4 + 8 * static_cast<uint64_t>(storedBlocks.size());
  for (const std::string& b : storedBlocks) {
    AppendPackWord(out, static_cast<uint32_t>(offset));
    AppendPackWord(out, static_cast<uint32_t>(b.size()));
    offset += b.size();
  }
  for (const std::string& b : storedBlocks) out += b;
  return out;
}

std::string BuildPack(const std::vector<PackWriterBlock>& blocks, std::string* error) {
  std::vector<std::string> stored;
  stored.reserve(blocks.size());
  for (const PackWriterBlock& block : blocks) {
    std::string inflated = BuildInflatedBlock(block, error);
    // The failing step has already filled in `error`, so it is passed on untouched.
    if (inflated.empty()) return std::string();
    stored.push_back(BuildStoredBlock(inflated, error));
    if (stored.back().empty()) return std::string();
  }
  return AssemblePack(stored, error);
}
