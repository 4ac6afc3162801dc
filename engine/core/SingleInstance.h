#pragma once
// One running copy per save folder: the running copy holds an exclusive
// lock on a file named after the window class beside the saves, and listens
// on a local socket (in the runtime folder when there is one) whose path it
// writes into the lock file; a later copy finds the lock taken and asks,
// over that socket, that the running window come to the front. Taking the
// lock is atomic, so two copies started at the same instant cannot both run.
#include <string>

class SingleInstance {
 public:
  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Only letters, digits, '-', '_' and '.' of the name are kept.
  void SetName(const std::string& name);
  // The folder the lock lives in (the game's save base); without one the
  // lock goes to $XDG_RUNTIME_DIR.
  void SetFallbackFolder(const std::string& folder);

  // True when another copy holds the claim; otherwise this copy takes it
  // (once taken, later calls answer false). False also when there is no
  // folder for the lock at all: then nothing guards against a second copy.
  // When the lock cannot be taken for any other reason (something other
  // than a plain file at its name, or an error), the answer is false and
  // Problem() says why: this copy must not run, since nothing would stop
  // a second one. What sits at the lock's name is never changed then.
  bool OtherIsRunning();
  // Why the last OtherIsRunning could not take the lock; empty when it could
  // (or another copy holds it).
  const std::string& Problem() const { return problem_; }
  // Tells the running copy to raise its window; false when it cannot be reached.
  bool AskOtherToRaise();
  // True once for every request that arrived since the last call (non-blocking).
  bool TakeRaiseRequest();
  bool HoldsClaim() const { return lockFd_ >= 0; }

  // The folder the lock lives in ("" when none is usable).
  std::string Folder() const;

 private:
  std::string LockPath() const;
  std::string SocketPath() const;
  std::string RunningSocketPath() const;
  void Listen();
  bool Refuse(const std::string& path, const std::string& why);

  std::string name_ = "game";
  std::string fallback_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string boundSocket_;
  std::string problem_;
};
