#include "game/rules/SaveFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>

#include "framework/base/Log.h"
#include "game/rules/AtomicFile.h"
#include "support/FileKinds.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A scratch user folder with the save folders made in it and the run's log
// written there too.
struct SaveEnv {
  // Must stay the first member: the environment variable and the save path are both built from it.
  // Members are destroyed in reverse order, so allUsers ends before the folder does.
  TempDir dir;
  ScopedEnv allUsers{"ALLUSERS", dir.str().c_str()};
  fs::path save = dir.path() / "Lorvane Games" / "Zemriku" / "Save";

  SaveEnv() {
    // ALLUSERS is already set when this body runs, because members are initialised first; that is
    // what sends both calls to the scratch folder.
    InitializeLog(u"Lorvane Games", u"Zemriku");
    InitSaveFolders();
  }
  fs::path Profile(int slot) const { return ProfileFilePath(slot); }
  // The log so far, narrowed to ASCII for matching.
  std::string LogText() const {
    std::string bytes = ReadFileBytes(WStringToUtf8(LogFilePath()));
    std::string text;
    // The log holds two-byte units, low byte first, so taking the even offsets drops the high
    // halves. The bound i + 1 leaves out an odd last byte, and an empty log gives an empty string.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i]);
    return text;
  }
};

// Stores the low byte first: 0x01020304 becomes 04 03 02 01. The caller must have sized the
// string, since nothing is appended.
void Put32(std::string& bytes, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(v >> (8 * i));
}

// A profile whose every field holds a value no other field holds, so a field
// written at the wrong place shows.
void FillDistinctProfile() {
  // The values lie inside the ranges a load accepts, such as volumes up to 10, ratings 0 to 3 and
  // a way below 5, so clamping cannot change them on the way back. CurrentProfileSlot is left to
  // the caller.
  CustomCursorOption = false;
  FullScreenOption = true;
  MusicVolumeOption = 3;
  SoundVolumeOption = 7;
  PlayerName = u"Ay\u0141e";  // a unit above 0xFF checks both bytes
  for (int k = 0; k < WayCount; ++k) {
    ProgressRecord& r = ProgressRecords[k];
    // The flag patterns use a different divisor for each array and shift with k, so a record put
    // in its neighbour's place shows. Powerups 0, 3, 6 and 9 are owned for k = 0, but 2, 5, 8 and
    // 11 for k = 1.
    for (int i = 0; i < ProgressRecord::PowerupCount; ++i) r.powerupOwned[i] = (i + k) % 3 == 0;
    r.coins = 0x01020304 * (k + 1);
    r.levelsCompleted = 11 + k;
    for (int i = 0; i < ProgressRecord::RecipeCount; ++i) r.recipeKnown[i] = (i + k) % 5 == 1;
    for (int i = 0; i < ProgressRecord::TipCount; ++i) r.tipShown[i] = (i + k) % 7 == 2;
    for (int i = 0; i < ProgressRecord::LevelCount; ++i) r.rating[i] = static_cast<uint8_t>((i * 3 + k) % 4);
  }
  CurrentWayIndex = 3;
  for (int i = 0; i < QuestionCount; ++i) QuestionAskedFlags[i] = i % 4 == 3;
}

// The same profile laid out by the file's table, offset by offset.
std::string DistinctProfileBytes() {
  // The size is 8 bytes of options and padding, 32 of name, five records of 142, one way byte and
  // 50 question flags: 8 + 32 + 710 + 1 + 50 = 801. The numbers are written out rather than taken
  // from the game's constants, so a changed constant cannot shift both sides of a comparison.
  std::string b(801, '\0');
  b[0] = 0;
  b[1] = 1;
  b[2] = 3;
  b[3] = 7;
  b[8] = 'A';
  b[10] = 'y';
  // U+0141 is stored low byte first, as 41 01. The unset bytes stay zero, which ends the name and
  // fills the rest of its field.
  b[12] = 0x41;
  b[13] = 0x01;
  b[14] = 'e';
  for (int k = 0; k < 5; ++k) {
    // A record is 12 powerups, 4 bytes of coins, 4 of levels, 50 recipes, 32 tips and 40 ratings,
    // together 142. Way 4 starts at 608 and ends at 749, just before the way byte.
    size_t at = 40 + 142 * k;
    for (int i = 0; i < 12; ++i) b[at + i] = (i + k) % 3 == 0;
    Put32(b, at + 12, 0x01020304u * (k + 1));
    Put32(b, at + 16, 11 + k);
    for (int i = 0; i < 50; ++i) b[at + 20 + i] = (i + k) % 5 == 1;
    for (int i = 0; i < 32; ++i) b[at + 70 + i] = (i + k) % 7 == 2;
    for (int i = 0; i < 40; ++i) b[at + 102 + i] = static_cast<char>((i * 3 + k) % 4);
  }
  b[750] = 3;
  for (int i = 0; i < 50; ++i) b[751 + i] = i % 4 == 3;
  return b;
}

// Leaves out PlayerName and FullScreenOption, whose values after a failed load depend on how much
// of the file could be read; callers check those themselves.
void ExpectFreshProfile() {
  for (int k = 0; k < WayCount; ++k) EXPECT_EQ(ProgressRecords[k], ProgressRecord{}) << "way " << k;
  EXPECT_EQ(CurrentWayIndex, NoWayChosen);
  EXPECT_TRUE(CustomCursorOption);
  // A fresh profile has volumes 8 and 9, not the 9 and 10 that the options hold on a first run.
  EXPECT_EQ(MusicVolumeOption, 8);
  EXPECT_EQ(SoundVolumeOption, 9);
  for (bool asked : QuestionAskedFlags) EXPECT_FALSE(asked);
}

}  // namespace

TEST(SaveFolders, ChainIsMadeUnderTheUserFolderAndMayExistAlready) {
  SaveEnv env;
  EXPECT_TRUE(fs::is_directory(env.save));
  EXPECT_EQ(WStringToUtf8(GameFolder), (env.dir.path() / "Lorvane Games" / "Zemriku").string());
  EXPECT_EQ(WStringToUtf8(SaveFolder), env.save.string());
  EXPECT_EQ(ProfileFilePath(7), (env.save / "Profile07.ls").string());
  EXPECT_EQ(ProfileFilePath(10), (env.save / "Profile10.ls").string());
  EXPECT_EQ(OptionsFilePath(), (env.save / "Options.ls").string());
  // The whole chain exists by now, so the second call must accept present folders instead of
  // treating them as a failure.
  InitSaveFolders();
  EXPECT_TRUE(fs::is_directory(env.save));
}

// The save folder, or the whole chain above it, removed while the game
// runs: the next save makes the folders again and lands.
TEST(SaveFolders, ASaveMakesItsRemovedFolderAgain) {
  for (const char* removed : {"Save", "Zemriku", "Lorvane Games"}) {
    SCOPED_TRACE(removed);
    SaveEnv env;
    FillDistinctProfile();
    CurrentProfileSlot = 2;
    fs::path folder = env.save;
    while (folder.filename() != removed) folder = folder.parent_path();
    fs::remove_all(folder);
    ASSERT_TRUE(SaveProfile());
    ASSERT_TRUE(SaveOptions());
    EXPECT_EQ(ReadFileBytes(env.Profile(2)), DistinctProfileBytes());
    EXPECT_EQ(ReadFileBytes(env.save / "Options.ls"), std::string("\x00\x01\x03\x07\x02\x00\x00\x00", 8));
  }
}

TEST(SaveFolders, FallsBackToTheDataFolderOfTheDesktop) {
  TempDir home;
  // A null value stands for an unset variable. With the other candidates gone, HOME is the one
  // source left for the path.
  ScopedEnv a{"ALLUSERS", nullptr}, b{"ALLUSERSPROFILE", nullptr}, c{"USERPROFILE", nullptr};
  ScopedEnv xdg{"XDG_DATA_HOME", nullptr}, h{"HOME", home.str().c_str()};
  InitSaveFolders();
  EXPECT_TRUE(fs::is_directory(home.path() / ".local/share/Lorvane Games/Zemriku/Save"));
}

TEST(SaveFolders, WithoutAUserFolderNothingIsWrittenAnywhere) {
  ScopedEnv a{"ALLUSERS", nullptr}, b{"ALLUSERSPROFILE", nullptr}, c{"USERPROFILE", nullptr};
  ScopedEnv xdg{"XDG_DATA_HOME", nullptr}, h{"HOME", nullptr};
  InitSaveFolders();
  EXPECT_TRUE(SaveFolder.empty());
  // An empty user folder joined with the game's path would point at the root of the file system,
  // so that place is checked too.
  EXPECT_FALSE(fs::exists("/Lorvane Games"));
  // Slot 1 is a valid slot, so the refusals below come from the missing folder and not from the
  // slot number.
  CurrentProfileSlot = 1;
  EXPECT_FALSE(SaveOptions());
  EXPECT_FALSE(SaveProfile());
  LoadOptions();
  EXPECT_EQ(CurrentProfileSlot, 1);
}

TEST(Options, FirstRunKeepsTheInitialValues) {
  SaveEnv env;
  // With no file to read, LoadOptions leaves the globals alone. The values below are therefore
  // those from program start, and the test needs globals that no earlier test has changed.
  LoadOptions();
  EXPECT_TRUE(CustomCursorOption);
  EXPECT_TRUE(FullScreenOption);
  EXPECT_EQ(MusicVolumeOption, 9);
  EXPECT_EQ(SoundVolumeOption, 10);
  EXPECT_EQ(CurrentProfileSlot, 0);
  EXPECT_EQ(PlayerName, u"Demo");
  EXPECT_EQ(CurrentWayIndex, NoWayChosen);
  EXPECT_FALSE(fs::exists(env.save / "Profile00.ls"));
}

TEST(Options, FileHoldsTheFourOptionsAndTheSlot) {
  SaveEnv env;
  CustomCursorOption = false;
  FullScreenOption = true;
  MusicVolumeOption = 3;
  SoundVolumeOption = 0;
  CurrentProfileSlot = 10;
  ASSERT_TRUE(SaveOptions());
  // The slot takes four bytes, low byte first, so 10 is 0a 00 00 00. The explicit length is needed
  // because the literal starts with a zero byte, which would otherwise end it at once.
  EXPECT_EQ(ReadFileBytes(env.save / "Options.ls"), std::string("\x00\x01\x03\x00\x0a\x00\x00\x00", 8));
  EXPECT_FALSE(fs::exists(env.save / "Options.ls.tmp"));
}

TEST(Options, LoadReadsWhatTheFileHoldsWithinRange) {
  // Each row gives the raw bytes and the values they must load as. Any non-zero byte is true, a
  // volume above 10 becomes 10, absent bytes count as zero, extra bytes are ignored and a slot
  // above 10 becomes 0.
  struct Case {
    std::string bytes;
    bool cursor, full;
    int music, sound, slot;
  } cases[] = {
      {std::string("\x01\x00\x04\x05\x00\x00\x00\x00", 8), true, false, 4, 5, 0},
      {std::string("\x00\x07\x19\x0a\x00\x00\x00\x00", 8), false, true, 10, 10, 0},  // 25 loads 10
      {std::string("\x00\x01\x0b\xff\x00\x00\x00\x00", 8), false, true, 10, 10, 0},
      {std::string("\x01\x01\x02\x06\x00", 5), true, true, 2, 6, 0},              // short: zeros after
      {std::string("\x01\x01", 2), true, true, 0, 0, 0},
      {std::string(), false, false, 0, 0, 0},
      {std::string("\x00\x00\x01\x01\x00\x00\x00\x00\x09\x09", 10), false, false, 1, 1, 0},  // long
      {std::string("\x01\x01\x05\x05\x0b\x00\x00\x00", 8), true, true, 5, 5, 0},  // slot 11 is none
      {std::string("\x01\x01\x05\x05\xff\x00\x00\x00", 8), true, true, 5, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    // The globals keep the values of the row before, so the empty image proves that missing bytes
    // are set to zero and not skipped: the previous row left both switches true, and they must
    // turn false.
    ApplyOptionsImage(c.bytes);
    EXPECT_EQ(CustomCursorOption, c.cursor);
    EXPECT_EQ(FullScreenOption, c.full);
    EXPECT_EQ(MusicVolumeOption, c.music);
    EXPECT_EQ(SoundVolumeOption, c.sound);
    EXPECT_EQ(CurrentProfileSlot, c.slot);
  }
}

TEST(Options, ARememberedSlotLoadsItsProfile) {
  SaveEnv env;
  FillDistinctProfile();
  CurrentProfileSlot = 4;
  ASSERT_TRUE(SaveProfile());
  // These options differ from the profile's on purpose: cursor on and music 10 here, cursor off
  // and music 3 in Profile04.ls. The final checks thus show which of the two files was applied
  // last.
  WriteFileBytes(env.save / "Options.ls", std::string("\x01\x00\x0a\x0a\x04\x00\x00\x00", 8));
  PlayerName = u"Demo";
  CurrentWayIndex = NoWayChosen;
  LoadOptions();
  EXPECT_EQ(CurrentProfileSlot, 4);
  EXPECT_EQ(PlayerName, u"Ay\u0141e");
  EXPECT_EQ(CurrentWayIndex, 3);
  // The profile's own options come last.
  EXPECT_FALSE(CustomCursorOption);
  EXPECT_EQ(MusicVolumeOption, 3);
}

TEST(Profile, FileHoldsEveryFieldAtItsOffset) {
  SaveEnv env;
  FillDistinctProfile();
  CurrentProfileSlot = 2;
  // The image is compared before anything is written, so a layout error can be told from a file
  // error.
  EXPECT_EQ(MakeProfileImage(), DistinctProfileBytes());
  ASSERT_TRUE(SaveProfile());
  EXPECT_EQ(ReadFileBytes(env.save / "Profile02.ls"), DistinctProfileBytes());
  EXPECT_FALSE(fs::exists(env.save / "Profile02.ls.tmp"));
}

TEST(Profile, LoadGivesBackWhatWasSaved) {
  SaveEnv env;
  FillDistinctProfile();
  ProgressRecord saved[WayCount];
  std::copy(std::begin(ProgressRecords), std::end(ProgressRecords), saved);
  // The file comes from the hand-laid bytes and not from SaveProfile, so an offset error shared by
  // saving and loading cannot cancel itself out.
  WriteFileBytes(env.save / "Profile06.ls", DistinctProfileBytes());
  // From here to the load, the globals are given values that differ from the file's, so a field
  // the load forgets to set fails its check.
  for (ProgressRecord& r : ProgressRecords) r = ProgressRecord{};
  CustomCursorOption = true;
  FullScreenOption = false;
  MusicVolumeOption = SoundVolumeOption = 10;
  PlayerName = u"Demo";
  CurrentWayIndex = NoWayChosen;
  std::fill(std::begin(QuestionAskedFlags), std::end(QuestionAskedFlags), false);

  CurrentProfileSlot = 6;
  ASSERT_TRUE(LoadProfile());
  for (int k = 0; k < WayCount; ++k) EXPECT_EQ(ProgressRecords[k], saved[k]) << "way " << k;
  EXPECT_EQ(PlayerName, u"Ay\u0141e");
  EXPECT_EQ(CurrentWayIndex, 3);
  EXPECT_FALSE(CustomCursorOption);
  EXPECT_TRUE(FullScreenOption);
  EXPECT_EQ(MusicVolumeOption, 3);
  EXPECT_EQ(SoundVolumeOption, 7);
  for (int i = 0; i < QuestionCount; ++i) EXPECT_EQ(QuestionAskedFlags[i], i % 4 == 3) << i;
  EXPECT_EQ(MakeProfileImage(), DistinctProfileBytes());
}

TEST(Profile, DemoInSlotOne) {
  SaveEnv env;
  CurrentProfileSlot = 1;
  ASSERT_TRUE(SaveProfile());
  std::string bytes = ReadFileBytes(env.save / "Profile01.ls");
  ASSERT_EQ(bytes.size(), 801u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\x01\x09\x0a\x00\x00\x00\x00", 8));
  EXPECT_EQ(bytes.substr(8, 32), std::string("D\0e\0m\0o\0", 8) + std::string(24, '\0'));
  // NoWayChosen is stored as the byte 255, outside the valid ways 0 to 4.
  EXPECT_EQ(bytes[750], '\xff');
}

TEST(Profile, AMissingFileGivesAFreshProfileThatKeepsTheName) {
  SaveEnv env;
  FillDistinctProfile();
  CurrentProfileSlot = 5;
  // False does not mean that nothing happened: the globals still hold a usable fresh profile, and
  // only the name survives from before.
  EXPECT_FALSE(LoadProfile());
  ExpectFreshProfile();
  EXPECT_EQ(PlayerName, u"Ay\u0141e");
  EXPECT_TRUE(FullScreenOption);
  // Loading must not create the missing file; that is left to the next save.
  EXPECT_TRUE(fs::is_empty(env.save));
}

TEST(Profile, SlotZeroAndSlotsPastTenAreNeverWritten) {
  SaveEnv env;
  // Zero stands for no slot, 11 is the first number past the last slot, and 255 is the largest
  // value the byte-sized slot can hold.
  for (int slot : {0, 11, 255}) {
    CurrentProfileSlot = static_cast<uint8_t>(slot);
    EXPECT_FALSE(SaveProfile()) << slot;
    // Filled again on each pass, so the load has old progress to clear even when it refuses the
    // slot.
    FillDistinctProfile();
    EXPECT_FALSE(LoadProfile()) << slot;
    ExpectFreshProfile();
  }
  EXPECT_TRUE(fs::is_empty(env.save));
}

TEST(Profile, WrongSizesAreKeptAsideAndGiveAFreshProfile) {
  struct Case {
    size_t size;
    bool nameRead;
  } cases[] = {{0, false}, {7, false}, {8, false}, {39, false}, {40, true},
               {500, true}, {750, true}, {800, true}, {802, true}, {900, true}, {4096, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    SaveEnv env;
    std::string stored = DistinctProfileBytes();
    stored.resize(c.size, '\x5a');
    WriteFileBytes(env.Profile(3), stored);
    FillDistinctProfile();
    PlayerName = u"Kept";
    FullScreenOption = false;
    CurrentProfileSlot = 3;

    EXPECT_FALSE(LoadProfile());
    ExpectFreshProfile();
    EXPECT_EQ(PlayerName, c.nameRead ? u"Ay\u0141e" : u"Kept");
    EXPECT_EQ(FullScreenOption, c.size >= 8);
    EXPECT_FALSE(fs::exists(env.Profile(3)));
    fs::path aside = env.Profile(3).string() + ".damaged";
    EXPECT_EQ(ReadFileBytes(aside), stored);
    EXPECT_NE(env.LogText().find("Profile03.ls.damaged"), std::string::npos);
    // Its real size, also past what the reader takes in.
    EXPECT_NE(env.LogText().find("is damaged (" + std::to_string(c.size) + " bytes instead of 801)"),
              std::string::npos)
        << env.LogText();

    // The fresh profile is saved without touching the damaged one.
    ASSERT_TRUE(SaveProfile());
    EXPECT_EQ(fs::file_size(env.Profile(3)), 801u);
    EXPECT_EQ(ReadFileBytes(aside), stored);
  }
}

TEST(Profile, EachDamagedCopyIsKept) {
  SaveEnv env;
  CurrentProfileSlot = 8;
  for (const char* bytes : {"first", "second", "third"}) {
    // The load has moved the previous file away, so each write makes a new one. Copies set aside
    // earlier must not be replaced, hence the counted names.
    WriteFileBytes(env.Profile(8), bytes);
    EXPECT_FALSE(LoadProfile());
  }
  std::string base = env.Profile(8).string();
  EXPECT_EQ(ReadFileBytes(base + ".damaged"), "first");
  EXPECT_EQ(ReadFileBytes(base + ".damaged-2"), "second");
  EXPECT_EQ(ReadFileBytes(base + ".damaged-3"), "third");
}

TEST(Profile, ADamagedFileThatCannotBeMovedIsNotOverwritten) {
  SaveEnv env;
  std::string base = env.Profile(1).string();
  WriteFileBytes(base + ".damaged", "x");
  // Together with the plain .damaged name this takes 99 names, the numbers running up to 99, so no
  // name is left for the move.
  for (int n = 2; n <= 99; ++n) WriteFileBytes(base + ".damaged-" + std::to_string(n), "x");
  WriteFileBytes(base, "torn");
  CurrentProfileSlot = 1;
  EXPECT_FALSE(LoadProfile());
  // Saving now would destroy the only copy of the damaged file, so the save has to fail until the
  // file can be moved.
  EXPECT_FALSE(SaveProfile());
  EXPECT_EQ(ReadFileBytes(base), "torn");
  EXPECT_NE(env.LogText().find("ERROR    LoadProfile: Cannot move damaged profile"), std::string::npos);

  // Once there is room, the next save moves it aside and writes.
  fs::remove(base + ".damaged-50");
  EXPECT_TRUE(SaveProfile());
  EXPECT_EQ(ReadFileBytes(base + ".damaged-50"), "torn");
  EXPECT_EQ(fs::file_size(base), 801u);
}

TEST(Profile, UnreadableFileIsKeptAside) {
  SaveEnv env;
  fs::create_directory(env.Profile(9));  // opens, but cannot be read
  CurrentProfileSlot = 9;
  EXPECT_FALSE(LoadProfile());
  ExpectFreshProfile();
  // Moving by rename works on a folder as well as on a file, which frees the name for the save
  // that follows.
  EXPECT_TRUE(fs::is_directory(env.Profile(9).string() + ".damaged"));
  EXPECT_TRUE(SaveProfile());
}

TEST(Profile, LoadedValuesAreClampedToTheirRanges) {
  // Each row puts a few bytes into an all-zero image and checks the one global they decode to. The
  // offsets follow the file layout: 40 + 142 * 4 + 141 = 749 is the last rating of the last way,
  // and 751 + 49 = 800 the last byte.
  struct Case {
    const char* what;
    size_t offset;
    std::string bytes;
    void (*check)();
  } cases[] = {
      {"music above 10", 2, "\x0b", [] { EXPECT_EQ(MusicVolumeOption, 10); }},
      {"sound 255", 3, "\xff", [] { EXPECT_EQ(SoundVolumeOption, 10); }},
      {"cursor any non-zero", 0, "\x80", [] { EXPECT_TRUE(CustomCursorOption); }},
      {"rating 4", 40 + 102, "\x04", [] { EXPECT_EQ(ProgressRecords[0].rating[0], 3); }},
      {"rating 255 last level of way 4", 40 + 142 * 4 + 141, "\xff",
       [] { EXPECT_EQ(ProgressRecords[4].rating[39], 3); }},
      {"levels completed 41", 40 + 16, std::string("\x29\0\0\0", 4),
       [] { EXPECT_EQ(ProgressRecords[0].levelsCompleted, 40u); }},
      {"levels completed 2^32-1", 40 + 142 + 16, "\xff\xff\xff\xff",
       [] { EXPECT_EQ(ProgressRecords[1].levelsCompleted, 40u); }},
      {"coins -5", 40 + 12, "\xfb\xff\xff\xff", [] { EXPECT_EQ(ProgressRecords[0].coins, 0); }},
      {"coins INT_MIN", 40 + 12, std::string("\0\0\0\x80", 4), [] { EXPECT_EQ(ProgressRecords[0].coins, 0); }},
      {"coins INT_MAX kept", 40 + 12, "\xff\xff\xff\x7f", [] { EXPECT_EQ(ProgressRecords[0].coins, INT_MAX); }},
      {"way 5", 750, "\x05", [] { EXPECT_EQ(CurrentWayIndex, NoWayChosen); }},
      {"way 254", 750, "\xfe", [] { EXPECT_EQ(CurrentWayIndex, NoWayChosen); }},
      {"way 4 kept", 750, "\x04", [] { EXPECT_EQ(CurrentWayIndex, 4); }},
      {"flag byte 2", 751 + 49, "\x02", [] { EXPECT_TRUE(QuestionAskedFlags[49]); }},
      {"name of 16 units keeps 15", 8, "ABCDEFGHIJKLMNOP", [] { EXPECT_EQ(PlayerName, u"ABCDEFGHIJKLMNO"); }},
      {"name stops at the first zero", 8, std::string("Z\0o\0\0\0X\0Y\0", 10), [] { EXPECT_EQ(PlayerName, u"Zo"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes(801, '\0');
    // Only the 16-letter name matches this test. Its letters are spread over the low bytes of 16
    // units, which fills the whole 32-byte field with no zero at its end; the other rows are
    // copied in as they are.
    if (c.offset == 8 && c.bytes.size() == 16) {
      for (size_t i = 0; i < 16; ++i) bytes[8 + 2 * i] = c.bytes[i];
    } else {
      bytes.replace(c.offset, c.bytes.size(), c.bytes);
    }
    // A value out of range is corrected but does not make the image damaged: the call still
    // reports success, unlike for a wrong size.
    EXPECT_TRUE(ApplyProfileImage(bytes));
    c.check();
  }
}

TEST(Profile, ANameTooLongInMemoryIsCutToFitItsField) {
  PlayerName = u"ABCDEFGHIJKLMNOPQRST";
  std::string bytes = MakeProfileImage();
  ASSERT_EQ(bytes.size(), 801u);
  // Of the 20 letters 15 are kept. The last one, O, is unit 14 at offset 8 + 2 * 14 = 36, and the
  // unit at 38 stays zero to end the name.
  EXPECT_EQ(bytes.substr(36, 4), std::string("O\0\0\0", 4));
  EXPECT_TRUE(ApplyProfileImage(bytes));
  EXPECT_EQ(PlayerName, u"ABCDEFGHIJKLMNO");
}

TEST(ProfileName, ReadsOnlyTheNameOfAStoredSlot) {
  SaveEnv env;
  FillDistinctProfile();
  CurrentProfileSlot = 2;
  ASSERT_TRUE(SaveProfile());
  // One byte short of the end of the name field, so no name is read.
  WriteFileBytes(env.Profile(4), std::string(39, 'x'));
  // Only 42 bytes long, so no valid profile, yet the name field is complete and that is enough for
  // a listing.
  WriteFileBytes(env.Profile(5), std::string("\0\0\0\0\0\0\0\0K\0i\0", 12) + std::string(30, '\0'));
  // Set to values that none of the files hold, so the checks at the end show that reading names
  // leaves the loaded player alone.
  PlayerName = u"Other";
  CurrentWayIndex = 1;
  struct Case {
    int slot;
    WString name;
  } cases[] = {{2, u"Ay\u0141e"}, {1, u""}, {4, u""}, {5, u"Ki"}, {0, u""}, {11, u""}, {-1, u""}};
  for (const Case& c : cases) EXPECT_EQ(ReadProfileName(c.slot), c.name) << "slot " << c.slot;
  EXPECT_EQ(PlayerName, u"Other");
  EXPECT_EQ(CurrentWayIndex, 1);
  EXPECT_TRUE(fs::exists(env.Profile(4)));  // listing never moves files
}

TEST(CurrentRecord, IsACopyOfTheChosenWayOrZeros) {
  FillDistinctProfile();
  CurrentWayIndex = NoWayChosen;
  EXPECT_EQ(GetCurrentRecord(), ProgressRecord{});
  CurrentWayIndex = 2;
  ProgressRecord copy = GetCurrentRecord();
  EXPECT_EQ(copy, ProgressRecords[2]);
  // GetCurrentRecord returns a copy, so this change must not reach the table until
  // SetCurrentRecord writes it back.
  copy.coins = 1;
  EXPECT_NE(ProgressRecords[2].coins, 1);
  SetCurrentRecord(copy);
  EXPECT_EQ(ProgressRecords[2], copy);
  // The neighbouring record still holds its filled value, so only the chosen way was written.
  EXPECT_EQ(ProgressRecords[1].coins, 0x01020304 * 2);
}

TEST(CurrentRecord, WritingBackWithoutAWayStopsTheProgram) {
  // One past the last way, so the range itself is tested and not just the NoWayChosen value. The
  // exit happens in the child process of the death test.
  CurrentWayIndex = 5;
  EXPECT_EXIT(SetCurrentRecord(ProgressRecord{}), testing::ExitedWithCode(3), "");
}

namespace {
// Runs between writing and renaming, in the child process. Code 42 says the temporary file was
// already complete and 43 that it was not. _exit skips exit handlers and buffer flushing, much as
// a crash would.
[[noreturn]] void DieBeforeRename(const std::string& tempPath) {
  // The new image is complete in the temporary file when the crash comes.
  _exit(ReadFileBytes(tempPath) == DistinctProfileBytes() ? 42 : 43);
}
}  // namespace

TEST(AtomicSave, ACrashBeforeTheRenameLeavesTheOldFile) {
  SaveEnv env;
  CurrentProfileSlot = 7;
  ASSERT_TRUE(SaveProfile());
  std::string old = ReadFileBytes(env.Profile(7));
  // The block runs in a child process, so the filled profile and the hook never reach the parent,
  // whose globals still match the old file. Only the temporary file on disk is left behind.
  EXPECT_EXIT(
      {
        FillDistinctProfile();
        SetBeforeRenameHook(DieBeforeRename);
        SaveProfile();
      },
      testing::ExitedWithCode(42), "");
  EXPECT_EQ(ReadFileBytes(env.Profile(7)), old);
  ASSERT_TRUE(LoadProfile());
  EXPECT_EQ(PlayerName, u"Demo");

  // The next save replaces the leftover temporary file.
  FillDistinctProfile();
  ASSERT_TRUE(SaveProfile());
  EXPECT_EQ(ReadFileBytes(env.Profile(7)), DistinctProfileBytes());
  EXPECT_FALSE(fs::exists(env.Profile(7).string() + ".tmp"));
}

TEST(AtomicSave, AFailedWriteLeavesTheOldFileAndIsLogged) {
  // Each row breaks one step of a save, undoes the damage, and names the log line expected for
  // that step.
  struct Case {
    const char* what;
    void (*breakIt)(const fs::path& save);
    void (*mendIt)(const fs::path& save);
    const char* logged;
  } cases[] = {
      {"disk full",
       [](const fs::path&) {
         // Going over the limit raises SIGXFSZ, which ends the process by default; when it is
         // ignored, the write returns an error instead.
         signal(SIGXFSZ, SIG_IGN);
         // 700 is below the 801 bytes of a profile, so the write stops partway. Only the soft
         // limit is lowered, because an unprivileged process could not raise the hard one again.
         rlimit limit{700, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       [](const fs::path&) {
         rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       "ERROR    SaveProfile: Cannot write"},
      {"temporary file cannot be made",
       [](const fs::path& save) { fs::create_directories(save / "Profile01.ls.tmp" / "x"); },
       [](const fs::path& save) { fs::remove_all(save / "Profile01.ls.tmp"); },
       "ERROR    SaveProfile: Cannot create"},
      {"rename refused",
       [](const fs::path& save) {
         // The real save is parked under another name while a non-empty folder takes its place,
         // since a file cannot be renamed over a folder. mendIt brings it back.
         fs::rename(save / "Profile01.ls", save / "keep");
         fs::create_directories(save / "Profile01.ls" / "x");
       },
       [](const fs::path& save) {
         fs::remove_all(save / "Profile01.ls");
         fs::rename(save / "keep", save / "Profile01.ls");
       },
       "ERROR    SaveProfile: Cannot replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveEnv env;
    CurrentProfileSlot = 1;
    PlayerName = u"Old";
    ASSERT_TRUE(SaveProfile());
    std::string old = ReadFileBytes(env.Profile(1));
    // Changes the state after the first save, so an old file that was wrongly replaced would
    // differ from the bytes kept in old.
    FillDistinctProfile();
    c.breakIt(env.save);
    EXPECT_FALSE(SaveProfile());
    c.mendIt(env.save);
    // Has to come after mendIt, because in the rename case the old file is back under its own name
    // only then.
    EXPECT_EQ(ReadFileBytes(env.Profile(1)), old);
    // A failed save must clean up its temporary file; in the second case it is mendIt that removes
    // the folder there.
    EXPECT_FALSE(fs::exists(env.Profile(1).string() + ".tmp"));
    EXPECT_NE(env.LogText().find(c.logged), std::string::npos) << env.LogText();
  }
}

TEST(AtomicSave, OptionsFileIsReplacedWhole) {
  SaveEnv env;
  WriteFileBytes(env.save / "Options.ls", std::string(20, '\x07'));  // an older, longer file
  CurrentProfileSlot = 2;
  ASSERT_TRUE(SaveOptions());
  // Exactly 8 bytes: had the old file been written over in place, 12 of its 20 bytes would be left
  // at the end.
  EXPECT_EQ(ReadFileBytes(env.save / "Options.ls"), std::string("\x01\x01\x09\x0a\x02\x00\x00\x00", 8));
  EXPECT_TRUE(env.LogText().empty());  // success writes no log line
}

// What a hostile user can put at a save's name: reading never blocks, the
// thing is set aside like a damaged save, and the next save is a plain file.
TEST(HostileSaves, ASaveThatIsNoPlainFileIsSetAsideAndTheNextSaveIsAFile) {
  for (const FileKindCase& c : HostileFileKinds()) {
    for (const bool profile : {false, true}) {
      SaveEnv env;
      const fs::path path = profile ? env.Profile(3) : fs::path(OptionsFilePath());
      MakeFileKind(path, c.kind);
      CurrentProfileSlot = 3;
      // Differs from the starting volume of 9, so the check after LoadOptions shows that an
      // unreadable file changes nothing.
      MusicVolumeOption = 4;
      if (profile) {
        EXPECT_FALSE(LoadProfile()) << c.name;
        ExpectFreshProfile();
        EXPECT_TRUE(SaveProfile()) << c.name;
      } else {
        LoadOptions();
        EXPECT_EQ(MusicVolumeOption, 4) << c.name;
        EXPECT_TRUE(SaveOptions()) << c.name;
      }
      const std::string who = profile ? "LoadProfile" : "LoadOptions";
      EXPECT_NE(env.LogText().find("WARNING  " + who + ": \"" + path.string() + "\" is not a regular file"),
                std::string::npos)
          << c.name << "\n" << env.LogText();
      // symlink_status looks at the name itself. A plain status would follow a link and accept its
      // target as the regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.name;
      EXPECT_EQ(fs::file_size(path), profile ? ProfileFileSize : OptionsFileSize) << c.name;
      EXPECT_TRUE(fs::exists(fs::symlink_status(path.string() + ".damaged"))) << c.name;
      // What a link pointed at is left as it was.
      if (c.kind == FileKind::LinkToFifo) {
        EXPECT_TRUE(fs::is_fifo(path.string() + ".target"));
      } else if (c.kind == FileKind::LinkToFolder) {
        EXPECT_TRUE(fs::is_directory(path.string() + ".target"));
      }
    }
  }
}

TEST(HostileSaves, ALinkToAPlainSaveIsReadAndThenReplacedNotWrittenThrough) {
  SaveEnv env;
  TempDir elsewhere;
  const fs::path outside = elsewhere.path() / "options";
  const std::string stored("\x00\x00\x03\x04\x00\x00\x00\x00", 8);
  WriteFileBytes(outside, stored);
  // A link to a regular file counts as a readable save, unlike the links to a pipe or a folder in
  // the test above.
  fs::create_symlink(outside, OptionsFilePath());
  LoadOptions();
  EXPECT_EQ(MusicVolumeOption, 3);
  // Changed before saving, so a save that wrote through the link would alter the outside file and
  // fail the comparison.
  MusicVolumeOption = 6;
  EXPECT_TRUE(SaveOptions());
  EXPECT_EQ(ReadFileBytes(outside), stored);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(OptionsFilePath())));
}

TEST(HostileSaves, ALinkAtATemporaryNameNeverWritesItsTarget) {
  for (const bool profile : {false, true}) {
    SaveEnv env;
    TempDir elsewhere;
    const fs::path outside = elsewhere.path() / "precious";
    WriteFileBytes(outside, "keep me");
    CurrentProfileSlot = 2;
    const std::string save = profile ? env.Profile(2).string() : OptionsFilePath();
    // Opening the temporary name in the ordinary way would follow this link and overwrite the
    // outside file, so the save has to get rid of the link first.
    fs::create_symlink(outside, save + ".tmp");
    EXPECT_TRUE(profile ? SaveProfile() : SaveOptions());
    EXPECT_EQ(ReadFileBytes(outside), "keep me") << profile;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save))) << profile;
    EXPECT_EQ(ReadFileBytes(save), profile ? MakeProfileImage() : MakeOptionsImage());
    EXPECT_FALSE(fs::exists(fs::symlink_status(save + ".tmp"))) << profile;
  }
}
