#pragma once
// Shared by the widget tests: a headless engine that also records every
// quad drawn, fixture pictures and a small font in a pack, and a scene run
// through the real frame loop, so the widgets get their events from scripted
// mouse input exactly as in the game.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageFixtures.h"
#include "framework/loop/CLEngine.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Font.h"
#include "framework/media/MediaSupport.h"
#include "framework/media/Texture.h"

namespace widget_test {

using namespace media_test;

// One quad as the widgets drew it: its texture, alpha, top-left corner,
// size and colour (RGB of the corner colour).
struct Quad {
  TextureHandle texture = 0;
  int alpha = 0;
  float x = 0, y = 0, width = 0, height = 0;
  std::uint32_t rgb = 0;
};

class RecordingEngine : public HeadlessEngine {
 public:
  void Gfx_RenderQuad(const GfxQuad& quad) override {
    Quad q;
    q.texture = quad.texture;
    q.alpha = static_cast<int>(quad.v[0].color >> 24);
    q.x = quad.v[0].x;
    q.y = quad.v[0].y;
    q.width = quad.v[1].x - quad.v[0].x;
    q.height = quad.v[3].y - quad.v[0].y;
    q.rgb = quad.v[0].color & 0xFFFFFF;
    quads.push_back(q);
    HeadlessEngine::Gfx_RenderQuad(quad);
  }
  std::vector<Quad> quads;
};

inline std::string SolidPng(int w, int h, std::uint32_t argb) {
  return EncodePngArgb(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb));
}

// Glyph table records: code, page, x, y, width, height.
inline std::string GlyphTable(const std::vector<std::array<std::uint32_t, 6>>& records) {
  std::string out;
  AppendPackWord(out, static_cast<std::uint32_t>(records.size()));
  for (const auto& r : records) {
    AppendPackWord(out, r[0]);
    AppendPackWord(out, r[1]);
    for (int i = 2; i < 6; ++i) {
      out.push_back(static_cast<char>(r[i] & 0xFF));
      out.push_back(static_cast<char>((r[i] >> 8) & 0xFF));
    }
  }
  return out;
}

// The font "/F": 'X' is 10 by 16 of solid white, 'W' 30 by 16, ' ' 5
// wide and empty; page "/F/00" of 64 by 32.
inline PackWriterBlock FontEntries() {
  std::vector<std::uint32_t> page(64 * 32, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x)
      if (x < 10 || (x >= 16 && x < 46)) page[y * 64 + x] = White;
  return {{"/F", 3, GlyphTable({{'X', 0, 0, 0, 10, 16}, {'W', 0, 16, 0, 30, 16},
                                {' ', 0, 50, 20, 5, 16}})},
          {"/F/00", 1, EncodePngArgb(64, 32, page)}};
}

// The engine, a scene of widgets, the fixture pack and the font. The scene
// is closed when this ends, so the widgets added must outlive it (declare
// them first).
class WidgetEnv {
 public:
  explicit WidgetEnv(PackWriterBlock pictures = {}) {
    engine_ = new RecordingEngine;
    env.StartEngine(engine_);
    PackWriterBlock block = FontEntries();
    block.insert(block.end(), pictures.begin(), pictures.end());
    env.OpenPack({block});
    font = std::make_unique<CLFont>();
    font->Setup(u"/F");
  }
  ~WidgetEnv() {
    if (open_) {
      scene.Pause();
      scene.End();
      CurrentSceneId = 0;
    }
    SceneMap.erase(1);
  }

  // A texture bound to a pack picture.
  CLTexture* Texture(const char16_t* name) {
    textures_.push_back(std::make_unique<CLTexture>());
    textures_.back()->LoadFromResource(name);
    return textures_.back().get();
  }

  void Add(CLComponent* component) { scene.AddComponent(component); }
  // Initialises every component (the owners set the widgets up after this).
  void Initialize() { scene.Initialize(); }
  // Makes the scene current: Begin and Resume.
  void Open() {
    SceneMap[1] = &scene;
    CLEngine::RunScene(1);
    open_ = true;
  }

  // One frame of the real loop: input into events, one step, and a draw
  // whose quads are kept in `quads`.
  void Frame() {
    CLEngine::FrameFunc();
    engine_->quads.clear();
    CLEngine::RenderFunc();
  }
  // Draws the scene again without a step or events.
  void Render() {
    engine_->quads.clear();
    CLEngine::RenderFunc();
  }
  // A frame that draws only `draw`, outside the loop.
  void DrawFrame(const std::function<void()>& draw) {
    engine_->quads.clear();
    env.Frame(draw);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void MoveTo(float x, float y) {
    engine_->MoveMouse(x, y);
    Frame();
  }
  // key 1 left, 2 right, 4 middle.
  void Press(int key = 1) {
    engine_->SetButton(key, true);
    Frame();
  }
  void Release(int key = 1) {
    engine_->SetButton(key, false);
    Frame();
  }
  void Click(float x, float y, int key = 1) {
    MoveTo(x, y);
    Press(key);
    Release(key);
  }

  const std::vector<Quad>& Quads() const { return engine_->quads; }
  // The quads of the last draw that used this texture.
  std::vector<Quad> QuadsOf(TextureHandle texture) const {
    std::vector<Quad> out;
    for (const Quad& q : engine_->quads)
      if (q.texture == texture) out.push_back(q);
    return out;
  }
  std::vector<Quad> QuadsOf(const CLTexture* texture) const { return QuadsOf(texture->GetHandle()); }
  // The glyph quads of the font.
  std::vector<Quad> TextQuads() const { return QuadsOf(font->PageTexture(0)); }
  HeadlessEngine* Engine() { return engine_; }

  MediaEnv env;
  CLScene scene;
  std::unique_ptr<CLFont> font;

 private:
  RecordingEngine* engine_ = nullptr;
  std::vector<std::unique_ptr<CLTexture>> textures_;
  bool open_ = false;
};

// Four state pictures of 40 by 20, one colour each.
constexpr std::uint32_t DisabledColor = 0xFF808080, NormalColor = Blue, HoverColor = Green,
                        PressedColor = Red;
inline PackWriterBlock StatePictures() {
  return {{"/Disabled", 1, SolidPng(40, 20, DisabledColor)},
          {"/Normal", 1, SolidPng(40, 20, NormalColor)},
          {"/Hover", 1, SolidPng(40, 20, HoverColor)},
          {"/Pressed", 1, SolidPng(40, 20, PressedColor)}};
}

// Where the test's callbacks write.
struct CallbackLog {
  int clicks = 0;
  std::vector<int> values;
};
inline CallbackLog Calls;

}  // namespace widget_test
