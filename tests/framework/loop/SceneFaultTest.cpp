// Faults the frame loop survives or stops at: an id nothing was registered
// under ends the program cleanly, and a broken component contract ends the
// process at once after its ERROR line, from any thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/loop/CLCFrame.h"
#include "framework/loop/CLComponent.h"
#include "framework/loop/SceneJournal.h"

namespace {
// Breaks the rules of the loop and of its components on purpose and checks how each run or process
// ends. The Faults tests run the loop in this process and read the frame count, the current ids
// and the log. The Contract tests need only the log: they break a rule in a child process, then
// read the exit code and the log file from the parent.
class Faults : public FrameLoop {
 protected:
  void SetUp() override {
    FrameLoop::SetUp();
    SceneMap[1] = &a;
    SubSceneMap[1] = &p;
  }
  JournalScene a{"A", 1}, p{"P", 1};
};
}  // namespace

TEST_F(Faults, AnUnregisteredIdEndsTheLoopWithAnErrorLine) {
  struct Row {
    const char* what;
    std::function<void()> arrange;
    // The arrange step runs before frame 1. An id asked for by the scene is looked up in that same
    // frame, giving 2 frames. In the other rows the loop stops one frame later, giving 3.
    int framesRun;
    const char* line;
  };
  const Row rows[] = {
      {"a scene asks for it", [this] { a.next = 42; }, 2,
       "ERROR    CLEngine::FrameFunc: No scene registered under id 42"},
      {"RunScene from a handler",
       [this] {
         a.onEvent = [](const CLEvent& e) {
           if (e.type == KeyPress) CLEngine::RunScene(42);
         };
         engine->PressKey('Q');
       },
       3, "ERROR    CLEngine::RunScene: No scene registered under id 42"},
      {"RunSubScene from an update",
       [this] { a.onUpdate = [] { CLEngine::RunSubScene(9); }; }, 3,
       "ERROR    CLEngine::RunSubScene: No subscene registered under id 9"},
      {"RunSubScene with the close id",
       [this] { a.onUpdate = [] { CLEngine::RunSubScene(SceneIdClose); }; }, 3,
       "ERROR    CLEngine::RunSubScene: No subscene registered under id 255"},
      {"a subscene asks for it",
       [this] {
         CLEngine::RunSubScene(1);
         p.next = 9;
       },
       3, "ERROR    CLEngine::FrameFunc: No subscene registered under id 9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh start for each row.
    a.onEvent = nullptr;
    // A handler left from an earlier row would act from frame 0 on. The row before the last, for
    // one, would end the last row's run before its own arrange step came.
    a.onUpdate = nullptr;
    engine->ReleaseKey('Q');
    CurrentSubSceneId = 0;
    Run({nullptr, [&] { row.arrange(); }, nullptr, nullptr, nullptr});
    EXPECT_EQ(engine->FramesRun(), row.framesRun);
    EXPECT_EQ(CurrentSceneId, 0u);
    EXPECT_EQ(CurrentSubSceneId, 0u);
    // The log keeps growing over the rows, but each expected line differs in function, kind or id,
    // so an earlier row cannot satisfy a later one.
    EXPECT_NE(ReadLogText().find(row.line), std::string::npos);
  }
}

TEST_F(Faults, AMissingFirstSceneEndsAtTheFirstFrame) {
  SceneMap.erase(1);
  RunFrames(3);
  // The failure is found by Start, yet one frame is still counted before the loop ends.
  EXPECT_EQ(engine->FramesRun(), 1);
  EXPECT_NE(ReadLogText().find("ERROR    CLEngine::Start: No scene registered under id 1"),
            std::string::npos);
}

namespace {
// Its destructor leaves a mark: a process that ran global destructors
// after the fatal line would write it.
struct ExitMark {
  std::filesystem::path path;
  // The object is a static inside the child process, so this runs only if that process leaves
  // through a normal exit.
  ~ExitMark() { std::ofstream(path) << "destructors ran"; }
};

class Contract : public ::testing::Test {
 protected:
  void SetUp() override { InitializeLog(u"Lorvane Games", u"Zemriku"); }
  // Built before SetUp runs, so the folder exists when the log is opened.
  ScratchUserFolders folders;
};
}  // namespace

TEST_F(Contract, BrokenRulesEndTheProcessAfterTheirErrorLine) {
  struct Row {
    const char* line;
    std::function<void()> act;
  };
  const Row rows[] = {
      {"CLComponent::Initialize: Twice initialize",
       [] {
         CLComponent c;
         c.Initialize();
         c.Initialize();
       }},
      {"CLComponent::Update: LComponent update in incorrect state",
       [] {
         // Initialize alone is not enough for an update: the component must also be resumed, and
         // here it is not.
         CLComponent c;
         c.Initialize();
         c.Update();
       }},
      {"CLComponent::Draw: LComponent draw in incorrect state",
       [] {
         CLComponent c;
         c.Draw();
       }},
      {"CLComponent::Pause: Pause without initialize", [] { CLComponent().Pause(); }},
      {"CLComponent::Resume: Resume without initialize", [] { CLComponent().Resume(); }},
      // Freeing what was never initialised stops in its Pause.
      {"CLComponent::Pause: Pause without initialize", [] { CLComponent().Free(); }},
      // A frame checks for its children as the base does.
      {"CLComponent::Update: LComponent update in incorrect state",
       [] {
         CLCFrame frame;
         frame.Initialize();
         frame.Update();
       }},
  };
  const std::filesystem::path mark = folders.data.path() / "mark";
  for (const Row& row : rows) {
    // The block runs in a child process, so the parent lives on to check each row. Code 3 marks
    // the fatal stop.
    EXPECT_EXIT(
        {
          static ExitMark exitMark{mark};
          row.act();
        },
        ::testing::ExitedWithCode(3), "")
        << row.line;
    // The child's memory is gone by now, so the line can only be found if it reached the log file
    // before the process ended.
    EXPECT_NE(ReadLogText().find(std::string("ERROR    ") + row.line), std::string::npos) << row.line;
    EXPECT_FALSE(std::filesystem::exists(mark)) << row.line;
  }
}

TEST_F(Contract, ABrokenRuleOnAnotherThreadEndsTheWholeProcess) {
  const std::filesystem::path mark = folders.data.path() / "mark";
  // The rule is broken on the worker while the main thread waits in join. Were only the worker to
  // end, join would return and the process would leave with 0 instead of 3.
  EXPECT_EXIT(
      {
        static ExitMark exitMark{mark};
        CLComponent c;
        c.Initialize();  // never resumed
        std::thread worker([&] { c.Draw(); });
        worker.join();
        std::_Exit(0);  // not reached
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_NE(ReadLogText().find("ERROR    CLComponent::Draw: LComponent draw in incorrect state"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(mark));
}
