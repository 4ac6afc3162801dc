// The engine glue in a real window on the virtual display: xdotool moves
// the mouse, clicks, types, takes the focus away and presses Alt+F4, and the
// scene sees it all through the frame, render, focus and exit callbacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <sstream>

#include "framework/loop/CLCFrame.h"
#include "framework/loop/CLEngine.h"
#include "framework/resources/CLResource.h"
#include "framework/loop/CLScene.h"
#include "framework/resources/LDataPointer.h"
#include "framework/media/Texture.h"
#include "support/Desktop.h"
#include "support/LogText.h"

namespace {
// One step of the script: an xdotool action, then what the scene must have
// seen before the next step starts.
struct Step {
  const char* what;
  std::function<void()> act;
  // Polled once per Draw, starting with the frame after act ran, until it returns true or the step
  // times out.
  std::function<bool()> seen;
};

// Drives the script from Draw while the other callbacks only count or record. One frame runs a
// step's act, later frames poll its seen, and a success lets the next frame start the following
// step. The test reads the counters and failedAt once the loop has ended.
class ScriptedScene : public CLScene {
 public:
  std::uint32_t GetId() override { return 1; }
  std::uint32_t GetNextScene() override { return 0; }
  void Update() override { ++updates; }
  void OnEvent(CLEvent event) override { events.push_back(event); }
  void OnFocusLost() override { ++lost; }
  void OnFocusGained() override { ++gained; }
  bool OnExitRequest() override {
    ++exitAsks;
    return true;
  }
  // Rendering runs even while the window is inactive, so the script lives here.
  void Draw() override {
    ++draws;
    // The first nine frames pass before any input is sent. The check on next is needed as well,
    // because a timed-out script leaves next at steps.size(), where steps[next] would be out of
    // range.
    if (draws < 10 || next >= steps.size()) return;
    if (!started) {
      started = true;
      waitedFrames = 0;
      steps[next].act();
    } else if (steps[next].seen()) {
      ++next;
      started = false;
    } else if (++waitedFrames > 600) {
      // On a timeout the step's name is kept for the test's message, next jumps past the end so
      // that no further step acts, and Alt+F4 closes the window so that Start can return.
      failedAt = steps[next].what;
      next = steps.size();
      Xdo("key alt+F4");
    }
  }

  // Searches everything recorded since the scene began, not just the current step's events. A step
  // therefore needs a match that no earlier event could meet, such as a position not visited
  // before. Without a match function the type alone decides.
  bool Saw(EventType type, std::function<bool(const CLEvent&)> match = nullptr) const {
    for (const CLEvent& e : events)
      if (e.type == type && (!match || match(e))) return true;
    return false;
  }

  std::vector<Step> steps;
  std::size_t next = 0;
  bool started = false;
  int waitedFrames = 0;
  std::string failedAt;
  std::vector<CLEvent> events;
  int updates = 0, draws = 0, lost = 0, gained = 0, exitAsks = 0;
};

// Both live at namespace scope, so the step functions can use them without capturing them.
ScriptedScene Scene;
std::string Window;
}  // namespace

TEST(CLEngineWindow, CallbacksReactToRealInput) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  DesktopLock desktop;
  // If the loop hangs, SIGALRM ends the process after 150 seconds, which the script's own frame
  // limit cannot do once drawing has stopped.
  alarm(150);
  ScratchUserFolders folders;
  CLEngine::UseBackend(EngineBackend::Sdl);
  ASSERT_TRUE(CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                   1024, 768));
  // The key is the id that GetId returns. The scene is put in before Start, which comes back only
  // when the loop has ended.
  SceneMap[1] = &Scene;
  auto at = [](float x, float y) {
    // Comparing floats exactly works here because the script uses small whole pixel positions,
    // which a float holds without rounding.
    return [x, y](const CLEvent& e) { return e.data.mouse.x == x && e.data.mouse.y == y; };
  };
  auto key = [](int code) { return [code](const CLEvent& e) { return e.data.keyboard.key == code; }; };
  auto left = [](const CLEvent& e) { return e.data.mouse.button == ButtonLeft; };
  // Some checks capture at, key and left by reference, and those are locals of this test. Scene
  // outlives them, so its steps may be run only while this test is still active.
  Scene.steps = {
      {"find the window",
       [] {
         // Looked up once; the later steps that move over the window or focus it again use this
         // id.
         Window = FindWindowByClass("Zemriku");
         Xdo("windowfocus --sync " + Window);
       },
       [] { return !Window.empty(); }},
      {"move over it", [] { Xdo("mousemove --window " + Window + " 100 200"); },
       [&] { return Scene.Saw(MouseMove, at(100, 200)) || Scene.Saw(MouseIn, at(100, 200)); }},
      {"press the left button", [] { Xdo("mousedown 1"); },
       [&] { return Scene.Saw(MouseDown, left); }},
      {"release it", [] { Xdo("mouseup 1"); }, [&] { return Scene.Saw(MouseUp, left); }},
      {"wheel", [] { Xdo("click 4"); },
       [&] { return Scene.Saw(MouseWheel, [](const CLEvent& e) { return e.data.mouse.wheel > 0; }); }},
      {"hold a key", [] { Xdo("keydown a"); },
       [&] {
         // Pressing a without shift must give two events: a key press with the code of capital A,
         // and a symbol event with the typed small a.
         return Scene.Saw(KeyPress, key('A')) &&
                Scene.Saw(Symbol, [](const CLEvent& e) { return e.data.keyboard.symbol == u'a'; });
       }},
      {"let it go", [] { Xdo("keyup a"); }, [&] { return Scene.Saw(KeyRelease, key('A')); }},
      {"Escape", [] { Xdo("keydown Escape"); }, [&] { return Scene.Saw(KeyPress, key(27)); }},
      {"Escape up", [] { Xdo("keyup Escape"); }, [&] { return Scene.Saw(KeyRelease, key(27)); }},
      {"leave the window", [] { Xdo("mousemove 5 5"); },
       [&] {
         // The leaving event must carry negative coordinates on both axes, although the pointer
         // then rests at 5,5 on the desktop.
         return Scene.Saw(MouseOut, [](const CLEvent& e) { return e.data.mouse.x < 0 && e.data.mouse.y < 0; });
       }},
      {"come back", [] { Xdo("mousemove --window " + Window + " 300 300"); },
       [&] { return Scene.Saw(MouseIn, at(300, 300)); }},
      {"lose the focus", [] { Xdo("windowfocus --sync " + RootWindow()); },
       [&] { return Scene.lost == 1; }},
      {"get it back", [] { Xdo("windowfocus --sync " + Window); },
       [&] { return Scene.gained == 1; }},
      {"Alt+F4", [] { Xdo("key alt+F4"); }, [] { return false; }},
  };
  CLEngine::Start();
  EXPECT_EQ(Scene.failedAt, "");
  // Alt+F4, the last step, ends the loop before the scene can look.
  EXPECT_EQ(Scene.next, Scene.steps.size() - 1);
  // A script that timed out also closes with Alt+F4, so this count does not show success by
  // itself; failedAt and next do that.
  EXPECT_EQ(Scene.exitAsks, 1);
  EXPECT_GT(Scene.updates, 0);
  const std::string log = ReadLogText();
  EXPECT_NE(log.find("INFO     CLEngine::LostFocusFunc: Focus lost"), std::string::npos);
  EXPECT_NE(log.find("INFO     CLEngine::FocusGainFunc: Focus gained"), std::string::npos);
  EXPECT_NE(log.find("HGE      Init done."), std::string::npos);
  CLEngine::Free();
}

namespace {
// A white square picture, drawn stretched to each swatch's rectangle.
std::uint8_t WhitePixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0xF8, 0x0F, 0x04, 0x00, 0x09, 0xFB, 0x03, 0xFD, 0xFB, 0x5E, 0x6B, 0x2B,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

class Swatch : public CLComponent {
 public:
  void Initialize() override {
    CLComponent::Initialize();
    texture_.Bind(&bytes_, ResourceImageAlpha);
  }
  void Draw() override {
    CLComponent::Draw();
    // Position and alpha are read at draw time because the parent frame puts its composed values
    // into the child just for the Draw call. Values stored earlier would miss the frame's offset
    // and fade.
    texture_.Render(GetX(), GetY(), GetWidth(), GetHeight(), 0, GetAlpha(), 0, 0, 0, 0, 1, 1);
  }

 private:
  // Declared before texture_, which is bound to its address, so it is constructed first and
  // destroyed last.
  LDataPointer bytes_{WhitePixelPng, sizeof WhitePixelPng};
  CLTexture texture_;
};

// A frame at half alpha holding two swatches: one opaque, one at alpha 100.
class ExampleScene : public CLScene {
 public:
  void Initialize() override {
    // Child rectangles are relative to the panel. In the window, opaque covers x 100 to 300 and
    // faint x 400 to 600, both from y 100 to 200.
    panel.SetRect(100, 100, 600, 100)->SetAlpha(128);
    opaque.SetRect(0, 0, 200, 100);
    faint.SetRect(300, 0, 200, 100)->SetAlpha(100);
    // A frame passes its life-cycle calls on to the children it holds, so the swatches join it
    // before the scene is initialized.
    panel.AddChild(&opaque);
    panel.AddChild(&faint);
    AddComponent(&panel);
    CLScene::Initialize();
  }
  std::uint32_t GetId() override { return 1; }
  std::uint32_t GetNextScene() override { return done ? SceneIdClose : 0; }
  void Draw() override {
    CLScene::Draw();
    // The capture happens once, on the twentieth frame. The picture is the same in each frame, so
    // it does not matter which of them has already reached the window.
    if (++frames == 20) {
      window = FindWindowByClass("Zemriku");
      // With -An there are no offsets that GreyAt would read as pixel bytes. With -v, od prints
      // repeated rows in full; otherwise a row of black would shrink to an asterisk, which would
      // stop the number parsing.
      captured = CommandOutput("import -window " + window + " -depth 8 -type TrueColor ppm:- 2>/dev/null | od -An -v -tu1");
    }
    // Makes GetNextScene ask for SceneIdClose, which ends the loop. It comes after the capture, so
    // Start cannot return before the picture is taken.
    if (frames >= 20) done = true;
  }

  CLCFrame panel;
  Swatch opaque, faint;
  int frames = 0;
  bool done = false;
  std::string window, captured;
};

// The grey level (the first channel) of a pixel in an `od` dump of a
// binary PNM picture of the window: P6 (three channels) or P5 (one), as the
// capture tool chooses.
int GreyAt(const std::string& dump, int x, int y) {
  std::istringstream in(dump);
  std::vector<int> bytes;
  for (int value; in >> value;) bytes.push_back(value);
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return -1;
  const int channels = bytes[1] == '6' ? 3 : 1;
  // Three numbers follow (width, height, largest value), then one blank.
  std::size_t at = 2;
  int numbers[3] = {0, 0, 0};
  // The header numbers are ASCII digits, so 1024 arrives as the bytes 49, 48, 50, 52 and builds up
  // as 1, 10, 102, 1024.
  for (int& number : numbers) {
    while (at < bytes.size() && std::isspace(bytes[at])) ++at;
    while (at < bytes.size() && std::isdigit(bytes[at])) number = number * 10 + (bytes[at++] - '0');
  }
  // Just one blank may be skipped here, since a pixel byte can have the same value as a blank.
  ++at;
  // Rows follow each other without padding. For point 200,150 in a picture 1024 wide with three
  // channels, the offset is 3 x (150 x 1024 + 200) = 461400 bytes past the header.
  const std::size_t pixel = at + channels * (static_cast<std::size_t>(y) * numbers[0] + x);
  // Without the check on x, a point past the right edge would read a pixel of the next row.
  return x < numbers[0] && y < numbers[1] && pixel < bytes.size() ? bytes[pixel] : -1;
}
}  // namespace

TEST(CLEngineWindow, AnExampleSceneWithAFrameOfChildrenDrawsInTheWindow) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  DesktopLock desktop;
  alarm(120);
  ScratchUserFolders folders;
  CLEngine::UseBackend(EngineBackend::Sdl);
  ASSERT_TRUE(CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                   1024, 768));
  ExampleScene example;
  example.Initialize();
  SceneMap[1] = &example;
  CLEngine::Start();
  ASSERT_FALSE(example.window.empty());
  ASSERT_FALSE(example.captured.empty());
  // The point 650,150 lies within the panel, which spans x 100 to 700, but right of both swatches.
  // Black there shows that the frame paints nothing of its own.
  struct Probe {
    int x, y, grey;
  };
  // frame alpha 128 x child 255 -> 128; x child 100 -> 50; black elsewhere
  const Probe probes[] = {{200, 150, 128}, {500, 150, 50}, {50, 50, 0}, {650, 150, 0}, {250, 300, 0}};
  for (const Probe& p : probes)
    EXPECT_NEAR(GreyAt(example.captured, p.x, p.y), p.grey, 3) << p.x << "," << p.y;
  EXPECT_EQ(example.opaque.GetX(), 0.0f) << "positions stay relative to the frame";
  // Free also frees the scenes still in SceneMap, and example is a local of this test, so this
  // call has to come before example goes out of scope.
  CLEngine::Free();
}
