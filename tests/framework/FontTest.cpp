// Bitmap fonts from glyph tables and page pictures in fixture packs, drawn
// on the headless frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ImageFixtures.h"
#include "framework/Font.h"
#include "framework/MediaSupport.h"
#include "framework/ResourceFileRegistry.h"

using namespace media_test;

namespace {

// One glyph as the table stores it: two 32-bit words and four 16-bit values, 16 bytes in all.
struct Record {
  uint32_t code, page;
  uint16_t x, y, w, h;
};

// Low byte first: 0x1234 is stored as 34 12.
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// A glyph table; `count` overrides the stored glyph count.
std::string Table(const std::vector<Record>& records, int64_t count = -1) {
  std::string out;
  // A negative count means the true number of records. The parameter is 64 bits wide so that a
  // stored count of 0xFFFFFFFF stays distinct from the default of -1.
  AppendPackWord(out, count < 0 ? static_cast<uint32_t>(records.size()) : static_cast<uint32_t>(count));
  for (const Record& r : records) {
    AppendPackWord(out, r.code);
    AppendPackWord(out, r.page);
    Put16(out, r.x);
    Put16(out, r.y);
    Put16(out, r.w);
    Put16(out, r.h);
  }
  return out;
}

// A 64 by 32 page: 'A' red in (0, 0, 20, 16), 'B' green in (24, 0, 30, 16),
// 'W' white in (0, 16, 16, 16), the rest transparent.
const std::vector<Record> Glyphs = {
    {'A', 0, 0, 0, 20, 16}, {'B', 0, 24, 0, 30, 16}, {'W', 0, 0, 16, 16, 16}};

std::string Page() {
  // Pixels run row by row, 64 to a row. Columns 20 to 23 and 54 to 63 of the upper half stay 0, so
  // a glyph rectangle that is read too wide shows as a gap and not as a neighbour's colour.
  std::vector<uint32_t> px(64 * 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      uint32_t& p = px[y * 64 + x];
      if (y < 16 && x < 20) {
        p = Red;
      } else if (y < 16 && x >= 24 && x < 54) {
        p = Green;
      } else if (y >= 16 && x < 16) {
        p = White;
      }
    }
  return EncodePngArgb(64, 32, px);
}

// Fixture with a running headless engine and one font. SetUp opens no pack, so each test first
// opens its own, mostly through SetupFont, and then draws and probes the last frame.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override { env.StartEngine(); }

  // Opens block 0 holding "/F" (and whatever else) and sets the font up from it.
  void SetupFont(const std::vector<Record>& records, PackWriterBlock extra = {{"/F/00", 1, Page()}},
                 std::vector<PackWriterBlock> later = {}) {
    // The table goes into block 0 together with the extra entries, by default page 0. Later blocks
    // follow as blocks 1, 2 and so on. The pack has to be open before Setup, which reads the table
    // from it.
    PackWriterBlock block0 = {{"/F", 3, Table(records)}};
    block0.insert(block0.end(), extra.begin(), extra.end());
    std::vector<PackWriterBlock> blocks = {block0};
    blocks.insert(blocks.end(), later.begin(), later.end());
    env.OpenPack(blocks);
    font.Setup(u"/F");
  }
  void Draw(const WString& text, float scale, float x, float y, uint8_t alpha = 255,
            uint32_t color = 0x00FFFFFF) {
    env.Frame([&] { font.DrawString(text, scale, x, y, alpha, color); });
  }
  void ExpectPixels(const std::vector<std::tuple<int, int, uint32_t>>& probes) {
    for (auto [x, y, want] : probes) EXPECT_TRUE(Near(env.Pixel(x, y), want)) << "at " << x << "," << y;
  }

  MediaEnv env;
  CLFont font;
};

TEST_F(FontTest, GlyphsAdvanceByTheirScaledWidths) {
  SetupFont(Glyphs);
  // Widths 20 and 30 at scale 0.5 from x = 100: at 100 and at 110, 25 in all.
  EXPECT_FLOAT_EQ(font.GetStringWidth(u"AB", 0.5f), 25.0f);
  Draw(u"AB", 0.5f, 100, 50);
  // 'A' covers x 100 to 110 and 'B' 110 to 125, both 8 pixels high from y = 50. The black probes
  // lie just right of, below and left of the text.
  ExpectPixels({{101, 51, Red}, {108, 56, Red}, {112, 51, Green}, {123, 56, Green},
                {127, 54, Black}, {104, 60, Black}, {98, 54, Black}});
  // In the other order 'B' takes 100 to 130 and 'A' 130 to 150.
  Draw(u"BA", 1.0f, 100, 50);
  ExpectPixels({{102, 55, Green}, {127, 55, Green}, {132, 55, Red}, {148, 55, Red}, {152, 55, Black}});
  EXPECT_FLOAT_EQ(font.GetStringWidth(u"BA", 1.0f), 50.0f);
  // Spacing is added after each glyph, the last one included: 20 + 2 + 30 + 2 = 54. 'B' now starts
  // at 122, which leaves the probe at 121 in the gap.
  font.spacing = 2;
  EXPECT_FLOAT_EQ(font.GetStringWidth(u"AB", 1.0f), 54.0f);
  Draw(u"AB", 1.0f, 100, 50);
  ExpectPixels({{121, 55, Black}, {124, 55, Green}});
  EXPECT_TRUE(env.LogLines("WARNING").empty());
}

TEST_F(FontTest, ColourAndAlpha) {
  SetupFont(Glyphs);
  // The text colour holds red in its lowest byte and blue in its third, and alpha comes as a
  // separate argument.
  struct Case {
    const char* name;
    uint32_t color;
    uint8_t alpha;
    uint32_t want;
  };
  const Case cases[] = {
      {"0x000000FF is red", 0x000000FF, 255, Red},
      {"0x0000FF00 is green", 0x0000FF00, 255, Green},
      {"0x00FF0000 is blue", 0x00FF0000, 255, Blue},
      {"black", 0x00000000, 255, Black},
      {"half alpha", 0x00FFFFFF, 128, 0xFF808080},
      {"alpha 0 draws nothing", 0x00FFFFFF, 0, Black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.Frame([&] { font.DrawString(u"W", 1.0f, 10, 10, c.alpha, c.color); }, 0xFF404040);
    // Over a grey ground, so black text is told from nothing drawn.
    const uint32_t want = c.alpha == 0 ? 0xFF404040 : c.want == 0xFF808080 ? 0xFFA0A0A0 : c.want;
    EXPECT_TRUE(Near(env.Pixel(18, 18), want, 4));
  }
}

TEST_F(FontTest, AMissingGlyphWarnsOnceInTheWholeRunAndTakesNoRoom) {
  SetupFont(Glyphs);
  struct Case {
    // repeats counts the uses after the first, logged one. Measured first: three rounds of
    // measuring and drawing make 6 uses, so 5 repeats. Drawn first: round 0 only draws, which
    // makes 5 uses and 4 repeats.
    const char* name;
    bool measureFirst;
    const char16_t* text;  // A, a missing code, B
    const char* line;
    int repeats;
  };
  const Case cases[] = {
      {"measured first", true, u"ACB", "CLFont::GetStringWidth: Symbol 0067 is not initialized", 5},
      {"drawn first", false, u"ADB", "CLFont::DrawString:: Symbol 0068 is not initialized", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The font's counter runs on through both cases, so each case compares against its own start.
    const int repeated = font.RepeatedWarnings();
    for (int i = 0; i < 3; ++i) {
      if (c.measureFirst || i > 0) {
        EXPECT_FLOAT_EQ(font.GetStringWidth(c.text, 0.5f), 25.0f);
      }
      Draw(c.text, 0.5f, 100, 50);
    }
    // Searched without the function name, this finds the lines of measuring and drawing alike: the
    // two share one warning per symbol. The number is the decimal character code, 67 for 'C'.
    EXPECT_EQ(env.LogLines(WStringToUtf8(FormatWString(u"Symbol %04d is not initialized", int(c.text[1])))).size(), 1u);
    EXPECT_EQ(env.LogLines(c.line).size(), 1u);
    EXPECT_EQ(font.RepeatedWarnings() - repeated, c.repeats);
    // Drawn as "AB" would be.
    ExpectPixels({{108, 56, Red}, {112, 54, Green}, {123, 54, Green}});
  }
}

TEST_F(FontTest, PageSlotsCoverEveryPageATableNames) {
  struct Case {
    const char* name;
    std::vector<uint32_t> pages;
    // Highest page number plus one, whatever the order or the gaps: pages 0 and 2 need slots 0, 1
    // and 2.
    size_t slots;
  };
  const Case cases[] = {
      {"pages 0, 0, 1, 1", {0, 0, 1, 1}, 2},
      {"pages 0 and 2", {0, 2}, 3},
      {"page 2 before page 0", {2, 0}, 3},
      {"page 0 only", {0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Record> records;
    for (size_t i = 0; i < c.pages.size(); ++i)
      records.push_back({static_cast<uint32_t>('a' + i), c.pages[i], 0, 0, 8, 8});
    CLFont f;
    env.OpenPack({{{"/T", 3, Table(records)}}}, std::string("t") + c.name);
    // Load does its work only on a font marked as loaded. Setting the flag by hand avoids Setup,
    // which would also enter this local font in FontRegistry.
    f.loaded = true;
    f.Load(u"/T");
    EXPECT_EQ(f.PageSlots(), c.slots);
  }
}

TEST_F(FontTest, AGlyphOnTheLastPageIsDrawn) {
  // Records of pages 0 and 2 only: page 2 still has its slot and draws.
  SetupFont({{'A', 0, 0, 0, 20, 16}, {'B', 2, 24, 0, 30, 16}}, {{"/F/00", 1, Page()}, {"/F/02", 1, Page()}});
  // 'A' ends at x = 120, so both probes in 'B', at 125 and 145, can be green only if page 2 was
  // drawn.
  Draw(u"AB", 1.0f, 100, 50);
  ExpectPixels({{110, 55, Red}, {125, 55, Green}, {145, 55, Green}});
  EXPECT_TRUE(env.LogLines("Incorrect page id").empty());
  EXPECT_NE(font.PageTexture(2), 0u);
  EXPECT_EQ(font.PageTexture(1), 0u) << "a page no glyph uses is never loaded";
}

TEST_F(FontTest, DamagedTablesAreReadOnlyAsFarAsTheyGo) {
  struct Case {
    const char* name;
    std::string table;
    std::vector<char16_t> defined, undefined;
    const char* warning;
  };
  // Each table is broken in one way, and the whole, valid records must still define their glyphs.
  // The half record keeps 4 + 32 + 9 = 45 bytes, so the third has 9 of its 16. Code 0x10041 is
  // 65601; cut to 16 bits it would become 0x41, which is why 'A' must stay undefined there.
  const Case cases[] = {
      {"count claims more records than there are", Table(Glyphs, 5), {'A', 'B', 'W'}, {},
       "CLFont::LoadFromResource: Resource '/T' claims 5 symbols but holds 3"},
      {"count of 4 billion", Table({Glyphs[0]}, 0xFFFFFFFFll), {'A'}, {'B'}, "claims 4294967295 symbols"},
      {"half a record at the end", Table(Glyphs).substr(0, 4 + 16 * 2 + 9), {'A', 'B'}, {'W'},
       "claims 3 symbols but holds 2"},
      {"shorter than its count", std::string("\x01\x00", 2), {}, {'A'}, "holds no glyph count"},
      {"a code above 65535 is skipped", Table({{0x10041, 0, 0, 0, 8, 8}, Glyphs[1]}), {'B'}, {'A'},
       "CLFont::LoadFromResource: Symbol code 65601 is too large"},
      {"a page past the page limit is skipped", Table({{'A', 5000000, 0, 0, 8, 8}, Glyphs[1]}), {'B'}, {'A'},
       "CLFont::LoadFromResource: Page 5000000 of symbol 0065 is too large"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a pack under a name of its own, numbered by n.
    env.OpenPack({{{"/T", 3, c.table}}}, "damaged" + std::to_string(n++));
    CLFont f;
    f.loaded = true;
    f.Load(u"/T");
    for (char16_t code : c.defined) EXPECT_TRUE(f.Glyph(code).defined) << int(code);
    for (char16_t code : c.undefined) EXPECT_FALSE(f.Glyph(code).defined) << int(code);
    EXPECT_EQ(env.LogLines(c.warning).size(), 1u);
    // A skipped record must not grow the page list either: page 5000000 would otherwise ask for
    // over five million slots.
    EXPECT_LE(f.PageSlots(), 1u);
  }
}

TEST_F(FontTest, TablesThatAreNotThereOrNotFonts) {
  env.OpenPack({{{"/Picture", 1, Page()}}});
  CLFont f;
  f.Setup(u"/Fonts/Nope");
  EXPECT_TRUE(f.loaded) << "loaded all the same, warning per character";
  // Setup enters the font in the registry once even though its table could not be found.
  EXPECT_EQ(std::count(FontRegistry.begin(), FontRegistry.end(), &f), 1);
  EXPECT_EQ(env.LogLines("CLFont::LoadFromResource: Trying to load resource '/Fonts/Nope', which doesn't exist")
                .size(),
            1u);
  EXPECT_FLOAT_EQ(f.GetStringWidth(u"AA", 1.0f), 0.0f);
  EXPECT_EQ(env.LogLines("Symbol 0065 is not initialized").size(), 1u);

  // The entry exists but is stored with type 1, as the page pictures are, whereas the glyph tables
  // here have type 3.
  f.Load(u"/Picture");
  EXPECT_EQ(env.LogLines("CLFont::LoadFromResource: Resource '/Picture' is not a font").size(), 1u);
  // After a failed load the font holds no resource.
  EXPECT_EQ(f.GetResource(), nullptr);

  CLFont never;  // not set up: draws and measures nothing, says nothing
  env.OpenPack({{{"/F", 3, Table(Glyphs)}, {"/F/00", 1, Page()}}}, "second");
  never.Load(u"/F");
  EXPECT_FLOAT_EQ(never.GetStringWidth(u"AB", 1.0f), 0.0f);
  env.Frame([&] { never.DrawString(u"AB", 1.0f, 10, 10, 255, 0x00FFFFFF); });
  EXPECT_TRUE(Near(env.Pixel(15, 15), Black));
}

TEST_F(FontTest, AMissingPageDrawsNothingWarnsOncePerGlyphAndIsTriedAgain) {
  // 'B' lies on page 1, which only block 1 holds, opened later.
  SetupFont({Glyphs[0], {'B', 1, 24, 0, 30, 16}}, {{"/F/00", 1, Page()}});
  for (int i = 0; i < 4; ++i) Draw(u"BA", 1.0f, 100, 50);
  // The pen moved past the missing 'B'.
  ExpectPixels({{110, 55, Black}, {135, 55, Red}});
  // Four draws use the missing page: the first logs the warning, the other three only raise the
  // repeat counter.
  EXPECT_EQ(env.LogLines("CLFont::DrawString:: Can't load page 1 texture of font /F").size(), 1u);
  EXPECT_EQ(font.RepeatedWarnings(), 3);

  // Block 0 of this pack is empty and block 1 brings the page. The font is not set up again, so
  // the next draw must look for the page anew and find it.
  env.OpenPack({{}, {{"/F/01", 1, Page()}}}, "later");
  Draw(u"BA", 1.0f, 100, 50);
  ExpectPixels({{110, 55, Green}, {135, 55, Red}});
}

TEST_F(FontTest, APageTheEngineCannotMakeDrawsNothing) {
  // The page entry is there, but its bytes are no picture. Unlike a missing page, which is looked
  // for at each draw, a failed one is remembered, so three draws log a single line.
  SetupFont(Glyphs, {{"/F/00", 1, "no picture here"}});
  for (int i = 0; i < 3; ++i) Draw(u"AW", 1.0f, 100, 50);
  ExpectPixels({{110, 55, Black}, {125, 70, Black}});
  EXPECT_EQ(env.LogLines("Can't create texture").size(), 1u) << "not retried every frame";
  // Widths come from the table alone, 20 + 16, and do not depend on the page.
  EXPECT_FLOAT_EQ(font.GetStringWidth(u"AW", 1.0f), 36.0f);
}

TEST_F(FontTest, AGlyphRectangleIsCutAtThePageEdge) {
  // 'Z' runs 16 pixels past the right edge of the 64-wide page.
  SetupFont({{'Z', 0, 24, 0, 56, 16}, Glyphs[0]});
  Draw(u"ZA", 1.0f, 100, 50);
  // The page has only 40 of the 56 columns. Screen x 100 to 130 shows green, 130 to 140 the page's
  // transparent rest, and 140 to 156 nothing, as no texture lies there. The pen still moves by the
  // full 56, so 'A' starts at 156.
  ExpectPixels({{110, 55, Green}, {128, 55, Green}, {135, 55, Black}, {150, 55, Black}, {160, 55, Red}});
  EXPECT_FLOAT_EQ(font.GetStringWidth(u"Z", 1.0f), 56.0f);
}

TEST_F(FontTest, PagesLoadAgainAfterUnload) {
  SetupFont(Glyphs);
  // Pages are made at the first draw that needs them; Setup reads only the table.
  EXPECT_EQ(font.PageTexture(0), 0u) << "nothing loaded before the first draw";
  Draw(u"A", 1.0f, 10, 10);
  const TextureHandle first = font.PageTexture(0);
  EXPECT_NE(first, 0u);
  UnloadAllFonts();
  EXPECT_EQ(font.PageTexture(0), 0u);
  // Unloading frees the textures but keeps the slots, so the font can draw again without a new
  // Setup.
  EXPECT_EQ(font.PageSlots(), 1u);
  // A width of 0 for the old handle shows that the engine let the texture go, not just the font.
  EXPECT_EQ(Hge->Texture_GetWidth(first), 0);
  Draw(u"A", 1.0f, 10, 10);
  EXPECT_NE(font.PageTexture(0), 0u);
  EXPECT_NE(font.PageTexture(0), first);
  EXPECT_TRUE(Near(env.Pixel(15, 15), Red));
}

}  // namespace

namespace {

TEST_F(FontTest, LoadPagesMakesEveryPageThereAheadAndLeavesAMissingOneToItsFirstUse) {
  // Pages 0 and 2 are in the pack, page 1 is not (yet).
  SetupFont({Glyphs[0], {'B', 1, 24, 0, 30, 16}, {'W', 2, 0, 16, 16, 16}},
            {{"/F/00", 1, Page()}, {"/F/02", 1, Page()}});
  // Unlike drawing, loading ahead passes over a missing page in silence, so that the one warning
  // is left for the draw that really needs the page.
  font.LoadPages();
  const TextureHandle page0 = font.PageTexture(0), page2 = font.PageTexture(2);
  EXPECT_NE(page0, 0u);
  EXPECT_NE(page2, 0u);
  EXPECT_EQ(font.PageTexture(1), 0u);
  EXPECT_TRUE(env.LogLines("Can't load page").empty()) << "a missing page warns at its use only";
  font.LoadPages();
  EXPECT_EQ(font.PageTexture(0), page0) << "made pages are kept";

  // Drawing uses the pages made ahead, and the missing one warns as before.
  Draw(u"AWB", 1.0f, 100, 50);
  EXPECT_EQ(font.PageTexture(0), page0);
  EXPECT_EQ(font.PageTexture(2), page2);
  ExpectPixels({{110, 55, Red}, {125, 55, White}});
  EXPECT_EQ(env.LogLines("CLFont::DrawString:: Can't load page 1 texture of font /F").size(), 1u);
  // The draw above was the first use of page 1 and logged its line. Had LoadPages counted the page
  // as warned about, this would not be 0.
  EXPECT_EQ(font.RepeatedWarnings(), 0);
}

}  // namespace
