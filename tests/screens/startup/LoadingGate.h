#pragma once
// A stand-in for the scenes the loading worker initialises: its Initialize
// records what it saw and then waits until the test opens the gate.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/loop/CLScene.h"
#include "framework/resources/ResourceFileRegistry.h"

class LoadingGate : public CLScene {
 public:
  void Initialize() override {
    thread = std::this_thread::get_id();
    blocksOpen = GetResourceFiles().size();
    started.store(true);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      opened_.wait(lock, [&] { return open_; });
    }
    // A plain write: only LoadingDone publishes it to the main thread.
    payload = 42;
    if (afterOpen) afterOpen();
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

  std::thread::id thread;
  std::size_t blocksOpen = 0;
  std::atomic<bool> started{false};
  int payload = 0;
  // Runs on the worker after the gate opened.
  void (*afterOpen)() = nullptr;

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};
