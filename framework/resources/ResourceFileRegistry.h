#pragma once
// The process-wide registry of opened pack blocks, in opening order. The
// loading worker opens blocks while the main thread looks names up, so every
// access is guarded, and a block joins the registry only once it is
// completely read: a lookup never sees a half-built block.
#include <cstdint>
#include <vector>

#include "framework/resources/CLResource.h"
#include "framework/resources/CLResourceFile.h"
#include "framework/base/WString.h"

// The registered block with this path and index, or a newly read one (which
// is registered whether or not it could be read, and never retried).
CLResourceFile* OpenResourceFile(const WString& path, uint32_t index);

// The named resource of the most recently opened block that has it, or null.
CLResource* FindResource(const WString& name);

// Frees and deletes every block; the registry becomes empty. Only at
// shutdown: pointers to resources are not valid afterwards.
void CloseResourceFiles();

// A copy of the registry in opening order.
std::vector<CLResourceFile*> GetResourceFiles();
