// The main menu's pages: navigation, the fade and the click threshold, the
// opening page, the music across scenes, and the options page.
#include "screens/menu/MenuSupport.h"

using namespace menu_test;

namespace {

// Exercises the main menu's pages by opening the menu scene on a chosen page, clicking fixed
// spots, and reading the current page, frame alphas, next scene and option globals. OpenOn sets
// the globals that pick the page before it starts the scene, then waits out the fade, so tests
// about the fade itself step the frames by hand. Option changes go from a widget to its global and
// the engine, and to the file when the menu is next opened.
class MenuPages : public MenuRun {
 protected:
  void OpenOn(MenuPage page, std::uint8_t way = NoWayChosen) {
    CurrentWayIndex = way;
    MenuRequestedPage = page;
    Open(SceneId::Menu);
    Settle();
  }
  bool HideMouse() { return engine->System_GetStateBool(EngineBoolState::HideMouse); }
};

TEST_F(MenuPages, EveryButtonLeadsWhereItShould) {
  struct Case {
    const char* what;
    MenuPage from;
    std::uint8_t way;
    Spot click;
    MenuPage page;            // the current page afterwards
    std::uint32_t nextScene;  // 0: the menu stays
  };
  const Case cases[] = {
      {"play without a way", MenuPage::Main, NoWayChosen, PlaySpot, MenuPage::Way, 0},
      {"play with a way", MenuPage::Main, 1, PlaySpot, MenuPage::Level, 0},
      {"options", MenuPage::Main, NoWayChosen, OptionsSpot, MenuPage::Options, 0},
      {"credits", MenuPage::Main, NoWayChosen, CreditsSpot, MenuPage::Main, Id(SceneId::Authors)},
      {"exit", MenuPage::Main, NoWayChosen, ExitSpot, MenuPage::Main, Id(SceneId::Splash)},
      {"change player", MenuPage::Main, NoWayChosen, ChangePlayerSpot, MenuPage::Main,
       Id(SceneId::ProfileSelect)},
      {"options back", MenuPage::Options, NoWayChosen, OptionsBackSpot, MenuPage::Main, 0},
      {"way 2", MenuPage::Way, NoWayChosen, WaySpot(2), MenuPage::Level, 0},
      {"way back", MenuPage::Way, NoWayChosen, WayBackSpot, MenuPage::Main, 0},
      {"map to the main page", MenuPage::Level, 0, MapToMainSpot, MenuPage::Main, 0},
      {"map to the ways", MenuPage::Level, 0, MapToWaySpot, MenuPage::Way, 0},
  };
  // Reopening the menu for each case also undoes the previous one, which may have set a next
  // scene. The checks come right after the click, while the menu is still the current scene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenOn(c.from, c.way);
    ASSERT_EQ(menu.GetPage(), c.from);
    Click(c.click);
    EXPECT_EQ(menu.GetPage(), c.page);
    EXPECT_EQ(menu.GetNextScene(), c.nextScene);
  }
  // The last way chosen is the one the map shows.
  OpenOn(MenuPage::Way);
  Click(WaySpot(2));
  EXPECT_EQ(CurrentWayIndex, 2);
  EXPECT_EQ(menu.LevelHeading().GetText(), CLXMLConfig::GetTranslation("menu_level_way", 2));
  // A page that has just been opened by a click ignores clicks early in its fade, so each page
  // change here needs a Settle before the next click.
  Settle();
  Click(MapToWaySpot);
  Settle();
  Click(WaySpot(0));
  EXPECT_EQ(CurrentWayIndex, 0);
  EXPECT_EQ(menu.LevelHeading().GetText(), CLXMLConfig::GetTranslation("menu_level_way", 0));
}

TEST_F(MenuPages, PagesCrossFadeAndTakeClicksFromTheTenthStep) {
  for (int releaseStep : {9, 10}) {
    SCOPED_TRACE(releaseStep);
    OpenOn(MenuPage::Main);
    Click(OptionsSpot);
    PressAt(OptionsBackSpot);  // step 1
    // The frame that releases the options click already brings the new page to alpha 10, and the
    // press on the back button brings it to 20. Seven more frames then give 90 and eight give 100.
    // The press falls below the threshold in both passes, so it is the moment of release that
    // decides whether the click counts.
    Frames(releaseStep - 2);
    EXPECT_EQ(menu.PageFrame(MenuPage::Options).GetAlpha(), 10 * releaseStep);
    EXPECT_EQ(menu.PageFrame(MenuPage::Main).GetAlpha(), 255 - 10 * releaseStep);
    Release();
    EXPECT_EQ(menu.GetPage(), releaseStep == 10 ? MenuPage::Main : MenuPage::Options);
  }
  // A whole change takes 26 steps.
  OpenOn(MenuPage::Main);
  Click(OptionsSpot);
  // One step from the click's release plus these 24 makes 25 steps, so 250 and 5. The next step
  // stops at 255 and 0 instead of running on to 260 and -5.
  Frames(24);
  EXPECT_EQ(menu.PageFrame(MenuPage::Options).GetAlpha(), 250);
  EXPECT_EQ(menu.PageFrame(MenuPage::Main).GetAlpha(), 5);
  Frame();
  EXPECT_EQ(menu.PageFrame(MenuPage::Options).GetAlpha(), 255);
  EXPECT_EQ(menu.PageFrame(MenuPage::Main).GetAlpha(), 0);
}

TEST_F(MenuPages, TheOpeningPageIsShownAndTakesClicksAtOnce) {
  engine->MoveMouse(OptionsSpot.x, OptionsSpot.y);
  // RunScene is called directly because Open would also run the first frame, and the alpha must be
  // seen before it. The pointer is already over the button, so the press can fall in that very
  // first frame.
  CLEngine::RunScene(Id(SceneId::Menu));
  EXPECT_EQ(menu.PageFrame(MenuPage::Main).GetAlpha(), 255);
  engine->SetButton(1, true);
  Frame();
  // The opening page starts at 255, drops to 245 on its first step and is back at 255 on the
  // second. It does not climb from 0 as a page reached by a click does, so it takes clicks without
  // waiting.
  EXPECT_EQ(menu.PageFrame(MenuPage::Main).GetAlpha(), 245);
  Release();
  EXPECT_EQ(menu.GetPage(), MenuPage::Options);

  // The map asked for by a level, with no way chosen: the way page.
  CurrentWayIndex = NoWayChosen;
  MenuRequestedPage = MenuPage::Level;
  CLEngine::RunScene(Id(SceneId::Menu));
  Frame();
  EXPECT_EQ(menu.GetPage(), MenuPage::Way);
  EXPECT_EQ(menu.PageFrame(MenuPage::Way).GetAlpha(), 245);
  Frame();
  EXPECT_EQ(menu.PageFrame(MenuPage::Way).GetAlpha(), 255);
}

TEST_F(MenuPages, TheCreditsKeepTheMusicWhileOtherExitsStopIt) {
  OpenOn(MenuPage::Main);
  ASSERT_TRUE(MusicPlaying());
  Click(CreditsSpot);
  Frame();
  EXPECT_EQ(credits.begins, 1);
  EXPECT_TRUE(MusicPlaying());
  ASSERT_TRUE(RunUntil(SceneId::Menu));
  Settle();
  EXPECT_TRUE(MusicPlaying());
  // Still one start after the trip to the credits and back: the same stream played on and was not
  // restarted.
  EXPECT_EQ(engine->PlayCount(menu.Music().stream), 1);

  for (Spot exit : {ChangePlayerSpot, ExitSpot}) {
    OpenOn(MenuPage::Main);
    ASSERT_TRUE(MusicPlaying());
    Click(exit);
    Frame();
    EXPECT_NE(CurrentSceneId, Id(SceneId::Menu));
    EXPECT_FALSE(MusicPlaying());
  }
}

TEST_F(MenuPages, OptionsApplyAtOnceAndReachTheFileAtTheNextOpening) {
  OpenOn(MenuPage::Options);
  ASSERT_TRUE(menu.CursorBox().checked);
  ASSERT_TRUE(HideMouse());
  Click(CursorBoxSpot);
  EXPECT_FALSE(CustomCursorOption);
  EXPECT_FALSE(menu.Cursor().IsVisible());
  EXPECT_FALSE(HideMouse());
  Click(CursorBoxSpot);
  EXPECT_TRUE(CustomCursorOption);
  EXPECT_TRUE(menu.Cursor().IsVisible());
  EXPECT_TRUE(HideMouse());

  // The music slider from 9 to 3: the playing music is quieter at once.
  OpenOn(MenuPage::Main);
  Click(OptionsSpot);
  Settle();
  ASSERT_TRUE(MusicPlaying());
  // A drag: the button goes down on band 9 and stays down while the pointer moves to band 3. The
  // slider must follow the held pointer, not just the place of the press.
  PressAt(SliderSpot(MusicSliderY, 9));
  engine->MoveMouse(SliderSpot(MusicSliderY, 3).x, SliderSpot(MusicSliderY, 3).y);
  Frame();
  Release();
  EXPECT_EQ(MusicVolumeOption, 3);
  // The channel volume is ten times the option, so 3 gives 30.
  EXPECT_EQ(engine->ChannelVolume(menu.Music().channel), 30);
  Click(SliderSpot(EffectsSliderY, 4));
  EXPECT_EQ(SoundVolumeOption, 4);
  EXPECT_EQ(SoundVolume, 4);
  // Opening the menu again is what writes the file. The third and fourth bytes are the music and
  // effects volumes, 3 and 4. The expected string needs its explicit length, since its zero bytes
  // would otherwise cut it to four characters.
  OpenOn(MenuPage::Main);
  EXPECT_EQ(SavedFile("Options.ls"), std::string("\x01\x01\x03\x04\x00\x00\x00\x00", 8));
}

TEST_F(MenuPages, TheFullScreenBoxSetsItsOptionEvenWhenTheSwitchIsRefused) {
  FrameBorderWidth = 3;
  FrameBorderHeight = 3;
  CaptionHeight = 23;
  struct Case {
    int width, height;
    bool warned;
  };
  // The window needs the 1024x768 picture plus its borders and caption: 1024 + 2 * 3 = 1030 wide
  // and 768 + 2 * 3 + 23 = 797 high. One pixel short in either direction brings up both warnings,
  // and an exact fit does not.
  for (const Case& c : {Case{1920, 1080, false}, Case{1024, 768, true}, Case{1029, 797, true},
                        Case{1030, 796, true}, Case{1030, 797, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    DesktopWidth = c.width;
    DesktopHeight = c.height;
    OpenOn(MenuPage::Options);
    EXPECT_EQ(menu.Warning(0).IsVisible(), c.warned);
    EXPECT_EQ(menu.Warning(1).IsVisible(), c.warned);
  }
  // A desktop the window does not fit: into full screen, and not out again.
  DesktopWidth = 1024;
  DesktopHeight = 768;
  FullScreenOption = false;
  OpenOn(MenuPage::Options);
  Click(FullScreenBoxSpot);
  EXPECT_TRUE(FullScreenOption);
  EXPECT_FALSE(engine->System_GetStateBool(EngineBoolState::Windowed));
  // Leaving full screen is refused on this small desktop. The option and the box still turn off,
  // while the engine's Windowed state stays false.
  Click(FullScreenBoxSpot);
  EXPECT_FALSE(FullScreenOption);
  EXPECT_FALSE(menu.FullScreenBox().checked);
  EXPECT_FALSE(engine->System_GetStateBool(EngineBoolState::Windowed));
}

// Widgets of a page that is not shown, or not shown enough, must not change
// and must keep showing the options.
TEST_F(MenuPages, HiddenAndFadingPagesLeaveTheOptionWidgetsAlone) {
  struct Case {
    const char* what;
    MenuPage from;
    std::uint8_t way;
    std::uint32_t completed;
    Spot click;
  };
  // Each spot lies on a button of the open page and also on a widget of the hidden options page.
  // The slider spots are on bands other than the current values, so a leaked click would show: x =
  // 700 is (700 - 602) / 18, band 5, against a music value of 9 and an effects value of 10. The
  // completed counts keep the level buttons used here enabled.
  const Case cases[] = {
      {"the top of play over the music slider", MenuPage::Main, NoWayChosen, 0, {700, 470}},
      {"way button 0 over the effects slider", MenuPage::Way, NoWayChosen, 0, {700, 415}},
      {"way button 1 over the music slider", MenuPage::Way, NoWayChosen, 0, {620, 462}},
      {"level 13 over the effects slider", MenuPage::Level, 0, 20, {720, 410}},
      {"level 14 over the full-screen box", MenuPage::Level, 0, 20, {637, 362}},
      {"level 27 over the music slider", MenuPage::Level, 0, 30, {640, 470}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetPlayer();
    ProgressRecords[0].levelsCompleted = c.completed;
    OpenOn(c.from, c.way);
    Click(c.click);
    // The click reached its own page.
    EXPECT_TRUE(menu.GetPage() != c.from || menu.GetSelectedLevel() >= 0);
    EXPECT_EQ(menu.MusicSlider().GetValue(), 9);
    EXPECT_EQ(menu.EffectsSlider().GetValue(), 10);
    EXPECT_TRUE(menu.FullScreenBox().checked);
    EXPECT_EQ(MusicVolumeOption, 9);
    EXPECT_EQ(SoundVolumeOption, 10);
    EXPECT_TRUE(FullScreenOption);
  }
  // Early clicks on the options page itself: the box goes back to its option.
  ResetPlayer();
  OpenOn(MenuPage::Main);
  Click(OptionsSpot);
  // The options click leaves the page at alpha 10 and these frames bring it to 40. The box click
  // then releases at 60 and the slider click at 80, both short of the 100 at which clicks are
  // taken.
  Frames(3);
  Click(CursorBoxSpot);
  EXPECT_TRUE(CustomCursorOption);
  EXPECT_TRUE(menu.CursorBox().checked);
  Click(SliderSpot(MusicSliderY, 2));
  EXPECT_EQ(MusicVolumeOption, 9);
  EXPECT_EQ(menu.MusicSlider().GetValue(), 9);
  Settle();
  EXPECT_TRUE(menu.Cursor().IsVisible());
}

}  // namespace
