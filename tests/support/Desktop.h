#pragma once
// Driving the virtual display from a test: xdotool and the X tools.
#include <cstdio>
#include <cstdlib>
#include <string>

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
  const std::string ids = CommandOutput("xdotool search --classname '" + name + "' 2>/dev/null");
  return ids.substr(0, ids.find('\n'));
}

inline std::string RootWindow() {
  return CommandOutput("xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p'");
}
