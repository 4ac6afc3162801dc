/*
 * Connects recipes to the functions that draw them and gives those functions a common look. Static
 * initialisers fill a map from name to painter, which callers then search; it is the only state
 * kept here and has no lock, so registration should be over before threads look things up. The
 * drawing helpers paint straight onto the canvas they are given, shadow first, then the shape,
 * then its details, so their order is the layering.
 */
#include "tools/contentgen/Painter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace {
std::map<std::string, Painter>& Registry() {
  // A local static is built on first use, so static initialisers in other source files can
  // register in whatever order they run.
  static std::map<std::string, Painter> r;
  return r;
}
}  // namespace

bool RegisterPainter(const char* name, Painter p) {
  // A second registration under the same name replaces the first. The result is there to
  // initialise the constant in ZEM_PAINTER.
  Registry()[name] = p;
  return true;
}

const Painter* FindPainter(const std::string& name) {
  auto it = Registry().find(name);
  // The pointer leads into a map node, which stays in place when more painters register.
  return it == Registry().end() ? nullptr : &it->second;
}

std::string PaintContext::Words(const std::string& ref) const {
  // Splits at the last colon: "tutorial_more:0" becomes the key "tutorial_more" and index 0, and a
  // reference without a colon also means index 0. A suffix that does not start with a number makes
  // std::stoi throw.
  size_t colon = ref.rfind(':');
  std::string key = colon == std::string::npos ? ref : ref.substr(0, colon);
  int idx = colon == std::string::npos ? 0 : std::stoi(ref.substr(colon + 1));
  if (!words) throw std::runtime_error("no word tables for " + ref);
  auto it = words->find({key, idx});
  if (it == words->end()) throw std::runtime_error("no words for " + ref);
  return it->second;
}

Style Flat(Color fill, float lineWidth, float outlineShade) {
  Style s;
  s.fill = Paint::Flat(fill);
  s.line = Shade(fill, outlineShade);
  s.line.a = fill.a;
  s.lineWidth = lineWidth;
  return s;
}

Style FlatGrad(Color top, Color bottom, float y0, float y1, float lineWidth) {
  Style s;
  s.fill = Paint::VGrad(top, bottom, y0, y1);
  s.line = Shade(Mix(top, bottom, 0.5f), 0.62f);
  s.lineWidth = lineWidth;
  return s;
}

void Shadow(Canvas& c, const Sdf& sdf, Box b, float dx, float dy, float soft, float alpha) {
  Style s;
  s.fill = Paint::Flat(Color{0.16f, 0.08f, 0.03f, alpha});
  s.softness = soft;
  // Sampling at a point moved back by (dx, dy) moves the shape forward by as much. The box follows
  // and grows by soft on each side: with Card's 2, 4 and 8 it reaches 6 left, 4 up, 10 right and
  // 12 down.
  c.FillShape([&](float x, float y) { return sdf(x - dx, y - dy); },
              {b.x0 + dx - soft, b.y0 + dy - soft, b.x1 + dx + soft, b.y1 + dy + soft}, s);
}

void Card(Canvas& c, float x, float y, float w, float h, float r, Color fill) {
  Sdf sdf = RoundRectSdf(x, y, w, h, r);
  Shadow(c, sdf, {x, y, x + w, y + h}, 2, 4, 8, 0.25f);
  c.RoundRect(x, y, w, h, r, Flat(fill, 2.5f, 0.7f));
  // A faint inner rule, like a printed card.
  Style rule;
  rule.hasFill = false;
  rule.line = WithAlpha(Shade(fill, 0.8f), 0.6f);
  rule.lineWidth = 1.5f;
  c.RoundRect(x + 6, y + 6, w - 12, h - 12, std::max(2.f, r - 5), rule);
}

void Words(Canvas& c, const std::string& text, float x, float y, float w, float h, int size, Color color,
           Align align, const std::string& face) {
  TextBox box;
  box.x = x;
  box.y = y;
  box.w = w;
  box.h = h;
  box.size = size;
  box.color = color;
  box.align = align;
  box.face = face;
  DrawTextBox(c, box, text);
}

void BigWord(Canvas& c, const std::string& text, float x, float y, float w, float h, int size, Color fill,
             Color outline, float ow, const std::string& face) {
  // The outline is the word drawn around a ring of offsets, then the word.
  for (int k = 0; k < 16; ++k) {
    // Sixteen steps of pi / 8 make a full circle. Each pass has the same text, box size and font
    // size, so DrawTextBox shrinks them alike and the outline stays aligned with the word. It can
    // reach ow beyond the box.
    float a = k * 3.14159265f / 8;
    Words(c, text, x + ow * std::cos(a), y + ow * std::sin(a), w, h, size, outline, Align::Center, face);
  }
  Words(c, text, x, y, w, h, size, fill, Align::Center, face);
}

// A paper lantern: a round body with ribs, caps and a tassel.
void Lantern(Canvas& c, float cx, float cy, float rx, float ry, Color body) {
  c.Stroke({cx, cy - ry - 40, cx, cy - ry}, 3, ParseColor("darkwood"));
  Shadow(c, EllipseSdf(cx, cy, rx, ry), {cx - rx, cy - ry, cx + rx, cy + ry}, 3, 5, 10, 0.2f);
  Style s = Flat(body, 3);
  s.fill = Paint{Paint::Radial, Shade(body, 1.35f), body, 0, rx * 1.1f, cx - rx * 0.3f, cy - ry * 0.3f};
  c.Ellipse(cx, cy, rx, ry, s);
  for (int k = -2; k <= 2; ++k) {
    // Half the ellipse's width at the rib's height, less 4 percent to stay inside the outline.
    // With rx = 30 the outer ribs get 30 * sqrt(1 - 4/9) * 0.96, about 21.5, and the middle one
    // 28.8.
    float y = cy + k * ry / 3, half = rx * std::sqrt(1 - (k / 3.f) * (k / 3.f)) * 0.96f;
    c.Stroke({cx - half, y, cx, y + 3, cx + half, y}, 1.5f, WithAlpha(Shade(body, 0.6f), 0.55f));
  }
  c.RoundRect(cx - rx * 0.45f, cy - ry - 8, rx * 0.9f, 12, 4, Flat(ParseColor("darkwood"), 2));
  c.RoundRect(cx - rx * 0.45f, cy + ry - 4, rx * 0.9f, 12, 4, Flat(ParseColor("darkwood"), 2));
  c.Stroke({cx, cy + ry + 8, cx, cy + ry + 36}, 4, ParseColor("gold"));
}


void Wall(Canvas& c, Color top, Color bottom, float floorY) {
  float W = c.W(), H = c.H();
  Style wall;
  wall.fill = Paint::VGrad(top, bottom, 0, floorY);
  c.RoundRect(0, 0, W, floorY, 0, wall);
  // Thin vertical boards give the wall a grain without noise.
  for (float x = 64; x < W; x += 128) c.Stroke({x, 0, x, floorY}, 2, WithAlpha(Shade(bottom, 0.75f), 0.25f));
  if (floorY < H) {
    Style floor;
    floor.fill = Paint::VGrad(ParseColor("#b98552"), ParseColor("#8f5e35"), floorY, H);
    c.RoundRect(0, floorY, W, H - floorY, 0, floor);
    c.Stroke({0, floorY, W, floorY}, 4, ParseColor("darkwood"));
  }
}

void WoodFrame(Canvas& c, float x, float y, float w, float h, float border, Color inside) {
  Sdf outer = RoundRectSdf(x, y, w, h, 10);
  Shadow(c, outer, {x, y, x + w, y + h}, 3, 6, 12, 0.3f);
  c.RoundRect(x, y, w, h, 10, FlatGrad(ParseColor("#b07a45"), ParseColor("#7d4f2c"), y, y + h, 3));
  c.RoundRect(x + border, y + border, w - 2 * border, h - 2 * border, 6, Flat(inside, 2.5f, 0.7f));
}

void Plate(Canvas& c, float x, float y, float w, float h, Color fill) {
  Sdf sdf = RoundRectSdf(x, y, w, h, h / 2);
  Shadow(c, sdf, {x, y, x + w, y + h}, 1, 2, 4, 0.18f);
  c.RoundRect(x, y, w, h, h / 2, Flat(fill, 2, 0.8f));
}

void EdgeTab(Canvas& c, float x, float y, float h, Color fill) {
  // A plate running on past the edge, cut by a half-plane at the edge: the
  // cut gets the outline, so the tab reads as ending there, not as cut off.
  float edge = c.W();
  // Overshooting the edge by h puts the whole rounded right end, of radius h / 2, outside the
  // picture, so the cut is straight. The max below keeps what lies inside both the plate and the
  // half-plane.
  Sdf plate = RoundRectSdf(x, y, edge - x + h, h, h / 2);
  Sdf sdf = [plate, edge](float px, float py) { return std::max(plate(px, py), px - edge); };
  Shadow(c, sdf, {x, y, edge, y + h}, 1, 2, 4, 0.18f);
  c.FillShape(sdf, {x, y, edge, y + h}, Flat(fill, 2, 0.8f));
}

void BookSpread(Canvas& c, Box cover, Box paper, float radius, const std::vector<Box>& tabs) {
  Color coverColour = ParseColor("#8b3b2e"), paperColour = ParseColor("#fbf1dc");
  float cw = cover.x1 - cover.x0, ch = cover.y1 - cover.y0;
  Sdf coverSdf = RoundRectSdf(cover.x0, cover.y0, cw, ch, radius);
  Shadow(c, coverSdf, cover, 3, 8, 14, 0.35f);
  c.FillShape(coverSdf, cover, Flat(coverColour, 3));
  // Tabs are part of the paper: one shape, one outline.
  Sdf sheet = RoundRectSdf(paper.x0, paper.y0, paper.x1 - paper.x0, paper.y1 - paper.y0, radius / 2);
  Box all = paper;
  for (const Box& t : tabs) {
    Sdf tab = RoundRectSdf(t.x0, t.y0, t.x1 - t.x0, t.y1 - t.y0, 8);
    // The minimum joins the tab to everything gathered so far. Both shapes are captured by value,
    // because sheet is reassigned and tab ends with this pass of the loop.
    sheet = [sheet, tab](float x, float y) { return std::min(sheet(x, y), tab(x, y)); };
    all = {std::min(all.x0, t.x0), std::min(all.y0, t.y0), std::max(all.x1, t.x1), std::max(all.y1, t.y1)};
  }
  c.FillShape(sheet, all, Flat(paperColour, 2, 0.8f));
  // The crease: a faint shade that fades out to both sides and a hairline,
  // together well under a tenth darker than the paper.
  float fold = (paper.x0 + paper.x1) / 2, reach = 56, top = paper.y0 + 2, bottom = paper.y1 - 2;
  Color crease = ParseColor("#6b4428");
  Style shade;
  // The shade takes two strips, each 56 wide: this one rises from 0 to 0.06 at the fold and the
  // next falls back to 0, so they meet without a step.
  shade.fill = Paint{Paint::Horizontal, WithAlpha(crease, 0), WithAlpha(crease, 0.06f), fold - reach, fold};
  c.RoundRect(fold - reach, top, reach, bottom - top, 0, shade);
  shade.fill = Paint{Paint::Horizontal, WithAlpha(crease, 0.06f), WithAlpha(crease, 0), fold, fold + reach};
  c.RoundRect(fold, top, reach, bottom - top, 0, shade);
  c.Stroke({fold, top, fold, bottom}, 1, WithAlpha(crease, 0.07f));
  // Where the two pages meet the cover shows in a small notch at each end.
  c.Polygon({fold - 7, paper.y0 - 1, fold + 7, paper.y0 - 1, fold, paper.y0 + 9}, Flat(coverColour, 0));
  c.Polygon({fold - 7, paper.y1 + 1, fold + 7, paper.y1 + 1, fold, paper.y1 - 9}, Flat(coverColour, 0));
}
