#pragma once
// The level fixture with the five subscenes over it, fresh for each test and
// registered under their ids, and stand-ins for the scenes they lead to
// (splash, menu, epigraph) that only count their openings.
#include <memory>

#include "framework/SceneId.h"
#include "game/screens/subscenes/CSceneConfirm.h"
#include "game/screens/subscenes/CSceneCookBook.h"
#include "game/screens/subscenes/CSceneLoose.h"
#include "game/screens/subscenes/CScenePause.h"
#include "game/screens/subscenes/CSceneWin.h"
#include "level/LevelFixture.h"

namespace subscene_test {

using namespace level_test;

inline std::uint32_t Id(SceneId id) { return static_cast<std::uint32_t>(id); }

class StandInScene : public CLScene {
 public:
  explicit StandInScene(std::uint32_t id) : id_(id) {}
  void Begin() override { ++opened; }
  std::uint32_t GetId() override { return id_; }
  int opened = 0;

 private:
  std::uint32_t id_;
};

class SubScenes : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    pause = std::make_unique<CScenePause>();
    confirm = std::make_unique<CSceneConfirm>();
    book = std::make_unique<CSceneCookBook>();
    win = std::make_unique<CSceneWin>();
    loose = std::make_unique<CSceneLoose>();
    for (CLScene* s : SubSceneList()) {
      s->Initialize();
      SubSceneMap[s->GetId()] = s;
    }
    for (StandInScene* s : {&splash, &menu, &epigraph}) SceneMap[s->GetId()] = s;
  }
  void TearDown() override {
    LevelFixture::TearDown();
    for (CLScene* s : SubSceneList()) SubSceneMap.erase(s->GetId());
    for (StandInScene* s : {&splash, &menu, &epigraph}) SceneMap.erase(s->GetId());
    PauseSceneInstance = nullptr;
    ConfirmSceneInstance = nullptr;
    CookBookSceneInstance = nullptr;
    WinSceneInstance = nullptr;
    LooseSceneInstance = nullptr;
  }

  std::vector<CLScene*> SubSceneList() {
    return {pause.get(), confirm.get(), book.get(), win.get(), loose.get()};
  }

  // Wins (or loses) the running level in its next step: the card opens.
  void WinNow() {
    LevelBalance = 9950;
    Frames(1);
  }
  void LoseNow() {
    LevelBalance = 3;
    Frames(1);
  }
  CLSound& Music() { return Scene().sounds[SoundMusic]; }
  int Calls(RecordingEngine::Call call, StreamHandle stream) {
    int n = 0;
    for (const auto& c : engine->SoundCalls()) n += c.call == call && c.stream == stream;
    return n;
  }

  std::unique_ptr<CScenePause> pause;
  std::unique_ptr<CSceneConfirm> confirm;
  std::unique_ptr<CSceneCookBook> book;
  std::unique_ptr<CSceneWin> win;
  std::unique_ptr<CSceneLoose> loose;
  StandInScene splash{Id(SceneId::Splash)}, menu{Id(SceneId::Menu)},
      epigraph{Id(SceneId::Epigraph)};
};

}  // namespace subscene_test
