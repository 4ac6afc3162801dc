#pragma once
// Whole-file reads and all-or-nothing writes for the save files.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/base/WString.h"

enum class ReadStatus { Ok, Missing, Failed, NotAFile };

// Reads at most maxBytes of the file into out. Missing when there is no
// such file; Failed (errno kept) when it exists but cannot be read;
// NotAFile when it is a folder, pipe, device or socket (never blocks).
// `fileSize`, when given, gets the whole file's size (with Ok only).
ReadStatus ReadFilePrefix(const std::string& path, size_t maxBytes, std::string& out,
                          uint64_t* fileSize = nullptr);

// Replaces the file with bytes: writes a fresh "<path>.tmp" (removing
// anything at that name first, never following a link), syncs it, renames it
// over path and syncs the folder. On any failure the old file is untouched,
// the temporary file is removed and one ERROR line names `who` and the cause.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, const char16_t* who);

// Test seam: called with the temporary file's path once it is complete and
// synced, just before the rename (a test ends the process there to stand in
// for a crash). Null restores the normal path.
void SetBeforeRenameHook(void (*hook)(const std::string& tempPath));

// The text of errno for a log line.
WString ErrnoText(int error);
