// The splash scene's logos, title, fades, growth and input, driven step by
// step as the frame loop drives it, on the headless engine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/ImageFixtures.h"
#include "framework/resources/CLResource.h"
#include "framework/media/MediaSupport.h"
#include "framework/loop/SceneId.h"
#include "game/screens/startup/CSceneSplash.h"

using namespace media_test;

namespace {

// The width is widened to size_t before multiplying, so the pixel count is not computed in int.
std::string Solid(int w, int h, std::uint32_t argb) {
  return EncodePngArgb(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb));
}

// Each test writes its Logo elements with Configure, then drives a scene by hand through Open,
// Update, Draw and Close. Internal logos come from the pack opened in SetUp, external ones from
// files in dir.
class Splash : public ::testing::Test {
 protected:
  void SetUp() override {
    env.StartEngine();
    // The expected positions rest on this size: the 400 by 300 logo is centred at (312, 234), and
    // the 1024 by 768 title fills the screen.
    ScreenWidth = 1024;
    ScreenHeight = 768;
    env.OpenPack({{{"/Lorvane", 1, Solid(400, 300, Red)}, {"/Zemriku", 0, Solid(1024, 768, Blue)}}});
    WriteFileBytes(dir.path() / "logo.png", Solid(200, 100, Green));
  }

  // A configuration with these Logo elements.
  static void Configure(const std::string& logos) {
    const std::string xml = "<Game><Splash>" + logos +
                            "</Splash><Locale lang=\"en\"><Header>Z</Header></Locale></Game>";
    // A failed ASSERT leaves only this helper. The test is marked as failed but its body runs on.
    ASSERT_TRUE(CLXMLConfig::InitializeFromText(xml));
  }
  static std::string Logo(const std::string& kind, const std::string& id, const std::string& when) {
    return "<Logo resource=\"" + kind + "\" id=\"" + id + "\" when=\"" + when + "\"/>";
  }
  std::string File(const std::string& name) const { return dir.str() + "/" + name; }

  // What the frame loop does when it opens and closes a scene.
  static void Open(CSceneSplash& s) {
    // Begin comes before Resume, and Close undoes them in reverse: Pause, then End.
    s.Begin();
    s.Resume();
  }
  static void Close(CSceneSplash& s) {
    s.Pause();
    s.End();
  }
  // Steps the scene until it asks to leave, drawing a frame now and then
  // (the software frame is slow); the number of steps it took, -1 when it
  // never asks within `limit`.
  int StepsToLeave(CSceneSplash& s, int limit = 2000) {
    for (int steps = 0; steps <= limit; ++steps) {
      // Asked before the first Update, so a scene that already wants to leave when opened gives 0.
      // That is how an exit without a usable end logo shows up.
      if (s.GetNextScene() != 0) return steps;
      s.Update();
      // Draws at steps 0, 40, 80 and so on. The count comes from Update alone, so the sparse
      // drawing does not change it.
      if (steps % 40 == 0) env.Frame([&] { s.Draw(); });
    }
    return -1;
  }

  MediaEnv env;
  TempDir dir;
};

TEST_F(Splash, LogosTitleAndExitTakeTheirSteps) {
  struct Case {
    const char* what;
    std::string logos;
    int startSteps, exitSteps;  // exit 0: the program ends at once
  };
  // A shown logo takes 303 steps and the title 52, so two start logos give 303 + 303 + 52 = 658. A
  // logo that cannot be shown adds nothing. At the exit only the first end logo counts, and there
  // is no title.
  const Case cases[] = {
      {"no logos", "", 52, 0},
      {"two start logos and one end logo",
       Logo("internal", "Lorvane", "start") + Logo("internal", "Lorvane", "start") +
           Logo("internal", "Lorvane", "end"),
       303 + 303 + 52, 303},
      {"only the first of two end logos",
       Logo("internal", "Lorvane", "end") + Logo("internal", "Lorvane", "end"), 52, 303},
      {"an external logo file", Logo("external", File("logo.png"), "start") +
                                    Logo("external", File("logo.png"), "end"),
       303 + 52, 303},
      {"a missing start file is skipped, at the end it ends the program",
       Logo("external", File("none.png"), "start") + Logo("internal", "Lorvane", "start") +
           Logo("external", File("none.png"), "end"),
       303 + 52, 0},
      {"the last start logo skipped: the title follows",
       Logo("internal", "Lorvane", "start") + Logo("external", File("none.png"), "start"),
       303 + 52, 0},
      {"an unknown internal id is skipped",
       Logo("internal", "Other", "start") + Logo("internal", "Other", "end"), 52, 0},
      {"a file that holds no picture is skipped",
       Logo("external", File("junk.png"), "start") + Logo("external", File("junk.png"), "end"),
       52, 0},
  };
  // The name looks like a picture's, so only the contents can give it away.
  WriteFileBytes(dir.path() / "junk.png", "not a picture at all");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Configure(c.logos);
    // One scene object serves both openings, with a single Initialize and Free around them. It has
    // to remember that its start is done, or the second opening would show the start logos again.
    CSceneSplash scene;
    scene.Initialize();
    Open(scene);
    EXPECT_EQ(StepsToLeave(scene), c.startSteps);
    EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Loading));
    Close(scene);
    // The player leaves the game: the engine opens scene 1 again.
    Open(scene);
    // Nothing is configured anew: the second opening takes the end logos from the same
    // configuration and then asks to close the program.
    EXPECT_EQ(StepsToLeave(scene), c.exitSteps);
    EXPECT_EQ(scene.GetNextScene(), SceneIdClose);
    Close(scene);
    scene.Free();
  }
}

TEST_F(Splash, FadesHoldsAndGrowsCentred) {
  Configure(Logo("internal", "Lorvane", "start"));
  CSceneSplash scene;
  scene.Initialize();
  Open(scene);
  CLCImage& image = scene.Image();
  EXPECT_FLOAT_EQ(image.GetWidth(), 400);
  EXPECT_FLOAT_EQ(image.GetX(), 312);
  EXPECT_FLOAT_EQ(image.GetY(), 234);
  // Alpha drawn after each step: fade-in, hold, fade-out.
  const std::map<int, int> alpha = {{1, 5},     {2, 10},    {50, 250},  {51, 255}, {52, 255},
                                    {251, 255}, {252, 254}, {253, 249}, {302, 4}};
  // Alpha rises by 5 a step to 255 at step 51 and holds through step 251. It then falls from 254
  // at step 252 to 4 at step 302, and step 303 finds nothing left to fade.
  for (int step = 1; step <= 302; ++step) {
    scene.Update();
    env.Frame([&] { scene.Draw(); });
    if (auto it = alpha.find(step); it != alpha.end()) {
      EXPECT_EQ(image.GetAlpha(), it->second) << "step " << step;
    }
    // Both sides grow by the same 0.2 pixels a step, not by the same ratio: after 302 steps the
    // logo is 460.4 by 360.4. The position must be worked out again each step to keep it centred.
    const float width = 400 + 0.2f * step, height = 300 + 0.2f * step;
    // Asserted, so that one wrong step ends the test instead of repeating the failure for hundreds
    // of steps. The tolerance takes up float rounding.
    ASSERT_NEAR(image.GetWidth(), width, 0.02) << "step " << step;
    ASSERT_NEAR(image.GetHeight(), height, 0.02) << "step " << step;
    ASSERT_NEAR(image.GetX(), (1024 - width) / 2, 0.02) << "step " << step;
    ASSERT_NEAR(image.GetY(), (768 - height) / 2, 0.02) << "step " << step;
    // By now the logo is 430 by 330 and covers x 297 to 727 and y 219 to 549, which leaves (5, 5)
    // well outside.
    if (step == 150) {
      // Held: the logo's middle is drawn in full, the corners stay black.
      EXPECT_TRUE(Near(env.Pixel(512, 384), Red));
      EXPECT_TRUE(Near(env.Pixel(5, 5), Black));
    }
  }
  // Step 303 moves on to the title, right-aligned, at its own size, not growing.
  scene.Update();
  EXPECT_EQ(scene.GetMode(), SplashTitle);
  // Here the draw comes before the step, so the title's first frame has alpha 0 and the 51st has
  // 250. The 51st Update brings 255, and the 52nd, after the loop, asks for the next scene.
  for (int step = 0; step < 51; ++step) {
    env.Frame([&] { scene.Draw(); });
    EXPECT_EQ(image.GetAlpha(), 5 * step);
    EXPECT_FLOAT_EQ(image.GetWidth(), 1024);
    // Right-aligned, a picture as wide as the screen starts at 1024 - 1024 = 0.
    EXPECT_FLOAT_EQ(image.GetX(), 0);
    scene.Update();
  }
  env.Frame([&] { scene.Draw(); });
  EXPECT_EQ(image.GetAlpha(), 255);
  EXPECT_TRUE(Near(env.Pixel(512, 384), Blue));
  scene.Update();
  EXPECT_EQ(scene.GetNextScene(), static_cast<std::uint32_t>(SceneId::Loading));
}

// A press in the hold starts the fade-out at once: 51 fading steps and one that moves on, so the
// total is atStep + 52, as in 100 + 52 = 152. Releases, the wheel and presses during a fade leave
// the full 303.
TEST_F(Splash, InputCutsOnlyAHoldShort) {
  struct Case {
    const char* what;
    CLEvent event;
    int atStep;      // the event comes after this many steps
    int logoSteps;   // steps until the title is prepared
  };
  const Case cases[] = {
      {"left button in the hold", CLEventMouseDown(10, 10, 1, 0, 0, ButtonLeft, 0), 100, 152},
      {"right button in the hold", CLEventMouseDown(10, 10, 0, 0, 1, ButtonRight, 0), 51, 103},
      {"a key in the hold", CLEventKeyPress(32), 200, 252},
      {"a key released in the hold", CLEventKeyRelease(32), 100, 303},
      {"a button released in the hold", CLEventMouseUp(10, 10, 0, 0, 0, ButtonLeft, 0), 100, 303},
      {"the wheel in the hold", CLEventMouseWheel(10, 10, 0, 0, 0, ButtonWheel, 1), 100, 303},
      {"a button in the fade-in", CLEventMouseDown(10, 10, 1, 0, 0, ButtonLeft, 0), 20, 303},
      {"a key in the fade-out", CLEventKeyPress(32), 260, 303},
  };
  Configure(Logo("internal", "Lorvane", "start"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSceneSplash scene;
    scene.Initialize();
    Open(scene);
    int steps = 0;
    // The bound of 400 lies above the 303 steps of an uncut logo, so a scene that gets stuck fails
    // the count below instead of looping forever.
    while (scene.GetMode() == SplashStartLogos && steps < 400) {
      // The event goes in before the step of the same turn, so that step is already the first of
      // the fade-out.
      if (steps == c.atStep) scene.OnEvent(c.event);
      scene.Update();
      ++steps;
    }
    EXPECT_EQ(steps, c.logoSteps);
    // Nothing shortens the title either.
    scene.OnEvent(CLEventKeyPress(32));
    EXPECT_EQ(StepsToLeave(scene), 52);
    Close(scene);
  }
}

// The type depends on ".png" or ".PNG" standing anywhere in the name, which is why "c.png.bmp"
// counts and the mixed case of "d.Png" does not.
TEST_F(Splash, ExternalLogoTypeFollowsItsName) {
  struct Case {
    const char* name;
    std::uint32_t type;
  };
  const Case cases[] = {
      {"a.png", ResourceImageAlpha},      {"b.PNG", ResourceImageAlpha},
      {"c.png.bmp", ResourceImageAlpha},  {"d.Png", ResourceImage},
      {"e.jpg", ResourceImage},           {"f", ResourceImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each file holds the same PNG data whatever its name, so a difference in type can only come
    // from the name.
    WriteFileBytes(dir.path() / c.name, Solid(64, 32, Green));
    Configure(Logo("external", File(c.name), "start"));
    CSceneSplash scene;
    scene.Initialize();
    Open(scene);
    ASSERT_EQ(scene.GetMode(), SplashStartLogos);
    // Asserted because the next line goes through this pointer.
    ASSERT_NE(scene.Image().GetTexture(), nullptr);
    EXPECT_EQ(scene.Image().GetTexture()->GetType(), c.type);
    EXPECT_FLOAT_EQ(scene.Image().GetWidth(), 64);
    Close(scene);
  }
}

TEST_F(Splash, RefusesLogoFilesThatAreNotPlainPictureFiles) {
  const std::string fifo = File("pipe.png"), folder = File("folder.png"), huge = File("huge.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder);
  WriteFileBytes(huge, Solid(8, 8, Green));
  // The file starts with a valid picture and is stretched to one byte over the limit, so its size
  // is the only ground for refusing it.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(MaxLogoFileSize) + 1), 0);
  for (const std::string& path : {fifo, folder, huge}) {
    SCOPED_TRACE(path);
    Configure(Logo("external", path, "start"));
    CSceneSplash scene;
    scene.Initialize();
    Open(scene);  // a pipe without a writer would block here
    // With its only logo refused, the scene goes straight to the title.
    EXPECT_EQ(scene.GetMode(), SplashTitle);
    EXPECT_EQ(env.LogLines("CSceneSplash::Begin: Logo is not a picture file - " + path).size(), 1u);
    Close(scene);
  }
}

TEST_F(Splash, NoTextureOutlivesTheLogoFileItReads) {
  Configure(Logo("external", File("logo.png"), "start") + Logo("external", File("logo.png"), "end"));
  CSceneSplash scene;
  scene.Initialize();
  Open(scene);
  // Sixty steps reach into the hold, where alpha is 255 and the pixel shows the logo's plain
  // colour.
  for (int step = 0; step < 60; ++step) scene.Update();
  env.Frame([&] { scene.Draw(); });
  EXPECT_TRUE(Near(env.Pixel(512, 384), Green));
  // This pointer is used through every later opening, so the scene must keep the same texture
  // object when it closes and bind it again.
  CLTexture* texture = scene.Image().GetTexture();
  ASSERT_TRUE(texture->IsBound());
  // The scene ends during the logo: its files close, and the texture lets go first.
  Close(scene);
  EXPECT_FALSE(texture->IsBound());
  // The quad would cover (10, 10) at full alpha. An unbound texture must draw nothing there rather
  // than read from a closed file.
  env.Frame([&] { texture->Render(0, 0, 64, 64, 0, 255, 0, 0, 0, 0, 64, 64); });
  EXPECT_TRUE(Near(env.Pixel(10, 10), Black));
  // Opened again, it reads its file anew: the logo, the title, then the exit logo.
  Open(scene);
  EXPECT_TRUE(texture->IsBound());
  // Closing in mid-logo does not count as having started: the scene runs its whole start again,
  // and only the opening after that is the exit.
  EXPECT_EQ(StepsToLeave(scene), 303 + 52);
  Close(scene);
  Open(scene);
  EXPECT_TRUE(texture->IsBound());
  EXPECT_EQ(StepsToLeave(scene), 303);
  Close(scene);
  EXPECT_FALSE(texture->IsBound());
}

}  // namespace
