// The generated content set, read the way the game reads it: the packs
// through the game's block reader, Config.xml through CLXMLConfig, the
// pictures through the engine's decoder. The set is made by the build into
// <build>/run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/render/ImageDecoder.h"
#include "framework/base/WString.h"
#include "framework/resources/XMLConfig.h"
#include "support/TempDir.h"
#include "tools/ContentSet.h"

namespace fs = std::filesystem;
using namespace content_test;

namespace {

// The decoder's result is not passed on, so a caller learns of a failure from the picture itself:
// the font and picture tests assert a width above 0 before they read pixels.
DecodedImage Decode(const Resource& r) {
  DecodedImage img;
  DecodeImage(r.bytes.data(), r.bytes.size(), img);
  return img;
}

// Pixels are stored row by row with alpha in the top 8 bits, so the shift leaves 0 to 255 and the
// narrowing to uint8_t loses nothing. There is no range check; x and y must lie inside the
// picture.
uint8_t AlphaAt(const DecodedImage& img, int x, int y) { return img.pixels[static_cast<size_t>(y) * img.width + x] >> 24; }

// Widths at scale 1 of a text in a font, as the game's GetStringWidth sums them.
struct FontMetrics {
  // Character code to cell width in pixels. Measure looks up one UTF-16 unit at a time, so an
  // entry above 0xFFFF would not be found.
  std::map<uint32_t, int> width;
  // A character without a glyph adds 0 to the width and goes into missing, once per occurrence.
  // The sum therefore means something only while missing stays empty. With widths a = 10 and b =
  // 12, "abba" gives 44. Pass nullptr when only the width matters.
  int Measure(const WString& text, std::vector<uint32_t>* missing) const {
    int w = 0;
    for (char16_t c : text) {
      auto it = width.find(c);
      if (it == width.end()) {
        if (missing) missing->push_back(c);
      } else {
        w += it->second;
      }
    }
    return w;
  }
};

// Gives empty metrics when the font is absent or ReadFontTable refuses its size. Any text then
// measures 0 and would fit any limit, which is why the tests check the missing characters as well
// as the width.
FontMetrics MetricsOf(const std::string& font) {
  FontMetrics m;
  const Resource* r = ContentSet::Get().Find(font);
  if (r) {
    for (const Glyph& g : ReadFontTable(r->bytes)) m.width[g.code] = g.w;
  }
  return m;
}

TEST(ContentTest, PacksHoldTwoBlocksAndEveryNameOnce) {
  const ContentSet& set = ContentSet::Get();
  EXPECT_GE(set.main.blockCount, 2u);
  EXPECT_GE(set.locale.blockCount, 2u);
  EXPECT_FALSE(set.all.empty());
  // upper_bound jumps past all copies of a name, so a repeated name is reported once. Both packs
  // feed the same multimap, so a name held by main and locale together fails here too.
  for (auto it = set.all.begin(); it != set.all.end(); it = set.all.upper_bound(it->first)) {
    EXPECT_EQ(set.all.count(it->first), 1u) << it->first << " is in more than one block";
  }
}

TEST(ContentTest, BlockZeroHoldsTheStartUpSet) {
  const ContentSet& set = ContentSet::Get();
  // A copy, since the shared set is const and the directory order is not what is tested. at(0)
  // throws if the pack gave no block at all.
  std::vector<std::string> main0 = set.main.names.at(0);
  std::sort(main0.begin(), main0.end());
  // Must stay in byte order to match the sorted copy: "/Fonts/Gabriola/00" comes before
  // "/Fonts/GabriolaHl" because '/' sorts below 'H'.
  std::vector<std::string> expected = {"/Fonts/Gabriola", "/Fonts/Gabriola/00", "/Fonts/GabriolaHl",
                                       "/Fonts/GabriolaHl/00", "/Fonts/Stylo", "/Fonts/Stylo/00",
                                       "/Lorvane", "/Zemriku"};
  EXPECT_EQ(main0, expected);
  // The locale pack must have a block 0, but with an empty directory.
  EXPECT_TRUE(set.locale.names.at(0).empty());
}

TEST(ContentTest, ConfigNamesThePacksLogosAndLocale) {
  // Get() also loads Config.xml into CLXMLConfig, so it has to run before any CLXMLConfig getter
  // or CurrentLocale is used.
  const ContentSet& set = ContentSet::Get();
  ASSERT_TRUE(set.configOk);
  EXPECT_EQ(CLXMLConfig::GetDefaultLocale(), "en");
  EXPECT_EQ(CLXMLConfig::GetMainResourceFile(), u"Zemriku.pak");
  EXPECT_EQ(CLXMLConfig::GetLocaleResourceFile(), u"English.pak");
  EXPECT_EQ(CLXMLConfig::GetLocaleHeader(), u"Zemriku");
  // Both counts are asserted so that index 0 is a valid logo for either time in the loop below.
  ASSERT_EQ(CLXMLConfig::CountSplashLogos(LogoAtStart), 1);
  ASSERT_GE(CLXMLConfig::CountSplashLogos(LogoAtEnd), 1);
  for (LogoTime t : {LogoAtStart, LogoAtEnd}) {
    SplashLogo logo = CLXMLConfig::GetSplashLogo(0, t);
    EXPECT_EQ(logo.kind, LogoInternal);
    EXPECT_EQ(logo.id, u"Lorvane");
  }
  // Every text is in the game's one-value limit, and no pair is written twice
  // (the second would be silently hidden).
  ASSERT_NE(CurrentLocale, nullptr);
  std::set<std::pair<std::string, int>> seen;
  for (const TextEntry& t : CurrentLocale->texts) {
    // The pair is the key: one id may occur with many idx values, but the same id and idx only
    // once.
    EXPECT_TRUE(seen.insert({t.id, t.idx}).second) << t.id << "/" << t.idx << " twice";
    EXPECT_LE(t.text.size(), 1023u) << t.id << "/" << t.idx;
  }
}

// A font's resource name and the cell height in pixels that each of its glyphs must have.
struct FontRule {
  const char* name;
  int line;
};

// Works in four passes that build on each other: the table gives the pages, the cells are checked
// against the pages and marked, the ink is checked against the marks, and the baseline is read
// from the cells.
TEST(ContentTest, FontCellsAreWholeAdvancesOfOneLineWithGutters) {
  const ContentSet& set = ContentSet::Get();
  for (FontRule rule : {FontRule{"/Fonts/Stylo", 56}, FontRule{"/Fonts/Gabriola", 28}, FontRule{"/Fonts/GabriolaHl", 28}}) {
    SCOPED_TRACE(rule.name);
    const Resource* table = set.Find(rule.name);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->type, 3u);
    EXPECT_EQ(table->pack, "main");
    EXPECT_EQ(table->block, 0u);
    std::vector<Glyph> glyphs = ReadFontTable(table->bytes);
    // ReadFontTable returns nothing both for a count of 0 and for a size that does not match the
    // count. Three glyphs, for example, need exactly 4 + 16 * 3 = 52 bytes.
    ASSERT_FALSE(glyphs.empty()) << "table size must be 4 + 16 n";

    // Pages are numbered from 0 without gaps, and records come page by page
    // (the game adds one page slot per record, in record order).
    std::vector<DecodedImage> pages;
    // The number of pages met so far, which is also the number the next new page must have.
    uint32_t slots = 0;
    std::set<uint32_t> codes;
    for (const Glyph& g : glyphs) {
      EXPECT_LE(g.code, 0xFFFFu);
      EXPECT_TRUE(codes.insert(g.code).second) << "code " << g.code << " twice";
      // Page numbers 0, 0, 1 pass; 0, 2 stops at 2 because only one page has been met. It is an
      // ASSERT since g.page later indexes pages, which has one entry per page met.
      ASSERT_LE(g.page, slots) << "page " << g.page << " before page " << slots;
      if (g.page == slots) {
        char suffix[8];
        // Pads to two digits, so page 0 of Stylo is "/Fonts/Stylo/00".
        std::snprintf(suffix, sizeof suffix, "/%02u", g.page);
        const Resource* page = set.Find(std::string(rule.name) + suffix);
        ASSERT_NE(page, nullptr) << "page " << g.page;
        EXPECT_EQ(page->block, 0u);
        pages.push_back(Decode(*page));
        ASSERT_GT(pages.back().width, 0);
        ++slots;
      }
    }

    // One flag per pixel, with the same index as the page's pixels, set where some glyph's cell
    // covers it. The ink check below reads it.
    std::vector<std::vector<bool>> inCell(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) inCell[p].assign(pages[p].pixels.size(), false);
    std::map<uint32_t, std::vector<const Glyph*>> byPage;
    for (const Glyph& g : glyphs) {
      SCOPED_TRACE("code " + std::to_string(g.code));
      EXPECT_EQ(g.h, rule.line);
      const DecodedImage& img = pages[g.page];
      // Inside the page with a gutter of 2 or more at the edges.
      EXPECT_GE(g.x, 2);
      EXPECT_GE(g.y, 2);
      // These two stop the test instead of only noting a failure, because the marking loop below
      // writes to inCell with these coordinates. On a page 256 wide, a cell 10 wide may start at x
      // 244 at most: 244 + 10 + 2 = 256. The sums are done in int, so the 16-bit fields can't
      // wrap.
      ASSERT_LE(g.x + g.w + 2, img.width);
      ASSERT_LE(g.y + g.h + 2, img.height);
      // Only cells already passed on the same page are compared, so each pair is tested once and a
      // cell is not tested against itself.
      for (const Glyph* other : byPage[g.page]) {
        // A gap of 2 on one axis is enough, on any of the four sides. A cell at x 2 with width 10
        // ends before x 12, so its neighbour in the same row may start at x 14.
        bool apart = g.x >= other->x + other->w + 2 || other->x >= g.x + g.w + 2 || g.y >= other->y + other->h + 2 ||
                     other->y >= g.y + g.h + 2;
        EXPECT_TRUE(apart) << "cells of " << g.code << " and " << other->code << " less than 2 px apart";
      }
      // Holds pointers into glyphs, which must not grow or be reordered while byPage is in use.
      byPage[g.page].push_back(&g);
      for (int y = g.y; y < g.y + g.h; ++y) {
        for (int x = g.x; x < g.x + g.w; ++x) inCell[g.page][static_cast<size_t>(y) * img.width + x] = true;
      }
    }
    // White glyphs, coverage in the alpha, nothing outside the cells.
    for (size_t p = 0; p < pages.size(); ++p) {
      // Counted per page and checked once, so a bad page gives one failure and not one for each
      // pixel.
      size_t stray = 0, coloured = 0;
      for (size_t i = 0; i < pages[p].pixels.size(); ++i) {
        uint32_t px = pages[p].pixels[i];
        // A fully transparent pixel shows nothing, so its colour and place don't matter.
        if ((px >> 24) == 0) continue;
        if (!inCell[p][i]) ++stray;
        // Even a faint edge pixel must be pure white; a soft edge may appear only as a lower
        // alpha.
        if ((px & 0xFFFFFF) != 0xFFFFFF) ++coloured;
      }
      EXPECT_EQ(stray, 0u) << "page " << p << " has ink outside its cells";
      EXPECT_EQ(coloured, 0u) << "page " << p << " is not white";
    }
    // One baseline: flat-bottomed letters end on the same row of their cells.
    std::map<uint32_t, const Glyph*> byCode;
    for (const Glyph& g : glyphs) byCode[g.code] = &g;
    // Collects the bottom row of each test letter, counted from the top of its cell. Equal rows
    // collapse into one entry, so a single entry means one shared baseline.
    std::set<int> baselines;
    for (char32_t c : {U'H', U'E', U'x', U'z', U'I', U'L', U'\u0418'}) {
      ASSERT_TRUE(byCode.count(c)) << static_cast<uint32_t>(c);
      const Glyph& g = *byCode[c];
      int lowest = -1;
      for (int y = 0; y < g.h; ++y) {
        for (int x = 0; x < g.w; ++x) {
          // Only pixels more than about half covered count, so a soft fringe below the letter does
          // not move the row. y rises, so the last hit is the lowest row; a cell with no such
          // pixel leaves -1.
          if (AlphaAt(pages[g.page], g.x + x, g.y + y) > 128) lowest = y;
        }
      }
      baselines.insert(lowest);
    }
    EXPECT_EQ(baselines.size(), 1u) << "letters sit on different baselines";
  }
}

TEST(ContentTest, FontsCoverTheRequiredRanges) {
  for (const char* font : {"/Fonts/Stylo", "/Fonts/Gabriola", "/Fonts/GabriolaHl"}) {
    SCOPED_TRACE(font);
    FontMetrics m = MetricsOf(font);
    std::vector<uint32_t> missing;
    // Both ends are included, so need(c, c) asks for a single code.
    auto need = [&](uint32_t from, uint32_t to) {
      for (uint32_t c = from; c <= to; ++c) {
        if (!m.width.count(c)) missing.push_back(c);
      }
    };
    // Printable ASCII, then the upper part of Latin-1 from the no-break space, then Cyrillic. The
    // single codes after them are dashes, curly quotes and the ellipsis.
    need(0x20, 0x7E);
    need(0xA0, 0xFF);
    need(0x400, 0x45F);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2026u}) need(c, c);
    EXPECT_TRUE(missing.empty()) << missing.size() << " codes missing, first U+" << std::hex
                                 << (missing.empty() ? 0 : missing[0]);
  }
  FontMetrics stylo = MetricsOf("/Fonts/Stylo");
  // The epigraph's five trailing blanks at 0.35 must push the last letter no
  // further than the screen's edge from x 1040.
  EXPECT_GE(stylo.width[' '], 10);
  // The name field shifts by 4 px while its caret shows: a caret of about
  // 12.7 px at 0.63 keeps a centred name still.
  EXPECT_NEAR(stylo.width['|'], 12.7, 1.0);
  // The highlight font is the plain one with a halo: the same cells.
  const ContentSet& set = ContentSet::Get();
  const Resource* plain = set.Find("/Fonts/Gabriola");
  const Resource* hl = set.Find("/Fonts/GabriolaHl");
  ASSERT_TRUE(plain && hl);
  // Compares the whole tables: codes, pages, positions and sizes. Text measured in one font is
  // then just as wide in the other.
  EXPECT_EQ(plain->bytes, hl->bytes);
  DecodedImage a = Decode(*set.Find("/Fonts/Gabriola/00")), b = Decode(*set.Find("/Fonts/GabriolaHl/00"));
  // 64 bits because the sums grow with the page: an opaque page of 4096 by 4096 sums to
  // 4,278,190,080, and three times that no longer fits in 32 bits.
  uint64_t sumA = 0, sumB = 0;
  for (uint32_t px : a.pixels) sumA += px >> 24;
  for (uint32_t px : b.pixels) sumB += px >> 24;
  // Total alpha on the first page must be more than one and a half times the plain font's.
  // Multiplying before dividing keeps the half: a sum of 1001 gives a bound of 1501, not 1001.
  EXPECT_GT(sumB, sumA * 3 / 2) << "the highlight font shows no halo";
}

// Texts of the game with the font and the room the layouts give them:
// every line must fit at scale 1 within limit pixels (box width / scale).
struct TextRule {
  // The id of a text in the locale; together with an index from first to last it names one text.
  const char* key;
  // Both ends are included, so 0, 0 is one text.
  int first, last;
  const char* font;
  // Measured before scaling, so a smaller scale allows more: 454 px at scale 0.7 give 648, rounded
  // down.
  int limit;
  bool split;       // "|" separates lines
  // Lifts only the check for emptiness; the text must still exist in the locale.
  bool mayBeEmpty;  // an empty text is meant (credits, one-line questions)
};

// Each row is checked by itself, so a key drawn in two places has two rows, as sushi does with
// different fonts and limits. When a layout's box or scale changes, its limit has to be worked out
// again here.
const TextRule TextRules[] = {
    {"loading", 0, 0, "/Fonts/Stylo", 1428, false, false},
    {"menu_main", 0, 3, "/Fonts/Stylo", 615, false, false},
    {"menu_main_change", 0, 0, "/Fonts/Stylo", 500, false, false},
    {"menu_main_player", 0, 0, "/Fonts/Stylo", 2000, false, false},
    {"menu_options", 0, 3, "/Fonts/Stylo", 787, false, false},
    {"menu_options", 4, 4, "/Fonts/Stylo", 769, false, false},
    {"menu_options_head", 0, 0, "/Fonts/Stylo", 1280, false, false},
    {"menu_options_warning", 0, 1, "/Fonts/Stylo", 1200, false, false},
    {"menu_way_head", 0, 0, "/Fonts/Stylo", 1280, false, false},
    {"menu_way", 0, 5, "/Fonts/Stylo", 615, false, false},
    {"menu_level_way", 0, 4, "/Fonts/Stylo", 1280, false, false},
    {"menu_level", 0, 0, "/Fonts/Stylo", 329, false, false},
    {"menu_level", 1, 1, "/Fonts/Stylo", 461, false, false},
    {"menu_profile_head", 0, 0, "/Fonts/Stylo", 1280, false, false},
    {"menu_profile_name", 0, 0, "/Fonts/Stylo", 833, false, false},
    {"menu_profile_new", 0, 0, "/Fonts/Stylo", 600, false, false},
    {"menu_profile_begin", 0, 0, "/Fonts/Stylo", 800, false, false},
    {"epigraph", 0, 5, "/Fonts/Stylo", 2897, true, false},
    {"skip", 0, 0, "/Fonts/Stylo", 2525, false, false},
    {"skip", 1, 1, "/Fonts/Stylo", 750, false, false},
    {"skip", 2, 2, "/Fonts/Stylo", 2500, false, false},
    {"author0", 0, 5, "/Fonts/Stylo", 1706, false, true},
    {"author1", 0, 5, "/Fonts/Stylo", 1706, false, true},
    {"author2", 0, 5, "/Fonts/Stylo", 1706, false, true},
    {"author3", 0, 5, "/Fonts/Stylo", 1706, false, true},
    {"author4", 0, 5, "/Fonts/Stylo", 1706, false, true},
    {"author5", 0, 5, "/Fonts/Stylo", 1706, false, true},
    {"author6", 0, 5, "/Fonts/Stylo", 1706, false, true},
    {"menu_pause", 0, 2, "/Fonts/Stylo", 843, false, false},
    {"menu_confirm", 0, 2, "/Fonts/Stylo", 843, false, false},
    {"powerup_head", 0, 0, "/Fonts/Stylo", 845, false, false},
    {"powerup_goplay", 0, 0, "/Fonts/Stylo", 275, false, false},
    {"powerup", 0, 11, "/Fonts/Stylo", 1160, false, false},
    {"powerup_descript", 0, 11, "/Fonts/Stylo", 1209, true, false},
    {"powerup_cost", 0, 0, "/Fonts/Stylo", 650, false, false},
    {"menu_win", 2, 2, "/Fonts/Stylo", 960, false, false},
    {"menu_loose", 1, 1, "/Fonts/Stylo", 960, false, false},
    // Item names: tooltips in Gabriola at 0.7 (454 wide), recipe names also
    // as cookbook rows in Stylo at 0.4.
    {"sushi", 0, 29, "/Fonts/Gabriola", 648, false, false},
    {"sushi", 0, 29, "/Fonts/Stylo", 1342, false, false},
    {"ingr", 0, 11, "/Fonts/Gabriola", 648, false, false},
    {"papr", 0, 2, "/Fonts/Gabriola", 648, false, false},
    {"inst", 0, 1, "/Fonts/Gabriola", 648, false, false},
    // The question window: 596 px per line, answers after "- ".
    {"quest_q0", 0, 49, "/Fonts/GabriolaHl", 596, false, false},
    {"quest_q1", 0, 49, "/Fonts/GabriolaHl", 596, false, true},
    {"quest_a0", 0, 49, "/Fonts/Gabriola", 582, false, false},
    {"quest_a1", 0, 49, "/Fonts/Gabriola", 582, false, false},
    {"quest_a2", 0, 49, "/Fonts/Gabriola", 582, false, false},
    {"quest_a3", 0, 49, "/Fonts/Gabriola", 582, false, false},
};

std::vector<WString> SplitLines(const WString& text) {
  // Starts with one empty line, so an empty text gives one line and not none. Each bar opens
  // another: "a||b" gives "a", "" and "b", and a bar at the end leaves an empty last line.
  std::vector<WString> lines(1);
  for (char16_t c : text) {
    if (c == u'|') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

TEST(ContentTest, EveryTextOfTheGameExistsAndFitsItsRoom) {
  const ContentSet& set = ContentSet::Get();
  ASSERT_TRUE(set.configOk);
  // Metrics per font name, filled at the first rule that needs the font, so each table is parsed
  // once for the whole list.
  std::map<std::string, FontMetrics> fonts;
  // Points at the strings inside CurrentLocale->texts, so the locale must not change during the
  // test. emplace keeps the first of two equal keys.
  std::map<std::pair<std::string, int>, const WString*> texts;
  for (const TextEntry& t : CurrentLocale->texts) texts.emplace(std::make_pair(t.id, t.idx), &t.text);
  for (const TextRule& rule : TextRules) {
    if (!fonts.count(rule.font)) fonts[rule.font] = MetricsOf(rule.font);
    for (int i = rule.first; i <= rule.last; ++i) {
      SCOPED_TRACE(std::string(rule.key) + "/" + std::to_string(i));
      auto it = texts.find({rule.key, i});
      ASSERT_NE(it, texts.end()) << "missing text";
      if (!rule.mayBeEmpty) {
        EXPECT_FALSE(it->second->empty());
      }
      // Without split the text is one line, and a bar in it is measured like any other character.
      std::vector<WString> lines = rule.split ? SplitLines(*it->second) : std::vector<WString>{*it->second};
      if (rule.split) {
        // The number of lines has its own limit, as the width check sees one line at a time: 7 for
        // the epigraph, 4 for other split texts.
        EXPECT_LE(lines.size(), std::string(rule.key) == "epigraph" ? 7u : 4u);
      }
      for (const WString& line : lines) {
        std::vector<uint32_t> missing;
        int width = fonts[rule.font].Measure(line, &missing);
        // Needs the check after it: a character without a glyph adds no width, so a line could
        // seem to fit because of what it lacks.
        EXPECT_LE(width, rule.limit) << WStringToUtf8(line);
        EXPECT_TRUE(missing.empty()) << "characters without glyph in " << WStringToUtf8(line);
      }
    }
  }
}

TEST(ContentTest, EveryTextHasItsCharactersInAllFonts) {
  const ContentSet& set = ContentSet::Get();
  ASSERT_TRUE(set.configOk);
  for (const char* font : {"/Fonts/Stylo", "/Fonts/Gabriola", "/Fonts/GabriolaHl"}) {
    FontMetrics m = MetricsOf(font);
    // Goes through the whole locale, so it also covers texts without a row in TextRules and fonts
    // a text is not drawn in today. Bars are not split off here, so each font needs a glyph for
    // '|' as well.
    for (const TextEntry& t : CurrentLocale->texts) {
      std::vector<uint32_t> missing;
      m.Measure(t.text, &missing);
      EXPECT_TRUE(missing.empty()) << font << ": " << t.id << "/" << t.idx;
    }
  }
}

// Pictures: PNG of their type (0 without alpha, 1 with), decoded by the
// engine, at the size the layouts need where they need one.
int PngColorType(const std::string& bytes) { return bytes.size() > 25 ? static_cast<uint8_t>(bytes[25]) : -1; }

// A picture's resource name and the exact size in pixels it must have.
struct SizeRule {
  const char* name;
  int w, h;
};

const SizeRule SizeRules[] = {
    {"/Zemriku", 1024, 768},
    {"/Arrow", 32, 32},
    {"/Menu/Options/Square", 47, 47},
    {"/Menu/Options/Tick", 47, 47},
    {"/Menu/Options/Line", 198, 25},
    {"/Menu/Options/Slider", 18, 25},
};

TEST(ContentTest, PicturesDecodeWithTheirTypeAndSize) {
  const ContentSet& set = ContentSet::Get();
  std::map<std::string, std::pair<int, int>> sizes;
  size_t pictures = 0;
  for (const auto& [name, r] : set.all) {
    // Types 0 and 1 are the pictures; other types are left to other tests.
    if (r.type != 0 && r.type != 1) continue;
    SCOPED_TRACE(name);
    ++pictures;
    EXPECT_EQ(DetectImageKind(r.bytes.data(), r.bytes.size()), ImageFileKind::Png);
    // In PNG, colour type 2 is RGB and 6 is RGB with alpha. PngColorType reads it from byte 25: 8
    // bytes of signature, 8 of chunk header, 8 of width and height, 1 of bit depth. Shorter data
    // gives -1, which matches neither.
    EXPECT_EQ(PngColorType(r.bytes), r.type == 0 ? 2 : 6);
    DecodedImage img = Decode(r);
    ASSERT_GT(img.width, 0);
    sizes[name] = {img.width, img.height};
  }
  // Keeps the test from passing on a set without pictures, where the loop checks nothing.
  EXPECT_GT(pictures, 0u);
  for (const SizeRule& rule : SizeRules) {
    // Asked before sizes[...] is used, which would otherwise insert a 0 by 0 entry and report a
    // wrong size instead of a missing picture.
    ASSERT_TRUE(sizes.count(rule.name)) << rule.name;
    EXPECT_EQ(sizes[rule.name], std::make_pair(rule.w, rule.h)) << rule.name;
  }
  // The cursor's tip is its top-left pixel.
  DecodedImage arrow = Decode(*set.Find("/Arrow"));
  EXPECT_GT(AlphaAt(arrow, 0, 0), 100);
}

// Sounds: 16-bit PCM WAV; loops start and end on sound, and their end runs
// into their start without a jump.
struct Wav {
  int channels = 0, rate = 0, bits = 0;
  // With more than one channel the samples of the channels alternate. The loop checks take one
  // sample as one moment, so they first assert a single channel.
  std::vector<int16_t> samples;
};

// Walks the RIFF chunks in whatever order they come and skips those it does not know. The result
// is true only if 16-bit PCM with at least one channel and one sample was found; a missing "fmt "
// or "data" chunk leaves its fields at their start values and fails the last line.
bool ParseWav(const std::string& b, Wav& w) {
  // 44 bytes is the usual smallest header: 12 for RIFF, 24 for "fmt " and 8 for the head of
  // "data". compare returns nonzero when the text differs.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return false;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    uint32_t size = Word(b, at + 4);
    // A chunk that claims more bytes than are left is refused before anything is copied from it.
    if (at + 8 + size > b.size()) return false;
    if (id == "fmt ") {
      // The chunk's body starts at at + 8. Format tag 1 is plain PCM; channels, rate and bits
      // follow at 2, 4 and 14 bytes into the body.
      if (Half(b, at + 8) != 1) return false;
      w.channels = Half(b, at + 10);
      w.rate = static_cast<int>(Word(b, at + 12));
      w.bits = Half(b, at + 22);
    } else if (id == "data") {
      // An odd last byte is dropped by the division. The copy takes the samples in the machine's
      // own byte order, which must be little-endian like the file.
      w.samples.resize(size / 2);
      std::memcpy(w.samples.data(), b.data() + at + 8, w.samples.size() * 2);
    }
    // RIFF pads a chunk of odd size with one byte that its size does not count: a size of 5 moves
    // on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return w.bits == 16 && w.channels >= 1 && !w.samples.empty();
}

TEST(ContentTest, SoundsAreWavAndLoopsAreSeamless) {
  const ContentSet& set = ContentSet::Get();
  // Names must match exactly. A new loop has to be added here, or it gets only the format checks
  // that every sound gets.
  const std::set<std::string> loops = {"/Menu/Music", "/Game/Music/Memory", "/Game/Music/Speed",
                                       "/Game/Music/Speech", "/Game/Music/Stress", "/Dialog/DialogBack",
                                       "/Game/Sounds/progress_up"};
  size_t sounds = 0;
  for (const auto& [name, r] : set.all) {
    if (r.type != 2) continue;
    SCOPED_TRACE(name);
    ++sounds;
    Wav w;
    ASSERT_TRUE(ParseWav(r.bytes, w)) << "not 16-bit PCM WAV";
    // In the mixer's own format, so loading it is a copy and no resampling.
    EXPECT_EQ(w.rate, Audio::MixFrequency);
    EXPECT_EQ(w.channels, Audio::MixChannels);
    if (!loops.count(name)) continue;
    ASSERT_EQ(w.channels, 1);
    // The first and last 50 ms (an eighth of a short loop) must both sound.
    size_t edge = std::min(static_cast<size_t>(w.rate / 20), w.samples.size() / 8);
    ASSERT_GT(edge, 0u);
    // The largest absolute sample in a range. Widening to int first matters for -32768, whose
    // positive value does not fit in 16 bits.
    auto loudest = [&](size_t from, size_t n) {
      int m = 0;
      for (size_t i = from; i < from + n; ++i) m = std::max(m, std::abs(static_cast<int>(w.samples[i])));
      return m;
    };
    EXPECT_GT(loudest(0, edge), 300) << "silence at the loop's start";
    EXPECT_GT(loudest(w.samples.size() - edge, edge), 300) << "silence at the loop's end";
    // Compares the two samples that meet when the loop restarts. Their difference can reach 65535,
    // so it is also taken in int.
    int jump = std::abs(static_cast<int>(w.samples.back()) - static_cast<int>(w.samples.front()));
    EXPECT_LT(jump, 3000) << "the loop clicks where it restarts";
  }
  EXPECT_GT(sounds, 0u);
}

// What the code asks for. Literal names ("/Game/Board/workplace"), name
// prefixes ending in '/' that the code completes, and printf patterns with
// the values the code gives them. A pattern not listed here fails: add it
// with its values.
struct PatternRule {
  // Compared with the literal in the code character by character, so "%02d" and "%d" are different
  // patterns.
  const char* pattern;
  std::vector<std::string> values;  // formatted into the single % conversion, or "a|b" for two
};

// Both ends are included. Shorter numbers get leading zeros and longer ones are not cut:
// Numbers(0, 10, 2) gives "00" to "10". The padding is done here because Format ignores the width
// in a pattern.
std::vector<std::string> Numbers(int from, int to, int width) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) {
    std::string s = std::to_string(i);
    while (static_cast<int>(s.size()) < width) s = "0" + s;
    v.push_back(s);
  }
  return v;
}

// Pairs each entry of a with each of b in the "a|b" form that Format splits again. Eight kinds and
// five moods give 40 values, from "Boy|mad" to "Babka|hap".
std::vector<std::string> Cross(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> v;
  for (const auto& x : a) {
    for (const auto& y : b) v.push_back(x + "|" + y);
  }
  return v;
}

const std::vector<std::string> Kinds = {"Boy", "Girl", "Man1", "Woman1", "Man2", "Woman2", "Ded", "Babka"};
const std::vector<std::string> Moods = {"mad", "ang", "nor", "sml", "hap"};
// Used by two patterns, so each word must exist as a resource both as it stands and with "_b"
// after it.
const std::vector<std::string> IngredientWords = {"rice", "krevedki", "losos", "ugor", "kunjut", "bigikra",
                                                  "krab", "avokado", "ogurcy", "smikra", "semga", "cheese"};
const std::vector<std::string> SpiceWords = {"vasabi", "kupi", "kimchi"};

// The table is built at the first call, when the word lists above are already set up. It returns
// the same vector each time, so begin() and end() from separate calls belong together.
const std::vector<PatternRule>& Patterns() {
  static const std::vector<PatternRule> rules = {
      {"/Game/Sushi/%02d", Numbers(0, 29, 2)},
      {"/Tutorial/%02d", Numbers(0, 26, 2)},
      {"/Menu/Level/Inactive/%02d", Numbers(1, 40, 2)},
      {"/Menu/Level/Normal/%02d", Numbers(1, 40, 2)},
      {"/Menu/Level/Selected/%02d", Numbers(1, 40, 2)},
      {"/Menu/Level/Rating/%d", Numbers(0, 3, 1)},
      {"/Journal/Img%02d", Numbers(1, 20, 2)},
      {"/Journal/Snd%02d", Numbers(1, 20, 2)},
      {"/Dialog/Pre/Snd%02d", Numbers(0, 10, 2)},
      {"/Dialog/Post/Snd%02d", Numbers(0, 10, 2)},
      {"/Dialog/Pre/Txt%02d", Numbers(0, 10, 2)},
      {"/Dialog/Post/Txt%02d", Numbers(0, 10, 2)},
      {"/Dialog/Back%d", Numbers(0, 4, 1)},
      {"/LevelUps/%d", Numbers(1, 12, 1)},
      {"/Game/background%d", Numbers(1, 4, 1)},
      {"/Game/Speak/Think%d", Numbers(0, 3, 1)},
      {"/Game/Speak/%dpcs", Numbers(2, 5, 1)},
      {"/Game/Humans/%s_%s", Cross(Kinds, Moods)},
      {"/Game/Ingredients/%s", IngredientWords},
      {"/Game/Ingredients/%s_b", IngredientWords},
      {"/Game/Paprika/%s", SpiceWords},
      {"/Game/Paprika/%s_d", SpiceWords},
      {"/Game/Instruments/%s", {"nori", "makisu"}},
      {"/Game/Music/%s", {"Memory", "Speed", "Speech", "Stress"}},
      {"/Game/Timer/%s", {"Gold", "Silver", "Bronze"}},
      {"/Game/Board/pause_%s", {"still", "over", "down"}},
      {"/Game/Board/svitok_%s", {"still", "over", "down"}},
      {"/Game/SmallInfo/%s", {"Left", "Mid", "Right"}},
      {"/Game/RedLine/%s", {"L", "M", "R"}},
      {"/Epigraph/%s", {"Pre", "Memory", "Speed", "Speech", "Stress", "Post"}},
  };
  return rules;
}

// Literals that start like a resource name but are file or folder names.
const std::set<std::string> NotResources = {"/Save", "/Logs"};

// Voices may be left out of a build. The name test skips these names when the set has no voices;
// once "/Epigraph/Pre" exists, all of them are required.
bool IsVoice(const std::string& name) {
  return name.rfind("/Epigraph/", 0) == 0 || name.rfind("/Journal/Snd", 0) == 0 ||
         name.find("/Snd") != std::string::npos;
}

// Puts the parts of value into the conversions from left to right: "/Game/Humans/%s_%s" with
// "Boy|mad" gives "/Game/Humans/Boy_mad". The width is skipped, so a number must come already
// padded.
std::string Format(const std::string& pattern, const std::string& value) {
  // One or two conversions (%s, %d, %02d); values of two are "a|b".
  std::vector<std::string> parts;
  std::stringstream ss(value);
  std::string part;
  while (std::getline(ss, part, '|')) parts.push_back(part);
  std::string out;
  size_t k = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    size_t end = i + 1;
    while (pattern[i] == '%' && end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end]))) ++end;
    if (pattern[i] == '%' && end < pattern.size() && (pattern[end] == 's' || pattern[end] == 'd')) {
      // Too few parts put a "?" in the name, so a wrong table row shows up as a missing resource.
      out += k < parts.size() ? parts[k++] : "?";
      // Stops on the conversion's letter; the loop's own step then moves past it.
      i = end;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// The contents of every string literal ("...", u"...") in the code.
std::vector<std::string> StringLiterals(const std::string& code) {
  // Expects code that has been through CodeWithoutComments: an apostrophe in a comment would be
  // taken for the start of a character literal.
  std::vector<std::string> out;
  for (size_t i = 0; i < code.size(); ++i) {
    // Character literals are skipped whole, so the quote in '"' does not open a string.
    if (code[i] == '\'') {
      for (++i; i < code.size() && code[i] != '\''; ++i) {
        if (code[i] == '\\') ++i;
      }
    } else if (code[i] == '"') {
      std::string text;
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        // An escape is kept as written, backslash included. An escaped quote thus does not end the
        // text, and LooksLikeResource can refuse names with a backslash.
        if (code[i] == '\\' && i + 1 < code.size()) text += code[i++];
        text += code[i];
      }
      out.push_back(text);
    }
  }
  return out;
}

// A literal that looks like a resource name: a slash, a letter, then no
// blanks, dots or escapes (file names have dots, texts have blanks).
bool LooksLikeResource(const std::string& s) {
  // "/Game/Board/workplace" passes; "/" is too short, "//" has no letter after the slash, and
  // "/Config.xml" falls to the dot check below.
  if (s.size() < 2 || s[0] != '/' || !std::isalpha(static_cast<unsigned char>(s[1]))) return false;
  return s.find_first_of(" .\\") == std::string::npos;
}

// The code without its comments (examples in comments are not uses).
std::string CodeWithoutComments(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string src = ss.str(), out;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src[i] == '"' || src[i] == '\'') {
      char quote = src[i];
      out += src[i];
      for (++i; i < src.size() && src[i] != quote; ++i) {
        if (src[i] == '\\' && i + 1 < src.size()) out += src[i++];
        out += src[i];
      }
      if (i < src.size()) out += src[i];
    } else if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n') ++i;
      // The scan stopped on the line break and the loop's step will pass it, so it is put back
      // here to keep the lines apart.
      out += '\n';
    } else if (src.compare(i, 2, "/*") == 0) {
      size_t end = src.find("*/", i + 2);
      // Lands on the closing slash, which the loop's step then passes. A comment without an end
      // drops the rest of the file.
      i = end == std::string::npos ? src.size() : end + 1;
      // A blank in place of the comment keeps the words on both sides from joining.
      out += ' ';
    } else {
      out += src[i];
    }
  }
  return out;
}

std::vector<fs::path> CodeFiles() {
  std::vector<fs::path> files;
  for (const char* dir : {"engine", "framework", "game"}) {
    // The iterator would throw on a folder that is not there.
    if (!fs::is_directory(SourceDir / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(SourceDir / dir)) {
      std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
  }
  // Directory order is not defined; sorting makes failures come in the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ContentTest, EveryResourceNameTheCodeUsesExists) {
  const ContentSet& set = ContentSet::Get();
  for (const fs::path& file : CodeFiles()) {
    for (const std::string& name : StringLiterals(CodeWithoutComments(file))) {
      if (!LooksLikeResource(name) || NotResources.count(name)) continue;
      std::string where = file.lexically_relative(SourceDir).string() + ": \"" + name + "\"";
      if (name.find('%') != std::string::npos) {
        auto rule = std::find_if(Patterns().begin(), Patterns().end(),
                                 [&](const PatternRule& p) { return name == p.pattern; });
        // Must stop the test, as rule is dereferenced right after.
        ASSERT_NE(rule, Patterns().end()) << where << ": a pattern this test does not know; add it with its values";
        for (const std::string& v : rule->values) {
          std::string full = Format(name, v);
          if (IsVoice(full) && !set.HasVoices()) continue;
          EXPECT_NE(set.Find(full), nullptr) << where << " gives " << full << ", which the content lacks";
        }
      } else if (name.back() == '/') {
        // The rest of the name is made at run time, so this asks only that at least one resource
        // starts with the prefix.
        bool any = std::any_of(set.all.begin(), set.all.end(),
                               [&](const auto& kv) { return kv.first.rfind(name, 0) == 0; });
        EXPECT_TRUE(any) << where << ": no resource under this folder";
      } else {
        if (IsVoice(name) && !set.HasVoices()) continue;
        EXPECT_NE(set.Find(name), nullptr) << where << ": the content lacks it";
      }
    }
  }
}

TEST(ContentTest, EveryLocalisationKeyTheCodeUsesExists) {
  const ContentSet& set = ContentSet::Get();
  ASSERT_TRUE(set.configOk);
  std::set<std::string> keys;
  // Only ids are kept. A call with a known key but an index that has no text is not noticed here.
  for (const TextEntry& t : CurrentLocale->texts) keys.insert(t.id);
  for (const fs::path& file : CodeFiles()) {
    if (file.filename() == "XMLConfig.cpp" || file.filename() == "XMLConfig.h") continue;
    std::string code = CodeWithoutComments(file);
    // GetTranslation( "key" ...: the key is the literal right after the bracket.
    const std::string call = "GetTranslation(";
    for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
      size_t open = code.find_first_not_of(" \t\r\n", at + call.size());
      // Only a plain literal can be checked; a key passed as a variable or an expression is
      // skipped.
      if (open == std::string::npos || code[open] != '"') continue;
      size_t close = code.find('"', open + 1);
      // The text between the quotes: with open at 20 and close at 25 it is the 4 characters from
      // 21.
      std::string key = code.substr(open + 1, close - open - 1);
      EXPECT_TRUE(keys.count(key)) << file.lexically_relative(SourceDir).string() << ": key \"" << key
                                   << "\" has no text";
    }
  }
}

// The pack tool lists both packs (it reads them with the game's reader).
TEST(ContentTest, PackToolListsThePacks) {
  const ContentSet& set = ContentSet::Get();
  TempDir dir;
  for (const char* pack : {"Zemriku.pak", "English.pak"}) {
    std::string out = dir.str() + "/list.txt";
    // The single quotes let paths with blanks pass through the shell as one argument.
    std::string command = std::string("'") + ZEMPACK_PATH + "' list '" + (RunDir / pack).string() + "' >'" + out + "'";
    int status = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::stringstream lines(ReadFileBytes(out));
    std::string line;
    size_t listed = 0;
    while (std::getline(lines, line)) {
      std::vector<std::string> cols;
      std::stringstream ls(line);
      std::string col;
      while (std::getline(ls, col, '\t')) cols.push_back(col);
      // Skips the heading row and lines without a second column, which holds the resource name.
      if (cols.size() < 2 || cols[0] == "block") continue;
      EXPECT_NE(set.Find(cols[1]), nullptr) << cols[1];
      ++listed;
    }
    // An empty listing would otherwise pass, since the loop would have nothing to compare.
    EXPECT_GT(listed, 0u) << pack;
  }
}

// The generator run again gives the same bytes (voices aside, which come
// from an outside program).
TEST(ContentTest, GeneratorIsDeterministic) {
  TempDir dir;
  // Writes into the temporary folder, so the build's own set, which the other tests read, is left
  // as it is.
  std::string command = std::string("'") + CONTENTGEN_PATH + "' --no-voices --jobs 4 --content '" +
                        (SourceDir / "content").string() + "' --stage '" + dir.str() + "/stage' --config '" +
                        dir.str() + "/Config.xml' >/dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  EXPECT_EQ(ReadFileBytes(dir.path() / "Config.xml"), ReadFileBytes(RunDir / "Config.xml"));
  size_t compared = 0;
  // Walks the fresh files only. Files that just the build's stage has, such as voices, are
  // therefore not reported.
  for (const auto& e : fs::recursive_directory_iterator(dir.path() / "stage" / "files")) {
    if (!e.is_regular_file()) continue;
    // Relative to the stage folder, so it still begins with "files" and can be appended to
    // StageDir as it is.
    fs::path rel = e.path().lexically_relative(dir.path() / "stage");
    ASSERT_EQ(ReadFileBytes(e.path()), ReadFileBytes(StageDir / rel)) << rel;
    ++compared;
  }
  // Shows that the comparison had files to work on; an almost empty stage would otherwise pass.
  EXPECT_GT(compared, 10u);
}

}  // namespace
