#pragma once
// The power-up shop on the recording headless engine, run through the real
// frame loop: a small pack whose pictures are solid colours (so a pixel
// tells which picture a cell shows), the widget tests' font as StyloFont
// (exact text widths), the shop's texts in a configuration of their own and
// a prepared record on way 0.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/widgets/WidgetSupport.h"
#include "framework/resources/XMLConfig.h"
#include "game/rules/PlayerData.h"
#include "game/screens/shop/CSceneLevelUps.h"
#include "game/screens/shop/PowerupCosts.h"
#include "support/RecordingEngine.h"

namespace shop_test {

using namespace media_test;

// The colour of "/LevelUps/<id + 1>": every icon its own.
inline std::uint32_t IconColor(int id) {
  return 0xFF000000u | static_cast<std::uint32_t>(20 * (id + 1)) << 16 | 0x4000u |
         static_cast<std::uint32_t>(250 - 20 * (id + 1));
}
constexpr std::uint32_t InactColor = 0xFF808080, TickColor = Green, CrossColor = Red,
                        ScrollColor = 0xFFE0D0A0, BuyColor = 0xFF2060A0, CloseColor = 0xFFA06020,
                        TipColor = 0xFFF0F0F0;

// A record on way 0 with every shop tip already shown, unless a test
// clears them.
inline ProgressRecord ShopRecord(std::uint32_t levels, std::int32_t coins) {
  ProgressRecord record;
  record.levelsCompleted = levels;
  record.coins = coins;
  for (int id : {17, 18, 19, 20, 21, 22, 24}) record.tipShown[id] = true;
  return record;
}

inline PackWriterBlock ShopPictures() {
  using widget_test::SolidPng;
  PackWriterBlock block = widget_test::FontEntries();
  block.push_back({"/LevelUps/Background", 0, SolidPng(1024, 768, Black)});
  for (int id = 0; id < PowerupCount; ++id)
    block.push_back({"/LevelUps/" + std::to_string(id + 1), 1, SolidPng(300, 120, IconColor(id))});
  block.push_back({"/LevelUps/inact", 1, SolidPng(300, 120, InactColor)});
  block.push_back({"/LevelUps/Tick", 1, SolidPng(44, 46, TickColor)});
  block.push_back({"/LevelUps/Cross", 1, SolidPng(44, 46, CrossColor)});
  block.push_back({"/LevelUps/Svitok", 1, SolidPng(659, 718, ScrollColor)});
  block.push_back({"/LevelUps/buy", 1, SolidPng(180, 56, BuyColor)});
  block.push_back({"/LevelUps/Close", 1, SolidPng(180, 56, CloseColor)});
  block.push_back({"/LevelUps/SoundBuy", 2, "a cash register"});
  block.push_back({"/Arrow", 1, SolidPng(16, 16, White)});
  for (int id = 0; id < 27; ++id) {
    char name[16];
    std::snprintf(name, sizeof name, "/Tutorial/%02d", id);
    block.push_back({name, 1, SolidPng(100, 60, TipColor)});
  }
  return block;
}

// The shop's texts; a test may replace any of them.
using Texts = std::map<std::pair<std::string, int>, std::string>;
inline Texts ShopTexts() {
  Texts texts{{{"powerup_head", 0}, "WWW"}, {{"powerup_goplay", 0}, "XX"}, {{"powerup_cost", 0}, "X"}};
  for (int id = 0; id < PowerupCount; ++id) {
    texts[{"powerup", id}] = std::string(static_cast<std::size_t>(id + 1), 'W');
    texts[{"powerup_descript", id}] = "X|XX";
  }
  return texts;
}

class ShopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = ::RecordingEngine::Install();
    ASSERT_NE(engine, nullptr);
    env.StartEngine(engine);
    ScreenWidth = 1024;
    ScreenHeight = 768;
    env.OpenPack({ShopPictures()});
    StyloFont.Setup(u"/F");
    Configure(ShopTexts());
    CustomCursorOption = false;
    CurrentWayIndex = 0;
    for (ProgressRecord& record : ProgressRecords) record = ProgressRecord();
  }
  void TearDown() override {
    if (CurrentSceneId != 0) CLEngine::RunScene(SceneIdClose);
    CurrentSceneId = 0;
    SceneMap.erase(static_cast<std::uint32_t>(SceneId::LevelUps));
    SceneMap.erase(static_cast<std::uint32_t>(SceneId::Game));
    scene.Free();
    StyloFont.Unload();
  }

  static void Configure(const Texts& texts) {
    std::string xml = "<Game><Locale lang=\"en\"><Header>Z</Header>";
    for (const auto& [key, text] : texts)
      xml += "<Text id=\"" + key.first + "\" idx=\"" + std::to_string(key.second) + "\">" + text +
             "</Text>";
    xml += "</Locale></Game>";
    ASSERT_TRUE(CLXMLConfig::InitializeFromText(xml));
  }

  // Way 0 holds the record; the shop opens as the frame loop opens it.
  void Open(const ProgressRecord& record) {
    ProgressRecords[0] = record;
    if (scene.GetComponents().empty()) scene.Initialize();
    SceneMap[static_cast<std::uint32_t>(SceneId::LevelUps)] = &scene;
    CLEngine::RunScene(static_cast<std::uint32_t>(SceneId::LevelUps));
    MoveTo(1010, 20);  // over nothing
  }

  // One frame of the loop: input into events and one step.
  void Frame() { CLEngine::FrameFunc(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Draw() { CLEngine::RenderFunc(); }
  void MoveTo(float x, float y) {
    engine->MoveMouse(x, y);
    Frame();
  }
  void Press() {
    engine->SetButton(1, true);
    Frame();
  }
  void Release() {
    engine->SetButton(1, false);
    Frame();
  }
  void Click(float x, float y) {
    MoveTo(x, y);
    Press();
    Release();
  }
  void ClickAgain() {
    Press();
    Release();
  }
  void Key(int key) {
    engine->PressKey(key);
    Frame();
    engine->ReleaseKey(key);
    Frame();
  }

  // Screen points of the grid and the scroll.
  static float CellX(int id) { return 40 + 316.0f * (id % 3); }
  static float CellY(int id) { return 131 + 133.0f * (id / 3); }
  // Near the icon's top-left corner.
  void ClickIcon(int id) { Click(CellX(id) + 20, CellY(id) + 20); }
  // The icon's middle and the mark's middle, as drawn.
  std::uint32_t IconPixel(int id) const {
    return engine->Pixel(static_cast<int>(CellX(id) + 150), static_cast<int>(CellY(id) + 60));
  }
  std::uint32_t MarkPixel(int id) const {
    return engine->Pixel(static_cast<int>(CellX(id) + 252 + 22), static_cast<int>(CellY(id) + 78 + 23));
  }
  void ClickBuy() { Click(200 + 80 + 90, 30 + 570 + 28); }
  void ClickClose() { Click(200 + 500 - 90, 30 + 570 + 28); }
  void ClickPlay() { Click(990, 740); }

  MediaEnv env;
  ::RecordingEngine* engine = nullptr;
  CSceneLevelUps scene;
};

}  // namespace shop_test
