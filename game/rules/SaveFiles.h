#pragma once
// The save folder, the options file "Options.ls" (8 bytes) and the profile
// files "Profile01.ls" to "Profile10.ls" (801 bytes each, little-endian).
// Writes are atomic (temporary file, sync, rename): a crash or a full disk
// leaves the old file or the new one, never a torn one. Failures are logged.
#include <string>
#include <string_view>

#include "framework/base/WString.h"
#include "game/rules/PlayerData.h"

constexpr size_t OptionsFileSize = 8;
constexpr size_t ProfileFileSize = 801;

// base/"Lorvane Games"/"Zemriku" and its "Save" folder (UTF-16 paths);
// empty until InitSaveFolders, and when no base folder is known.
extern WString GameFolder;
extern WString SaveFolder;

// Makes the folder chain under GetUserBaseFolder(); existing folders are fine.
void InitSaveFolders();

// Reads the options file into the option variables and, when it names a
// profile slot, loads that profile. A missing file keeps the current values.
void LoadOptions();
// Writes the option variables and CurrentProfileSlot. False when it failed.
bool SaveOptions();

// Reads the profile of CurrentProfileSlot into the profile variables. A
// missing or damaged file gives a fresh profile; a damaged file is renamed
// aside first so that the next save cannot overwrite it. False when the
// defaults were taken.
bool LoadProfile();
// Writes the profile of CurrentProfileSlot; nothing for slot 0. False when
// nothing was written.
bool SaveProfile();

// The name stored in slot n; empty when the file is missing or unreadable.
WString ReadProfileName(int slot);

// Full path of slot n's profile file (empty without a save folder).
std::string ProfileFilePath(int slot);
std::string OptionsFilePath();

// The file images, for the save code and its tests.
std::string MakeOptionsImage();
// Applies an options file's bytes to the option variables (the profile is
// not loaded here).
void ApplyOptionsImage(std::string_view bytes);
std::string MakeProfileImage();
// Applies a profile file's bytes to the profile variables as LoadProfile
// does, defaults included. False when the bytes are not a whole profile.
bool ApplyProfileImage(std::string_view bytes);
