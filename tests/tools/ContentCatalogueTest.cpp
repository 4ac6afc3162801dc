// The generated set against the game's resource list: every picture, font
// and sound the scenes load, in the block and with the type the start-up
// order and the pack rules need, at the sizes the layouts draw, and light
// wherever the game writes its black text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/render/ImageDecoder.h"
#include "tools/ContentSet.h"

using namespace content_test;

namespace {

// One line of the expected list. `at` joins a pack letter and a block number into a single key, so
// "L1" is block 1 of any pack other than the main one, and a single string comparison checks both.
struct Expected {
  std::string name;
  uint32_t type;   // 0, 1, 3, or 2 for sounds
  std::string at;  // "M0", "M1", "L1"
  bool optional;   // voices: only where espeak-ng made them
};

// Expands a printf pattern over a range with both ends included: "/Game/Speak/%dpcs" with 2 and 5
// gives four names, 2pcs to 5pcs. The pattern must hold exactly one int conversion, since nothing
// else is passed to it. A `from` above `to` gives an empty list.
std::vector<std::string> Series(const char* pattern, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) {
    char buf[128];
    // snprintf cuts a name at 127 characters instead of overrunning the buffer, so a longer path
    // would come out as a different name.
    std::snprintf(buf, sizeof buf, pattern, i);
    out.push_back(buf);
  }
  return out;
}

// Builds the whole expected list afresh on each call. The order of entries does not matter,
// because the test looks each one up by name, but a name entered twice would be counted twice in
// the totals.
std::vector<Expected> Catalogue() {
  std::vector<Expected> e;
  // Gives a whole group of names the same type and place. `optional` defaults to false, so an
  // entry is required unless its call says otherwise.
  auto add = [&](const std::vector<std::string>& names, uint32_t type, const char* at, bool optional = false) {
    for (const std::string& n : names) e.push_back({n, type, at, optional});
  };
  // A font is a type 3 table plus a picture page named after it with "/00". The two are listed in
  // separate calls because their types differ, yet both must be in block 0 of the main pack.
  add({"/Fonts/Stylo", "/Fonts/Gabriola", "/Fonts/GabriolaHl"}, 3, "M0");
  add({"/Fonts/Stylo/00", "/Fonts/Gabriola/00", "/Fonts/GabriolaHl/00", "/Lorvane"}, 1, "M0");
  add({"/Zemriku"}, 0, "M0");
  // Opaque full-screen pictures.
  add(Series("/Dialog/Back%d", 0, 4), 0, "M1");
  add(Series("/Game/background%d", 1, 4), 0, "M1");
  add({"/Profile/Back", "/Menu/Main/Background", "/Menu/Options/Background", "/Menu/Way/Background",
       "/Menu/Level/Background", "/Background", "/LevelUps/Background"},
      0, "M1");
  // Opaque like the group above, but held in the locale pack, so these 20 count towards the
  // pictures with words as well as towards the full total.
  add(Series("/Journal/Img%02d", 1, 20), 0, "L1");
  // Pictures with alpha, main pack.
  add({"/Arrow", "/Menu/Options/Square", "/Menu/Options/Tick", "/Menu/Options/Line", "/Menu/Options/Slider",
       "/LevelUps/Cross", "/LevelUps/inact", "/LevelUps/Tick", "/LevelUps/Svitok", "/Authors/Sonavell",
       "/Game/Board/workplace", "/Game/Board/blue_dragon", "/Game/Board/red_dragon", "/Game/Board/client_bludo",
       "/Game/Timer/Gold", "/Game/Timer/Silver", "/Game/Timer/Bronze", "/Game/CursorHand", "/Game/unavailable",
       "/Game/BigInfo/Back", "/Game/Speak/QuestionBox", "/Game/Speak/QuestionSign", "/Game/Coins", "/Game/Coins2",
       "/Game/Coins3", "/Game/QuestionWindow", "/Game/RedLine/L", "/Game/RedLine/M", "/Game/RedLine/R",
       "/Game/SmallInfo/Left", "/Game/SmallInfo/Mid", "/Game/SmallInfo/Right", "/Game/Book/kniga",
       "/Game/Book/arrow_up", "/Game/Book/arrow_down", "/Game/Book/plus", "/Game/Book/ravno", "/Game/pause_svitok",
       "/Game/Complete/DragonBig", "/Game/Complete/Dragon"},
      1, "M1");
  for (const char* state : {"Inactive", "Normal", "Selected"}) {
    // The first pass only builds the pattern, for example "/Menu/Level/Normal/%02d"; Series then
    // fills in 01 to 40. The temporary string lives until the end of the full expression, so the
    // pointer from c_str() stays valid while Series reads it.
    add(Series((std::string("/Menu/Level/") + state + "/%02d").c_str(), 1, 40), 1, "M1");
  }
  add(Series("/Menu/Level/Rating/%d", 0, 3), 1, "M1");
  add(Series("/LevelUps/%d", 1, 12), 1, "M1");
  for (const char* b : {"pause", "svitok"}) {
    // The inner braces make a one-name vector, as `add` takes a list. Two buttons in three states
    // give six names, such as "/Game/Board/pause_over".
    for (const char* s : {"still", "over", "down"}) add({std::string("/Game/Board/") + b + "_" + s}, 1, "M1");
  }
  add(Series("/Game/Speak/Think%d", 0, 3), 1, "M1");
  add(Series("/Game/Speak/%dpcs", 2, 5), 1, "M1");
  add(Series("/Game/Sushi/%02d", 0, 29), 1, "M1");
  for (const char* w : {"rice", "krevedki", "losos", "ugor", "kunjut", "bigikra", "krab", "avokado", "ogurcy", "smikra",
                        "semga", "cheese"}) {
    // Each ingredient needs a pair, the plain name and the one ending in "_b", so these twelve
    // words add 24 pictures.
    add({std::string("/Game/Ingredients/") + w, std::string("/Game/Ingredients/") + w + "_b"}, 1, "M1");
  }
  for (const char* w : {"vasabi", "kupi", "kimchi"}) {
    add({std::string("/Game/Paprika/") + w, std::string("/Game/Paprika/") + w + "_d"}, 1, "M1");
  }
  add({"/Game/Instruments/nori", "/Game/Instruments/makisu"}, 1, "M1");
  for (const char* k : {"Boy", "Girl", "Man1", "Woman1", "Man2", "Woman2", "Ded", "Babka"}) {
    for (const char* m : {"mad", "ang", "nor", "sml", "hap"}) {
      // Eight kinds with five moods each make 40 pictures, such as "/Game/Humans/Man1_sml". The
      // size test walks the same kinds and moods, so a new one has to be added in both places.
      add({std::string("/Game/Humans/") + k + "_" + m}, 1, "M1");
    }
  }
  // Pictures with words: the locale pack.
  add(Series("/Dialog/Pre/Txt%02d", 0, 10), 1, "L1");
  add(Series("/Dialog/Post/Txt%02d", 0, 10), 1, "L1");
  add(Series("/Tutorial/%02d", 0, 26), 1, "L1");
  add({"/LevelUps/buy", "/LevelUps/Close", "/Game/Guess", "/Game/QuestionCancel", "/Game/Book/back",
       "/Game/Complete/Win", "/Game/Complete/Loose"},
      1, "L1");
  // Sounds.
  add({"/Menu/Music", "/Menu/Level/Gong", "/Game/Music/Memory", "/Game/Music/Speed", "/Game/Music/Speech",
       "/Game/Music/Stress", "/Game/Sounds/ask_question", "/Game/Sounds/click_question",
       "/Game/Sounds/close_question", "/Game/Sounds/level_complete", "/Game/Sounds/level_defeat",
       "/Game/Sounds/mad_client_go_out", "/Game/Sounds/recycle_sushi", "/Game/Sounds/sushi_in_storage",
       "/Game/Sounds/sushi_in_bludo", "/Game/Sounds/take_ingredient", "/Game/Sounds/take_knife",
       "/Game/Sounds/take_nori", "/Game/Sounds/take_paprika", "/Game/Sounds/coins",
       "/Game/Sounds/unavailable_sushi", "/Game/Sounds/open_book", "/Game/Sounds/book_next",
       "/Game/Sounds/book_prev", "/Game/Sounds/progress_up", "/LevelUps/SoundBuy", "/Dialog/DialogBack"},
      2, "M1");
  // The voices: 6 here, then 11, 11 and 20 from the three series below, 48 in all. The test's
  // all-or-none check uses that sum and must change with these lists.
  add({"/Epigraph/Pre", "/Epigraph/Memory", "/Epigraph/Speed", "/Epigraph/Speech", "/Epigraph/Stress",
       "/Epigraph/Post"},
      2, "L1", true);
  add(Series("/Dialog/Pre/Snd%02d", 0, 10), 2, "L1", true);
  add(Series("/Dialog/Post/Snd%02d", 0, 10), 2, "L1", true);
  add(Series("/Journal/Snd%02d", 1, 20), 2, "L1", true);
  return e;
}

// Checks both ways: each listed name must be found with its place and type, and each name in the
// set must be listed. The fixed totals also catch an entry dropped from the list itself.
TEST(ContentCatalogueTest, EveryResourceOfTheGameIsInItsBlockWithItsType) {
  const ContentSet& set = ContentSet::Get();
  std::vector<Expected> all = Catalogue();
  size_t pictures = 0, withWords = 0, voices = 0;
  std::set<std::string> listed;
  for (const Expected& x : all) {
    SCOPED_TRACE(x.name);
    // Recorded before the lookup, so the reverse check at the end knows the optional names too.
    listed.insert(x.name);
    const Resource* r = set.Find(x.name);
    // An absent voice is skipped before `voices` is raised, so that counter holds the voices
    // found, not those listed.
    if (!r && x.optional) continue;
    // Stops the test at the first required name that is missing, because the lines below read
    // through `r`.
    ASSERT_NE(r, nullptr) << "missing";
    std::string at = std::string(r->pack == "main" ? "M" : "L") + std::to_string(r->block);
    EXPECT_EQ(at, x.at);
    EXPECT_EQ(r->type, x.type);
    // rfind with position 0 can match only at the start, so this is a prefix test. The three font
    // pages are type 1 but are left out of the picture totals.
    bool fontPage = x.name.rfind("/Fonts/", 0) == 0;
    if ((x.type == 0 || x.type == 1) && !fontPage) {
      ++pictures;
      if (x.at == "L1") ++withWords;
    }
    if (x.optional) ++voices;
  }
  // 330 pictures from the main pack and 56 from the locale pack's word lists, less nothing for
  // fonts; the 20 journal pictures lie in the locale pack as well.
  EXPECT_EQ(pictures, 386u);
  EXPECT_EQ(withWords, 76u);
  // Voices come all or none.
  EXPECT_TRUE(voices == 0 || voices == 48) << voices;
  // Nothing in the set that the game never asks for.
  for (const auto& [name, r] : set.all) EXPECT_TRUE(listed.count(name)) << name << " is not a resource of the game";
}

// An exact size in pixels. A zero frees one side, so {614, 0} fixes the width of the book and
// accepts any height.
struct SizeRule {
  std::string name;
  int w, h;  // 0: any
};

// Gathers the exact sizes in one table and checks them in a single loop. Client bodies and board
// items are measured apart, because they have limits rather than one fixed size.
TEST(ContentCatalogueTest, PicturesHaveTheSizesTheLayoutsDraw) {
  std::vector<SizeRule> rules = {
      {"/Zemriku", 1024, 768},          {"/Arrow", 32, 32},
      {"/Menu/Options/Square", 47, 47}, {"/Menu/Options/Tick", 47, 47},
      {"/Menu/Options/Line", 198, 25},  {"/Menu/Options/Slider", 18, 25},
      {"/LevelUps/Cross", 44, 46},      {"/LevelUps/Tick", 44, 46},
      {"/LevelUps/inact", 300, 120},    {"/LevelUps/Svitok", 659, 718},
      {"/Game/Board/workplace", 1024, 410},
      {"/Game/Speak/Think0", 27, 19},   {"/Game/Speak/Think1", 37, 26},
      {"/Game/Speak/Think2", 58, 37},   {"/Game/Speak/Think3", 205, 99},
      {"/Game/Speak/QuestionBox", 205, 99},
      {"/Game/Coins", 109, 56},         {"/Game/Coins2", 109, 56},
      {"/Game/Coins3", 109, 56},        {"/Game/QuestionWindow", 684, 317},
      {"/Game/RedLine/L", 18, 8},       {"/Game/RedLine/R", 18, 8},
      {"/Game/RedLine/M", 0, 8},        {"/Game/SmallInfo/Left", 46, 20},
      {"/Game/SmallInfo/Mid", 46, 20},  {"/Game/SmallInfo/Right", 46, 20},
      {"/Menu/Level/Rating/0", 61, 22}, {"/Game/Book/kniga", 614, 0},
      {"/Game/pause_svitok", 588, 0},   {"/Game/Complete/Win", 624, 0},
      {"/Game/Complete/Loose", 624, 0}, {"/Authors/Sonavell", 770, 0},
  };
  for (const char* b : {"pause", "svitok"}) {
    for (const char* s : {"still", "over", "down"}) {
      // The first letter picks the size: 'p' for "pause" gives 64 by 71, and "svitok" gets 94 by
      // 96. Another button starting with 'p' would take the pause size.
      rules.push_back({std::string("/Game/Board/") + b + "_" + s, b[0] == 'p' ? 64 : 94, b[0] == 'p' ? 71 : 96});
    }
  }
  for (const std::string& n : Series("/LevelUps/%d", 1, 12)) rules.push_back({n, 300, 120});
  for (const char* state : {"Inactive", "Normal", "Selected"}) {
    for (const std::string& n : Series((std::string("/Menu/Level/") + state + "/%02d").c_str(), 1, 40)) {
      rules.push_back({n, 115, 91});
    }
  }
  for (const std::string& n : Series("/Dialog/Back%d", 0, 4)) rules.push_back({n, 1024, 768});
  for (const char* n : {"/Menu/Main/Background", "/Menu/Options/Background", "/Menu/Way/Background",
                        "/Menu/Level/Background", "/Background", "/LevelUps/Background", "/Profile/Back"}) {
    rules.push_back({n, 1024, 768});
  }
  for (const std::string& n : Series("/Game/background%d", 1, 4)) rules.push_back({n, 1024, 768});
  for (const std::string& n : Series("/Dialog/Pre/Txt%02d", 0, 10)) {
    // Goes by the last digit, so in 00 to 10 it leaves out 02, 04 and 06, and the other eight must
    // be 1024 by 329. Extending the series to 12 would leave out Txt12 as well.
    bool bubble = n.back() == '2' || n.back() == '4' || n.back() == '6';
    if (!bubble) rules.push_back({n, 1024, 329});
  }
  // Client bodies: the kind's centring width, reaching down to the counter.
  struct Kind {
    const char* name;
    int width, top;
  };
  for (Kind k : {Kind{"Boy", 151, 235}, Kind{"Girl", 107, 233}, Kind{"Man1", 199, 113}, Kind{"Woman1", 179, 110},
                 Kind{"Man2", 190, 170}, Kind{"Woman2", 192, 114}, Kind{"Ded", 175, 159}, Kind{"Babka", 172, 158}}) {
    for (const char* m : {"mad", "ang", "nor", "sml", "hap"}) {
      std::string name = std::string("/Game/Humans/") + k.name + "_" + m;
      DecodedImage img = Picture(name);
      EXPECT_EQ(img.width, k.width) << name;
      // 358 is the counter line and `top` is where the body starts. Boy starts at 235 and needs at
      // least 358 - 235 = 123 rows, Man1 at 113 needs 245. A taller picture passes, a shorter one
      // would leave a gap above the counter.
      EXPECT_GE(img.height, 358 - k.top) << name;
    }
  }
  for (const SizeRule& rule : rules) {
    DecodedImage img = Picture(rule.name);
    // Ends the whole test on a picture with no width, so the rules after it and the bounds below
    // are not reached in that run.
    ASSERT_GT(img.width, 0) << rule.name;
    if (rule.w) {
      EXPECT_EQ(img.width, rule.w) << rule.name;
    }
    if (rule.h) {
      EXPECT_EQ(img.height, rule.h) << rule.name;
    }
  }
  // Bounds: the two dragons match; items fit their board and mat places.
  DecodedImage blue = Picture("/Game/Board/blue_dragon"), red = Picture("/Game/Board/red_dragon");
  EXPECT_EQ(blue.width, red.width);
  EXPECT_EQ(blue.height, red.height);
  EXPECT_LE(blue.width, 180);
  EXPECT_LE(blue.height, 334);
  for (const std::string& n : Series("/Game/Sushi/%02d", 0, 29)) EXPECT_LE(Picture(n).width, 56) << n;
  // Samples four of the twelve ingredients. The "_b" picture is held to 69 by 60 and the plain one
  // to 72 by 37.
  for (const char* w : {"rice", "losos", "cheese", "smikra"}) {
    DecodedImage bowl = Picture(std::string("/Game/Ingredients/") + w + "_b");
    EXPECT_LE(bowl.width, 69);
    EXPECT_LE(bowl.height, 60);
    DecodedImage portion = Picture(std::string("/Game/Ingredients/") + w);
    EXPECT_LE(portion.width, 72);
    EXPECT_LE(portion.height, 37);
  }
}

// Level 40's button overlaps the "back to the ways" text by 10 px: the
// lowest 10 rows of every level place stay clear so that text shows.
TEST(ContentCatalogueTest, LevelPlacesLeaveTheirLowestRowsClear) {
  for (const char* state : {"Inactive", "Normal", "Selected"}) {
    for (const std::string& n : Series((std::string("/Menu/Level/") + state + "/%02d").c_str(), 1, 40)) {
      DecodedImage img = Picture(n);
      // The height is fixed before the scan, so the ten rows tested are 81 to 90 and the first row
      // cannot be negative.
      ASSERT_EQ(img.height, 91) << n;
      int opaque = 0;
      for (int y = img.height - 10; y < img.height; ++y) {
        // Alpha is the top byte of a pixel. Values up to 8 of 255 count as clear, so a barely
        // visible trace passes. Each comparison adds 0 or 1.
        for (int x = 0; x < img.width; ++x) opaque += (img.pixels[static_cast<size_t>(y) * img.width + x] >> 24) > 8;
      }
      EXPECT_EQ(opaque, 0) << n;
    }
  }
}

// A rectangle in the picture's own pixels, measured from its top left corner, not in screen
// coordinates. The book's back button shows it: 495 + 119 = 614, the width the size test demands
// of that picture.
struct LightRule {
  std::string name;
  int x, y, w, h;
};

// A picture may appear in several rules, one for each text area, and is fetched again for each of
// them.
TEST(ContentCatalogueTest, TextLandsOnLightAreas) {
  std::vector<LightRule> rules = {
      {"/Zemriku", 300, 0, 724, 200},                  // epigraph lines
      {"/Zemriku", 600, 695, 424, 60},                 // loading text, skip hint
      {"/Menu/Main/Background", 550, 460, 400, 195},   // the four buttons
      {"/Menu/Main/Background", 0, 0, 420, 90},        // player line, change player
      {"/Menu/Options/Background", 262, 190, 500, 45}, // heading
      {"/Menu/Options/Background", 280, 261, 232, 214},
      {"/Menu/Options/Background", 660, 330, 360, 37}, // warnings
      {"/Menu/Options/Background", 262, 524, 500, 46},
      {"/Menu/Way/Background", 474, 405, 400, 270},
      {"/Menu/Way/Background", 300, 300, 424, 45},
      {"/Menu/Level/Background", 212, 10, 600, 45},
      {"/Menu/Level/Background", 10, 730, 300, 27},
      {"/Menu/Level/Background", 800, 720, 214, 37},
      {"/Profile/Back", 262, 40, 500, 45},
      {"/Profile/Back", 60, 150, 340, 480},
      {"/Profile/Back", 465, 427, 500, 34},
      {"/Profile/Back", 470, 490, 500, 36},
      {"/Profile/Back", 800, 715, 220, 37},
      {"/Background", 100, 220, 824, 310},
      {"/LevelUps/Background", 20, 5, 640, 45},
      {"/LevelUps/Background", 850, 8, 170, 34},
      {"/LevelUps/Background", 800, 712, 220, 40},
      {"/LevelUps/Svitok", 40, 140, 520, 500},
      {"/Game/QuestionWindow", 40, 14, 604, 216},
      {"/Game/pause_svitok", 40, 128, 528, 140},
      {"/Game/Book/kniga", 65, 100, 230, 500},
      {"/Game/Book/kniga", 315, 100, 270, 500},
      {"/Game/Book/kniga", 65, 100, 520, 500},        // rows, across the fold
      {"/Game/Book/kniga", 495, 629, 119, 48},        // back button, to the book's edge
      {"/Game/Complete/Win", 100, 242, 400, 225},
      {"/Game/Complete/Loose", 100, 245, 400, 120},
      {"/Game/Board/workplace", 668, 276, 104, 76},   // clock panel
      {"/Game/BigInfo/Back", 12, 10, 206, 40},
      {"/Game/SmallInfo/Mid", 0, 4, 46, 12},
      {"/Game/Speak/Think3", 50, 26, 105, 50},
  };
  // The same caption strip is checked on all 20 journal pages, and the next line does likewise for
  // the five dialogue backdrops.
  for (const std::string& n : Series("/Journal/Img%02d", 1, 20)) rules.push_back({n, 10, 715, 300, 33});
  for (const std::string& n : Series("/Dialog/Back%d", 0, 4)) rules.push_back({n, 0, 0, 450, 110});
  for (const LightRule& r : rules) {
    DecodedImage img = Picture(r.name);
    ASSERT_GT(img.width, 0) << r.name;
    // Up to a tenth of the area may fall short of light. A failed area does not stop the loop, so
    // one run reports each dark area it meets.
    EXPECT_GE(LightShare(img, r.x, r.y, r.w, r.h), 0.9)
        << r.name << " (" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ") is not light";
  }
}

}  // namespace
