// The generated pictures against the layouts the game draws over them:
// folds, plates and captions where the scenes put their rows, buttons and
// numbers (coordinates are those of the scenes' code).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/ContentSet.h"

using namespace content_test;

namespace {

struct Rect {
  int x, y, w, h;
};

// A book's fold under rows the game writes across it: every column's mean
// brightness within 15% of the median pixel, so no dark spine shows.
TEST(ContentLayoutTest, BookFoldsUnderTextAreSoftCreases) {
  struct Case {
    const char* name;
    Rect area;  // in the picture
  };
  const Case cases[] = {
      {"/Game/Book/kniga", {65, 100, 520, 500}},  // recipe rows, x 270-790 on screen (book at x 205)
      {"/Profile/Back", {470, 427, 500, 100}},    // name caption and name field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img = Picture(c.name);
    ASSERT_GE(img.width, c.area.x + c.area.w);
    ASSERT_GE(img.height, c.area.y + c.area.h);
    std::vector<double> all, columns;
    for (int x = c.area.x; x < c.area.x + c.area.w; ++x) {
      double sum = 0;
      for (int y = c.area.y; y < c.area.y + c.area.h; ++y) {
        double l = Luma(img, x, y);
        all.push_back(l);
        sum += l;
      }
      columns.push_back(sum / c.area.h);
    }
    std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
    const double median = all[all.size() / 2];
    auto darkest = std::min_element(columns.begin(), columns.end());
    EXPECT_GE(*darkest, 0.85 * median) << "column x " << c.area.x + (darkest - columns.begin()) << " is "
                                       << *darkest << " against the median " << median;
  }
}

// Captions right-aligned at x 1020 sit on a plate that ends on the screen:
// in every row of the caption the last column is an edge (an outline or
// what lies behind a rounded end), darker than the plate under the text.
TEST(ContentLayoutTest, PlatesAtTheRightEdgeEndOnTheScreen) {
  struct Case {
    const char* name;
    int top, bottom;  // the caption's rows
  };
  const Case cases[] = {
      {"/Profile/Back", 715, 752},         // begin, 0.65
      {"/LevelUps/Background", 710, 755},  // play, 0.8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img = Picture(c.name);
    ASSERT_EQ(img.width, 1024);
    int offScreen = 0;
    for (int y = c.top; y < c.bottom; ++y) offScreen += Luma(img, 1023, y) > 0.92 * Luma(img, 1000, y);
    EXPECT_EQ(offScreen, 0) << "rows where the plate runs off the screen";
  }
}

// Length of the run of pixels like the one at (x, y) along its row.
struct PixelRun {
  int from, to;  // inclusive
};
PixelRun RunAt(const DecodedImage& img, int x, int y) {
  const uint32_t seed = img.pixels[static_cast<size_t>(y) * img.width + x];
  auto like = [&](int xx) {
    const uint32_t p = img.pixels[static_cast<size_t>(y) * img.width + xx];
    for (int shift = 0; shift < 32; shift += 8) {
      if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((seed >> shift) & 0xFF)) > 6) return false;
    }
    return true;
  };
  PixelRun r{x, x};
  while (r.from > 0 && like(r.from - 1)) --r.from;
  while (r.to + 1 < img.width && like(r.to + 1)) ++r.to;
  return r;
}

// The way buttons' captions start at x 474 in (474, 411 + 45i, 400, 46):
// each plate starts 12 px or more before the text and reaches the box's end.
TEST(ContentLayoutTest, WayPlatesStartWellLeftOfTheirCaptions) {
  DecodedImage img = Picture("/Menu/Way/Background");
  ASSERT_EQ(img.width, 1024);
  for (int i = 0; i < 6; ++i) {
    const int middle = 411 + 45 * i + 23;
    PixelRun plate = RunAt(img, 480, middle);
    EXPECT_LE(plate.from, 474 - 12) << "plate " << i;
    EXPECT_GE(plate.to, 874) << "plate " << i;
  }
}

// The credits are centred on x 512; so is whatever the backdrop shows along
// the bottom, below the text's card.
TEST(ContentLayoutTest, CreditsBottomRowIsCentred) {
  DecodedImage img = Picture("/Background");
  ASSERT_EQ(img.width, 1024);
  ASSERT_EQ(img.height, 768);
  int left = img.width, right = -1;
  for (int y = 600; y < img.height; ++y) {
    // The wall is plain along a row: anything else differs from its left end.
    const uint32_t wall = img.pixels[static_cast<size_t>(y) * img.width];
    for (int x = 0; x < img.width; ++x) {
      const uint32_t p = img.pixels[static_cast<size_t>(y) * img.width + x];
      bool differs = false;
      for (int shift = 0; shift < 24; shift += 8) {
        differs |= std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((wall >> shift) & 0xFF)) > 24;
      }
      if (differs) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  ASSERT_GE(right, left) << "nothing along the bottom";
  EXPECT_NEAR((left + right + 1) / 2.0, 512, 2) << "from x " << left << " to " << right;
}

// The result cards: each row of emblem and number is centred by the scene
// (emblem, gap, number); a caption drawn into the card stands left of it,
// clear of the row a six-digit number makes.
TEST(ContentLayoutTest, ResultCardsCaptionTheirRowsClearOfSixDigits) {
  const ContentSet& set = ContentSet::Get();
  const Resource* stylo = set.Find("/Fonts/Stylo");
  ASSERT_NE(stylo, nullptr);
  int digit = 0;
  for (const Glyph& g : ReadFontTable(stylo->bytes)) {
    if (g.code >= '0' && g.code <= '9') digit = std::max(digit, static_cast<int>(g.w));
  }
  ASSERT_GT(digit, 0);
  const int line = 56;  // Stylo's cell height

  struct Case {
    const char* card;
    int cardX, cardY;  // where the scene draws it
    const char* emblem;
    int emblemY, gap;
    float scale;
    int labelY, centre;
  };
  const Case cases[] = {
      {"/Game/Complete/Win", 200, 88, "/Game/Complete/DragonBig", 335, 10, 0.6f, 355, 455},  // bonus
      {"/Game/Complete/Win", 200, 88, "/Game/Complete/Dragon", 440, 8, 0.4f, 455, 470},      // coins
      {"/Game/Complete/Loose", 200, 150, "/Game/Complete/Dragon", 400, 8, 0.5f, 407, 480},   // coins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " row at y " + std::to_string(c.emblemY));
    DecodedImage card = Picture(c.card), emblem = Picture(c.emblem);
    ASSERT_GT(card.width, 0);
    ASSERT_GT(emblem.width, 0);
    const float width = emblem.width + c.gap + 6 * digit * c.scale;
    const int rowLeft = static_cast<int>(std::floor(c.centre - width / 2)) - c.cardX;
    const int rowRight = static_cast<int>(std::ceil(c.centre + width / 2)) - c.cardX;
    const int top = std::min(c.emblemY, c.labelY) - c.cardY;
    const int bottom = static_cast<int>(std::max(c.emblemY + emblem.height, c.labelY + static_cast<int>(line * c.scale))) - c.cardY;
    ASSERT_GT(rowLeft, 40);
    ASSERT_LT(rowRight, card.width);
    ASSERT_LE(bottom, card.height);
    const int margin = 6;
    auto dark = [&](int x, int y) {
      return (card.pixels[static_cast<size_t>(y) * card.width + x] >> 24) >= 128 && Luma(card, x, y) < 128;
    };
    int inRow = 0, caption = 0, captionRight = -1;
    for (int y = top; y < bottom; ++y) {
      for (int x = rowLeft - margin; x <= rowRight + margin; ++x) inRow += dark(x, y);
      // Inside the card's inner rule, up to the row.
      for (int x = 40; x < rowLeft - margin; ++x) {
        if (dark(x, y)) {
          ++caption;
          captionRight = std::max(captionRight, x);
        }
      }
    }
    EXPECT_EQ(inRow, 0) << "ink where the row of a six-digit number goes (x " << rowLeft << " to " << rowRight << ")";
    EXPECT_GE(caption, 40) << "no caption beside the row";
    EXPECT_GE(captionRight, rowLeft - 40) << "the caption stands far from its row";
  }
}

}  // namespace
