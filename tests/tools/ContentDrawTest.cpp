// The generated set drawn by the game's own code on the headless engine:
// the packs opened as the program opens them, every picture through
// CLTexture and a line in each font through CLFont, with nothing logged.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/media/Font.h"
#include "framework/media/MediaSupport.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/media/Texture.h"
#include "tools/ContentSet.h"

using namespace content_test;
using namespace media_test;

namespace {

// Opens the packs in the program's order: main 0, locale 0, main 1, locale 1.
void OpenGeneratedPacks() {
  WString mainPack = Utf8ToWString((RunDir / "Zemriku.pak").string());
  WString localePack = Utf8ToWString((RunDir / "English.pak").string());
  for (uint32_t block : {0u, 1u}) {
    ASSERT_NE(OpenResourceFile(mainPack, block), nullptr);
    ASSERT_NE(OpenResourceFile(localePack, block), nullptr);
  }
}

std::vector<std::string> ProblemLines(const MediaEnv& env) {
  std::vector<std::string> out;
  for (const std::string& line : env.AllLogLines()) {
    if (line.rfind("ERROR", 0) == 0 || line.rfind("WARNING", 0) == 0) out.push_back(line);
  }
  return out;
}

TEST(ContentDrawTest, EveryPictureDrawsAtItsOwnSize) {
  const ContentSet& set = ContentSet::Get();
  MediaEnv env;
  env.StartEngine();
  OpenGeneratedPacks();
  size_t drawn = 0;
  for (const auto& [name, r] : set.all) {
    // Font pages are drawn by the font test.
    if ((r.type != 0 && r.type != 1) || name.rfind("/Fonts/", 0) == 0) continue;
    SCOPED_TRACE(name);
    CLTexture texture;
    texture.LoadFromResource(Utf8ToWString(name));
    ASSERT_TRUE(texture.IsBound());
    int w = texture.GetWidth(), h = texture.GetHeight();
    ASSERT_GT(w, 0);
    ASSERT_LE(w, 1024);
    ASSERT_LE(h, 768);
    // Over grey, a picture shows somewhere: it is not empty or invisible.
    const uint32_t grey = 0xFF808080;
    env.Frame([&] { texture.Render(0, 0, static_cast<float>(w), static_cast<float>(h), 0, 255, 0, 0, 0, 0,
                                   static_cast<float>(w), static_cast<float>(h)); },
              grey);
    EXPECT_TRUE(texture.IsLoaded());
    int changed = 0;
    for (int y = 0; y < h; y += std::max(1, h / 40)) {
      for (int x = 0; x < w; x += std::max(1, w / 40)) {
        if (!Near(env.Pixel(x, y), grey, 4)) ++changed;
      }
    }
    EXPECT_GT(changed, 0) << "draws nothing visible";
    ++drawn;
  }
  EXPECT_GE(drawn, 386u);
  EXPECT_EQ(ProblemLines(env), std::vector<std::string>{});
}

TEST(ContentDrawTest, ALineInEachFontDrawsEveryCharacter) {
  MediaEnv env;
  env.StartEngine();
  OpenGeneratedPacks();
  // The scale-1 fonts of the program, set up as the program sets them up.
  CLFont stylo, gabriola, gabriolaHl;
  stylo.Setup(u"/Fonts/Stylo");
  gabriola.Setup(u"/Fonts/Gabriola");
  gabriolaHl.Setup(u"/Fonts/GabriolaHl");
  const WString line = u"Loading… “Éé” 12:05 – Жёлтый";
  struct Case {
    CLFont* font;
    float y;
    int lineHeight;
  };
  for (Case c : {Case{&stylo, 10, 56}, Case{&gabriola, 100, 28}, Case{&gabriolaHl, 160, 28}}) {
    float width = c.font->GetStringWidth(line, 1.0f);
    EXPECT_GT(width, 100.f);
    EXPECT_LT(width, 1000.f);
    env.Frame([&] { c.font->DrawString(line, 1.0f, 10, c.y, 255, 0x000000); }, White);
    // Black ink lands inside the line's box and nowhere below it.
    int ink = 0, below = 0;
    for (int y = static_cast<int>(c.y); y < static_cast<int>(c.y) + c.lineHeight + 20; ++y) {
      for (int x = 10; x < 10 + static_cast<int>(width); x += 2) {
        bool dark = ((env.Pixel(x, y) >> 8) & 0xFF) < 100;
        if (dark && y < c.y + c.lineHeight) ++ink;
        if (dark && y >= c.y + c.lineHeight) ++below;
      }
    }
    EXPECT_GT(ink, 200) << c.y;
    EXPECT_EQ(below, 0) << c.y;
  }
  // No character of the line is missing, no page fails to load.
  EXPECT_EQ(ProblemLines(env), std::vector<std::string>{});
}

}  // namespace
