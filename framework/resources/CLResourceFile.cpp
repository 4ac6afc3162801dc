#include "framework/resources/CLResourceFile.h"

#include <unordered_map>

#include "framework/resources/LNonCachedFile.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourcePackFormat.h"

namespace {

size_t HashName(std::u16string_view name) { return std::hash<std::u16string_view>()(name); }

// A block full of damaged entries gets a few lines, not one per entry.
constexpr int MaxSkippedEntriesLogged = 10;

}  // namespace

CLResourceFile::~CLResourceFile() { Free(); }

void CLResourceFile::Initialize(const WString& path, uint32_t index) {
  Free();
  // Remembered first, so a block that fails is still found again by its
  // path and index instead of being retried.
  this->path = path;
  this->index = index;
  absent = false;

  // A pack that cannot be opened (gone, or not a plain file) leaves the
  // block empty like any other unreadable one; the program decides whether
  // it can go on without it.
  LNonCachedFile file;
  if (!file.Open(path, LNonCachedFile::ModeRead)) {
    Log(LogError, FormatWString(u"CLResourceFile::Initialize: Can't read resource file - %s", path.c_str()));
    return;
  }
  PackBlockStatus status = ReadPackBlock(file, index, block);
  file.Close();

  int number = static_cast<int>(index + 1), count = static_cast<int>(block.blockCount);
  if (block.shortRead)
    Log(LogWarning,
        FormatWString(u"CLResourceFile::Initialize: Resource file can't be read completely - %s", path.c_str()));
  switch (status) {
    case PackBlockStatus::Ok: break;
    case PackBlockStatus::Unreadable:
      Log(LogError, FormatWString(u"CLResourceFile::Initialize: Can't read resource file - %s", path.c_str()));
      return;
    case PackBlockStatus::NoSuchBlock:
      absent = true;
      Log(LogError, FormatWString(u"CLResourceFile::Initialize: Can't read %d/%d file in %s", number, count,
                                  path.c_str()));
      return;
    case PackBlockStatus::Damaged:
      Log(LogError, FormatWString(u"CLResourceFile::Initialize: Block %d/%d of %s is damaged - %s", number, count,
                                  path.c_str(), block.problem.c_str()));
      return;
  }

  WString problem;
  std::vector<PackDirectoryEntry> entries = ReadPackDirectory(block, &problem);
  if (!problem.empty())
    Log(LogWarning, FormatWString(u"CLResourceFile::Initialize: Skipped a damaged entry of block %d/%d of %s - %s",
                                  number, count, path.c_str(), problem.c_str()));

  resources.reserve(entries.size());
  resourceHashes.reserve(entries.size());
  int skipped = 0;
  // Folder names are unique in the list, so a map finds the same folder as
  // scanning it, without the cost growing with folders times entries.
  std::unordered_map<std::u16string_view, size_t> folderAt;
  uint32_t entryIndex = 0;
  for (const PackDirectoryEntry& e : entries) {
    // Hashed by directory position, kept or not, so an index finds its hash.
    resourceHashes.push_back(HashName(e.name));
    if (!PackEntryFitsData(block, e)) {
      // Checked here, so a damaged entry never reaches GetResourceData.
      if (++skipped <= MaxSkippedEntriesLogged)
        Log(LogWarning,
            FormatWString(u"CLResourceFile::Initialize: Skipped a damaged entry of block %d/%d of %s - %s lies "
                          u"outside the data area",
                          number, count, path.c_str(), e.name.c_str()));
      ++entryIndex;
      continue;
    }
    auto* resource = new CLResource(e.name, e.type, this, entryIndex, e.offset, e.size);
    resources.push_back(resource);
    std::u16string_view folderName = ResourceFolderName(resource->name);
    auto [at, added] = folderAt.try_emplace(folderName, folders.size());
    if (added) {
      folders.push_back(ResourceFolder{WString(folderName), {}});
      folderHashes.push_back(HashName(folderName));
    }
    folders[at->second].resources.push_back(resource);
    ++entryIndex;
  }
  initialized = true;
}

void CLResourceFile::Free() {
  if (!initialized) return;
  for (CLResource* r : resources) delete r;
  resources.clear();
  folders.clear();
  resourceHashes.clear();
  folderHashes.clear();
  block = PackBlock{};
  initialized = false;
}

CLResource* CLResourceFile::GetResourceByIndex(uint32_t index) const {
  if (index < resources.size() && resources[index]->index == index) return resources[index];
  for (CLResource* r : resources)
    if (r->index == index) return r;
  return nullptr;
}

CLResource* CLResourceFile::FindResource(const WString& name) const {
  size_t hash = HashName(name);
  if (resources.size() < FolderSearchThreshold) {
    for (CLResource* r : resources)
      if (resourceHashes[r->index] == hash && r->name == name) return r;
    return nullptr;
  }
  std::u16string_view folderName = ResourceFolderName(name);
  size_t folderHash = HashName(folderName);
  for (size_t f = 0; f < folders.size(); ++f) {
    if (folderHashes[f] != folderHash || folders[f].name != folderName) continue;
    for (CLResource* r : folders[f].resources)
      if (resourceHashes[r->index] == hash && r->name == name) return r;
    return nullptr;
  }
  return nullptr;
}

std::vector<CLResource*> CLResourceFile::FindResourcesByPrefix(const WString& prefix) const {
  std::vector<CLResource*> found;
  for (CLResource* r : resources)
    if (r->name.size() >= prefix.size() && r->name.compare(0, prefix.size(), prefix) == 0) found.push_back(r);
  return found;
}

uint8_t* CLResourceFile::GetResourceData(const CLResource* resource) const {
  if (static_cast<uint64_t>(resource->offset) + resource->size > block.dataSize)
    FatalError(FormatWString(u"CLResourceFile::GetResourceData: Incorrect resource pointer - %s in %s",
                             resource->name.c_str(), path.c_str()));
  return block.inflated ? block.inflated.get() + block.dataOffset + resource->offset : nullptr;
}

WString CLResourceFile::GetPath() const { return path; }

uint32_t CLResourceFile::GetIndex() const { return index; }
