#pragma once
// Shared by the story scene tests: the recording engine, a small font under
// the game's Stylo font, fixture pictures and sounds in a pack, texts through
// the configuration, and one scene run through the real frame loop with
// scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/loop/CLEngine.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Font.h"
#include "framework/media/MediaSupport.h"
#include "framework/media/Sound.h"
#include "framework/widgets/WidgetSupport.h"
#include "framework/resources/XMLConfig.h"
#include "support/RecordingEngine.h"

namespace story_test {

using media_test::Black;
using media_test::Blue;
using media_test::Green;
using media_test::Red;
using media_test::White;
using widget_test::SolidPng;

// Stylo for the tests: 'X' 10 wide, 'W' 30 wide, ' ' 5 wide, 16 high.
inline PackWriterBlock StyloEntries() {
  std::vector<std::uint32_t> page(64 * 32, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x)
      if (x < 10 || (x >= 16 && x < 46)) page[y * 64 + x] = White;
  return {{"/Stylo", 3,
           widget_test::GlyphTable(
               {{'X', 0, 0, 0, 10, 16}, {'W', 0, 16, 0, 30, 16}, {' ', 0, 50, 20, 5, 16}})},
          {"/Stylo/00", 1, EncodePngArgb(64, 32, page)}};
}

// A sound resource: the recording engine plays any bytes, so a voice is
// told by its content.
inline PackWriterEntry Sound(const std::string& name) { return {name, 2, "sound " + name}; }
inline std::string SoundBytes(const std::string& name) { return "sound " + name; }

// <Text> elements for the configuration.
inline std::string Text(const std::string& key, int index, const std::string& text) {
  return "<Text id=\"" + key + "\" idx=\"" + std::to_string(index) + "\">" + text + "</Text>";
}

class StoryEnv {
 public:
  // The fixture pack holds the font and `entries`; the configuration the
  // texts.
  StoryEnv(const PackWriterBlock& entries, const std::string& texts) {
    engine = RecordingEngine::Install();
    EXPECT_NE(engine, nullptr);
    env.StartEngine(engine);
    ScreenWidth = 1024;
    ScreenHeight = 768;
    SetSoundVolume(10);
    PackWriterBlock block = StyloEntries();
    block.insert(block.end(), entries.begin(), entries.end());
    env.OpenPack({block});
    StyloFont.Setup(u"/Stylo");
    Configure(texts);
  }
  ~StoryEnv() {
    Close();
    StyloFont.Unload();
  }

  static void Configure(const std::string& texts) {
    ASSERT_TRUE(CLXMLConfig::InitializeFromText(
        "<Game><Locale lang=\"en\"><Header>Z</Header>" + texts + "</Locale></Game>"));
  }

  // Makes the scene current through the engine, as a switch to it does.
  void Open(CLScene& scene) {
    Close();
    scene_ = &scene;
    SceneMap[scene.GetId()] = &scene;
    CLEngine::RunScene(scene.GetId());
  }
  // Pauses and ends it, as a switch away does.
  void Close() {
    if (!scene_) return;
    if (CurrentSceneId == scene_->GetId()) {
      scene_->Pause();
      scene_->End();
    }
    SceneMap.erase(scene_->GetId());
    CurrentSceneId = 0;
    scene_ = nullptr;
  }

  // One frame of the loop: input into events and one step; drawn when asked.
  void Frame(bool draw = false) {
    CLEngine::FrameFunc();
    if (draw) CLEngine::RenderFunc();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Draw() { CLEngine::RenderFunc(); }
  // Frames until the scene asks for another one (that frame counted), or
  // -1 within `limit`. `each` runs before every frame with its number (from 1).
  template <typename Each>
  int FramesToRequest(int limit, Each each) {
    for (int frame = 1; frame <= limit; ++frame) {
      each(frame);
      Frame();
      if (scene_->GetNextScene() != 0) return frame;
    }
    return -1;
  }
  int FramesToRequest(int limit) {
    return FramesToRequest(limit, [](int) {});
  }

  // Input as the window delivers it: pressed in this frame, released in
  // the next (both frames run).
  void Key(int key) {
    engine->PressKey(key);
    Frame();
    engine->ReleaseKey(key);
  }
  // key 1 left, 2 right.
  void Click(int button = 1) {
    engine->SetButton(button, true);
    Frame();
    engine->SetButton(button, false);
  }

  // The quads of the last frame drawn with the font.
  std::vector<RecordingEngine::Quad> TextQuads() const {
    return engine->QuadsOf(StyloFont.PageTexture(0));
  }

  media_test::MediaEnv env;
  RecordingEngine* engine = nullptr;

 private:
  CLScene* scene_ = nullptr;
};

}  // namespace story_test
