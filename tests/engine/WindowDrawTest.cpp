// The same sprites drawn headless and in a real window (under the virtual
// display the test command provides): the window, captured from the X
// server, shows what the headless frame holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/ImageFixtures.h"
#include "engine/Sprite.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/render/ImageDecoder.h"
#include "support/Desktop.h"
#include "support/TempDir.h"

namespace {

// Draws one frame of a PNG, a JPEG, a turned, a scaled and a faded sprite.
void DrawScene() {
  std::vector<uint32_t> quadrants;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      quadrants.push_back(y < 32 ? (x < 32 ? 0xFFFF0000 : 0xFF00FF00)
                                 : (x < 32 ? 0xFF0000FF : 0xFFFFFFFF));
  std::vector<uint32_t> halves;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) halves.push_back(x < 32 ? 0xFFFF00 : 0x00FFFF);
  const std::string png = EncodePngArgb(64, 64, quadrants);
  const std::string jpeg = EncodeJpeg(64, 32, halves);
  TextureHandle t1 = Hge->Texture_LoadFromMemory(png.data(), png.size(), true, false, false);
  TextureHandle t2 = Hge->Texture_LoadFromMemory(jpeg.data(), jpeg.size(), false, false, false);
  ASSERT_NE(t1, 0u);
  ASSERT_NE(t2, 0u);
  hgeSprite picture(t1, 0, 0, 64, 64);
  hgeSprite photo(t2, 0, 0, 64, 32);
  hgeSprite faded(t1, 32, 32, 32, 32);
  faded.SetColor(0x80FFFFFF);
  ASSERT_TRUE(Hge->Gfx_BeginScene());
  Hge->Gfx_Clear(0xFF000000);
  picture.Render(100, 100);
  photo.Render(300, 100);
  picture.Render(600, 200, float(M_PI / 6), 2, 1.5f);
  picture.Render(100, 400, 0, 3, 2);
  faded.Render(300, 400, 0, 4, 4);
  Hge->Gfx_EndScene();
}

struct Probe {
  int x, y;
  uint32_t want;
};
// Points well inside uniform areas, where filtering and edge rules cannot
// change the colour.
const Probe Probes[] = {
    {110, 110, 0xFFFF0000}, {150, 110, 0xFF00FF00}, {110, 150, 0xFF0000FF}, {150, 150, 0xFFFFFFFF},
    {90, 90, 0xFF000000},   {170, 170, 0xFF000000}, {310, 115, 0xFFFFFF00}, {350, 115, 0xFF00FFFF},
    {150, 450, 0xFFFF0000}, {250, 500, 0xFFFFFFFF}, {120, 510, 0xFF0000FF}, {400, 500, 0xFF808080},
    {620, 240, 0xFFFF0000}, {590, 195, 0xFF000000},
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST(WindowDraw, WindowShowsWhatTheHeadlessFrameHolds) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  DesktopLock desktop;  // no other test's window or pointer over ours

  // Headless first.
  Hge = CreateGameEngine(EngineBackend::Headless);
  ASSERT_TRUE(Hge->System_Initiate());
  DrawScene();
  std::vector<uint32_t> headless;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) headless.push_back(HeadlessHge()->Pixel(x, y));
  Hge->Release();

  Hge = CreateGameEngine(EngineBackend::Sdl);
  ASSERT_NE(Hge, nullptr);
  const std::string title = "zemriku window draw " + std::to_string(getpid());
  const std::u16string title16(title.begin(), title.end());
  Hge->System_SetStateString(EngineStringState::Title, title16.c_str());
  Hge->System_SetStateBool(EngineBoolState::Windowed, true);
  ASSERT_TRUE(Hge->System_Initiate());

  TempDir dir;
  const std::string shot = dir.str() + "/window.png";
  std::string window;
  DecodedImage image;
  // The window may take a moment to appear; draw until a capture matches.
  for (int attempt = 0; attempt < 50; ++attempt) {
    DrawScene();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (window.empty()) {
      window = RunCommand("xdotool search --name '^" + title + "$' 2>/dev/null | head -1");
      while (!window.empty() && window.back() == '\n') window.pop_back();
      if (window.empty()) continue;
    }
    RunCommand("import -window " + window + " png:" + shot + " 2>/dev/null");
    const std::string bytes = ReadFileBytes(shot);
    if (!DecodeImage(bytes.data(), bytes.size(), image) || image.width != 1024 ||
        image.height != 768)
      continue;
    if (Near(image.pixels[150 * 1024 + 150], 0xFFFFFFFF, 8)) break;
  }
  Hge->Release();
  Hge = nullptr;
  ASSERT_FALSE(window.empty()) << "the window never appeared";
  ASSERT_EQ(image.width, 1024);
  ASSERT_EQ(image.height, 768);

  for (const Probe& p : Probes) {
    EXPECT_TRUE(Near(headless[p.y * 1024 + p.x], p.want, 8)) << "headless at " << p.x << "," << p.y;
    EXPECT_TRUE(Near(image.pixels[p.y * 1024 + p.x], p.want, 8)) << "window at " << p.x << "," << p.y;
  }
  // Beyond the probes the two pictures agree except along edges.
  int differing = 0;
  for (size_t i = 0; i < headless.size(); ++i)
    if (!Near(headless[i], image.pixels[i], 40)) ++differing;
  EXPECT_LT(differing, 2000) << "of " << headless.size() << " pixels";
}

}  // namespace
