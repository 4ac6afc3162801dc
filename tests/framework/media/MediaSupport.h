#pragma once
// Shared by the texture, font and sound tests: the headless engine behind
// Hge, the run's log in a scratch folder, and fixture packs opened into the
// resource registry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/headless/HeadlessEngine.h"
#include "framework/loop/CLEngine.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/pack/PackWriter.h"

namespace media_test {

constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t Red = 0xFFFF0000;
constexpr std::uint32_t Green = 0xFF00FF00;
constexpr std::uint32_t Blue = 0xFF0000FF;
constexpr std::uint32_t White = 0xFFFFFFFF;

inline std::string Hex(std::uint32_t v) {
  std::ostringstream out;
  out << std::hex << v;
  return out.str();
}

// Each of R, G, B within `tolerance` of the wanted colour.
inline ::testing::AssertionResult Near(std::uint32_t got, std::uint32_t want, int tolerance = 6) {
  for (int shift : {16, 8, 0}) {
    int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
    if (std::abs(a - b) > tolerance)
      return ::testing::AssertionFailure() << "got " << Hex(got) << ", want " << Hex(want);
  }
  return ::testing::AssertionSuccess();
}

inline void EngineToLog(const char16_t* format, va_list args) {
  Log(LogHge, FormatWStringV(format, args));
}

// The log, the packs and (optionally) an engine for one test.
class MediaEnv {
 public:
  MediaEnv() { log_.Open(); }
  ~MediaEnv() {
    CloseResourceFiles();
    StopEngine();
  }

  // Headless by default; a test may install its own engine object.
  HeadlessEngine* StartEngine(GameEngine* engine = nullptr) {
    Hge = engine ? engine : CreateGameEngine(EngineBackend::Headless);
    Hge->System_SetLogSink(EngineToLog);
    HeadlessEngine* headless = HeadlessHge();
    EXPECT_TRUE(Hge->System_Initiate());
    HgeRunning = true;
    return headless;
  }
  void StopEngine() {
    if (!Hge) return;
    HgeRunning = false;
    Hge->System_Shutdown();
    Hge->Release();
    Hge = nullptr;
  }

  // Writes a pack of these blocks and opens them all, block 0 first.
  void OpenPack(const std::vector<PackWriterBlock>& blocks, const std::string& name = "pack.zp") {
    std::string error;
    std::string bytes = BuildPack(blocks, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    path_ = dir_.str() + "/" + name;
    WriteFileBytes(path_, bytes);
    for (std::uint32_t i = 0; i < blocks.size(); ++i) OpenBlock(i);
  }
  // Opens one more block of the last pack written.
  void OpenBlock(std::uint32_t index) { OpenResourceFile(Utf8ToWString(path_), index); }

  // Log lines (without time stamps) that contain `part`.
  std::vector<std::string> LogLines(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& line : log_.Lines())
      if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
  }
  std::vector<std::string> AllLogLines() const { return log_.Lines(); }

  // Clears the headless frame to black, draws, and presents.
  void Frame(const std::function<void()>& draw, std::uint32_t background = Black) {
    ASSERT_TRUE(Hge->Gfx_BeginScene());
    Hge->Gfx_Clear(background);
    draw();
    Hge->Gfx_EndScene();
  }
  std::uint32_t Pixel(int x, int y) const { return HeadlessHge()->Pixel(x, y); }

 private:
  LogCapture log_;
  TempDir dir_;
  std::string path_;
};

}  // namespace media_test
