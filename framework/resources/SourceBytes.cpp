/*
 * Copies the start of a byte source into a fresh buffer, and hands it over only once the whole
 * read has succeeded.
 */
#include "framework/resources/SourceBytes.h"

#include <new>

bool ReadSourceBytes(LDataSource* source, SourceBytes& out, std::uint32_t size) {
  out = SourceBytes{};
  if (!source) return false;
  if (size == UINT32_MAX) size = source->GetSize();
  if (size == 0) return false;
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size]);
  if (!data || !source->ReadAt(data.get(), 0, size)) return false;
  out.data = std::move(data);
  out.size = size;
  return true;
}
