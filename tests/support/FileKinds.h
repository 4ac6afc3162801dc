#pragma once
// Things other than a plain file that a hostile user can put where the game
// expects one: a pipe (opening it for reading blocks until a writer comes),
// a folder, and links to those or to a device that never stops giving bytes.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

enum class FileKind { Fifo, Folder, LinkToFifo, LinkToFolder, LinkToDevice };

struct FileKindCase {
  FileKind kind;
  const char* name;
};

inline const std::vector<FileKindCase>& HostileFileKinds() {
  static const std::vector<FileKindCase> kinds = {{FileKind::Fifo, "a pipe"},
                                                  {FileKind::Folder, "a folder"},
                                                  {FileKind::LinkToFifo, "a link to a pipe"},
                                                  {FileKind::LinkToFolder, "a link to a folder"},
                                                  {FileKind::LinkToDevice, "a link to /dev/zero"}};
  return kinds;
}

// Puts `kind` at path (removing what was there); the link targets go next
// to it with a suffix.
inline void MakeFileKind(const std::filesystem::path& path, FileKind kind) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  const std::filesystem::path target = path.string() + ".target";
  std::filesystem::remove_all(target, ec);
  switch (kind) {
    case FileKind::Fifo: mkfifo(path.c_str(), 0644); break;
    case FileKind::Folder: std::filesystem::create_directory(path); break;
    case FileKind::LinkToFifo:
      mkfifo(target.c_str(), 0644);
      std::filesystem::create_symlink(target, path);
      break;
    case FileKind::LinkToFolder:
      std::filesystem::create_directory(target);
      std::filesystem::create_directory_symlink(target, path);
      break;
    case FileKind::LinkToDevice: std::filesystem::create_symlink("/dev/zero", path); break;
  }
}
