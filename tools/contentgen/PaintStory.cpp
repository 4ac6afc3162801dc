// The story dialog's scenes, captions and speech bubbles, the journal's
// diary pages and the tutorial tips. Words come from content/words.
#include <cmath>
#include <stdexcept>

#include "tools/contentgen/Painter.h"


// Paints the pictures that carry the story's words: scenes chosen by number, and paper surfaces
// with text fitted onto them. The painters register under their names during static initialisation
// and are reached through FindPainter with a recipe. Drawing goes back to front, so the order of
// calls decides what covers what. Text is looked up with ctx.Words, which throws on a missing
// entry, and then shrunk to fit by DrawTextBox. This declaration lets Scene call a function
// defined further down.
void ShopFrontSmall(Canvas& c, float x, float y);

namespace {

// Draws a client figure of the level scaled up into a scene, placed so
// that its mouth lands on the given point.
void Figure(Canvas& c, const std::string& kind, const std::string& mood, float w, float h, float scale,
            float mouthX, float mouthY, float mouthFx, float mouthFy) {
  Canvas fig(static_cast<int>(w), static_cast<int>(h), scale);
  Recipe r;
  r.name = "figure";
  r.params = {{"kind", kind}, {"mood", mood}};
  // This context holds no word tables, so a client painter that looked up words through it would
  // throw.
  PaintContext none;
  (*FindPainter("client"))(fig, r, none);
  // The mouth's place is given in the unscaled figure, hence the factor. In scene 0, x = 380 -
  // 87.5 * 2.4 = 170 and y = 373 - 68 * 2.4 = 209.8; the figure's lower edge, 549.6 further down,
  // then lies behind the counter that starts at 560.
  c.Draw(fig, mouthX - mouthFx * scale, mouthY - mouthFy * scale);
}

void Counter(Canvas& c, float y) {
  // Runs 10 past the left, right and bottom edges, so the rounded corners and the outline there
  // stay outside the picture.
  c.RoundRect(-10, y, c.W() + 20, c.H() - y + 10, 6, FlatGrad(ParseColor("#c9925a"), ParseColor("#8d5a31"), y, c.H(), 3));
  c.RoundRect(-10, y, c.W() + 20, 18, 6, Flat(ParseColor("#deae77"), 2));
}

void Sea(Canvas& c, float horizon) {
  Style sky;
  sky.fill = Paint::VGrad(ParseColor("#fbf3e2"), ParseColor("#f6d9b6"), 0, horizon);
  c.RoundRect(0, 0, c.W(), horizon, 0, sky);
  Style sea;
  sea.fill = Paint::VGrad(ParseColor("#8fb9b4"), ParseColor("#5f9690"), horizon, c.H());
  c.RoundRect(0, horizon, c.W(), c.H() - horizon, 0, sea);
  for (int i = 0; i < 8; ++i) {
    float y = horizon + 20 + i * 14.f, x = 80 + (i * 137) % 800;
    c.Stroke({x, y, x + 60, y}, 3, WithAlpha(ParseColor("white"), 0.5f));
  }
}

void House(Canvas& c, float x, float y, float w, float h, const char* wall, const char* roof) {
  c.RoundRect(x, y, w, h, 3, Flat(ParseColor(wall), 2.5f));
  c.Polygon({x - 12, y + 4, x + w / 2, y - h * 0.35f, x + w + 12, y + 4}, Flat(ParseColor(roof), 2.5f));
  c.RoundRect(x + w * 0.35f, y + h * 0.45f, w * 0.3f, h * 0.55f, 2, Flat(ParseColor("#7a5535"), 2));
}

// Most coordinates are literal and fit a height of 768 (400 + 368 in scene 1, 520 + 248 in scene
// 3), so another picture size needs new numbers here.
void Scene(Canvas& c, int id) {
  float W = c.W();
  switch (id) {
    case 0: {  // the bar inside, grandfather behind the counter
      Wall(c, ParseColor("#f9eedb"), ParseColor("#ecd3ae"), 768);
      c.RoundRect(560, 120, 360, 220, 8, Flat(ParseColor("#7d4f2c"), 3));
      c.RoundRect(574, 134, 332, 192, 4, Flat(ParseColor("#cfe7ee"), 2));
      for (float x : {640.f, 960.f}) Lantern(c, x, 70, 30, 38, ParseColor("#e66a3c"));
      Figure(c, "Ded", "sml", 175, 229, 2.4f, 380, 373, 87.5f, 68);
      Counter(c, 560);
      break;
    }
    case 1: {  // night: the bar lit up, clients at the counter
      Style night;
      night.fill = Paint::VGrad(ParseColor("#f3e6d0"), ParseColor("#3a4470"), 0, 400);
      c.RoundRect(0, 0, W, 420, 0, night);
      c.RoundRect(0, 400, W, 368, 0, Flat(ParseColor("#4a4a5e"), 0));
      c.RoundRect(180, 180, 664, 420, 6, Flat(ParseColor("#e9cfa4"), 3));
      c.Polygon({150, 200, 260, 120, 764, 120, 874, 200}, Flat(ParseColor("#5b4a44"), 3));
      c.RoundRect(230, 260, 564, 240, 6, Flat(ParseColor("#ffe3a3"), 3, 0.5f));
      for (int i = 0; i < 4; ++i) {
        const char* kinds[] = {"Man1", "Girl", "Woman2", "Ded"};
        const float widths[] = {199, 107, 192, 175};
        // Mouths land at x = 300, 440, 580 and 720. The figures end at 380 - 68 * 0.9 + 200 * 0.9
        // = 498.8, just inside the bar from 470 to 500, which therefore has to be painted after
        // them.
        Figure(c, kinds[i], "hap", widths[i], 200, 0.9f, 300 + i * 140.f, 380, widths[i] / 2, 68);
      }
      c.RoundRect(230, 470, 564, 30, 4, Flat(ParseColor("#a06d3f"), 2));
      for (float x : {200.f, 824.f}) Lantern(c, x, 250, 34, 44, ParseColor("#ff8a4a"));
      for (int i = 0; i < 12; ++i) c.Ellipse(40 + i * 85.f, 40 + (i % 3) * 30.f, 2, 2, Flat(ParseColor("white"), 0));
      break;
    }
    case 2: {  // the young cook
      Wall(c, ParseColor("#fbf1df"), ParseColor("#efd8b4"), 768);
      c.RoundRect(600, 150, 300, 380, 6, Flat(ParseColor("#fbf1dc"), 2.5f, 0.7f));
      c.Ellipse(750, 320, 70, 70, Flat(ParseColor("#c4492f"), 2));
      Lantern(c, 520, 90, 30, 38, ParseColor("#e66a3c"));
      Figure(c, "Woman1", "hap", 179, 278, 2.2f, 260, 313, 89.5f, 68);
      Counter(c, 600);
      break;
    }
    case 3: {  // the neighbour from the fish market
      Sea(c, 420);
      for (int i = 0; i < 5; ++i) House(c, 560 + i * 90.f, 300 - (i % 2) * 30.f, 70, 120, "#f4e4c1", i % 2 ? "#8b3b2e" : "#5b4a44");
      c.RoundRect(0, 520, W, 248, 0, Flat(ParseColor("#d9b27e"), 3));
      // A stall of fish.
      c.RoundRect(520, 560, 440, 40, 6, Flat(ParseColor("#a06d3f"), 3));
      for (int i = 0; i < 5; ++i) {
        float x = 560 + i * 80.f;
        c.Ellipse(x, 552, 32, 12, Flat(ParseColor(i % 2 ? "#a9c6e2" : "#f28a5a"), 2));
        c.Polygon({x + 30, 552, x + 44, 542, x + 44, 562}, Flat(ParseColor(i % 2 ? "#a9c6e2" : "#f28a5a"), 2));
      }
      Figure(c, "Babka", "hap", 172, 230, 2.2f, 260, 313, 86, 68);
      break;
    }
    case 4: {  // the town by the sea, the little bar
      Sea(c, 470);
      for (int i = 0; i < 7; ++i) House(c, 20 + i * 150.f, 330 - (i % 3) * 20.f, 110, 150, i % 2 ? "#f4e4c1" : "#ead2ac", i % 2 ? "#5b4a44" : "#8b3b2e");
      c.RoundRect(0, 480, W, 40, 0, Flat(ParseColor("#d9b27e"), 2));
      // The bar itself, in front, with its curtain.
      ShopFrontSmall(c, 380, 250);
      break;
    }
    default:
      throw std::runtime_error("unknown story scene");
  }
}

}  // namespace

void ShopFrontSmall(Canvas& c, float x, float y) {
  c.RoundRect(x, y + 40, 260, 190, 4, Flat(ParseColor("#e9cfa4"), 3));
  c.Polygon({x - 20, y + 50, x + 30, y, x + 230, y, x + 280, y + 50}, Flat(ParseColor("#5b4a44"), 3));
  for (int i = 0; i < 3; ++i) c.RoundRect(x + 70 + i * 42.f, y + 56, 38, 70, 3, Flat(ParseColor(i == 1 ? "#8b3b2e" : "#9e3326"), 2));
  Lantern(c, x + 30, y + 110, 18, 24, ParseColor("#e66a3c"));
  Lantern(c, x + 230, y + 110, 18, 24, ParseColor("#e66a3c"));
}

// A recipe without the parameter gets scene 0; a fraction is cut off, and a number outside 0 to 4
// makes Scene throw.
ZEM_PAINTER(story_scene) { Scene(c, static_cast<int>(r.Num("scene", 0))); }

// The narration of a step on a paper strip across the lower screen.
ZEM_PAINTER(caption) {
  Card(c, 24, 36, c.W() - 48, c.H() - 56, 20, ParseColor("#fff8ea"));
  TextBox box;
  box.x = 70;
  box.y = 60;
  box.w = c.W() - 140;
  box.h = c.H() - 104;
  box.size = 36;
  box.face = "serif";
  box.lineGap = 1.35f;
  DrawTextBox(c, box, ctx.Words(r.Get("words")));
}

// A speech bubble whose tail tip is at (tail, height - 1).
ZEM_PAINTER(bubble) {
  float W = c.W(), H = c.H(), tip = r.Num("tail", 5);
  // The tail's root follows its tip but stays on the straight part of the lower edge: a tip at 5
  // gives 35, raised to 40, so the root starts at 24, where the left corner of radius 22 ends.
  // std::clamp needs its bounds in order, so W has to be at least 120.
  float baseX = std::clamp(tip + 30, 40.f, W - 80);
  std::vector<Sdf> parts = {RoundRectSdf(2, 2, W - 6, H - 24, 22),
                            PolygonSdf({baseX - 16, H - 30, baseX + 22, H - 30, tip, H - 1})};
  // The smaller of two distances is the union of the shapes. The body ends at H - 22 and the tail
  // starts at H - 30, so they overlap and one outline runs round both, with no line across the
  // joint.
  Sdf shape = [&parts](float x, float y) { return std::min(parts[0](x, y), parts[1](x, y)); };
  Shadow(c, shape, {0, 0, W, H}, 1, 2, 3, 0.2f);
  c.FillShape(shape, {0, 0, W, H}, Flat(ParseColor("#fffdf6"), 2.5f, 0.7f));
  TextBox box;
  box.x = 16;
  box.y = 6;
  box.w = W - 36;
  box.h = H - 34;
  box.size = 24;
  box.face = "serif";
  DrawTextBox(c, box, ctx.Words(r.Get("words")));
}

// A diary page: the day's heading, handwriting and a small drawing.
ZEM_PAINTER(diary) {
  float W = c.W(), H = c.H();
  int page = static_cast<int>(r.Num("page", 1));
  c.Clear(ParseColor("#6b4428"));
  Style paper;
  paper.fill = Paint{Paint::Radial, ParseColor("#fdf6e6"), ParseColor("#f1dfbd"), 200, 700, 512, 384};
  // The paper reaches the lower left corner, where the hint line goes.
  c.RoundRect(6, 6, W - 12, H - 12, 12, paper);
  c.Stroke({W / 2, 20, W / 2, H - 20}, 3, WithAlpha(ParseColor("#b08a5a"), 0.5f));
  for (float y = 150; y < H - 70; y += 44) {
    c.Stroke({60, y, W / 2 - 30, y}, 1.2f, WithAlpha(ParseColor("#a9c6e2"), 0.8f));
    c.Stroke({W / 2 + 30, y, W - 60, y}, 1.2f, WithAlpha(ParseColor("#a9c6e2"), 0.8f));
  }
  std::string text = ctx.Words(r.Get("words"));
  // Only the first bar splits: "Monday|Rain|all day" gives the heading "Monday" and the body
  // "Rain|all day", where the second bar becomes a line break. Without a bar the whole text is the
  // heading and the body is empty.
  std::string heading = text.substr(0, text.find('|'));
  std::string body = text.find('|') == std::string::npos ? "" : text.substr(text.find('|') + 1);
  Words(c, heading, 60, 50, W / 2 - 90, 70, 44, ParseColor("#9e3326"), Align::Left, "hand");
  TextBox box;
  box.x = 64;
  box.y = 118;
  box.w = W / 2 - 100;
  box.h = 560;
  box.size = 30;
  box.face = "hand";
  box.align = Align::Left;
  box.middle = false;
  // 30 * 1.47 is 44.1, close to the 44 between the ruled lines, so the handwriting keeps to them
  // as long as the text need not shrink. Change the size, this gap and the loop's step together.
  box.lineGap = 1.47f;
  DrawTextBox(c, box, body);
  // A drawing on the right page, different on every page.
  float cx = W * 0.75f, cy = 330;
  const char* items[] = {"losos", "rice", "ugor", "krab", "avokado", "bigikra", "ogurcy", "semga", "cheese", "krevedki"};
  c.Ellipse(cx, cy + 60, 170, 40, Flat(ParseColor("#f7f2e8"), 2.5f, 0.7f));
  for (int i = 0; i < 3; ++i) {
    // Page 1 shows entries 1, 2 and 3, page 9 shows 9, 0 and 1, and page 11 repeats page 1. The 10
    // has to match the length of items, and page must not be negative.
    DrawIngredient(c, items[(page + i) % 10], cx - 150 + i * 100.f, cy, 100, 60);
  }
  Lantern(c, cx, cy - 150, 40, 52, ParseColor(page % 2 ? "#e66a3c" : "#c4492f"));
  Words(c, "— " + std::to_string(page) + " —", W / 2 + 40, H - 110, W / 2 - 100, 40, 28, ParseColor("#8a6a48"), Align::Center, "hand");
}

// A tutorial tip: a light card with its explanation in black.
ZEM_PAINTER(tip) {
  float W = c.W(), H = c.H();
  Card(c, 3, 3, W - 8, H - 10, 16, ParseColor("#fff8ea"));
  c.RoundRect(16, 12, 10, H - 32, 5, Flat(ParseColor("#c4492f"), 0));
  bool modal = r.Get("modal") == "1";
  // Keeps room for the hint of a modal tip: the text box then ends at H - 44 and the hint starts
  // at H - 38. Otherwise the text may run down to H - 18.
  float bottom = modal ? 26 : 0;
  TextBox box;
  box.x = 36;
  box.y = 12;
  box.w = W - 54;
  box.h = H - 30 - bottom;
  box.size = 22;
  box.face = "sansbook";
  box.align = Align::Left;
  box.lineGap = 1.25f;
  DrawTextBox(c, box, ctx.Words(r.Get("words")));
  if (modal) Words(c, ctx.Words("tutorial_more:0"), 36, H - 38, W - 54, 22, 15, ParseColor("#8a6a48"), Align::Right, "hand");
}
