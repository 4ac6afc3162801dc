/*
 * Plays the program as a person would: each frame it looks at the scene and subscene that are up
 * and queues at most one action for them. BeforeFrame() notes arrivals, takes screenshots, ends a
 * stuck run and, once earlier input and pauses are over, asks Decide(), which picks the answer for
 * the place. The plan is kept in goal_: win level 1, lose level 2, then restart and quit it, see
 * the credits, exit. The functions for the places move the goal on themselves, so a change in one
 * alters what the later ones do.
 */
#include "screens/wholegame/WholeRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game/screens/shop/PowerupCosts.h"
#if __has_include("game/screens/subscenes/CSceneWin.h")
#include "game/screens/subscenes/CSceneConfirm.h"
#include "game/screens/subscenes/CSceneCookBook.h"
#include "game/screens/subscenes/CSceneLoose.h"
#include "game/screens/subscenes/CScenePause.h"
#include "game/screens/subscenes/CSceneWin.h"
#endif
#include "screens/menu/MenuSupport.h"

namespace whole_run {

namespace {

// Frames a scene may hold the player before the run counts as stuck: a
// level runs for minutes of steps, every other scene for seconds.
constexpr int LevelFrameLimit = 120000, SceneFrameLimit = 6000;
// Frames a page or a scene gets to settle before the player acts.
constexpr int Settle = 40;
// Frames a player reads an epigraph or a story page before cutting it short.
constexpr int ReadFrames = 150;

// A player with these four habits switched off, for the levels that are meant to be lost or quit.
scripted_player::PlayerStyle Idle() {
  scripted_player::PlayerStyle style;
  style.collectMoney = style.serve = style.makeSushi = style.openQuestions = false;
  return style;
}

Action ClickSpot(menu_test::Spot spot, const std::string& what) { return ClickAt(spot.x, spot.y, what); }

// ZEMRIKU_RUN_TRACE=1 prints each action of the player.
bool Trace() {
  // Read once per process. Only the variable's presence counts, so even the value 0 turns the
  // trace on.
  static const bool on = std::getenv("ZEMRIKU_RUN_TRACE") != nullptr;
  return on;
}

}  // namespace

// The order matters: arrivals, the stop condition, screenshots and the stuck check run in every
// frame until the stop, while the returns further down only hold back the next action.
void RunDriver::BeforeFrame() {
  if (stopped) return;
  const Place now{CurrentSceneId, CurrentSubSceneId};
  // A subscene opening or closing counts as an arrival too, so framesIn_ starts again when the
  // player comes back to the level from a card or scroll.
  if (!(now == at_)) {
    at_ = now;
    framesIn_ = 0;
    seen_.push_back(now);
    Arrive(now);
  }
  ++framesIn_;

  if (stopAt && stopAt()) {
    stopped = true;
    if (onStop) onStop();
    return;
  }
  // At most one shot is armed or taken in a frame, and each name is taken once. If two are ready
  // together, the earlier in the list goes first.
  for (Shot& shot : shots) {
    if (done_.count(shot.name) || !shot.ready()) continue;
    // Ready a frame before it is taken: that frame is drawn for it.
    if (armed_ != shot.name) {
      armed_ = shot.name;
      break;
    }
    done_.insert(shot.name);
    taken_.push_back(shot.name);
    if (shoot) shoot(shot.name);
    // Holds back new actions for this frame and the nine after it.
    holdFrames_ = 10;
    break;
  }

  // The loading worker reads the packs in real time: give it that.
  if (now.scene == Id(SceneId::Loading)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Subscenes over the level get the level's long limit as well, since only the scene id is looked
  // at.
  const int limit = now.scene == Id(SceneId::Game) ? LevelFrameLimit : SceneFrameLimit;
  if (framesIn_ > limit && failure.empty()) {
    failure = "stuck in scene " + std::to_string(now.scene) + "/" + std::to_string(now.sub) +
              " (last: " + lastAction + ")";
    stopped = true;
    if (onStop) onStop();
    return;
  }

  if (holdFrames_ > 0) {
    --holdFrames_;
    return;
  }
  if (!pending.empty()) return;  // the hands are still at it
  if (busyFrames > 0) {
    --busyFrames;
    return;
  }
  // Reached only when the input is used up and busyFrames is zero, so the gap runs after an
  // action, not during it. With a stepGap of 3, three frames pass idle and the fourth decides.
  if (gapLeft_ > 0) {
    --gapLeft_;
    return;
  }
  const Action next = Decide(now, framesIn_);
  // A wait leaves lastAction and the gap alone: the next frame asks again, and a stuck message
  // names the last real input.
  if (next.kind == Action::Wait) return;
  lastAction = next.what;
  if (Trace()) std::fprintf(stderr, "run: %u/%u frame %d: %s\n", now.scene, now.sub, framesIn_, next.what.c_str());
  pending = InputSteps(next);
  gapLeft_ = stepGap;
}

void RunDriver::Arrive(Place at) {
  // Far enough back that the first press in a new place is never held off by the 60 frames between
  // presses. Clearing menuPage_ likewise makes the menu's page count as new.
  lastPress_ = -1000;
  menuPage_ = MenuPage::None;
  if (at == Place{Id(SceneId::Epigraph), 0}) epigraphs.push_back(static_cast<int>(EpigraphScene.GetEpigraphId()));
  if (at == Place{Id(SceneId::Journal), 0}) journalPages.push_back(JournalScene.GetPage());
#if __has_include("game/screens/subscenes/CSceneWin.h")
  if (at == Place{Id(SceneId::Game), Id(SceneId::Win)}) {
    // Noted on arrival, before the card's count pays out, to set against coinsAfterWinCard: 7000
    // coins and a bonus of 500 should end as 7500.
    coinsBeforeWinCard = GetCurrentRecord().coins;
    bonusOfWinCard = WinScene.GetBonusLeft();
  }
#endif
}

// True at frame `from` at the earliest, then again after 60 frames or more: with 150, at 150, 210,
// 270 if it is asked in each frame. A true answer records the press, so the caller must act on it.
bool RunDriver::Every(int framesIn, int from) {
  if (framesIn < from || framesIn - lastPress_ < 60) return false;
  lastPress_ = framesIn;
  return true;
}

Action RunDriver::Decide(Place at, int framesIn) {
  // A scene that has asked for the next one takes no more input meanwhile.
  const auto& map = at.sub != 0 ? SubSceneMap : SceneMap;
  // With a subscene up, that one is asked and not the scene beneath it. A place without an entry
  // in the map is simply played on.
  const auto it = map.find(at.sub != 0 ? at.sub : at.scene);
  if (it != map.end() && it->second && it->second->GetNextScene() != 0) return Wait("the scene changes");
  if (at.sub != 0) return SubScene(at, framesIn);
  switch (static_cast<SceneId>(at.scene)) {
    case SceneId::Epigraph:
      return Every(framesIn, ReadFrames) ? Press(32, "cut the epigraph short") : Wait("reading");
    case SceneId::Dialog: return Every(framesIn, ReadFrames) ? Press(27, "skip the story") : Wait("listening");
    case SceneId::Journal:
      return Every(framesIn, Settle) ? Press(32, "close the journal") : Wait("reading");
    case SceneId::ProfileSelect:
      if (ProfileSelectScene.GetMode() != ProfileSelectMode::FirstRun) return Wait("passing on");
      if (framesIn < Settle) return Wait("looking");
      // Enter waits until the scene itself reports the full name. Until then the name is typed
      // again, and namesTyped counts the tries.
      if (ProfileSelectScene.GetTypedName() != u"Ann") {
        ++namesTyped;
        return Type("Ann");
      }
      return Press(13, "begin as Ann");
    case SceneId::Menu: return Menu();
    case SceneId::LevelUps: return framesIn < Settle ? Wait("looking at the shop") : Shop();
    case SceneId::Game: return Level(framesIn);
    case SceneId::Authors:
      // The goal moves on at arrival, so the menu that follows already heads for the exit.
      if (goal_ == Goal::Credits) goal_ = Goal::Exit;
      return Every(framesIn, 2 * ReadFrames) ? ClickAt(512, 384, "leave the credits") : Wait("the credits");
    default: return Wait("the program's own pace");
  }
}

Action RunDriver::Menu() {
  const MenuPage page = MenuScene.GetPage();
  // Pages change within one scene without an arrival, so the menu keeps its own settling count: 39
  // calls wait and the 40th acts.
  if (page != menuPage_) {
    menuPage_ = page;
    menuSettle_ = 0;
  }
  if (++menuSettle_ < Settle) return Wait("the page fades in");
  switch (goal_) {
    case Goal::FirstLevel:
    case Goal::LoseLevel2:
    case Goal::QuitLevel2: {
      if (page == MenuPage::Main) return ClickSpot(menu_test::PlaySpot, "play");
      if (page == MenuPage::Way) return ClickSpot(menu_test::WaySpot(0), "the first way");
      if (page != MenuPage::Level) return Wait("a page");
      // A level is already chosen, so no second click is made while the menu leads on.
      if (MenuScene.GetSelectedLevel() >= 0) return Wait("the gong");
      // Level 1 is offered until the record shows it completed, so a lost first level is simply
      // played again.
      const int level = ProgressRecords[0].levelsCompleted >= 1 ? 2 : 1;
      // The first sight of the map after the win is the moment to note whether level 2 has opened.
      // LevelButton() counts from 0, so 1 is level 2, while LevelSpot() takes the level's number.
      if (level == 2 && goal_ == Goal::FirstLevel) {
        levelTwoOpenOnMap = MenuScene.LevelButton(1).GetWidgetState() != WidgetDisabled;
        goal_ = Goal::LoseLevel2;
      }
      return ClickSpot(menu_test::LevelSpot(level), "level " + std::to_string(level));
    }
    case Goal::Credits:
      if (page != MenuPage::Main) return ClickSpot(menu_test::MapToMainSpot, "to the main page");
      return ClickSpot(menu_test::CreditsSpot, "the credits");
    case Goal::Exit:
    case Goal::Second:
      if (page != MenuPage::Main) return ClickSpot(menu_test::MapToMainSpot, "to the main page");
      return ClickSpot(menu_test::ExitSpot, "exit");
  }
  return Wait("");
}

Action RunDriver::Shop() {
  CSceneLevelUps& shop = LevelUpsScene;
  CCTutorialTip& tip = shop.Tip();
  if (tip.IsTipVisible() && (tip.id == 20 || tip.id == 21 || tip.id == 22 || tip.id == 24))
    return Press(13, "dismiss the shop's tip");
  const ProgressRecord& record = shop.GetRecord();
  // Buying spreads over several calls: one clicks the first enabled icon the coins cover, even
  // exactly, and a later one finds it selected and clicks buy. boughtPowerup is set only when the
  // record shows ownership. If nothing is affordable, the player goes on to the level.
  if (goal_ == Goal::LoseLevel2 && boughtPowerup < 0) {
    for (int id = 0; id < PowerupCount; ++id)
      if (record.powerupOwned[id]) boughtPowerup = id;
    if (shop.GetSelected() >= 0) return ClickOn(shop.Info().buyButton, "buy");
    if (boughtPowerup < 0)
      for (int id = 0; id < PowerupCount; ++id)
        if (shop.Cell(id).icon.GetWidgetState() != WidgetDisabled && PowerupCosts[id] <= record.coins)
          return ClickOn(shop.Cell(id).icon, "look at power-up " + std::to_string(id));
  }
  if (shop.GetSelected() >= 0) return ClickOn(shop.Info().closeButton, "close the scroll");
  return ClickOn(shop.PlayButton(), "go and play");
}

Action RunDriver::Level(int framesIn) {
  CSceneGame& scene = GameScene;
  mostClients = std::max(mostClients, static_cast<int>(Clients.size()));
  if (Trace() && framesIn % 5000 == 0)
    std::fprintf(stderr, "run: level %u frame %d: state %u, tip %d%s, %zu clients, balance %d, ticks %llu\n",
                 CurrentLevel, framesIn, static_cast<unsigned>(scene.state), scene.tutorialTip.id,
                 scene.tutorialTip.IsTipVisible() ? " shown" : "", Clients.size(), LevelBalance,
                 static_cast<unsigned long long>(LevelTicks));
  if (framesIn < Settle) return Wait("the level opens");
  // The recipe popup's tip holds the level until a client's big bubble is clicked.
  if (scene.tutorialTip.IsTipVisible() && scene.tutorialTip.id == 5)
    for (int i = 0; i < static_cast<int>(Clients.size()) && i < 4; ++i)
      if (Clients[i].state == ClientState::Waiting && scene.clients[i].think[3].IsVisible())
        return ClickOn(scene.clients[i].think[3], "look at a client's order");
  // A tip that is not modal holds the level until the player does what it
  // shows: even a waiting player does that much.
  const bool tipWaits = scene.tutorialTip.IsTipVisible() && !CSceneGame::IsModalTip(scene.tutorialTip.id);
  // Built anew for each decision, so what must be remembered between calls lives in the driver's
  // own members. Only the first level is played in earnest.
  scripted_player::ScriptedPlayer player(
      scene, goal_ == Goal::FirstLevel || tipWaits ? scripted_player::PlayerStyle{} : Idle());
  // The flags outlive the level, so the run after the restart goes straight to the pause button.
  // The frame limits keep it from waiting forever: after 20000 frames fewer than four clients will
  // do, after 40000 the question is given up.
  if (goal_ == Goal::QuitLevel2 && scene.state == GameSceneState::Playing &&
      !(scene.tutorialTip.IsTipVisible() && CSceneGame::IsModalTip(scene.tutorialTip.id))) {
    // A look at a question once four clients sit, then the cookbook, then the pause.
    if (!questionOpened_ && (Clients.size() >= 4 || framesIn > 20000))
      for (int i = 0; i < static_cast<int>(Clients.size()) && i < 4; ++i)
        if (Clients[i].state == ClientState::Asking && scene.clients[i].questionSign.IsVisible()) {
          questionOpened_ = true;
          return ClickOn(scene.clients[i].questionSign, "open a question");
        }
    if (questionOpened_ || framesIn > 40000) {
      if (!bookOpened_) {
        bookOpened_ = true;
        return ClickOn(scene.bookButton, "the cookbook");
      }
      return ClickOn(scene.pauseButton, "pause");
    }
  }
  const bool modalTip = scene.tutorialTip.IsTipVisible() && CSceneGame::IsModalTip(scene.tutorialTip.id);
  // A modal tip over the question is dealt with first and sets the reading time back to zero.
  if (scene.state == GameSceneState::Question && !modalTip) {
    sawQuestion = true;
    if (++questionFrames_ < Settle) return Wait("reading the question");
  } else {
    questionFrames_ = 0;
  }
  return player.Next();
}

// Without the win card's header these scenes cannot be named, and the driver only waits in any
// subscene.
Action RunDriver::SubScene(Place at, int framesIn) {
#if __has_include("game/screens/subscenes/CSceneWin.h")
  if (at.scene != Id(SceneId::Game)) return Wait("a subscene");
  switch (static_cast<SceneId>(at.sub)) {
    case SceneId::Win: {
      CSceneWin& win = WinScene;
      // Both are needed: the count can be done a step before the button shows.
      if (win.GetPhase() != WinDone || !win.ContinueButton().IsVisible()) return Wait("the bonus counts");
      coinsAfterWinCard = GetCurrentRecord().coins;
      return ClickOn(win.ContinueButton(), "go on after the win");
    }
    case SceneId::Loose:
      if (framesIn < Settle || !LooseScene.MenuButton().IsVisible()) return Wait("the loss card");
      // Only a loss that was planned moves the goal. A loss of level 1 leaves it, and the map
      // offers that level again.
      if (goal_ == Goal::LoseLevel2) goal_ = Goal::QuitLevel2;
      return ClickOn(LooseScene.MenuButton(), "back after the loss");
    case SceneId::CookBook:
      sawCookBook = true;
      if (framesIn < 2 * Settle) return Wait("reading the cookbook");
      return ClickOn(CookBookScene.BackButton(), "close the cookbook");
    case SceneId::Pause:
      if (framesIn < Settle) return Wait("the scroll opens");
      // The scroll is met twice: the first visit restarts the level, the second goes on to the
      // confirmation.
      if (!restarted) {
        restarted = true;
        return ClickOn(PauseScene.Button(1), "restart");
      }
      return ClickOn(PauseScene.Button(2), "quit");
    case SceneId::Confirm:
      if (framesIn < Settle) return Wait("the scroll opens");
      // Set along with the click, so the main menu it leads to goes for the credits and not for
      // another level.
      goal_ = Goal::Credits;
      return ClickOn(ConfirmScene.Button(1), "to the main menu");
    default: return Wait("a subscene");
  }
#else
  (void)at;
  (void)framesIn;
  return Wait("a subscene");
#endif
}

}  // namespace whole_run
