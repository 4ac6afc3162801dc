// Backgrounds and markers of the menus, the profile book and the credits.
// Every place where the game writes black text is left light.
#include <cmath>

#include "tools/contentgen/Painter.h"

namespace {

const Color kWallTop = {0.99f, 0.93f, 0.82f, 1};
const Color kWallBottom = {0.95f, 0.82f, 0.64f, 1};

// A five-pointed star centred at (cx, cy).
std::vector<float> Star(float cx, float cy, float outer, float inner) {
  std::vector<float> p;
  for (int i = 0; i < 10; ++i) {
    float a = -1.5708f + i * 3.14159265f / 5;
    float rr = i % 2 ? inner : outer;
    p.push_back(cx + std::cos(a) * rr);
    p.push_back(cy + std::sin(a) * rr);
  }
  return p;
}

// A shop front with a tiled roof, curtain and door, between x0 and x1.
void ShopFront(Canvas& c, float x0, float x1, float roofY, float groundY) {
  float w = x1 - x0;
  c.RoundRect(x0 + 20, roofY + 40, w - 40, groundY - roofY - 40, 4, Flat(ParseColor("#e9cfa4"), 3));
  // Roof: a dark band of tiles.
  c.Polygon({x0 - 10, roofY + 50, x0 + 40, roofY, x1 - 40, roofY, x1 + 10, roofY + 50}, Flat(ParseColor("#5b4a44"), 3));
  for (float x = x0 + 10; x < x1 - 10; x += 26) {
    c.Stroke({x, roofY + 12, x, roofY + 46}, 2, WithAlpha(ParseColor("#3a2d29"), 0.6f));
  }
  // Curtain over the door.
  float doorX = x0 + w * 0.3f, doorW = w * 0.4f;
  c.RoundRect(doorX, roofY + 90, doorW, groundY - roofY - 90, 3, Flat(ParseColor("#7a5535"), 3));
  for (int i = 0; i < 3; ++i) {
    float cx = doorX + i * doorW / 3;
    c.Polygon({cx + 2, roofY + 56, cx + doorW / 3 - 2, roofY + 56, cx + doorW / 3 - 2, roofY + 150, cx + 2, roofY + 150},
              Flat(ParseColor(i == 1 ? "#8b3b2e" : "lacquer"), 2.5f));
  }
  // Windows with warm light.
  for (float wx : {x0 + 40, x1 - 40 - w * 0.18f}) {
    c.RoundRect(wx, roofY + 110, w * 0.18f, 90, 4, Flat(ParseColor("#ffe3a3"), 3, 0.5f));
    c.Stroke({wx + w * 0.09f, roofY + 110, wx + w * 0.09f, roofY + 200}, 3, ParseColor("#7a5535"));
    c.Stroke({wx, roofY + 155, wx + w * 0.18f, roofY + 155}, 3, ParseColor("#7a5535"));
  }
}

// A level place: a round lacquer token with its number, clear of the top 22
// pixels (the rating strip) and of the lowest 10 (text below level 40).
void Marker(Canvas& c, int level, const std::string& state) {
  float cx = 57.5f, cy = 49, rr = 25;
  Color body = state == "inactive" ? ParseColor("#b3a595") : ParseColor("#c4492f");
  if (state == "selected") {
    Style glow;
    glow.fill = Paint{Paint::Radial, ParseColor("#ffe08acc"), ParseColor("#ffe08a00"), rr - 2, rr + 6, cx, cy};
    glow.softness = 1;
    c.Ellipse(cx, cy, rr + 6, rr + 6, glow);
    body = ParseColor("#e0632f");
  }
  Shadow(c, EllipseSdf(cx, cy, rr, rr), {cx - rr, cy - rr, cx + rr, cy + rr}, 1, 2, 3, 0.35f);
  Style s = Flat(body, 3);
  s.fill = Paint{Paint::Radial, Shade(body, 1.3f), body, 0, rr, cx - 8, cy - 10};
  c.Ellipse(cx, cy, rr, rr, s);
  Style ring;
  ring.hasFill = false;
  ring.line = state == "inactive" ? ParseColor("#d8cdbf") : ParseColor("gold");
  ring.lineWidth = 2.5f;
  c.Ellipse(cx, cy, rr - 5, rr - 5, ring);
  Color text = state == "inactive" ? ParseColor("#8a7c6e") : ParseColor("#fff5e1");
  Words(c, std::to_string(level), cx - 22, cy - 17, 44, 34, 26, text);
}

}  // namespace

ZEM_PAINTER(menu_main) {
  Wall(c, kWallTop, kWallBottom, 700);
  Lantern(c, 470, 150, 34, 44, ParseColor("#e66a3c"));
  ShopFront(c, 30, 440, 140, 700);
  // The menu board: four light plates for the four buttons.
  WoodFrame(c, 520, 360, 460, 330, 16, ParseColor("#f7ead0"));
  BigWord(c, "Menu", 540, 378, 420, 70, 52, ParseColor("#9e3326"), ParseColor("#fff5e1"), 3);
  for (float y : {464.f, 515.f, 566.f, 615.f}) Plate(c, 550, y - 2, 400, 44);
  // Legs of the board.
  c.RoundRect(560, 690, 18, 60, 4, Flat(ParseColor("#7d4f2c"), 2));
  c.RoundRect(922, 690, 18, 60, 4, Flat(ParseColor("#7d4f2c"), 2));
}

ZEM_PAINTER(menu_options) {
  Wall(c, kWallTop, kWallBottom, 768);
  Lantern(c, 80, 110, 34, 44, ParseColor("#e66a3c"));
  Lantern(c, 944, 110, 34, 44, ParseColor("#e66a3c"));
  WoodFrame(c, 90, 170, 944 - 90 + 44, 430, 16, ParseColor("#f7ead0"));
  // Rows of the four settings, ruled lightly.
  for (float y : {300.f, 363.f, 426.f}) c.Stroke({140, y + 12, 880, y + 12}, 1.5f, WithAlpha(ParseColor("#c9a878"), 0.6f));
  Plate(c, 262, 522, 500, 46);
}

ZEM_PAINTER(menu_way) {
  Wall(c, kWallTop, kWallBottom, 700);
  // A signpost with five arrows, one per way, darker as the way gets harder.
  c.RoundRect(143, 150, 24, 560, 6, Flat(ParseColor("#7d4f2c"), 3));
  const char* colours[] = {"#8fb56a", "#e3ad3d", "#e8843a", "#c4492f", "#7d4a6a"};
  for (int i = 0; i < 5; ++i) {
    float y = 180 + i * 82.f;
    bool right = i % 2 == 0;
    float x0 = right ? 110 : 50, x1 = right ? 220 : 200;
    std::vector<float> arrow = right ? std::vector<float>{x0, y, x1, y, x1 + 30, y + 28, x1, y + 56, x0, y + 56}
                                     : std::vector<float>{x0, y, x1, y, x1, y + 56, x0, y + 56, x0 - 30, y + 28};
    Shadow(c, PolygonSdf(arrow), {x0 - 30, y, x1 + 30, y + 56}, 2, 4, 6, 0.25f);
    c.Polygon(arrow, Flat(ParseColor(colours[i]), 3));
    for (int k = 0; k <= i; ++k) {
      float sx = (right ? x0 + 14 : x1 - 14) + (right ? 1 : -1) * k * 22.f;
      c.Polygon(Star(sx, y + 28, 9, 4), Flat(ParseColor("#fff5e1"), 1.5f));
    }
  }
  // Heading banner and the list of ways.
  Card(c, 262, 288, 500, 68, 16, ParseColor("#fff5e1"));
  // The captions start at x 474: the plates start well left of them.
  WoodFrame(c, 436, 394, 470, 304, 14, ParseColor("#f7ead0"));
  for (int i = 0; i < 6; ++i) Plate(c, 456, 411 + 45.f * i, 430, 42);
}

ZEM_PAINTER(level_map) {
  float W = c.W(), H = c.H();
  Style parch;
  parch.fill = Paint{Paint::Radial, ParseColor("#fbefd4"), ParseColor("#ecd2a2"), 200, 700, 512, 384};
  c.RoundRect(0, 0, W, H, 0, parch);
  // Four bands, one per group of ten levels, in soft tints.
  const char* tints[] = {"#dfe8c888", "#f3dca088", "#f2c9b088", "#e3c8d888"};
  const char* names[] = {"Memory", "Speed", "Speech", "Stress"};
  const float bandY[] = {100, 256, 392, 560, 712};
  for (int b = 0; b < 4; ++b) {
    Style band = Flat(ParseColor(tints[b]), 0);
    band.softness = 12;
    c.RoundRect(6, bandY[b] + 4, W - 12, bandY[b + 1] - bandY[b] - 8, 30, band);
  }
  // The path through the forty places (button centres).
  static const float places[40][2] = {
      {45, 132}, {141, 155}, {234, 171}, {328, 155}, {424, 144}, {518, 124}, {614, 139}, {708, 160}, {800, 178}, {888, 221},
      {877, 303}, {782, 322}, {685, 343}, {589, 321}, {496, 287}, {401, 258}, {305, 280}, {214, 262}, {118, 285}, {20, 326},
      {52, 413}, {148, 443}, {246, 462}, {339, 441}, {430, 418}, {525, 435}, {619, 452}, {714, 437}, {809, 455}, {905, 489},
      {874, 580}, {776, 607}, {679, 626}, {583, 643}, {484, 627}, {389, 609}, {294, 585}, {199, 599}, {107, 621}, {12, 639}};
  std::vector<float> path;
  for (auto& p : places) {
    path.push_back(p[0] + 57.5f);
    path.push_back(p[1] + 52);
  }
  c.Stroke(path, 16, ParseColor("#c9a878"));
  c.Stroke(path, 9, ParseColor("#f8ecd3"));
  for (size_t i = 0; i + 3 < path.size(); i += 2) {
    float mx = (path[i] + path[i + 2]) / 2, my = (path[i + 1] + path[i + 3]) / 2;
    c.Ellipse(mx, my, 3, 3, Flat(ParseColor("#b08a5a"), 0));
  }
  // Band names at the map's edge, small, clear of the places.
  const float nameAt[4][2] = {{870, 120}, {20, 250}, {870, 400}, {20, 545}};
  for (int b = 0; b < 4; ++b) Words(c, names[b], nameAt[b][0], nameAt[b][1], 140, 28, 22, ParseColor("#8a6a48"));
  // Heading band and the two corners for the back texts stay plain parchment.
  Card(c, 212, 4, 600, 60, 16, ParseColor("#fff5e1"));
}

ZEM_PAINTER(marker) { Marker(c, static_cast<int>(r.Num("n", 1)), r.Get("state", "normal")); }

ZEM_PAINTER(rating) {
  int n = static_cast<int>(r.Num("n", 0));
  const char* metal[] = {"#c9c9cf", "#c07a43", "#aab2c0", "#e3ad3d"};
  for (int i = 0; i < 3; ++i) {
    float cx = 10.5f + i * 20;
    std::vector<float> star = Star(cx, 11.5f, 10, 4.4f);
    if (i < n) {
      c.Polygon(star, Flat(ParseColor(metal[n]), 1.5f, 0.6f));
    } else {
      Style empty;
      empty.fill = Paint::Flat(ParseColor("#fff5e133"));
      empty.line = ParseColor("#8a6a48cc");
      empty.lineWidth = 1.5f;
      c.Polygon(star, empty);
    }
  }
}

ZEM_PAINTER(profile_book) {
  Wall(c, kWallTop, kWallBottom, 768);
  Card(c, 262, 30, 500, 66, 16, ParseColor("#fff5e1"));
  // The open guest book: the name caption and field run across its fold.
  BookSpread(c, {18, 112, 1006, 702}, {32, 122, 992, 692}, 18);
  for (int i = 0; i < 10; ++i) Plate(c, 50, 148 + 50.f * i - 2, 360, 42, ParseColor("#fffdf6"));
  // A small drawing of the bar on the right page, above the name.
  float x = 600, y = 150;
  c.RoundRect(x, y + 60, 300, 140, 6, Flat(ParseColor("#e9cfa4"), 2.5f));
  c.Polygon({x - 16, y + 70, x + 30, y + 20, x + 270, y + 20, x + 316, y + 70}, Flat(ParseColor("#5b4a44"), 2.5f));
  for (int i = 0; i < 4; ++i) {
    c.RoundRect(x + 70 + i * 42.f, y + 72, 38, 60, 3, Flat(ParseColor(i % 2 ? "#8b3b2e" : "lacquer"), 2));
  }
  c.Ellipse(x + 30, y + 110, 16, 20, Flat(ParseColor("#e66a3c"), 2));
  c.Ellipse(x + 270, y + 110, 16, 20, Flat(ParseColor("#e66a3c"), 2));
  // The name field: a writing line in a light box.
  c.RoundRect(466, 484, 508, 48, 10, Flat(ParseColor("#fffdf6"), 2.5f, 0.7f));
  c.Stroke({480, 524, 960, 524}, 2, WithAlpha(ParseColor("#8a6a48"), 0.7f));
  // The caption is right-aligned at x 1020, too near the edge for a plate's
  // rounded end: a tab that comes in from the edge.
  EdgeTab(c, 760, 710, 46);
}

ZEM_PAINTER(credits_back) {
  Wall(c, kWallTop, kWallBottom, 768);
  for (float x : {60.f, 964.f}) Lantern(c, x, 130, 34, 44, ParseColor("#e66a3c"));
  Card(c, 90, 200, 844, 350, 22, ParseColor("#fff8ea"));
  // A row of small plates along the bottom, for the bar's mood, centred
  // like the lines above.
  for (int i = 0; i < 6; ++i) {
    float x = 72 + i * 160.f;
    c.Ellipse(x + 40, 680, 56, 14, Flat(ParseColor("#f7f2e8"), 2, 0.75f));
    c.RoundRect(x + 18, 660, 44, 18, 8, Flat(ParseColor(i % 2 ? "#f08a5d" : "#e25a4a"), 2));
  }
}

// The studio logo: a wave under a rising sun, and the name.
ZEM_PAINTER(studio) {
  float W = c.W();
  float cx = W / 2;
  c.Ellipse(cx, 110, 80, 80, Flat(ParseColor("#f3a27f"), 4));
  for (int k = 0; k < 3; ++k) {
    std::vector<float> wave;
    for (int i = 0; i <= 24; ++i) {
      float x = cx - 150 + i * 12.5f;
      wave.push_back(x);
      wave.push_back(150 + k * 22 + std::sin(i * 0.8f + k) * 8);
    }
    c.Stroke(wave, 9, ParseColor(k == 1 ? "#7fb2ac" : "teal"));
  }
  BigWord(c, r.Get("word", "Sonavell"), 0, 215, W, 100, 92, ParseColor("#4e8c86"), ParseColor("#fff5e1"), 4);
  Words(c, r.Get("sub", "studio"), 0, 312, W, 40, 30, ParseColor("#8a6a48"), Align::Center, "serif");
}
