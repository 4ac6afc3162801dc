#pragma once
// Builds resource pack files byte for byte. Shared by the pack tool and the
// tests; the game itself only reads packs. The same entries always give the
// same bytes.
#include <cstdint>
#include <string>
#include <vector>

struct PackWriterEntry {
  std::string name;  // stored byte for byte; must not contain a zero byte
  uint8_t type = 0;
  std::string bytes;
};

using PackWriterBlock = std::vector<PackWriterEntry>;

// The inflated form of a block: the 16-byte header, the directory (entries
// back to back, in the given order), then the data area (every entry's bytes
// in the same order). Empty when a name holds a zero byte or the block would
// not fit 32-bit offsets; `error` then says why.
std::string BuildInflatedBlock(const PackWriterBlock& entries, std::string* error = nullptr);

// The stored form of an inflated block: an unused word (0), the stream
// position word (inflated size + 16), the inflated size, the compressed size,
// then the zlib stream.
std::string BuildStoredBlock(const std::string& inflated, std::string* error = nullptr);

// The file: block count, the (offset, stored size) table, then the stored
// blocks in order.
std::string AssemblePack(const std::vector<std::string>& storedBlocks, std::string* error = nullptr);

// All three steps. Empty (with `error`) when any step fails.
std::string BuildPack(const std::vector<PackWriterBlock>& blocks, std::string* error = nullptr);

// Little-endian helpers for building packs by hand.
void AppendPackWord(std::string& out, uint32_t value);
void PutPackWord(std::string& out, size_t at, uint32_t value);
