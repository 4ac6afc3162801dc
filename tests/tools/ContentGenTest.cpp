// The generator's own pieces: the recipe format, the text fragments and the
// bitmap font builder.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "support/TempDir.h"
#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Font.h"
#include "tools/contentgen/Recipe.h"

namespace {

// Returns the path it wrote, so the call can stand directly as an argument of the loader under
// test. Cases that pass the same name again reuse one path in the temporary directory.
std::string WriteSource(const TempDir& dir, const std::string& name, const std::string& text) {
  std::string path = dir.str() + "/" + name;
  WriteFileBytes(path, text);
  return path;
}

// The range gives four recipes and /B a fifth, in source order. The name keeps the range's leading
// zero (08) while {i} gives the bare number (8). The indented line comes back without its indent,
// and r[1] shows that later recipes of the range get it too, not just the first.
TEST(ContentGenTest, RecipesExpandRangesAndKeepQuotedValues) {
  TempDir dir;
  std::string path = WriteSource(dir, "p.txt",
                                 "# comment\n"
                                 "/A/{08..11} 1 M1 10x10 marker n={i} label=\"No. {}\"\n"
                                 "  rect 1 2 3 4 fill=red\n"
                                 "/B 0 L1 4x4 shapes words=\"two words\"\n");
  std::vector<Recipe> r = ParseRecipes(path, 3);
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].name, "/A/08");
  EXPECT_EQ(r[3].name, "/A/11");
  EXPECT_EQ(r[0].Get("n"), "8");
  EXPECT_EQ(r[3].Get("label"), "No. 11");
  EXPECT_EQ(r[1].lines, std::vector<std::string>{"rect 1 2 3 4 fill=red"});
  EXPECT_EQ(r[0].fields, (std::vector<std::string>{"1", "M1", "10x10", "marker"}));
  EXPECT_EQ(r[0].maker, "marker");
  EXPECT_EQ(r[4].Get("words"), "two words");
  EXPECT_TRUE(r[4].lines.empty());
}

TEST(ContentGenTest, BadRecipesNameTheirFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"  rect 1 2 3 4\n", ":1: continuation line without a recipe"},
      {"/A 1 M1\n", ":1: too few fields"},
      {"\n/A 1 M1 2x2 shapes oops\n", ":2: expected key=value"},
      {"/A 1 M1 2x2 shapes t=\"open\n", ":1: unclosed quote"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string path = WriteSource(dir, "bad.txt", c.text);
    try {
      ParseRecipes(path, 3);
      // Reached only if nothing was thrown; ADD_FAILURE records it and lets the remaining cases
      // run.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(ContentGenTest, TextFragmentsKeepTheFirstPairAndRefuseBadXml) {
  TempDir dir;
  TextTable table;
  std::string raw;
  LoadTextFragment(WriteSource(dir, "a.xml",
                               "<Text id=\"k\" idx=\"1\">first &amp; best</Text>\n"
                               "<Text id=\"k\" idx=\"1\">second</Text>\n"
                               "<Text id=\"e\"/>\n"),
                   table, &raw);
  // The key is id and idx together, and the pair loaded first wins, while raw still holds the
  // second. An element without idx lands under 0, as "e" shows.
  EXPECT_EQ(table.at({"k", 1}), "first & best");
  EXPECT_EQ(table.at({"e", 0}), "");
  EXPECT_NE(raw.find("second"), std::string::npos);
  for (const char* bad : {"<Text id=\"k\">open", "<Other id=\"k\">x</Other>", "<Text>no id</Text>"}) {
    EXPECT_THROW(LoadTextFragment(WriteSource(dir, "b.xml", bad), table, nullptr), std::runtime_error) << bad;
  }
}

TEST(ContentGenTest, FontCellsFlowOntoFurtherPagesInOrder) {
  FontSpec spec;
  spec.face = "sans";
  spec.em = 24;
  spec.line = 28;
  spec.baseline = 22;
  // Three lines of 28 px would need 84, so a page of 64 takes two rows at most and the 26 letters
  // must spill over.
  spec.page = 64;  // a few cells per page
  spec.gutter = 2;
  for (char32_t c = U'A'; c <= U'Z'; ++c) spec.codes.push_back(c);
  spec.codes.push_back(U'A');  // asked twice, made once
  spec.widths[U'I'] = 20;
  BuiltFont font = BuildFont(spec);
  ASSERT_EQ(font.cells.size(), 26u);
  EXPECT_GT(font.pages.size(), 2u);
  std::set<uint32_t> codes;
  uint32_t lastPage = 0;
  for (const GlyphCell& g : font.cells) {
    // insert reports false for a code already seen, so the repeated A must not give a second cell.
    EXPECT_TRUE(codes.insert(g.code).second);
    EXPECT_GE(g.page, lastPage) << "records must come page by page";
    lastPage = g.page;
    EXPECT_EQ(g.h, 28);
    EXPECT_LE(g.x + g.w + 2, 64);
    EXPECT_LE(g.y + g.h + 2, 64);
    if (g.code == U'I') {
      EXPECT_EQ(g.w, 20);
    }
  }
  EXPECT_EQ(lastPage + 1, font.pages.size());
  std::string table = font.Table();
  // A 4-byte count plus 16 bytes per record: 26 cells make 420 bytes.
  EXPECT_EQ(table.size(), 4 + 16 * font.cells.size());
  spec.page = 24;  // smaller than one cell
  EXPECT_THROW(BuildFont(spec), std::runtime_error);
}

TEST(ContentGenTest, ShapesCoverTheirPixelsWithSoftEdges) {
  Canvas c(20, 20);
  Style s;
  s.fill = Paint::Flat(ParseColor("#ff0000"));
  c.RoundRect(5, 5, 10, 10, 0, s);
  EXPECT_FLOAT_EQ(c.Get(10, 10).a, 1.f);
  EXPECT_FLOAT_EQ(c.Get(10, 10).r, 1.f);
  EXPECT_FLOAT_EQ(c.Get(2, 2).a, 0.f);
  // A half-covered edge pixel is half transparent.
  Canvas half(10, 10);
  // Columns 0 to 4 are fully covered and column 5 by half, hence an alpha of 0.5 there.
  half.RoundRect(0, 0, 5.5f, 10, 0, s);
  EXPECT_NEAR(half.Get(5, 5).a, 0.5f, 0.01f);
  // A canvas drawn at twice the scale covers twice the pixels.
  Canvas big(20, 20, 2);
  big.RoundRect(5, 5, 10, 10, 0, s);
  EXPECT_EQ(big.Width(), 40);
  // At scale 2 the square from 5 to 15 fills pixels 10 to 29, so 29 is the last one inside and 31
  // is clear.
  EXPECT_FLOAT_EQ(big.Get(29, 29).a, 1.f);
  EXPECT_FLOAT_EQ(big.Get(31, 31).a, 0.f);
  // Unknown colour names show up as magenta instead of failing quietly.
  Color m = ParseColor("no-such-colour");
  EXPECT_EQ(m.r, 1.f);
  EXPECT_EQ(m.g, 0.f);
}

}  // namespace
