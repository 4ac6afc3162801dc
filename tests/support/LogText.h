#pragma once
// This run's log file as UTF-8 text, for tests that look for a line.
#include <string>

#include "framework/base/Log.h"
#include "support/TempDir.h"

inline std::string ReadLogText() {
  const std::string bytes = ReadFileBytes(WStringToUtf8(LogFilePath()));
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return WStringToUtf8(units);
}

// Points the log, the saves and the single-instance lock at scratch folders.
struct ScratchUserFolders {
  TempDir data;
  TempDir runtime;
  ScopedEnv a{"ALLUSERS", nullptr}, b{"ALLUSERSPROFILE", nullptr}, c{"USERPROFILE", nullptr};
  ScopedEnv xdgData{"XDG_DATA_HOME", data.str().c_str()};
  ScopedEnv xdgRuntime{"XDG_RUNTIME_DIR", runtime.str().c_str()};
};
