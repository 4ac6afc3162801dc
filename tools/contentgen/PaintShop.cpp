// The power-up shop, the cookbook, the pause scroll and the end-of-level
// cards.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/contentgen/Painter.h"


namespace {

Color Ink() { return ParseColor("#3d2b1f"); }

void Arrow(Canvas& c, float x0, float y0, float x1, float y1, Color col, float width = 6) {
  float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  float ux = dx / len, uy = dy / len;
  float hx = x1 - ux * 14, hy = y1 - uy * 14;
  c.Stroke({x0, y0, hx, hy}, width, col);
  c.Polygon({x1, y1, hx - uy * 11, hy + ux * 11, hx + uy * 11, hy - ux * 11}, Flat(col, 0));
}

void Bubble(Canvas& c, float x, float y, float w, float h) {
  c.RoundRect(x, y, w, h, h * 0.45f, Flat(ParseColor("white"), 2.5f, 0.7f));
  c.Ellipse(x + w * 0.2f, y + h + 8, 7, 5, Flat(ParseColor("white"), 2, 0.7f));
  c.Ellipse(x + w * 0.12f, y + h + 18, 4, 3, Flat(ParseColor("white"), 2, 0.7f));
}

void Clock(Canvas& c, float cx, float cy, float rr) {
  c.Ellipse(cx, cy, rr, rr, Flat(ParseColor("#fff8ea"), 3, 0.5f));
  c.Stroke({cx, cy, cx, cy - rr * 0.7f}, 3, Ink());
  c.Stroke({cx, cy, cx + rr * 0.5f, cy + rr * 0.2f}, 3, Ink());
}

void Bowl(Canvas& c, float cx, float bottom, float w, const char* item) {
  float h = w * 0.55f;
  DrawIngredient(c, item, cx - w * 0.4f, bottom - h * 1.25f, w * 0.8f, h * 0.9f);
  c.Polygon({cx - w / 2, bottom - h * 0.6f, cx + w / 2, bottom - h * 0.6f, cx + w * 0.3f, bottom, cx - w * 0.3f, bottom},
            Flat(ParseColor("#b8402c"), 2.5f));
}

void Mat(Canvas& c, float x, float y, float w, float h) {
  c.RoundRect(x, y, w, h, 4, Flat(ParseColor("#e6c98a"), 2.5f));
  for (float k = x + 6; k < x + w - 3; k += 7) c.Stroke({k, y + 3, k, y + h - 3}, 1.2f, WithAlpha(ParseColor("#9a7a3e"), 0.6f));
}

// Pictograms of the twelve power-ups on a light tile (the grid shows no text).
void Pictogram(Canvas& c, int id) {
  float W = c.W(), H = c.H();
  Card(c, 4, 4, W - 10, H - 12, 16, ParseColor("#fff8ea"));
  switch (id) {
    case 0:  // the big bubble shows what the sushi needs
      Bubble(c, 70, 16, 160, 64);
      DrawIngredient(c, "rice", 84, 26, 40, 40);
      DrawIngredient(c, "losos", 128, 30, 44, 32);
      DrawIngredient(c, "avokado", 176, 28, 40, 36);
      break;
    case 1:  // ... for longer
      Bubble(c, 40, 16, 150, 64);
      DrawIngredient(c, "rice", 52, 26, 40, 40);
      DrawIngredient(c, "krab", 100, 28, 44, 34);
      Clock(c, 230, 58, 34);
      Words(c, "×2", 150, 76, 60, 30, 26, ParseColor("#c4492f"));
      break;
    case 2:  // missing items pulse on the board
      for (int i = 0; i < 3; ++i) {
        float cx = 80 + i * 70.f;
        if (i == 1) {
          for (float rr : {44.f, 34.f}) {
            Style ring;
            ring.hasFill = false;
            ring.line = WithAlpha(ParseColor("#e3ad3d"), rr > 40 ? 0.5f : 0.9f);
            ring.lineWidth = 4;
            c.Ellipse(cx, 62, rr, rr * 0.8f, ring);
          }
        }
        Bowl(c, cx, 92, 52, i == 0 ? "rice" : i == 1 ? "ugor" : "kunjut");
      }
      break;
    case 3:
    case 4:
    case 5: {  // one click: straight to the mat
      if (id == 3) Bowl(c, 70, 90, 60, "losos");
      if (id == 4) {
        c.RoundRect(48, 30, 40, 60, 10, Flat(ParseColor("#f2b173"), 2.5f));
        c.RoundRect(40, 28, 56, 22, 8, Flat(ParseColor("#8dbb3c"), 2.5f));
      }
      if (id == 5) {
        c.RoundRect(30, 40, 64, 36, 3, Flat(ParseColor("#23402a"), 2, 0.6f));
        c.RoundRect(36, 78, 72, 20, 10, Flat(ParseColor("#d9b877"), 2));
      }
      Arrow(c, 112, 60, 178, 60, ParseColor("#c4492f"));
      Mat(c, 186, 34, 90, 54);
      // A pointer's click.
      for (int k = 0; k < 3; ++k) {
        float a = -2.4f + k * 0.6f;
        c.Stroke({70 + std::cos(a) * 30, 40 + std::sin(a) * 30, 70 + std::cos(a) * 40, 40 + std::sin(a) * 40}, 3,
                 ParseColor("#e3ad3d"));
      }
      break;
    }
    case 6:  // the question window opens fast
      c.RoundRect(110, 22, 150, 72, 10, Flat(ParseColor("#fbf1dc"), 2.5f, 0.7f));
      for (int i = 0; i < 3; ++i) c.Stroke({128, 44.f + i * 16, 238, 44.f + i * 16}, 3, WithAlpha(Ink(), 0.6f));
      for (int i = 0; i < 3; ++i) c.Stroke({30, 36.f + i * 22, 96, 36.f + i * 22}, 4, ParseColor("#e3ad3d"));
      break;
    case 7:  // a wrong answer struck out
      c.RoundRect(60, 18, 180, 80, 10, Flat(ParseColor("#fbf1dc"), 2.5f, 0.7f));
      for (int i = 0; i < 4; ++i) c.Stroke({78, 32.f + i * 17, 222, 32.f + i * 17}, 3, WithAlpha(Ink(), 0.55f));
      c.Stroke({70, 66, 232, 66}, 6, ParseColor("#d8392b"));
      break;
    case 8: {  // the guess comes out right
      c.RoundRect(100, 20, 76, 76, 12, Flat(ParseColor("white"), 3, 0.6f));
      const float pips[][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
      for (auto& p : pips) c.Ellipse(100 + 76 * p[0], 20 + 76 * p[1], 7, 7, Flat(ParseColor("#c4492f"), 0));
      c.Stroke({196, 58, 212, 76, 244, 36}, 9, ParseColor("#5e8a2e"));
      break;
    }
    case 9:  // patience: a calm client, a slow clock
      c.Ellipse(100, 60, 34, 36, Flat(ParseColor("#f6d2b0"), 2.5f));
      c.Stroke({86, 56, 92, 58, 98, 56}, 2.5f, Ink());
      c.Stroke({102, 56, 108, 58, 114, 56}, 2.5f, Ink());
      c.Stroke({90, 74, 100, 78, 110, 74}, 2.5f, Ink());
      Clock(c, 200, 60, 34);
      break;
    case 10:  // diplomacy: two bubbles and a heart
      Bubble(c, 40, 18, 100, 50);
      Bubble(c, 160, 38, 100, 50);
      c.Ellipse(143, 78, 10, 10, Flat(ParseColor("#e0604f"), 0));
      c.Ellipse(157, 78, 10, 10, Flat(ParseColor("#e0604f"), 0));
      c.Polygon({134, 82, 166, 82, 150, 100}, Flat(ParseColor("#e0604f"), 0));
      break;
    case 11:  // luck: a four-leaf clover
      for (int k = 0; k < 4; ++k) {
        float a = k * 1.5708f + 0.785f;
        c.Ellipse(150 + std::cos(a) * 20, 56 + std::sin(a) * 20, 20, 20, Flat(ParseColor("#6f9b48"), 2.5f));
      }
      c.Stroke({150, 60, 162, 100}, 5, ParseColor("#34502a"));
      break;
    default:
      throw std::runtime_error("unknown power-up " + std::to_string(id));
  }
}

}  // namespace

// Pictures are numbered from 1: "/LevelUps/1" is power-up 0.
ZEM_PAINTER(powerup) { Pictogram(c, static_cast<int>(r.Num("n", 1)) - 1); }

ZEM_PAINTER(locked) {
  float W = c.W(), H = c.H();
  Card(c, 4, 4, W - 10, H - 12, 16, ParseColor("#e6dccd"));
  float cx = W / 2, cy = H / 2;
  Style shackle;
  shackle.hasFill = false;
  shackle.line = ParseColor("#8c8177");
  shackle.lineWidth = 7;
  c.Ellipse(cx, cy - 10, 18, 22, shackle);
  c.RoundRect(cx - 28, cy - 8, 56, 44, 8, Flat(ParseColor("#c9a040"), 3));
  c.Ellipse(cx, cy + 10, 6, 6, Flat(ParseColor("#5c3a22"), 0));
  c.RoundRect(cx - 2.5f, cy + 12, 5, 14, 2, Flat(ParseColor("#5c3a22"), 0));
}

ZEM_PAINTER(mark) {
  float W = c.W(), H = c.H();
  bool tick = r.Get("sign") == "tick";
  Color col = tick ? ParseColor("#5e8a2e") : ParseColor("#c4492f");
  c.Ellipse(W / 2, H / 2, W / 2 - 3, H / 2 - 3, Flat(col, 2.5f));
  if (tick) {
    c.Stroke({W * 0.27f, H * 0.52f, W * 0.44f, H * 0.7f, W * 0.74f, H * 0.32f}, 6, ParseColor("white"));
  } else {
    c.Stroke({W * 0.32f, H * 0.32f, W * 0.68f, H * 0.68f}, 6, ParseColor("white"));
    c.Stroke({W * 0.68f, H * 0.32f, W * 0.32f, H * 0.68f}, 6, ParseColor("white"));
  }
}

ZEM_PAINTER(shop_back) {
  Wall(c, ParseColor("#fbeccb"), ParseColor("#efd29c"), 768);
  // Under the heading, which is centred on the screen.
  Card(c, 322, 2, 380, 56, 14, ParseColor("#fff5e1"));
  Card(c, 840, 2, 180, 46, 14, ParseColor("#fff5e1"));
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      float x = 40 + 316.f * col, y = 131 + 133.f * row;
      WoodFrame(c, x - 10, y - 8, 320, 136, 8, ParseColor("#e7caa0"));
    }
  }
  // The caption ends at x 1020: its plate comes in from the edge as a tab.
  EdgeTab(c, 790, 706, 56);
}

// An unrolled paper scroll, upright (shop) or lying (pause).
ZEM_PAINTER(scroll) {
  float W = c.W(), H = c.H();
  bool lying = r.Get("lying") == "1";
  Color paper = ParseColor("#fbf1dc");
  Style roller = FlatGrad(ParseColor("#b07a45"), ParseColor("#7d4f2c"), 0, lying ? H : 30, 3);
  if (lying) {
    Shadow(c, RoundRectSdf(22, 16, W - 44, H - 32, 8), {22, 16, W - 22, H - 16}, 3, 6, 10, 0.3f);
    c.RoundRect(22, 16, W - 44, H - 32, 8, Flat(paper, 2.5f, 0.75f));
    c.RoundRect(4, 4, 26, H - 8, 12, roller);
    c.RoundRect(W - 30, 4, 26, H - 8, 12, roller);
  } else {
    Shadow(c, RoundRectSdf(20, 24, W - 40, H - 48, 8), {20, 24, W - 20, H - 24}, 3, 6, 10, 0.3f);
    c.RoundRect(20, 24, W - 40, H - 48, 8, Flat(paper, 2.5f, 0.75f));
    c.RoundRect(4, 4, W - 8, 30, 14, roller);
    c.RoundRect(4, H - 34, W - 8, 30, 14, roller);
  }
  // A faint border printed on the paper.
  Style rule;
  rule.hasFill = false;
  rule.line = WithAlpha(ParseColor("#c9a878"), 0.7f);
  rule.lineWidth = 2;
  if (lying) c.RoundRect(40, 28, W - 80, H - 56, 6, rule);
  else c.RoundRect(34, 48, W - 68, H - 96, 6, rule);
}

// The cookbook: an open book, two light pages meeting in a soft crease (the
// recipe rows run across the middle). The back button (x 495 to 605 here,
// y 629 to 677) sits on an index tab that brings the paper out to the
// book's right edge.
ZEM_PAINTER(book) {
  float W = c.W(), H = c.H();
  BookSpread(c, {4, 40, W - 4, H - 10}, {20, 54, W - 20, H - 28}, 16, {{W - 40, 617, W - 2, H - 28}});
  // A ribbon marker at the top, above the first row.
  c.Polygon({W / 2 + 40, 40, W / 2 + 60, 40, W / 2 + 60, 92, W / 2 + 50, 84, W / 2 + 40, 92}, Flat(ParseColor("#e3ad3d"), 2));
}

ZEM_PAINTER(page_arrow) {
  float W = c.W(), H = c.H();
  bool up = r.Get("dir") == "up";
  c.Ellipse(W / 2, H / 2, W / 2 - 3, H / 2 - 3, Flat(ParseColor("#c4492f"), 2.5f));
  float t = up ? 1 : -1;
  c.Polygon({W / 2, H / 2 - t * H * 0.28f, W / 2 + W * 0.26f, H / 2 + t * H * 0.14f, W / 2 - W * 0.26f, H / 2 + t * H * 0.14f},
            Flat(ParseColor("#fff5e1"), 1.5f));
}

ZEM_PAINTER(sign) {
  float W = c.W(), H = c.H();
  Color col = Ink();
  if (r.Get("kind") == "plus") {
    c.Stroke({W / 2, 4, W / 2, H - 4}, 5, col);
    c.Stroke({4, H / 2, W - 4, H / 2}, 5, col);
  } else {
    c.Stroke({4, H * 0.36f, W - 4, H * 0.36f}, 4.5f, col);
    c.Stroke({4, H * 0.64f, W - 4, H * 0.64f}, 4.5f, col);
  }
}

// A light card with a banner carrying its words (win and loss).
ZEM_PAINTER(banner_card) {
  float W = c.W(), H = c.H();
  Card(c, 30, 60, W - 60, H - 70, 24, ParseColor("#fff8ea"));
  Color ribbon = ParseColor(r.Get("color", "#c4492f"));
  c.Polygon({0, 20, 40, 20, 40, 110, 20, 90, 0, 110}, Flat(Shade(ribbon, 0.8f), 2.5f));
  c.Polygon({W, 20, W - 40, 20, W - 40, 110, W - 20, 90, W, 110}, Flat(Shade(ribbon, 0.8f), 2.5f));
  Sdf band = RoundRectSdf(24, 6, W - 48, 92, 10);
  Shadow(c, band, {24, 6, W - 24, 98}, 2, 4, 6, 0.3f);
  c.FillShape(band, {24, 6, W - 24, 98}, Flat(ribbon, 3));
  std::string words = ctx.Words(r.Get("words"));
  BigWord(c, words, 40, 8, W - 80, 86, 62, ParseColor("#fff5e1"), Shade(ribbon, 0.55f), 3);
  // Captions of the rows the game writes on the card: "words@right,baseline,size",
  // ending left of where the row of a six-digit number starts.
  for (const char* key : {"caption", "caption2"}) {
    std::string spec = r.Get(key);
    if (spec.empty()) continue;
    size_t at = spec.find('@');
    float right = 0, baseline = 0, size = 0;
    if (at == std::string::npos || std::sscanf(spec.c_str() + at + 1, "%f,%f,%f", &right, &baseline, &size) != 3 ||
        size < 6) {
      throw std::runtime_error(r.Where() + ": " + key + " is not words@right,baseline,size");
    }
    std::u32string text = DecodeUtf8(ctx.Words(spec.substr(0, at)));
    int px = static_cast<int>(size);
    DrawText(c, "sans", px, text, right - TextWidth("sans", px, text), baseline, ParseColor("#6b4e33"));
  }
}
