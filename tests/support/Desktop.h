#pragma once
// Driving the virtual display from a test: xdotool and the X tools.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// Tests that open windows on the shared virtual display take turns: a
// pointer warped or a focus taken by one would land in another's window.
class DesktopLock {
 public:
  DesktopLock() {
    std::string name = "/tmp/zemriku-desktop";
    if (const char* display = std::getenv("DISPLAY"))
      for (const char* p = display; *p; ++p) name += (*p >= '0' && *p <= '9') ? *p : '_';
    fd_ = open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DesktopLock() {
    if (fd_ >= 0) close(fd_);
  }
  DesktopLock(const DesktopLock&) = delete;
  DesktopLock& operator=(const DesktopLock&) = delete;

 private:
  int fd_ = -1;
};

// Runs a shell command and gives its standard output (trailing blanks cut).
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

inline bool Xdo(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display && std::system("xdotool getmouselocation >/dev/null 2>&1") == 0;
}

// The first window whose WM_CLASS name is `name`, as xdotool numbers it ("" when none).
inline std::string FindWindowByClass(const std::string& name) {
  const std::string ids = CommandOutput("xdotool search --classname '^" + name + "$' 2>/dev/null");
  return ids.substr(0, ids.find('\n'));
}

inline std::string RootWindow() {
  return CommandOutput("xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p'");
}

// A virtual display of the test's own (Xvfb at 1280 by 1024), with or
// without a window manager, for what the shared one has not: the shared one
// never runs a window manager, and a test here may start one.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(pipeFds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      const std::string fd = std::to_string(pipeFds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (server_ > 0 && poll(&wait, 1, 20000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~PrivateDisplay() {
    Stop(manager_);
    Stop(server_);
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":N", or "" when the server did not start.
  const std::string& Name() const { return name_; }

  // Starts a window manager on it (its files in `home`); true once it runs.
  bool StartWindowManager(const std::string& program, const std::string& home) {
    if (name_.empty()) return false;
    manager_ = fork();
    if (manager_ == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      setenv("DISPLAY", name_.c_str(), 1);
      setenv("HOME", home.c_str(), 1);
      unsetenv("XDG_CONFIG_HOME");
      unsetenv("XDG_CACHE_HOME");
      execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Running once it has named itself on the root window.
    for (int i = 0; i < 200; ++i) {
      if (CommandOutput("xprop -display " + name_ + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
              .find("window id") != std::string::npos)
        return true;
      int status = 0;
      if (waitpid(manager_, &status, WNOHANG) == manager_) {
        manager_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  static void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  pid_t server_ = -1;
  pid_t manager_ = -1;
  std::string name_;
};
