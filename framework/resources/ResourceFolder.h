#pragma once
// One folder of a pack block: the resources whose names share everything up
// to their last '/', in directory order. Large blocks are searched by folder.
#include <string_view>
#include <vector>

#include "framework/base/WString.h"

class CLResource;

struct ResourceFolder {
  WString name;
  std::vector<CLResource*> resources;  // not owned
};

// The name up to, not including, its last '/'; a name without '/' is its
// own folder name, and "/n" has the empty one.
inline std::u16string_view ResourceFolderName(std::u16string_view resourceName) {
  size_t slash = resourceName.rfind(u'/');
  return slash == std::u16string_view::npos ? resourceName : resourceName.substr(0, slash);
}
