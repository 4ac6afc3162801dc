#include "game/screens/startup/LoadingWorker.h"

#include <mutex>
#include <thread>

#include "framework/loop/CLScene.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/XMLConfig.h"
#include "game/screens/ProgramScenes.h"

std::atomic<bool> LoadingDone{false};
std::atomic<bool> LoadingFailed{false};

namespace {
std::mutex WorkerMutex;
std::thread Worker;
bool WorkerStarted = false;
}  // namespace

void LoadingThreadProc() {
  bool read = true;
  for (const WString& pack : {CLXMLConfig::GetMainResourceFile(), CLXMLConfig::GetLocaleResourceFile()}) {
    // The block logged why not. A pack that simply has no block 1 is whole
    // and the game goes on without its names; one that cannot be read is not.
    const CLResourceFile* block = OpenResourceFile(pack, 1);
    read = (block->IsInitialized() || block->IsAbsent()) && read;
  }
  // Every scene is initialised all the same, so the shutdown can free them.
  if (!read) LoadingFailed.store(true, std::memory_order_relaxed);
  for (CLScene* scene : LoadingWorkerScenes()) scene->Initialize();
  LoadingDone.store(true, std::memory_order_release);
}

void StartLoadingWorker() {
  std::lock_guard<std::mutex> lock(WorkerMutex);
  if (WorkerStarted) return;
  WorkerStarted = true;
  // Both flags are cleared before the thread exists, so this cannot overwrite its results.
  LoadingDone.store(false, std::memory_order_relaxed);
  LoadingFailed.store(false, std::memory_order_relaxed);
  Worker = std::thread(LoadingThreadProc);
}

void WaitForLoadingWorker() {
  std::lock_guard<std::mutex> lock(WorkerMutex);
  // After one join the thread is no longer joinable, so further calls return at once.
  if (Worker.joinable()) Worker.join();
}
