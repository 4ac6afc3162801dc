// The end of a level through the program's own scene lists: a scripted
// player wins level 1 and the bonus reaches the way's coins; the closing
// epigraph after level 40; a level lost on time; a restart from the pause
// scroll; leaving through the confirmation. The program's scenes can be
// initialised once per process, so it is one test.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/LevelHandOver.h"
#include "game/screens/ProgramScenes.h"
#include "game/screens/menu/CSceneMenu.h"
#include "screens/subscenes/SubSceneFixture.h"
#include "support/ScriptedPlayer.h"

using namespace subscene_test;

namespace {

class EndOfLevelFlow : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    RegisterProgramScenes();
    for (CLScene* s : LoadingWorkerScenes()) s->Initialize();
    // The splash and loading scenes stay out: nothing here starts the program.
    for (CLScene* s : ProgramScenes())
      if (std::find(LoadingWorkerScenes().begin(), LoadingWorkerScenes().end(), s) ==
          LoadingWorkerScenes().end())
        SceneMap.erase(s->GetId());
  }
  void TearDown() override {
    LevelFixture::TearDown();
    SceneMap.clear();
    SubSceneMap.clear();
  }
  void FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    ASSERT_TRUE(done());
  }
};

TEST_F(EndOfLevelFlow, LevelsEndOnTheirCardsAndLeadOn) {
  using namespace scripted_player;
  {
    SCOPED_TRACE("level 1 played to a win");
    ProgressRecord record = QuietRecord();
    record.coins = 250;
    StartLevel(1, record);
    // A level well under way: the player earns the last 1400 itself.
    LevelBalance = 8500;
    ScriptedPlayer player(GameScene);
    HeadlessHands hands(*engine);
    ASSERT_TRUE(PlayHeadless(
        player, hands, [] { return CurrentSubSceneId == Id(SceneId::Win); }, 3000))
        << "balance " << LevelBalance;
    EXPECT_EQ(GameScene.state, GameSceneState::Won);
    const std::uint32_t bonus = WinScene.GetBonusLeft();
    EXPECT_GT(bonus, 0u);
    EXPECT_TRUE(WinScene.Tip().IsTipVisible());
    FramesUntil([] { return WinScene.GetPhase() == WinDone; }, 200);
    EXPECT_EQ(ProgressRecords[0].coins, static_cast<int>(250 + bonus));
    MenuRequestedPage = MenuPage::Main;
    Frames(1);
    ClickOn(WinScene.ContinueButton());
    Frames(3);
    EXPECT_EQ(CurrentSceneId, Id(SceneId::Menu));
    EXPECT_EQ(MenuScene.GetPage(), MenuPage::Level);
    EXPECT_EQ(ProgressRecords[0].levelsCompleted, 1u);
  }
  {
    SCOPED_TRACE("level 40 won");
    StartLevel(40);
    Frames(1);
    LevelBalance = 9990;
    Frames(1);
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Win));
    Key(27);
    Frames(1);
    EXPECT_EQ(CurrentSceneId, Id(SceneId::Epigraph));
  }
  {
    SCOPED_TRACE("level 2 lost on time");
    StartLevel(2);
    Frames(1);
    LevelTicks = 900 * 60 - 1;
    Frames(1);
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Loose));
    ASSERT_NE(LooseScene.Card().GetTexture(), nullptr);
    EXPECT_TRUE(Drawn(*LooseScene.Card().GetTexture()));
    ClickOn(LooseScene.MenuButton());
    Frames(2);
    EXPECT_EQ(CurrentSceneId, Id(SceneId::Menu));
  }
  {
    SCOPED_TRACE("pause, then restart");
    StartLevel(3);
    Frames(30);
    LevelBalance = 7000;
    ClickOn(GameScene.pauseButton);
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Pause));
    ClickOn(PauseScene.Button(1));
    EXPECT_EQ(CurrentSubSceneId, 0u);
    EXPECT_EQ(CurrentSceneId, Id(SceneId::Game));
    EXPECT_EQ(LevelBalance, StartBalance);
    EXPECT_LT(LevelTicks, 3u);
  }
  {
    SCOPED_TRACE("confirmation, then the main menu");
    ClickOn(GameScene.pauseButton);
    ClickOn(PauseScene.Button(2));
    ASSERT_EQ(CurrentSubSceneId, Id(SceneId::Confirm));
    ClickOn(ConfirmScene.Button(1));
    EXPECT_EQ(CurrentSceneId, Id(SceneId::Menu));
    EXPECT_EQ(GameScene.sounds[SoundMusic].playing, false);
  }
}

}  // namespace
