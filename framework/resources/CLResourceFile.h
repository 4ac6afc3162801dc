#pragma once
// One opened block of a resource pack: its inflated bytes, and a resource
// for each directory entry. Blocks are made by OpenResourceFile and live in
// the registry until CloseResourceFiles.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/resources/CLResource.h"
#include "framework/resources/ResourcePackFormat.h"
#include "framework/resources/ResourceFolder.h"
#include "framework/base/WString.h"

class CLResourceFile {
 public:
  CLResourceFile() = default;
  virtual ~CLResourceFile();
  CLResourceFile(const CLResourceFile&) = delete;
  CLResourceFile& operator=(const CLResourceFile&) = delete;

  // Reads and inflates block `index` of the pack at path. Any failure
  // (including a pack that cannot be opened) is logged and leaves the block
  // empty and uninitialised; an entry whose bytes lie outside the data area
  // is skipped with a warning.
  virtual void Initialize(const WString& path, uint32_t index);
  virtual void Free();
  virtual CLResource* GetResourceByIndex(uint32_t index) const;
  // The first resource in directory order with exactly this name, or null.
  virtual CLResource* FindResource(const WString& name) const;
  // Every resource whose name begins with prefix, in directory order.
  virtual std::vector<CLResource*> FindResourcesByPrefix(const WString& prefix) const;
  // The resource's first byte inside the inflated block. Bytes outside the
  // data area end the program ("Incorrect resource pointer"); Initialize
  // never makes such a resource.
  virtual uint8_t* GetResourceData(const CLResource* resource) const;
  virtual WString GetPath() const;
  virtual uint32_t GetIndex() const;

  bool IsInitialized() const { return initialized; }
  // The pack's block table ends before this block: the pack is whole, it
  // just does not hold the block (its names are absent).
  bool IsAbsent() const { return absent; }
  const std::vector<CLResource*>& GetResources() const { return resources; }
  const std::vector<ResourceFolder>& GetFolders() const { return folders; }

  // Blocks of at least this many resources are searched by folder.
  static constexpr size_t FolderSearchThreshold = 100;

 private:
  std::vector<CLResource*> resources;  // owned, directory order
  std::vector<ResourceFolder> folders;  // in order of their first resource
  PackBlock block;  // the inflated, checked block the resources point into
  bool initialized = false;
  bool absent = false;
  WString path;
  uint32_t index = 0;
  // Name hashes, so a search compares whole strings only on a likely match:
  // by directory position, and one per folder.
  std::vector<size_t> resourceHashes;
  std::vector<size_t> folderHashes;
};
