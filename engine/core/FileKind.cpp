/*
 * Names the file type in a stat mode; a link shows up only in a mode from lstat, since stat
 * follows links.
 */
#include "engine/core/FileKind.h"

#include <sys/stat.h>

const char* FileKindName(mode_t mode) {
  if (S_ISREG(mode)) return "a plain file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe (FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a link";
  return "no plain file";
}
