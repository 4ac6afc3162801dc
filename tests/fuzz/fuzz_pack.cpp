// Any bytes as a resource pack: the block reader and directory walk must
// never read outside their buffers; a block that passes the start-up's check
// of its place reads whole; and every block opens as a CLResourceFile that
// keeps exactly the entries lying inside their data area and finds each.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/resources/CLResourceFile.h"
#include "framework/resources/LDataSource.h"
#include "framework/resources/ResourcePackFormat.h"

namespace {

constexpr uint32_t MaxBlocksTried = 4;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Opens block `index` from a memory file, the way the game opens a pack.
void OpenAsResourceFile(const uint8_t* data, size_t size, uint32_t index, size_t fitting) {
  int fd = memfd_create("fuzz-pack", 0);
  if (fd < 0) return;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (done == size) {
    CLResourceFile file;
    file.Initialize(Utf8ToWString("/proc/self/fd/" + std::to_string(fd)), index);
    Check(file.IsInitialized());
    Check(file.GetResources().size() == fitting);
    for (CLResource* r : file.GetResources()) {
      CLResource* found = file.FindResource(r->name);
      Check(found && found->name == r->name && found->index <= r->index);
      Check(file.GetResourceByIndex(r->index) == r);
      std::vector<uint8_t> bytes(r->size + 1);
      Check(r->source->ReadAt(bytes.data(), 0, r->size));
    }
    Check(file.FindResourcesByPrefix(u"").size() == file.GetResources().size());
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> copy(data, data + size);  // a source may be written through; keep the input intact
  LDataSource file(copy.data(), static_cast<uint32_t>(size));
  for (uint32_t index = 0; index < MaxBlocksTried; ++index) {
    PackBlock block;
    PackBlockStatus status = ReadPackBlock(file, index, block);
    WString where;
    if (CheckPackBlockPlace(file, index, &where))
      Check(status != PackBlockStatus::Unreadable && status != PackBlockStatus::NoSuchBlock && !block.shortRead);
    if (status == PackBlockStatus::NoSuchBlock) break;
    if (status != PackBlockStatus::Ok) {
      Check(!block.inflated);
      continue;
    }
    Check(block.inflatedSize >= PackBlockHeaderSize && block.inflatedSize <= PackMaxInflatedSize);
    WString problem;
    std::vector<PackDirectoryEntry> entries = ReadPackDirectory(block, &problem);
    size_t fitting = 0;
    uint32_t sum = 0;
    for (const PackDirectoryEntry& e : entries) {
      if (!PackEntryFitsData(block, e)) continue;
      ++fitting;
      const uint8_t* bytes = block.inflated.get() + block.dataOffset + e.offset;
      for (uint32_t i = 0; i < e.size; ++i) sum += bytes[i];  // out of bounds shows under the sanitizer
    }
    volatile uint32_t sink = sum;
    (void)sink;
    // Entries outside their data area are skipped as the block opens.
    OpenAsResourceFile(data, size, index, fitting);
  }
  return 0;
}
