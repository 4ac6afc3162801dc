#pragma once
// Driving the virtual display from a test: xdotool and the X tools.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
