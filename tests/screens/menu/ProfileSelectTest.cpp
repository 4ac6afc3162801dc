// The profile selection: the first run, typing a name, beginning with the
// button or Enter, passing on with a remembered slot, choosing another
// profile from the menu and deleting one.
#include "screens/menu/MenuSupport.h"

using namespace menu_test;

namespace {

// Runs the profile selection against real profile files in a scratch user folder and follows its
// result into the menu. StoreProfile prepares files through the game's own save code, and the
// tests then open the scene with a chosen CurrentProfileSlot: 0 stays on the first-run page, while
// a remembered slot passes straight on to the menu. The outcome is checked in the globals and in
// the bytes on disk. Rows count from 0 and slots from 1, so row 0 belongs to Profile01.ls.
class Profiles : public MenuRun {
 protected:
  // A profile file in a slot, written as the game writes it.
  void StoreProfile(int slot, const WString& name, std::int32_t wayZeroCoins, std::uint8_t music = 9) {
    CurrentProfileSlot = static_cast<std::uint8_t>(slot);
    PlayerName = name;
    MusicVolumeOption = music;
    ProgressRecords[0].coins = wayZeroCoins;
    // SaveProfile writes whatever the globals hold, so they are filled first. A failed ASSERT in a
    // helper ends only the helper, and the calling test goes on.
    ASSERT_TRUE(SaveProfile());
    // Clears the globals again, so values seen later must have come from the file. It also sets
    // the slot back to 0, so a test must choose its slot after the last StoreProfile.
    ResetPlayer();
  }
  // Passes the first opening with a remembered slot, then comes back from
  // the menu's change-player button.
  void OpenFromMenu(int slot) {
    CurrentProfileSlot = static_cast<std::uint8_t>(slot);
    Open(SceneId::ProfileSelect);
    ASSERT_EQ(CurrentSceneId, Id(SceneId::Menu));
    // No Settle is needed, because the menu's opening page takes clicks from its first frame.
    Click(ChangePlayerSpot);
    ASSERT_TRUE(RunUntil(SceneId::ProfileSelect));
    Frame();
  }
  WString Caption(int row) { return profile.Row(row).GetCaption().GetText(); }
  // The 16-bit name field at byte 8 of a profile file.
  std::string StoredNameBytes(const std::string& file, std::size_t units) {
    // Each UTF-16 unit takes two bytes, so a name of three units is six bytes.
    return SavedFile(file).substr(8, units * 2);
  }
};

TEST_F(Profiles, FirstRunListsNewPlayersAndBeginsOnlyWithAVisibleName) {
  Open(SceneId::ProfileSelect);
  ASSERT_EQ(profile.GetMode(), ProfileSelectMode::FirstRun);
  EXPECT_EQ(CurrentProfileSlot, 1);
  for (int row = 0; row < ProfileRowCount; ++row) {
    EXPECT_EQ(Caption(row), u"New player") << row;
    EXPECT_FALSE(profile.DeleteButton(row).IsVisible()) << row;
  }
  EXPECT_FALSE(profile.BeginButton().IsVisible());
  // Spaces are accepted into the name but do not bring up the begin button; the "x" that follows
  // makes the name "   x", which does.
  Type("   ");
  Frame();
  EXPECT_EQ(profile.GetTypedName(), u"   ");
  EXPECT_FALSE(profile.BeginButton().IsVisible());
  Type("x");
  Frame();
  EXPECT_TRUE(profile.BeginButton().IsVisible());
  EXPECT_TRUE(profile.BeginButton().IsEnabled());
}

TEST_F(Profiles, TypingKeepsFifteenCharactersOfTheAllowedRanges) {
  struct Case {
    const char* what;
    const char* typed;
    int backspaces;
    std::u16string name;
  };
  // Of the seventeen letters typed in the third row, the last two are refused. In the second row
  // the literal is split before "b" because a hex escape takes in every hex digit that follows,
  // and "b" is one.
  const Case cases[] = {
      {"Cyrillic Zhe is taken", "\xD0\x96uk", 0, u"\u0416uk"},
      {"em dash and A with macron are not", "a\xE2\x80\x94\xC4\x80" "b", 0, u"ab"},
      {"the sixteenth character is refused", "abcdefghijklmnopq", 0, u"abcdefghijklmno"},
      {"Backspace takes the last one", "ab", 1, u"a"},
      {"Backspace on an empty name", "", 1, u""},
  };
  Open(SceneId::ProfileSelect);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (!profile.GetTypedName().empty()) Key(8);
    Type(c.typed);
    for (int i = 0; i < c.backspaces; ++i) Key(8);
    EXPECT_EQ(profile.GetTypedName(), c.name);
  }
  // The field shows the name with the caret, then without it.
  while (!profile.GetTypedName().empty()) Key(8);
  Type("Ann");
  // The caret blinks, so the test waits for each state up to a limit instead of counting on a
  // fixed frame. The exact comparison after each loop fails if that state never came.
  for (int i = 0; i < 120 && profile.NameField().GetText() != u"Ann|"; ++i) Frame();
  EXPECT_EQ(profile.NameField().GetText(), u"Ann|");
  for (int i = 0; i < 60 && profile.NameField().GetText() != u"Ann"; ++i) Frame();
  EXPECT_EQ(profile.NameField().GetText(), u"Ann");
}

TEST_F(Profiles, EnterBeginsSlotOneKeepingAnEarlierFileUnderTheNewName) {
  // Left from an earlier installation: progress and a quieter music.
  StoreProfile(1, u"Old", 1234, 3);
  Open(SceneId::ProfileSelect);
  ASSERT_EQ(profile.GetMode(), ProfileSelectMode::FirstRun);
  // The slot is 0 after StoreProfile, so this counts as a first run and the row does not show the
  // name "Old", although the file exists.
  EXPECT_EQ(Caption(0), u"New player");
  Type("Ann");
  Frame();
  Key(13);
  ASSERT_TRUE(RunUntil(SceneId::Menu, 3));
  EXPECT_EQ(PlayerName, u"Ann");
  // The coins and the music volume come from the old file, and only the name is replaced by the
  // typed one.
  EXPECT_EQ(ProgressRecords[0].coins, 1234);
  EXPECT_EQ(MusicVolume, 3);
  // Reads four units, the three letters and the zero after them. The low byte of each unit comes
  // first, and the explicit length of 8 keeps the zero bytes in the expected string.
  EXPECT_EQ(StoredNameBytes("Profile01.ls", 4), std::string("A\0n\0n\0\0\0", 8));
  // The menu writes the options with the slot.
  EXPECT_EQ(SavedFile("Options.ls").substr(2, 3), std::string("\x03\x0a\x01", 3));
  EXPECT_EQ(menu.PlayerLine().GetText(), u"Player: Ann");
}

TEST_F(Profiles, ARememberedSlotPassesToTheMenuAfterOneFrame) {
  StoreProfile(2, u"Bob", 77);
  CurrentProfileSlot = 2;
  // Open runs a single frame, and that is enough to load the slot's profile and reach the menu.
  Open(SceneId::ProfileSelect);
  EXPECT_EQ(CurrentSceneId, Id(SceneId::Menu));
  EXPECT_EQ(PlayerName, u"Bob");
  EXPECT_EQ(ProgressRecords[0].coins, 77);
}

TEST_F(Profiles, FromTheMenuAnotherRowBeginsUnderTheEditedName) {
  StoreProfile(1, u"Ann", 100);
  StoreProfile(2, u"Bob", 200);
  OpenFromMenu(1);
  ASSERT_EQ(profile.GetMode(), ProfileSelectMode::Choose);
  EXPECT_EQ(profile.GetSelectedRow(), 0);
  EXPECT_EQ(profile.GetTypedName(), u"Ann");
  EXPECT_EQ(Caption(1), u"Bob");
  EXPECT_EQ(Caption(2), u"New player");
  for (int row = 0; row < 3; ++row) EXPECT_EQ(profile.DeleteButton(row).IsVisible(), row < 2) << row;

  Click(RowSpot(1));
  EXPECT_EQ(profile.GetTypedName(), u"Bob");
  // Selecting the row put "Bob" into the name field; Backspace leaves "Bo", and the typed letter
  // makes "Box".
  Key(8);
  Type("x");
  Frame();
  Click(BeginSpot);
  ASSERT_TRUE(RunUntil(SceneId::Menu, 3));
  EXPECT_EQ(CurrentProfileSlot, 2);
  EXPECT_EQ(PlayerName, u"Box");
  EXPECT_EQ(ProgressRecords[0].coins, 200);
  EXPECT_EQ(StoredNameBytes("Profile02.ls", 3), std::string("B\0o\0x\0", 6));
  // Ann's row was selected at the opening, yet the edit must reach only the file of the row chosen
  // at the end.
  EXPECT_EQ(StoredNameBytes("Profile01.ls", 3), std::string("A\0n\0n\0", 6));
  // The fifth byte of the options file holds the current slot.
  EXPECT_EQ(static_cast<int>(SavedFile("Options.ls")[4]), 2);
}

TEST_F(Profiles, SlotsOutsideTheTenSelectTheFirstRow) {
  StoreProfile(1, u"Ann", 100);
  OpenFromMenu(1);
  // Valid slots are 1 to 10, so these are the values just outside both ends and the largest a byte
  // can hold. OpenFromMenu has already used up the first opening, so even slot 0 now finds Ann's
  // stored profile in row 0.
  for (std::uint8_t slot : {0, 11, 255}) {
    SCOPED_TRACE(static_cast<int>(slot));
    CurrentProfileSlot = slot;
    CLEngine::RunScene(Id(SceneId::ProfileSelect));
    Frame();
    EXPECT_EQ(profile.GetSelectedRow(), 0);
    EXPECT_EQ(profile.GetTypedName(), u"Ann");
    Click(BeginSpot);
    ASSERT_TRUE(RunUntil(SceneId::Menu, 3));
    // Beginning from row 0 replaces the invalid number with slot 1.
    EXPECT_EQ(CurrentProfileSlot, 1);
  }
}

TEST_F(Profiles, DeletingTheCurrentProfileRemovesItsFileUntilTheNextSave) {
  StoreProfile(1, u"Ann", 100);
  StoreProfile(2, u"Bob", 200);
  OpenFromMenu(1);
  Click(DeleteSpot(0));
  EXPECT_FALSE(fs::exists(SaveDir() / "Profile01.ls"));
  EXPECT_TRUE(fs::exists(SaveDir() / "Profile02.ls"));
  EXPECT_EQ(Caption(0), u"New player");
  EXPECT_FALSE(profile.DeleteButton(0).IsVisible());
  EXPECT_TRUE(profile.DeleteButton(1).IsVisible());
  // Deleting the selected row also empties the name field, and without a visible name the begin
  // button goes away.
  EXPECT_EQ(profile.GetTypedName(), u"");
  EXPECT_FALSE(profile.BeginButton().IsVisible());
  // The profile in memory stays the current one: the exit writes it back.
  EXPECT_EQ(CurrentProfileSlot, 1);
  EXPECT_EQ(PlayerName, u"Ann");
  // The name written comes from PlayerName, not from the emptied field, so the file returns under
  // "Ann".
  ASSERT_TRUE(SaveProfile());
  EXPECT_EQ(StoredNameBytes("Profile01.ls", 3), std::string("A\0n\0n\0", 6));
}

}  // namespace
