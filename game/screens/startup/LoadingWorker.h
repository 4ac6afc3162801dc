#pragma once
// The loading worker: one thread per run that opens block 1 of the main
// pack and of the locale's pack, initialises every scene of
// LoadingWorkerScenes() and then sets LoadingDone. The flag is the only
// hand-over: written last with release ordering, read with acquire, so a
// reader that sees it set sees every scene the worker initialised complete.
#include <atomic>

extern std::atomic<bool> LoadingDone;
// Set before LoadingDone when a pack block could not be read (not when a pack
// just holds no block 1): the game then ends in order instead of going on
// without its pictures.
extern std::atomic<bool> LoadingFailed;

// The worker's body.
void LoadingThreadProc();

// Clears LoadingDone and starts the worker, the first time only: a second
// worker would initialise every scene twice, so later calls keep the flag
// that the first one sets.
void StartLoadingWorker();

// Returns once the worker, if one was started, has finished. The shutdown
// calls it first, so packs are never closed nor scenes freed under it.
void WaitForLoadingWorker();
