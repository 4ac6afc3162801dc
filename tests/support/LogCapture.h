#pragma once
// Sends the run's log to a scratch folder for one test and reads it back.
// The log is process-wide: one LogCapture per test.
#include <string>
#include <vector>

#include "framework/base/Log.h"
#include "support/TempDir.h"

class LogCapture {
 public:
  // Creates the log file; lines logged before this are written into it then.
  void Open() { InitializeLog(u"Lorvane Games", u"Zemriku"); }

  // Every line written so far as UTF-8, without its time stamp and CR LF,
  // starting with the level tag ("WARNING  ...").
  std::vector<std::string> Lines() const {
    std::string bytes = ReadFileBytes(WStringToUtf8(LogFilePath()));
    WString text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    std::string all = WStringToUtf8(text);
    std::vector<std::string> lines;
    const size_t stamp = sizeof("2000-01-01 00:00:00  ") - 1;
    for (size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(all.substr(start + stamp, end - start - stamp));
    return lines;
  }

 private:
  TempDir dir_;
  ScopedEnv allUsers_{"ALLUSERS", nullptr}, allUsersProfile_{"ALLUSERSPROFILE", nullptr},
      userProfile_{"USERPROFILE", nullptr};
  ScopedEnv xdg_{"XDG_DATA_HOME", dir_.str().c_str()};
};
