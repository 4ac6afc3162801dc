// Feeds arbitrary bytes to the options and profile loaders, as images and as
// files on disk, and checks that what they load is in range and survives a
// save and a reload unchanged. Byte 5 (zero in every real save) also puts
// something other than a plain file at a save's name or its temporary name:
// loading must not block, saving must succeed, and nothing outside the save
// folder may change.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/rules/SaveFiles.h"
#include "support/TempDir.h"

namespace {

TempDir* Folder = nullptr;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckInRange() {
  Check(MusicVolumeOption <= MaxVolume && SoundVolumeOption <= MaxVolume);
  Check(CurrentProfileSlot <= ProfileSlotCount);
  Check(CurrentWayIndex < WayCount || CurrentWayIndex == NoWayChosen);
  Check(PlayerName.size() <= MaxPlayerNameLength);
  for (const ProgressRecord& rec : ProgressRecords) {
    Check(rec.coins >= 0 && rec.levelsCompleted <= ProgressRecord::LevelCount);
    for (uint8_t rating : rec.rating) Check(rating <= ProgressRecord::MaxRating);
  }
}

// What was loaded is saved and loaded again to the same image.
void CheckRoundTrip() {
  std::string profile = MakeProfileImage();
  Check(profile.size() == ProfileFileSize);
  Check(ApplyProfileImage(profile));
  Check(MakeProfileImage() == profile);
  uint8_t slot = CurrentProfileSlot;
  std::string options = MakeOptionsImage();
  Check(options.size() == OptionsFileSize);
  ApplyOptionsImage(options);
  Check(MakeOptionsImage() == options && CurrentProfileSlot == slot);
}

void ClearSaveFolder() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(WStringToUtf8(SaveFolder), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Folder) {
    // Memory-backed when there is one: every save syncs its file.
    if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
    Folder = new TempDir;
    std::atexit([] { delete Folder; });
    setenv("ALLUSERS", Folder->str().c_str(), 1);
    InitSaveFolders();
  }
  std::string bytes(reinterpret_cast<const char*>(data), size);

  ApplyOptionsImage(bytes);
  CheckInRange();
  ApplyProfileImage(bytes);
  CheckInRange();
  CheckRoundTrip();
  // The same bytes as a whole-sized profile reach every field.
  std::string whole = bytes;
  whole.resize(ProfileFileSize, '\0');
  Check(ApplyProfileImage(whole));
  CheckInRange();
  CheckRoundTrip();

  // Through the files: options naming a slot, and that slot's profile.
  ClearSaveFolder();
  WriteFileBytes(OptionsFilePath(), bytes);
  if (size > 4 && data[4] >= 1 && data[4] <= ProfileSlotCount) WriteFileBytes(ProfileFilePath(data[4]), bytes);
  LoadOptions();
  CheckInRange();
  CurrentProfileSlot = 1;
  WriteFileBytes(ProfileFilePath(1), bytes);
  Check(ReadProfileName(1).size() <= MaxPlayerNameLength);
  LoadProfile();
  CheckInRange();
  Check(SaveProfile());
  Check(LoadProfile());
  CheckRoundTrip();

  const int kind = size > 5 ? data[5] % 6 : 0;
  if (kind == 0) return 0;
  ClearSaveFolder();
  const std::string outside = Folder->str() + "/outside";
  WriteFileBytes(outside, "outside");
  const std::string options = OptionsFilePath(), profile = ProfileFilePath(1);
  switch (kind) {
    case 1: mkfifo(options.c_str(), 0644); break;
    case 2: std::filesystem::create_directory(profile); break;
    case 3: std::filesystem::create_symlink("/dev/zero", profile); break;
    case 4:
      std::filesystem::create_symlink(outside, options + ".tmp");
      std::filesystem::create_symlink(outside, profile + ".tmp");
      break;
    case 5: std::filesystem::create_symlink(outside, options); break;
  }
  LoadOptions();
  CheckInRange();
  CurrentProfileSlot = 1;
  LoadProfile();
  CheckInRange();
  Check(SaveOptions() && SaveProfile());
  Check(ReadFileBytes(outside) == "outside");
  Check(std::filesystem::is_regular_file(std::filesystem::symlink_status(options)));
  Check(std::filesystem::is_regular_file(std::filesystem::symlink_status(profile)));
  return 0;
}
