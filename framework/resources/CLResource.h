#pragma once
// One directory entry of an opened pack block. Its bytes stay inside the
// block's inflated buffer; the byte source only points at them.
#include <cstdint>
#include <memory>

#include "framework/resources/LDataPointer.h"
#include "framework/base/WString.h"

class CLResourceFile;

// The entry's type byte. Other values are kept as they are.
enum ResourceType : uint32_t {
  ResourceImage = 0,       // an image without alpha
  ResourceImageAlpha = 1,  // an image with alpha
  ResourceFont = 3,        // a glyph table
};

class CLResource {
 public:
  // Asks the pack for the bytes at offset in its data area; a resource whose
  // bytes lie outside that area ends the program.
  CLResource(const WString& name, uint32_t type, CLResourceFile* pack, uint32_t index, uint32_t offset,
             uint32_t size);
  virtual ~CLResource();
  CLResource(const CLResource&) = delete;
  CLResource& operator=(const CLResource&) = delete;

  WString GetName() const { return name; }

  // Read directly by textures, fonts and sounds. Never changed after the
  // block is opened.
  WString name;
  CLResourceFile* pack = nullptr;
  uint32_t index = 0;   // position in the block's directory, from 0
  uint32_t offset = 0;  // from the start of the block's data area
  uint32_t size = 0;
  std::unique_ptr<LDataPointer> source;  // open, position 0, size bytes
  uint32_t type = 0;
};
