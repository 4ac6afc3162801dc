// The engine glue in a real window on the virtual display: xdotool moves
// the mouse, clicks, types, takes the focus away and presses Alt+F4, and the
// scene sees it all through the frame, render, focus and exit callbacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/CLEngine.h"
#include "framework/CLScene.h"
#include "support/Desktop.h"
#include "support/LogText.h"

namespace {
// One step of the script: an xdotool action, then what the scene must have
// seen before the next step starts.
struct Step {
  const char* what;
  std::function<void()> act;
  std::function<bool()> seen;
};

// A scene that records what the engine reports and plays the script from inside its own Draw.
// Events go into one list and the other callbacks into counters; each step acts once, then its
// seen test is asked again on every later frame until it holds. A step therefore judges only
// recorded state, and the next action starts no earlier than the frame after that.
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
    // The first nine frames pass without input, so the first action runs on the tenth draw.
    if (draws < 10 || next >= steps.size()) return;
    // An action and its check never share a frame: the callbacks an xdotool call causes can arrive
    // only once Draw has returned to the engine's loop.
    if (!started) {
      started = true;
      waitedFrames = 0;
      steps[next].act();
    } else if (steps[next].seen()) {
      ++next;
      started = false;
    } else if (++waitedFrames > 600) {
      // Reached on the 601st frame on which the check fails. The step's name is kept for the
      // test's message, next jumps to the end so that no further step runs, and Alt+F4 closes the
      // window so that Start returns instead of hanging.
      failedAt = steps[next].what;
      next = steps.size();
      Xdo("key alt+F4");
    }
  }

  // Searches all events since the start, as the list is never cleared, so an event that came
  // before the step's action counts as well. Without a match function the type alone decides.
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

ScriptedScene Scene;
std::string Window;
}  // namespace

TEST(CLEngineWindow, CallbacksReactToRealInput) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  DesktopLock desktop;
  // The frame limit in Draw helps only while frames are drawn. If the loop itself stalls, SIGALRM
  // ends the process after 150 seconds.
  alarm(150);
  ScratchUserFolders folders;
  CLEngine::UseBackend(EngineBackend::Sdl);
  ASSERT_TRUE(CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                   1024, 768));
  SceneMap[1] = &Scene;
  auto at = [](float x, float y) {
    return [x, y](const CLEvent& e) { return e.data.mouse.x == x && e.data.mouse.y == y; };
  };
  auto key = [](int code) { return [code](const CLEvent& e) { return e.data.keyboard.key == code; }; };
  auto left = [](const CLEvent& e) { return e.data.mouse.button == ButtonLeft; };
  Scene.steps = {
      {"find the window",
       [] {
         // Later steps address the window by this id. If none is found it stays empty, the check
         // below keeps failing and the step times out.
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
         // One press must give both events: KeyPress carries the key code, the capital 'A' (65)
         // even without Shift, while Symbol carries the typed character, a small 'a'.
         return Scene.Saw(KeyPress, key('A')) &&
                Scene.Saw(Symbol, [](const CLEvent& e) { return e.data.keyboard.symbol == u'a'; });
       }},
      {"let it go", [] { Xdo("keyup a"); }, [&] { return Scene.Saw(KeyRelease, key('A')); }},
      {"Escape", [] { Xdo("keydown Escape"); }, [&] { return Scene.Saw(KeyPress, key(27)); }},
      {"Escape up", [] { Xdo("keyup Escape"); }, [&] { return Scene.Saw(KeyRelease, key(27)); }},
      {"leave the window", [] { Xdo("mousemove 5 5"); },
       [&] {
         // Leaving is reported with negative coordinates, not with the last position inside the
         // window.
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
  EXPECT_EQ(Scene.exitAsks, 1);
  EXPECT_GT(Scene.updates, 0);
  const std::string log = ReadLogText();
  EXPECT_NE(log.find("INFO     CLEngine::LostFocusFunc: Focus lost"), std::string::npos);
  EXPECT_NE(log.find("INFO     CLEngine::FocusGainFunc: Focus gained"), std::string::npos);
  EXPECT_NE(log.find("HGE      Init done."), std::string::npos);
  CLEngine::Free();
}
