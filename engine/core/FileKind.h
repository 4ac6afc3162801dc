#pragma once
// What a file that is not what the game expects is, for log lines.
#include <sys/types.h>

// "a plain file", "a folder", "a pipe (FIFO)", "a device", "a socket",
// "a link", from a stat's mode.
const char* FileKindName(mode_t mode);
