#pragma once
// Benchmarks that measure a whole process start this program again as a
// child: it reports one line on descriptor 3 and then ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace child_process {

constexpr int ResultFd = 3;

inline std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Runs this program with `args` in `folder`, with only `env` and its
// standard error dropped; `startedNs` gets the monotonic time just before
// the start. Its report, or empty when it did not start, said nothing or
// did not exit with 0 (`status` tells how it ended).
inline std::string RunSelf(const std::vector<std::string>& args, const std::filesystem::path& folder,
                           std::vector<std::string> env, std::int64_t* startedNs, int* status) {
  *status = -1;
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> words = args;
  std::vector<char*> argv = {self.data()};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The read end may hold the report's number itself: closed first.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], ResultFd);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (quiet >= 0) posix_spawn_file_actions_adddup2(&actions, quiet, STDERR_FILENO);
  pid_t child = 0;
  *startedNs = NowNs();
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (quiet >= 0) close(quiet);
  std::string text;
  char buffer[256];
  for (ssize_t n; spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  close(fds[0]);
  if (spawned != 0) return {};
  waitpid(child, status, 0);
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return {};
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace child_process
