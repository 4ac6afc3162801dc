#pragma once
// The run's log: one UTF-16LE file per run, created fresh and kept open;
// each line is one unbuffered write, so the file is complete even after a
// crash and no link put at its name is ever written through.
#include <string>

#include "framework/base/WString.h"

enum LogLevel : int {
  LogPlain = 0,
  LogError = 1,
  LogWarning = 2,
  LogInfo = 3,
  LogHge = 4,
};

// Creates <base>/<company>/<product>/Logs/<date time>.txt, empty (or
// "<date time> (n).txt" when that name is taken), and writes out the lines
// logged before it was called. Without a name of its own the run has no log file.
void InitializeLog(const WString& company, const WString& product);

// Appends one line. Never fails visibly; a line that cannot be written is lost.
void Log(int level, const WString& message);

// This run's log file, empty before InitializeLog (or when none could be made).
WString LogFilePath();

// The per-user folder that holds the game's logs and saves: the first
// absolute one of ALLUSERS, ALLUSERSPROFILE, USERPROFILE, then $XDG_DATA_HOME,
// then $HOME/.local/share. Empty when none is known (never the root).
std::string GetUserBaseFolder();

// Builds the bytes of one log line (time stamp, tag, message, CR LF) as
// UTF-16 units; line breaks inside the message are escaped so a message can
// never start a line of its own.
WString FormatLogLine(int level, const WString& message);

// Ends the process at once after logging an ERROR line (and writing it to
// standard error): no further frame, no save, no shutdown step, no global
// destructors (another thread may still be drawing). Safe from any thread.
[[noreturn]] void FatalError(const WString& message);
// The same without a log line, for the few checks that have none.
[[noreturn]] void FatalExit();
