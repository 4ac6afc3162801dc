/*
 * Turns the options and profile variables into byte images and back, and keeps them on disk in the
 * save folder. InitSaveFolders has to run first, because without a folder path every load and save
 * here returns early. Loading the options can lead on to loading the profile they name, and both
 * work directly on the shared player variables. Bytes read from a file are clamped or replaced by
 * defaults before they reach those variables. A profile that cannot be used is renamed aside, and
 * a flag per slot blocks saving until that has worked.
 */
#include "game/rules/SaveFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/base/Log.h"
#include "game/rules/AtomicFile.h"

WString GameFolder;
WString SaveFolder;

namespace {

constexpr size_t OptionsHeadSize = 8;
constexpr size_t NameUnits = 16;
constexpr size_t NameOffset = OptionsHeadSize;
constexpr size_t RecordsOffset = NameOffset + 2 * NameUnits;  // 40
// One record is 12 powerup flags, 4 bytes of coins, 4 of levels, 50 recipe flags, 32 tip flags and
// 40 ratings: 142 bytes. The number is written by hand, so it must change together with
// WriteRecord and ReadRecord.
constexpr size_t RecordFileSize = 142;
constexpr size_t WayOffset = RecordsOffset + WayCount * RecordFileSize;  // 750
constexpr size_t QuestionsOffset = WayOffset + 1;                        // 751
// 751 + 50 = 801. A changed way or question count stops the build here instead of silently
// shifting the fields of existing saves.
static_assert(QuestionsOffset + QuestionCount == ProfileFileSize);

// A damaged profile that could not be moved aside: its slot is not written
// until it is, so the defaults that replaced it never overwrite it.
bool SlotHeldBack[ProfileSlotCount + 1] = {};

// Guards the index into SlotHeldBack as well as the file name; element 0 of that array stays
// unused.
bool IsProfileSlot(int slot) { return slot >= 1 && slot <= ProfileSlotCount; }

uint8_t ClampVolume(uint8_t v) { return std::min(v, MaxVolume); }

std::string SaveFolderPath() { return WStringToUtf8(SaveFolder); }

// Little-endian image builder and reader over plain bytes.
class ImageWriter {
 public:
  void Byte(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void Flags(const bool* flags, int count) {
    for (int i = 0; i < count; ++i) Byte(flags[i] ? 1 : 0);
  }
  // Lowest byte first whatever the machine's own order: 300 is written as 44, 1, 0, 0.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Zeros(size_t n) { bytes_.append(n, '\0'); }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads do not check for the end of the bytes, so callers compare the size with the offsets before
// they construct one.
class ImageReader {
 public:
  ImageReader(std::string_view bytes, size_t offset) : bytes_(bytes), pos_(offset) {}
  uint8_t Byte() { return static_cast<uint8_t>(bytes_[pos_++]); }
  void Flags(bool* flags, int count) {
    for (int i = 0; i < count; ++i) flags[i] = Byte() != 0;
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }

 private:
  std::string_view bytes_;
  size_t pos_;
};

// Both files share this head, but only the options file passes a real slot; a profile passes 0.
void WriteOptionsHead(ImageWriter& w, uint8_t slot) {
  w.Byte(CustomCursorOption ? 1 : 0);
  w.Byte(FullScreenOption ? 1 : 0);
  w.Byte(MusicVolumeOption);
  w.Byte(SoundVolumeOption);
  w.Byte(slot);
  w.Zeros(3);
}

// The four option bytes as both files hold them.
void ReadOptionsHead(const uint8_t* head) {
  // Any nonzero byte counts as on, and a volume of 200 becomes 10, so a damaged byte cannot leave
  // the ranges the options promise.
  CustomCursorOption = head[0] != 0;
  FullScreenOption = head[1] != 0;
  MusicVolumeOption = ClampVolume(head[2]);
  SoundVolumeOption = ClampVolume(head[3]);
}

// The name field: units up to the first zero, at most MaxPlayerNameLength.
WString ReadNameField(std::string_view bytes) {
  WString name;
  ImageReader r(bytes, NameOffset);
  for (size_t i = 0; i < NameUnits; ++i) {
    uint8_t low = r.Byte();
    char16_t unit = static_cast<char16_t>(low | (r.Byte() << 8));
    if (unit == 0) break;
    name.push_back(unit);
  }
  // A field with no zero in it yields all 16 units; the last is dropped, so the name still fits
  // with its zero when it is written again.
  if (name.size() > MaxPlayerNameLength) name.resize(MaxPlayerNameLength);
  return name;
}

// The order of these calls is the file format, and ReadRecord has to follow it exactly. The
// ratings come last, unlike their place in the struct.
void WriteRecord(ImageWriter& w, const ProgressRecord& rec) {
  w.Flags(rec.powerupOwned, ProgressRecord::PowerupCount);
  w.U32(static_cast<uint32_t>(rec.coins));
  w.U32(rec.levelsCompleted);
  w.Flags(rec.recipeKnown, ProgressRecord::RecipeCount);
  w.Flags(rec.tipShown, ProgressRecord::TipCount);
  for (uint8_t rating : rec.rating) w.Byte(rating);
}

ProgressRecord ReadRecord(ImageReader& r) {
  ProgressRecord rec;
  r.Flags(rec.powerupOwned, ProgressRecord::PowerupCount);
  // A stored value with the top bit set reads as negative and becomes 0, which keeps the rule that
  // coins are never negative. Likewise 41 completed levels become 40 below.
  rec.coins = std::max<int32_t>(0, static_cast<int32_t>(r.U32()));
  rec.levelsCompleted = std::min<uint32_t>(r.U32(), ProgressRecord::LevelCount);
  r.Flags(rec.recipeKnown, ProgressRecord::RecipeCount);
  r.Flags(rec.tipShown, ProgressRecord::TipCount);
  for (uint8_t& rating : rec.rating) rating = std::min(r.Byte(), ProgressRecord::MaxRating);
  return rec;
}

// A fresh profile: one step quieter than the first run's options; the
// full-screen option and the name stay as they are.
void ApplyProfileDefaults() {
  // Resets the records of all five ways, not just the chosen one.
  for (ProgressRecord& rec : ProgressRecords) rec = ProgressRecord{};
  CurrentWayIndex = NoWayChosen;
  CustomCursorOption = true;
  MusicVolumeOption = 8;
  SoundVolumeOption = 9;
  std::fill(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), false);
}

bool PathExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as a taken name.
  return ::lstat(path.c_str(), &st) == 0;
}

// Renames a damaged save to "<name>.damaged" (or ".damaged-2" and up when
// older ones are there); `who` and `what` name it in the log ("LoadProfile",
// "profile"). True when the save's name is free again.
bool KeepDamagedAside(const std::string& path, const char16_t* who, const char16_t* what) {
  if (!PathExists(path)) return true;
  int error = EEXIST;  // every aside name taken
  for (int n = 1; n <= 99; ++n) {
    std::string aside = path + ".damaged";
    if (n > 1) {
      aside += '-';
      aside += std::to_string(n);
    }
    // rename would replace an existing file, so taken names are skipped to keep older damaged
    // saves.
    if (PathExists(aside)) continue;
    if (::rename(path.c_str(), aside.c_str()) != 0) {
      // Stored at once, because the calls that build the log line may change errno.
      error = errno;
      break;
    }
    Log(LogWarning, FormatWString(u"%s: Damaged %s kept as \"%s\"", who, what, Utf8ToWString(aside).c_str()));
    return true;
  }
  Log(LogError, FormatWString(u"%s: Cannot move damaged %s \"%s\" aside - %s; it is not saved", who, what,
                              Utf8ToWString(path).c_str(), ErrnoText(error).c_str()));
  return false;
}

bool KeepDamagedProfileAside(const std::string& path) {
  return KeepDamagedAside(path, u"LoadProfile", u"profile");
}

void LogNotAFile(const char16_t* who, const std::string& path, const char16_t* instead) {
  Log(LogWarning, FormatWString(u"%s: \"%s\" is not a regular file; %s", who, Utf8ToWString(path).c_str(), instead));
}

void MakeFolder(const std::string& path) {
  // mkdir makes only the last folder of a path, so the caller goes from the outermost folder
  // inwards.
  if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return;
  WString cause = ErrnoText(errno);
  Log(LogWarning, FormatWString(u"InitSaveFolders: Cannot create \"%s\" - %s", Utf8ToWString(path).c_str(),
                                cause.c_str()));
}

// The save folder may have been removed while the game ran: a save makes
// it again, and the folders above it, as the start does.
void MakeSaveFolderAgain(const char16_t* who) {
  const std::string save = SaveFolderPath();
  std::error_code error;
  // Returns true only when it made something, so the usual case of an existing folder logs
  // nothing. The error_code form reports failure without throwing, and the write that follows
  // gives the save's result.
  const bool made = std::filesystem::create_directories(save, error);
  if (error)
    Log(LogWarning, FormatWString(u"%s: Cannot make the save folder \"%s\" again - %s", who,
                                  Utf8ToWString(save).c_str(), Utf8ToWString(error.message()).c_str()));
  else if (made)
    Log(LogWarning, FormatWString(u"%s: The save folder \"%s\" was gone; it is made again", who,
                                  Utf8ToWString(save).c_str()));
}

}  // namespace

std::string OptionsFilePath() {
  if (SaveFolder.empty()) return std::string();
  return SaveFolderPath() + "/Options.ls";
}

// Two digits, so slot 3 gives "/Profile03.ls". The slot is not checked here; the loading and
// saving functions do that first.
std::string ProfileFilePath(int slot) {
  if (SaveFolder.empty()) return std::string();
  char name[32];
  std::snprintf(name, sizeof name, "/Profile%02d.ls", slot);
  return SaveFolderPath() + name;
}

void InitSaveFolders() {
  std::string base = GetUserBaseFolder();
  if (base.empty()) {
    GameFolder.clear();
    SaveFolder.clear();
    Log(LogWarning, u"InitSaveFolders: No user folder is known; progress will not be saved");
    return;
  }
  // The desktop's data folder may not exist yet on a fresh account.
  std::error_code ignored;
  std::filesystem::create_directories(base, ignored);
  std::string company = base + "/Lorvane Games";
  std::string game = company + "/Zemriku";
  std::string save = game + "/Save";
  for (const std::string& folder : {company, game, save}) MakeFolder(folder);
  // Set even when a folder could not be made: each later save tries again to make it.
  GameFolder = Utf8ToWString(game);
  SaveFolder = Utf8ToWString(save);
}

std::string MakeOptionsImage() {
  ImageWriter w;
  WriteOptionsHead(w, CurrentProfileSlot);
  // bytes() returns a reference, so without the move the image would be copied.
  return std::move(w.bytes());
}

void ApplyOptionsImage(std::string_view bytes) {
  // A short file reads zeros for its missing bytes.
  uint8_t head[OptionsFileSize] = {};
  // A file of two bytes therefore gives both volumes 0 and no profile.
  std::memcpy(head, bytes.data(), std::min(bytes.size(), OptionsFileSize));
  ReadOptionsHead(head);
  // A slot such as 11 becomes 0, which also keeps LoadOptions from loading a profile.
  CurrentProfileSlot = IsProfileSlot(head[4]) ? head[4] : 0;
}

void LoadOptions() {
  std::string path = OptionsFilePath();
  if (path.empty()) return;
  std::string bytes;
  switch (ReadFilePrefix(path, OptionsFileSize, bytes)) {
    case ReadStatus::Missing: return;
    case ReadStatus::Failed: {
      WString cause = ErrnoText(errno);
      Log(LogWarning, FormatWString(u"LoadOptions: Cannot read \"%s\" - %s", Utf8ToWString(path).c_str(),
                                    cause.c_str()));
      return;
    }
    case ReadStatus::NotAFile:
      // Out of the way, so the next save can take its name.
      LogNotAFile(u"LoadOptions", path, u"the options stay as they are");
      KeepDamagedAside(path, u"LoadOptions", u"options");
      return;
    case ReadStatus::Ok: break;
  }
  ApplyOptionsImage(bytes);
  // Must follow the options, which supply the slot. A profile that loads then replaces the four
  // options just read with its own.
  if (CurrentProfileSlot != 0) LoadProfile();
}

bool SaveOptions() {
  std::string path = OptionsFilePath();
  if (path.empty()) return false;
  MakeSaveFolderAgain(u"SaveOptions");
  return WriteFileAtomically(path, MakeOptionsImage(), u"SaveOptions");
}

std::string MakeProfileImage() {
  ImageWriter w;
  WriteOptionsHead(w, 0);
  for (size_t i = 0; i < NameUnits; ++i) {
    // Stops at 15 units, so the sixteenth is always zero and ends the name.
    char16_t unit = i < PlayerName.size() && i < MaxPlayerNameLength ? PlayerName[i] : 0;
    w.Byte(static_cast<uint8_t>(unit & 0xFF));
    w.Byte(static_cast<uint8_t>(unit >> 8));
  }
  for (const ProgressRecord& rec : ProgressRecords) WriteRecord(w, rec);
  w.Byte(CurrentWayIndex);
  w.Flags(QuestionAskedFlags, QuestionCount);
  return std::move(w.bytes());
}

bool ApplyProfileImage(std::string_view bytes) {
  // The fields that a short file still holds whole are read as in a whole
  // file; any other size is damage and gives the defaults.
  if (bytes.size() >= OptionsHeadSize) ReadOptionsHead(reinterpret_cast<const uint8_t*>(bytes.data()));
  if (bytes.size() >= RecordsOffset) PlayerName = ReadNameField(bytes);
  if (bytes.size() != ProfileFileSize) {
    // This runs after the head and name were read and overwrites the cursor and volume options, so
    // only the full-screen option and the name survive from a damaged file.
    ApplyProfileDefaults();
    return false;
  }
  ImageReader r(bytes, RecordsOffset);
  for (ProgressRecord& rec : ProgressRecords) rec = ReadRecord(r);
  uint8_t way = r.Byte();
  // The 255 written for no way, and any other value from 5 up, reads as NoWayChosen.
  CurrentWayIndex = way < WayCount ? way : NoWayChosen;
  r.Flags(QuestionAskedFlags, QuestionCount);
  return true;
}

bool LoadProfile() {
  const int slot = CurrentProfileSlot;
  std::string path = IsProfileSlot(slot) ? ProfileFilePath(slot) : std::string();
  // An invalid slot leaves here, before it could index SlotHeldBack.
  if (path.empty()) {
    ApplyProfileDefaults();
    return false;
  }
  std::string bytes;
  // One byte more than a profile holds, to tell a long file.
  uint64_t fileSize = 0;
  // A file of 900 bytes yields 802 here, which fails the size test; fileSize supplies the length
  // for the log.
  ReadStatus status = ReadFilePrefix(path, ProfileFileSize + 1, bytes, &fileSize);
  if (status == ReadStatus::Missing) {
    // Nothing is left to protect under this name, so saving is allowed again.
    SlotHeldBack[slot] = false;
    ApplyProfileDefaults();
    return false;
  }
  if (status == ReadStatus::NotAFile) {
    LogNotAFile(u"LoadProfile", path, u"a fresh profile is used");
    ApplyProfileDefaults();
  } else if (status == ReadStatus::Failed) {
    WString cause = ErrnoText(errno);
    Log(LogWarning, FormatWString(u"LoadProfile: Cannot read \"%s\" - %s; a fresh profile is used",
                                  Utf8ToWString(path).c_str(), cause.c_str()));
    ApplyProfileDefaults();
  } else if (ApplyProfileImage(bytes)) {
    SlotHeldBack[slot] = false;
    return true;
  } else {
    Log(LogWarning, FormatWString(u"LoadProfile: \"%s\" is damaged (%lld bytes instead of %d); a fresh profile is used",
                                  Utf8ToWString(path).c_str(), static_cast<long long>(fileSize),
                                  static_cast<int>(ProfileFileSize)));
  }
  // Reached when the path is not a regular file, cannot be read or has the wrong size. If the
  // rename fails, the slot is held back.
  SlotHeldBack[slot] = !KeepDamagedProfileAside(path);
  return false;
}

bool SaveProfile() {
  const int slot = CurrentProfileSlot;
  if (!IsProfileSlot(slot)) return false;  // no profile chosen: nothing to keep
  std::string path = ProfileFilePath(slot);
  if (path.empty()) return false;
  // Tries the move again on each save, so saving resumes once the rename works or the old file is
  // gone.
  if (SlotHeldBack[slot]) {
    SlotHeldBack[slot] = !KeepDamagedProfileAside(path);
    if (SlotHeldBack[slot]) return false;
  }
  MakeSaveFolderAgain(u"SaveProfile");
  return WriteFileAtomically(path, MakeProfileImage(), u"SaveProfile");
}

WString ReadProfileName(int slot) {
  if (!IsProfileSlot(slot)) return WString();
  std::string path = ProfileFilePath(slot);
  std::string bytes;
  // Reads just the head and name and changes no player variable, so it can be asked about slots
  // other than the current one. The full size is not checked, so a profile cut off after the name
  // still shows it.
  if (path.empty() || ReadFilePrefix(path, RecordsOffset, bytes) != ReadStatus::Ok) return WString();
  if (bytes.size() < RecordsOffset) return WString();
  return ReadNameField(bytes);
}
