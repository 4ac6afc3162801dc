/*
 * Supplies the picture conditions a RunDriver checks as it plays, and the file path each picture
 * goes to. A condition combines the driver's place and frame count with the live scene globals, so
 * it only means something in the process running the game. Names must be distinct, since the
 * driver marks a picture as done by its name.
 */
#pragma once
// The pictures of the whole run: one of each scene, taken once it shows
// what the picture is for, saved under the build folder's artefacts.
#include <filesystem>
#include <string>
#include <vector>

#include "screens/wholegame/WholeRun.h"
#if __has_include("game/screens/subscenes/CSceneWin.h")
#include "game/screens/subscenes/CSceneWin.h"
#endif

namespace whole_run {

// kind: "headless" or "window".
inline std::string ShotPath(const std::string& name, const std::string& kind) {
  // The kind keeps the two runs from overwriting each other: "04-menu" with "window" gives
  // 04-menu-window.png.
  const std::filesystem::path folder = std::filesystem::path(ZEMRIKU_BINARY_DIR) / "artefacts" / "wholegame";
  std::filesystem::create_directories(folder);
  return (folder / (name + "-" + kind + ".png")).string();
}

// The conditions keep a reference to `d`, so the driver must outlive the list and stay where it
// is.
inline std::vector<RunDriver::Shot> SceneShots(const RunDriver& d) {
  // The subscene must match too: with `sub` left at 0, an open card or pause over the level makes
  // this false.
  auto in = [&d](SceneId scene, int frames, std::uint32_t sub = 0) {
    return d.At() == Place{Id(scene), sub} && d.FramesIn() >= frames;
  };
  // Menu pages share one Place, so the page and its alpha are asked instead of the frame count.
  auto mapSettled = [](MenuPage page) {
    return CurrentSceneId == Id(SceneId::Menu) && MenuScene.GetPage() == page &&
           MenuScene.PageFrame(page).GetAlpha() >= 245;
  };
  std::vector<RunDriver::Shot> shots = {
      {"01-epigraph", [=] { return in(SceneId::Epigraph, 140); }},
      {"02-story", [=] { return in(SceneId::Dialog, 140); }},
      {"03-profiles", [=] { return in(SceneId::ProfileSelect, 2) && ProfileSelectScene.GetTypedName() == u"Ann"; }},
      {"04-menu", [=] { return mapSettled(MenuPage::Main); }},
      {"05-map", [=] { return mapSettled(MenuPage::Level) && ProgressRecords[0].levelsCompleted >= 1; }},
      {"06-shop", [=] { return in(SceneId::LevelUps, 30); }},
      {"07-level-four-clients", [=] {
         // A fourth client still arriving holds the picture back.
         if (!in(SceneId::Game, 2) || Clients.size() < 4) return false;
         for (const ClientData& c : Clients)
           if (c.state == ClientState::Arriving) return false;
         return true;
       }},
      {"08-question", [=] {
         return in(SceneId::Game, 2) && GameScene.state == GameSceneState::Question &&
                GameScene.questionWindow.openCounter >= CQuestionWindow::AcceptsClicksFrom;
       }},
      {"12-credits", [=] { return in(SceneId::Authors, 150); }},
  };
#if __has_include("game/screens/subscenes/CSceneWin.h")
  // One frame is enough here because the phase tells when the card is finished; the subscenes
  // below go by frames alone.
  shots.push_back({"09-win-card", [=] { return in(SceneId::Game, 1, Id(SceneId::Win)) && WinScene.GetPhase() == WinDone; }});
  shots.push_back({"10-cookbook", [=] { return in(SceneId::Game, 60, Id(SceneId::CookBook)); }});
  shots.push_back({"11-pause", [=] { return in(SceneId::Game, 35, Id(SceneId::Pause)); }});
  shots.push_back({"11-confirm", [=] { return in(SceneId::Game, 35, Id(SceneId::Confirm)); }});
  shots.push_back({"11-loss-card", [=] { return in(SceneId::Game, 30, Id(SceneId::Loose)); }});
#endif
  return shots;
}

}  // namespace whole_run
