/*
 * Hands out one engine object per process, keeping its backend beside the pointer, with one mutex
 * guarding both through creation, adoption and the forgetting at the last release.
 */
#include "engine/EngineFactory.h"

#include <mutex>

#include "engine/headless/HeadlessEngine.h"
#include "engine/sdl/SdlEngine.h"

namespace {
std::mutex FactoryLock;
EngineBase* Shared = nullptr;
EngineBackend SharedBackend = EngineBackend::Sdl;
}  // namespace

// EngineBase::Release calls this when the last reference goes.
void ForgetSharedEngine(EngineBase* engine) {
  std::lock_guard lock(FactoryLock);
  // The comparison keeps an engine that is not the shared one from emptying the slot.
  if (Shared == engine) Shared = nullptr;
}

GameEngine* CreateGameEngine(EngineBackend backend) {
  std::lock_guard lock(FactoryLock);
  if (Shared) {
    if (SharedBackend != backend) return nullptr;
    Shared->AddRef();
    return Shared;
  }
  if (backend == EngineBackend::Headless) Shared = new HeadlessEngine();
  else Shared = new SdlEngine();
  // Has meaning only while Shared is set; forgetting an engine leaves the old value here.
  SharedBackend = backend;
  return Shared;
}

bool AdoptGameEngine(EngineBase* engine, EngineBackend backend) {
  std::lock_guard lock(FactoryLock);
  if (Shared || !engine) return false;
  Shared = engine;
  SharedBackend = backend;
  return true;
}
