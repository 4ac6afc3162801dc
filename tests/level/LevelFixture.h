#pragma once
// A level played headless through the real frame loop: the build's sample
// packs, fonts and configuration, the recording engine (the last frame's
// quads and every sound call), fixed random draws, way 0 with a record the
// test chooses, and a fresh level scene registered as scene 4 and entered
// with CLEngine::RunScene(4) before the first frame. Input is scripted on
// the headless engine and reaches the scene through the frame loop.
//
// Use: derive a test from LevelFixture, call StartLevel(level, record),
// then Frames(n), Click(x, y), RightClick(x, y), Key(code), Type(text),
// and look at the scene (Scene()), the rules' variables and the engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/base/Random.h"
#include "framework/resources/CLResource.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/SourceBytes.h"
#include "framework/loop/SceneId.h"
#include "framework/media/Texture.h"
#include "framework/resources/XMLConfig.h"
#include "game/level/CSceneGame.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"
#include "support/LogText.h"
#include "support/RecordingEngine.h"

namespace level_test {

namespace fs = std::filesystem;

// Where the build puts the game and its sample content.
inline fs::path SampleRunFolder() { return fs::path(ZEMRIKU_BINARY_DIR) / "run"; }

// A record whose every tip has been seen: no tip gets in the way unless
// the test clears its flag.
inline ProgressRecord QuietRecord() {
  ProgressRecord record;
  for (bool& shown : record.tipShown) shown = true;
  return record;
}

inline std::uint32_t FixedReseed() { return 0x2468ACE1u; }

// A subscene over the level that opens, counts its openings and closes
// when told.
class StandInSubScene : public CLScene {
 public:
  explicit StandInSubScene(std::uint32_t id) : id_(id) {}
  void Begin() override {
    ++opened;
    request = 0;
  }
  std::uint32_t GetId() override { return id_; }
  std::uint32_t GetNextScene() override { return request; }
  int opened = 0;
  std::uint32_t request = 0;

 private:
  std::uint32_t id_;
};

class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(SampleRunFolder());
    SetRandomReseedSource(FixedReseed);
    if (windowed_) {
      CLEngine::UseBackend(EngineBackend::Sdl);
    } else {
      engine = RecordingEngine::Install();
      ASSERT_NE(engine, nullptr);
      CLEngine::UseBackend(EngineBackend::Headless);
    }
    ASSERT_TRUE(CLXMLConfig::Initialize(u"Config.xml"));
    ASSERT_TRUE(CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                     1024, 768));
    BuildQuestionTable();
    InitRecipeTable();
    for (std::uint32_t block : {0u, 1u}) {
      OpenResourceFile(CLXMLConfig::GetMainResourceFile(), block);
      OpenResourceFile(CLXMLConfig::GetLocaleResourceFile(), block);
    }
    StyloFont.Setup(u"/Fonts/Stylo");
    GabriolaFont.Setup(u"/Fonts/Gabriola");
    GabriolaHlFont.Setup(u"/Fonts/GabriolaHl");
    scene_ = std::make_unique<CSceneGame>();
    scene_->Initialize();
    SceneMap[static_cast<std::uint32_t>(SceneId::Game)] = scene_.get();
    CustomCursorOption = true;
  }

  void TearDown() override {
    CLEngine::Free();
    // Install's own reference: the next test installs a fresh engine.
    if (engine) engine->Release();
    engine = nullptr;
    SceneMap.erase(static_cast<std::uint32_t>(SceneId::Game));
    CurrentSceneId = 0;
    CurrentSubSceneId = 0;
    UnloadAllFonts();
    CloseResourceFiles();
    scene_.reset();
    GameSceneInstance = nullptr;
    QuestionWindowInstance = nullptr;
    CurrentWayIndex = NoWayChosen;
    ProgressRecords[0] = ProgressRecord{};
    SetRandomReseedSource(nullptr);
    std::error_code ignored;
    fs::current_path(old_, ignored);
  }

  // Way 0 with `record`, CurrentLevel = level, the random generator at a
  // fixed seed, and scene 4 run before the first frame. The pointer rests
  // at `mouse` (off the board by default).
  void StartLevel(std::uint32_t level, const ProgressRecord& record = QuietRecord(), float mouseX = 900,
                  float mouseY = 300) {
    CurrentWayIndex = 0;
    ProgressRecords[0] = record;
    CurrentLevel = level;
    RandomSeed(12345);
    if (engine) engine->MoveMouse(mouseX, mouseY);
    CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::Game));
  }

  CSceneGame& Scene() { return *scene_; }

  // Frames of the loop (one logic step each at the default frame time).
  void Frames(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(engine->StepFrame());
  }
  void MoveTo(float x, float y) {
    engine->MoveMouse(x, y);
    Frames(1);
  }
  // A press and a release on two frames: widgets act on the release.
  void Click(float x, float y) {
    MoveTo(x, y);
    engine->SetButton(1, true);
    Frames(1);
    engine->SetButton(1, false);
    Frames(1);
  }
  void RightClick(float x, float y) {
    MoveTo(x, y);
    engine->SetButton(2, true);
    Frames(1);
    engine->SetButton(2, false);
    Frames(1);
  }
  void Key(int code) {
    engine->PressKey(code);
    Frames(1);
    engine->ReleaseKey(code);
    Frames(1);
  }
  // One UTF-16 unit reaches the scene per frame.
  void Type(const std::string& text) {
    engine->TypeText(text);
    Frames(static_cast<int>(text.size()) + 1);
  }

  // The last frame's quads drawn with a texture (none before its first draw).
  std::vector<RecordingEngine::Quad> QuadsOf(const CLTexture& texture) const {
    if (texture.GetHandle() == 0) return {};
    return engine->QuadsOf(texture.GetHandle());
  }
  bool Drawn(const CLTexture& texture) const { return !QuadsOf(texture).empty(); }
  // Starts of a sound since the last ClearSoundCalls.
  int Plays(int sound) { return engine->PlayCount(Scene().sounds[sound].stream); }

  // The bytes of a pack resource ("" when there is none).
  static std::string ResourceBytes(const WString& name) {
    CLResource* resource = FindResource(name);
    SourceBytes bytes;
    if (!resource || !ReadSourceBytes(resource->source.get(), bytes)) return {};
    return std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size);
  }
  // The sound plays the named resource.
  bool SoundIs(int sound, const WString& name) {
    return engine->StreamBytes(Scene().sounds[sound].stream) == ResourceBytes(name);
  }

  // The balance bar as the last frame drew it at `balance`: the blue dragon
  // whole at (2, 24), and over it the red dragon's lowest rows for the
  // balance, at their own height and ending on the blue dragon's bottom.
  void ExpectBalanceBarDrawn(int balance) const {
    const CLTexture& red = scene_->redDragonTexture;
    const float w = red.GetWidth(), h = red.GetHeight();
    ASSERT_GT(h, 0);
    const auto blue = QuadsOf(scene_->blueDragonTexture);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_NEAR(blue[0].x, 2, 0.01);
    EXPECT_NEAR(blue[0].y, 24, 0.01);
    EXPECT_NEAR(blue[0].h, h, 0.01);
    const float fill = h * static_cast<float>(balance) / static_cast<float>(MaxBalance);
    const auto quads = QuadsOf(red);
    if (fill <= 0) {
      EXPECT_TRUE(quads.empty());
      return;
    }
    ASSERT_EQ(quads.size(), 1u);
    const RecordingEngine::Quad& q = quads[0];
    EXPECT_NEAR(q.x, 2, 0.01);
    EXPECT_NEAR(q.w, w, 0.01);
    EXPECT_NEAR(q.h, fill, 0.01);
    EXPECT_NEAR(q.y + q.h, 24 + h, 0.01);
    EXPECT_NEAR(q.ty0, (h - fill) / h, 1e-4);
    EXPECT_NEAR(q.ty1, 1, 1e-4);
  }

  // Centre of an on-screen component.
  static float CentreX(CLComponent& c) { return c.GetX() + c.GetWidth() / 2; }
  static float CentreY(CLComponent& c) { return c.GetY() + c.GetHeight() / 2; }
  void ClickOn(CLComponent& c) { Click(CentreX(c), CentreY(c)); }

  // Seats one client that waits for its order, with nothing else at the counter.
  static void SeatWaitingClient(int recipe, int count = 1) {
    ClientData client;
    client.satisfaction = 9000;
    client.order = {{recipe, count}};
    client.kind = ClientKind::Man1;
    client.x = SeatX(0);
    client.state = ClientState::Waiting;
    Clients = {client};
  }

  RecordingEngine* engine = nullptr;  // null in a window
  // Set in a derived constructor: the real window on the display instead
  // of the recording engine (only StartLevel and Scene() apply then).
  bool windowed_ = false;

 private:
  ScratchUserFolders folders_;
  fs::path old_;
  std::unique_ptr<CSceneGame> scene_;
};

}  // namespace level_test
