#pragma once
// Reading a whole byte source into memory for the engine (pictures, font
// pages, sounds). The size comes from outside the program, so a block that
// cannot be had is a failed read, never an exception.
#include <cstdint>
#include <memory>

#include "framework/resources/LDataSource.h"

struct SourceBytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::uint32_t size = 0;
};

// The first `size` bytes of the source (its whole size when size is
// UINT32_MAX). False, with `out` empty, when the source is null, empty, the
// memory cannot be had or the read fails.
bool ReadSourceBytes(LDataSource* source, SourceBytes& out, std::uint32_t size = UINT32_MAX);
