#pragma once
// The profile selection and the main menu on the sample content, run by the
// real frame loop on the recording engine: scripted pointer, buttons, keys
// and typing. The scenes around them are stand-ins: a level (4) and a shop
// (8) that note CurrentLevel and come back as a finished level does, lead-in
// scenes (5, 7) that go on to the level, credits (3) that come back at
// once and a splash (1) that ends the loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/CLEngine.h"
#include "framework/Font.h"
#include "framework/ResourceFileRegistry.h"
#include "framework/SceneId.h"
#include "framework/Sound.h"
#include "framework/XMLConfig.h"
#include "game/level/LevelHandOver.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/menu/CSceneMenu.h"
#include "game/screens/menu/CSceneProfileSelect.h"
#include "game/screens/story/CSceneEpigraph.h"
#include "game/screens/story/CSceneJournal.h"
#include "screens/ProgramSupport.h"
#include "support/RecordingEngine.h"

namespace menu_test {

namespace fs = std::filesystem;
using program_test::SampleRunFolder;
using program_test::ScopedCurrentFolder;

constexpr std::uint32_t Id(SceneId id) { return static_cast<std::uint32_t>(id); }

class StandIn : public CLScene {
 public:
  StandIn(SceneId id, std::uint32_t next, bool finishesLevel = false)
      : id_(Id(id)), next_(next), finishesLevel_(finishesLevel) {}
  void Begin() override {
    ++begins;
    levels.push_back(CurrentLevel);
    if (finishesLevel_) MenuRequestedPage = MenuPage::Level;
  }
  std::uint32_t GetId() override { return id_; }
  std::uint32_t GetNextScene() override { return next_; }
  int begins = 0;
  std::vector<std::uint32_t> levels;  // CurrentLevel at each Begin

 private:
  std::uint32_t id_, next_;
  bool finishesLevel_;
};

// Rectangles' middles on the screen.
struct Spot {
  float x, y;
};
inline Spot Middle(float x, float y, float w, float h) { return {x + w / 2, y + h / 2}; }
inline const Spot PlaySpot = Middle(550, 464, 400, 46), OptionsSpot = Middle(550, 515, 400, 46),
                  CreditsSpot = Middle(550, 566, 400, 46), ExitSpot = Middle(550, 615, 400, 46),
                  ChangePlayerSpot = Middle(7, 47, 150, 40),
                  OptionsBackSpot = Middle(262, 524, 500, 46),
                  CursorBoxSpot = Middle(614, 276, 47, 47),
                  FullScreenBoxSpot = Middle(614, 339, 47, 47),
                  WayBackSpot = Middle(474, 636, 400, 46),
                  MapToMainSpot = Middle(800, 720, 214, 46), MapToWaySpot = Middle(10, 720, 300, 46),
                  BeginSpot = Middle(500, 715, 520, 50);
inline Spot WaySpot(int i) { return Middle(474, 411 + 45.0f * i, 400, 46); }
inline Spot LevelSpot(int level) {
  return Middle(LevelPositions[level - 1].x, LevelPositions[level - 1].y, 115, 91);
}
// The 18-pixel band of value v on a slider at (602, y).
inline Spot SliderSpot(float y, int value) { return {602 + 18.0f * value + 9, y + 12}; }
constexpr float EffectsSliderY = 402, MusicSliderY = 453;
inline Spot RowSpot(int row) { return Middle(50, 148 + 50.0f * row, 360, 40); }
inline Spot DeleteSpot(int row) { return Middle(400, 147 + 50.0f * row, 44, 46); }

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    program_test::CopySampleRun(run.path());
    engine = RecordingEngine::Install();
    ASSERT_NE(engine, nullptr);
    CLEngine::UseBackend(EngineBackend::Headless);
    ResetPlayer();
    ASSERT_TRUE(CLXMLConfig::Initialize(u"Config.xml"));
    InitSaveFolders();
    ASSERT_TRUE(CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                     1024, 768));
    for (std::uint32_t block : {0u, 1u}) {
      OpenResourceFile(CLXMLConfig::GetMainResourceFile(), block);
      OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), block);
    }
    StyloFont.Setup(u"/Fonts/Stylo");
    // The software renderer is slow: frames are drawn only when a test asks.
    Hge->System_SetStateFunc(EngineFuncState::Render, nullptr);
    profile.Initialize();
    menu.Initialize();
    for (CLScene* scene : std::initializer_list<CLScene*>{&menu, &profile, &level, &shop, &epigraph,
                                                          &journal, &credits, &splash})
      SceneMap[scene->GetId()] = scene;
  }
  void TearDown() override {
    if (CurrentSceneId != 0) CLEngine::RunScene(SceneIdClose);
    UnloadAllFonts();
    CloseResourceFiles();
    CLEngine::Free();
    for (std::uint32_t id : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 10u}) SceneMap.erase(id);
    // The start-up took its own reference; this one is the installer's.
    if (engine) engine->Release();
  }

  static void ResetPlayer() {
    CustomCursorOption = true;
    FullScreenOption = true;
    MusicVolumeOption = 9;
    SoundVolumeOption = 10;
    CurrentProfileSlot = 0;
    PlayerName = u"Demo";
    CurrentWayIndex = NoWayChosen;
    for (ProgressRecord& record : ProgressRecords) record = ProgressRecord{};
    MenuRequestedPage = MenuPage::Main;
    CurrentLevel = 1;
    LevelsOpen = 1;
    JournalScene.SetPage(0);
    EpigraphScene.SetEpigraphId(EpigraphId::Pre);
  }

  // Opens a scene as the loop does and runs its first frame.
  void Open(SceneId id) {
    CLEngine::RunScene(Id(id));
    Frame();
  }
  void Frame() { engine->StepFrame(); }
  // Draws the current scene, as the loop's render step does.
  void Render() { CLEngine::RenderFunc(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void MoveTo(Spot at) {
    engine->MoveMouse(at.x, at.y);
    Frame();
  }
  // The pointer moves there and the left button goes down, in one frame.
  void PressAt(Spot at) {
    engine->MoveMouse(at.x, at.y);
    engine->SetButton(1, true);
    Frame();
  }
  void Release() {
    engine->SetButton(1, false);
    Frame();
  }
  void Click(Spot at) {
    PressAt(at);
    Release();
  }
  void Type(const std::string& text) {
    engine->TypeText(text);
    Frames(static_cast<int>(EngineUtf16Length(text)));
  }
  void Key(int key) {
    engine->PressKey(key);
    Frame();
    engine->ReleaseKey(key);
    Frame();
  }
  // Frames until the current scene is `id` (at most `limit`); false if never.
  bool RunUntil(SceneId id, int limit = 400) {
    for (int i = 0; i < limit && CurrentSceneId != Id(id); ++i) Frame();
    return CurrentSceneId == Id(id);
  }
  // Up to the step where the page's frame is settled.
  void Settle() { Frames(30); }
  // From a fresh start to the settled map of a way.
  void OpenMap(int way) {
    CurrentWayIndex = static_cast<std::uint8_t>(way);
    MenuRequestedPage = MenuPage::Level;
    Open(SceneId::Menu);
    Settle();
  }

  static std::size_t EngineUtf16Length(const std::string& utf8) { return Utf8ToWString(utf8).size(); }

  fs::path SaveDir() const { return users.data.path() / "Lorvane Games" / "Zemriku" / "Save"; }
  std::string SavedFile(const std::string& name) const { return ReadFileBytes(SaveDir() / name); }
  bool MusicPlaying() { return engine->StreamPlaying(menu.Music().stream); }
  bool GongPlaying() { return engine->StreamPlaying(menu.Gong().stream); }

  ScratchUserFolders users;
  TempDir run;
  ScopedCurrentFolder inRun{run.path()};
  RecordingEngine* engine = nullptr;
  CSceneMenu menu;
  CSceneProfileSelect profile;
  StandIn level{SceneId::Game, Id(SceneId::Menu), true};
  StandIn shop{SceneId::LevelUps, Id(SceneId::Menu), true};
  StandIn epigraph{SceneId::Epigraph, Id(SceneId::Journal)};
  StandIn journal{SceneId::Journal, Id(SceneId::Game)};
  StandIn credits{SceneId::Authors, Id(SceneId::Menu)};
  StandIn splash{SceneId::Splash, SceneIdClose};
};

}  // namespace menu_test
