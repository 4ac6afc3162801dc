#pragma once
// The memory source a resource hands out for its bytes inside a pack. It
// never owns them: they belong to the pack's inflated block.
#include <cstdint>

#include "framework/resources/LDataSource.h"

class LDataPointer : public LDataSource {
 public:
  LDataPointer() = default;
  // Open, at position 0, over size bytes at data, read and write access.
  LDataPointer(uint8_t* data, uint32_t size) : LDataSource(data, size, false), accessMode(3) {}
  ~LDataPointer() override = default;

  uint32_t accessMode = 0;  // not consulted by the memory operations
};
