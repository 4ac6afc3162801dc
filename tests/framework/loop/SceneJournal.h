#pragma once
// Scenes for the frame-loop tests: every call they receive goes into one
// journal, with a line per frame ("frame N") written before the frame runs,
// so a test can read what happened in which frame and in what order.
#include <functional>
#include <string>
#include <vector>

#include "engine/headless/HeadlessEngine.h"
#include "framework/loop/CLEngine.h"
#include "framework/loop/CLScene.h"
#include "support/LogText.h"

inline std::vector<std::string> Journal;

inline std::string Describe(const CLEvent& e) {
  static const char* const Names[] = {"?",       "MouseMove", "MouseDown",  "MouseUp", "MouseWheel",
                                      "MouseIn", "MouseOut",  "KeyPress",   "KeyRelease", "Symbol"};
  std::string text = e.type <= Symbol ? Names[e.type] : "?";
  auto number = [](float v) { return std::to_string(static_cast<int>(v)); };
  if (e.IsMouse()) {
    text += "(" + number(e.data.mouse.x) + "," + number(e.data.mouse.y) + ")";
    if (e.type == MouseDown || e.type == MouseUp) text += " b" + std::to_string(e.data.mouse.button);
    if (e.type == MouseWheel) text += " w" + std::to_string(e.data.mouse.wheel);
  } else if (e.type == Symbol) {
    text += " " + std::to_string(e.data.keyboard.symbol);
  } else {
    text += " " + std::to_string(e.data.keyboard.key);
  }
  return text;
}

class JournalScene : public CLScene {
 public:
  JournalScene(std::string name, std::uint32_t id) : name_(std::move(name)), id_(id) {}

  void Begin() override {
    Note("Begin");
    CLScene::Begin();
  }
  void End() override {
    Note("End");
    CLScene::End();
  }
  void Pause() override {
    Note("Pause");
    CLScene::Pause();
  }
  void Resume() override {
    Note("Resume");
    CLScene::Resume();
  }
  void Update() override {
    Note("Update");
    CLScene::Update();
    if (onUpdate) onUpdate();
  }
  void Draw() override {
    Note("Draw");
    CLScene::Draw();
  }
  void OnFocusLost() override { Note("FocusLost"); }
  void OnFocusGained() override { Note("FocusGained"); }
  bool OnExitRequest() override {
    Note("Exit");
    return mayExit;
  }
  std::uint32_t GetId() override { return id_; }
  // A request is answered once, then the scene stays.
  std::uint32_t GetNextScene() override {
    const std::uint32_t request = next;
    next = 0;
    return request;
  }
  void OnEvent(CLEvent event) override {
    Note(Describe(event));
    CLScene::OnEvent(event);
    if (onEvent) onEvent(event);
  }

  std::uint32_t next = 0;
  bool mayExit = true;
  std::function<void(const CLEvent&)> onEvent;
  std::function<void()> onUpdate;

 private:
  void Note(const std::string& what) { Journal.push_back(name_ + "." + what); }
  std::string name_;
  std::uint32_t id_;
};

// The engine glue on the headless engine, started in a scratch user folder.
class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal.clear();
    CLEngine::UseBackend(EngineBackend::Headless);
    ASSERT_TRUE(CLEngine::Initialize(u"Lorvane Games", u"Zemriku", u"Zemriku", false, 1024, 768,
                                     1024, 768));
    engine = HeadlessHge();
    ASSERT_NE(engine, nullptr);
  }
  void TearDown() override { CLEngine::Free(); }

  // Runs CLEngine::Start for at most frames.size() frames; frames[i] runs
  // just before frame i (scripted input and requests).
  void Run(std::vector<std::function<void()>> frames) {
    engine->SetBeforeFrame([frames](int frame) {
      Journal.push_back("frame " + std::to_string(frame));
      if (frame < static_cast<int>(frames.size()) && frames[frame]) frames[frame]();
    });
    engine->SetFrameLimit(static_cast<int>(frames.size()));
    CLEngine::Start();
  }
  void RunFrames(int count) { Run(std::vector<std::function<void()>>(count)); }

  // The journal lines of one frame.
  static std::vector<std::string> Frame(int frame) {
    std::vector<std::string> lines;
    bool in = false;
    for (const std::string& line : Journal) {
      if (line.rfind("frame ", 0) == 0) {
        in = line == "frame " + std::to_string(frame);
        continue;
      }
      if (in) lines.push_back(line);
    }
    return lines;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const std::string& line : lines) n += line == what;
    return n;
  }
  // The lines of one frame that start with a prefix (one scene's calls).
  static std::vector<std::string> Of(int frame, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : Frame(frame))
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }
  // Log lines in the order they were written, from the first one found.
  static bool LogInOrder(const std::vector<std::string>& lines) {
    const std::string log = ReadLogText();
    std::size_t at = 0;
    for (const std::string& line : lines) {
      at = log.find(line, at);
      if (at == std::string::npos) return false;
      at += line.size();
    }
    return true;
  }

  ScratchUserFolders folders;
  HeadlessEngine* engine = nullptr;
};

using Lines = std::vector<std::string>;
