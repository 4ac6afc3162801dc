/*
 * Keeps the opened pack blocks in one vector and hands out raw pointers to them. Opening looks for
 * the block, reads it if absent and then publishes it, while name lookups walk the vector under a
 * shared lock. Code that needs both locks takes OpenMutex first; keep that order, or two threads
 * can deadlock.
 */
#include "framework/resources/ResourceFileRegistry.h"

#include <mutex>
#include <shared_mutex>

namespace {

// One opening at a time, so two threads asking for the same block get one
// block; the read itself runs outside RegistryMutex so lookups go on meanwhile.
std::mutex OpenMutex;
std::shared_mutex RegistryMutex;
std::vector<CLResourceFile*> ResourceFileRegistry;

CLResourceFile* FindRegistered(const WString& path, uint32_t index) {
  std::shared_lock<std::shared_mutex> lock(RegistryMutex);
  for (CLResourceFile* file : ResourceFileRegistry)
    if (file->GetIndex() == index && file->GetPath() == path) return file;
  return nullptr;
}

}  // namespace

CLResourceFile* OpenResourceFile(const WString& path, uint32_t index) {
  std::lock_guard<std::mutex> opening(OpenMutex);
  if (CLResourceFile* file = FindRegistered(path, index)) return file;
  auto* file = new CLResourceFile();
  file->Initialize(path, index);
  // FindRegistered has already dropped its shared lock, and OpenMutex keeps its "not found" answer
  // true until the block is added.
  std::unique_lock<std::shared_mutex> lock(RegistryMutex);
  ResourceFileRegistry.push_back(file);
  return file;
}

CLResource* FindResource(const WString& name) {
  std::shared_lock<std::shared_mutex> lock(RegistryMutex);
  for (auto it = ResourceFileRegistry.rbegin(); it != ResourceFileRegistry.rend(); ++it)
    if (CLResource* found = (*it)->FindResource(name)) return found;
  return nullptr;
}

void CloseResourceFiles() {
  std::lock_guard<std::mutex> opening(OpenMutex);
  std::vector<CLResourceFile*> files;
  {
    // Emptying the registry before deleting means a lookup that starts later finds nothing instead
    // of a freed block.
    std::unique_lock<std::shared_mutex> lock(RegistryMutex);
    files.swap(ResourceFileRegistry);
  }
  for (CLResourceFile* file : files) {
    file->Free();
    delete file;
  }
}

std::vector<CLResourceFile*> GetResourceFiles() {
  std::shared_lock<std::shared_mutex> lock(RegistryMutex);
  return ResourceFileRegistry;
}
