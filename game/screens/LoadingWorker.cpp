/*
 * Opens block 1 of both packs and initialises the listed scenes on one background thread.
 * StartLoadingWorker launches it at most once per process, and WaitForLoadingWorker joins it
 * before shared data is used or freed.
 */
#include "game/screens/LoadingWorker.h"

#include <mutex>
#include <thread>

#include "framework/CLScene.h"
#include "framework/ResourceFileRegistry.h"
#include "framework/XMLConfig.h"
#include "game/screens/ProgramScenes.h"

std::atomic<bool> LoadingDone{false};

namespace {
std::mutex WorkerMutex;
std::thread Worker;
bool WorkerStarted = false;
}  // namespace

void LoadingThreadProc() {
  OpenResourceFile(CLXMLConfig::GetMainResourceFile(), 1);
  OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), 1);
  for (CLScene* scene : LoadingWorkerScenes()) scene->Initialize();
  // The release order lets a thread that reads true with acquire see the filled scenes too.
  LoadingDone.store(true, std::memory_order_release);
}

void StartLoadingWorker() {
  std::lock_guard<std::mutex> lock(WorkerMutex);
  if (WorkerStarted) return;
  WorkerStarted = true;
  LoadingDone.store(false, std::memory_order_relaxed);
  Worker = std::thread(LoadingThreadProc);
}

void WaitForLoadingWorker() {
  std::lock_guard<std::mutex> lock(WorkerMutex);
  if (Worker.joinable()) Worker.join();
}
