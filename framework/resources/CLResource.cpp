/*
 * Ties a directory entry to its bytes in the pack's buffer.
 */
#include "framework/resources/CLResource.h"

#include "framework/resources/CLResourceFile.h"

CLResource::CLResource(const WString& name, uint32_t type, CLResourceFile* pack, uint32_t index, uint32_t offset,
                       uint32_t size)
    : name(name), pack(pack), index(index), offset(offset), size(size), type(type) {
  // GetResourceData reads this object's offset, size and name, so they are set first.
  source = std::make_unique<LDataPointer>(pack->GetResourceData(this), size);
}

CLResource::~CLResource() = default;
