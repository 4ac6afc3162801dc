// The level scene: the room behind the counter, the work place, buttons,
// balance dragons, medals, bubbles, plates, coins, the question window and
// the tooltip pieces.
#include <cmath>

#include "tools/contentgen/Painter.h"

namespace {

struct Band {
  const char* wallTop;
  const char* wallBottom;
  const char* window;
  const char* accent;
};

// One look per band: morning, noon, evening, night.
const Band kBands[] = {
    {"#f6efdc", "#e7d6b4", "#cfe7ee", "#6f9b48"},
    {"#fbeccb", "#efd29c", "#f6e7a8", "#e3ad3d"},
    {"#f8dfc8", "#e9b896", "#f4b98c", "#c4492f"},
    {"#d9d2e6", "#a99cbc", "#38406a", "#7d4a6a"},
};

// A coin with a small dragon stamped on it: the way's currency.
void DragonCoin(Canvas& c, float cx, float cy, float rr) {
  Shadow(c, EllipseSdf(cx, cy, rr, rr), {cx - rr, cy - rr, cx + rr, cy + rr}, 1, 2, 3, 0.3f);
  Style s = Flat(ParseColor("gold"), std::max(1.5f, rr * 0.08f), 0.6f);
  s.fill = Paint{Paint::Radial, ParseColor("#ffe08a"), ParseColor("#d9982c"), 0, rr, cx - rr * 0.3f, cy - rr * 0.3f};
  c.Ellipse(cx, cy, rr, rr, s);
  Style ring;
  ring.hasFill = false;
  ring.line = ParseColor("#b07a22");
  ring.lineWidth = std::max(1.f, rr * 0.06f);
  c.Ellipse(cx, cy, rr * 0.78f, rr * 0.78f, ring);
  // The dragon: a winding body, a head with horns, spikes along its back.
  Color stamp = ParseColor("#a3641c");
  std::vector<float> body;
  for (int i = 0; i <= 16; ++i) {
    float t = i / 16.f;
    body.push_back(cx - rr * 0.5f + t * rr * 0.85f);
    body.push_back(cy + rr * 0.12f + std::sin(t * 6.2832f) * rr * 0.2f);
  }
  c.Stroke(body, std::max(1.5f, rr * 0.14f), stamp);
  for (int i = 2; i < 15; i += 4) {
    float x = body[2 * i], y = body[2 * i + 1];
    c.Polygon({x - rr * 0.05f, y - rr * 0.05f, x, y - rr * 0.17f, x + rr * 0.05f, y - rr * 0.05f}, Flat(stamp, 0));
  }
  float hx = body[32] + rr * 0.08f, hy = body[33] - rr * 0.12f;
  c.Ellipse(hx, hy, rr * 0.15f, rr * 0.12f, Flat(stamp, 0));
  c.Polygon({hx - rr * 0.08f, hy - rr * 0.08f, hx - rr * 0.16f, hy - rr * 0.3f, hx, hy - rr * 0.1f}, Flat(stamp, 0));
  c.Polygon({hx + rr * 0.02f, hy - rr * 0.1f, hx + rr * 0.04f, hy - rr * 0.32f, hx + rr * 0.1f, hy - rr * 0.08f}, Flat(stamp, 0));
  c.Ellipse(hx + rr * 0.04f, hy - rr * 0.02f, rr * 0.035f, rr * 0.035f, Flat(ParseColor("#ffe08a"), 0));
}

void Cloud(Canvas& c, float x, float y, float w, float h, Color fill) {
  // A cloud of overlapping puffs with one outline around them.
  std::vector<Sdf> puffs;
  const float pts[][3] = {{0.2f, 0.55f, 0.24f}, {0.38f, 0.32f, 0.28f}, {0.62f, 0.3f, 0.3f},
                          {0.82f, 0.52f, 0.24f}, {0.6f, 0.68f, 0.3f}, {0.35f, 0.7f, 0.28f}};
  for (auto& p : pts) puffs.push_back(EllipseSdf(x + w * p[0], y + h * p[1], w * p[2], h * p[2] * 1.25f));
  Sdf cloud = [&puffs](float px, float py) {
    float d = 1e30f;
    for (const Sdf& s : puffs) d = std::min(d, s(px, py));
    return d;
  };
  Box b{x, y, x + w, y + h};
  Shadow(c, cloud, b, 1, 3, 5, 0.22f);
  c.FillShape(cloud, b, Flat(fill, 2.5f, 0.72f));
}

}  // namespace

ZEM_PAINTER(room) {
  const Band& band = kBands[std::clamp(static_cast<int>(r.Num("band", 1)) - 1, 0, 3)];
  float W = c.W();
  Wall(c, ParseColor(band.wallTop), ParseColor(band.wallBottom), 768);
  // A window with the band's sky, right of the calm top-left corner.
  float wx = 380, wy = 60, ww = 300, wh = 190;
  c.RoundRect(wx - 14, wy - 14, ww + 28, wh + 28, 8, Flat(ParseColor("#7d4f2c"), 3));
  Style sky;
  sky.fill = Paint::VGrad(ParseColor(band.window), Shade(ParseColor(band.window), 1.3f), wy, wy + wh);
  c.RoundRect(wx, wy, ww, wh, 4, sky);
  if (std::string(band.window) == "#38406a") {
    c.Ellipse(wx + 220, wy + 60, 26, 26, Flat(ParseColor("#fff3c4"), 0));
    for (int i = 0; i < 8; ++i) c.Ellipse(wx + 20 + i * 35.f, wy + 30 + (i % 3) * 40.f, 2, 2, Flat(ParseColor("white"), 0));
  } else {
    c.Ellipse(wx + 220, wy + 60, 30, 30, Flat(ParseColor("#fff3c4"), 0));
    c.Polygon({wx, wy + wh, wx + 90, wy + 110, wx + 170, wy + 150, wx + 240, wy + 100, wx + ww, wy + 140, wx + ww, wy + wh},
              Flat(WithAlpha(ParseColor("#7fa88f"), 0.8f), 0));
  }
  c.Stroke({wx + ww / 2, wy, wx + ww / 2, wy + wh}, 5, ParseColor("#7d4f2c"));
  c.Stroke({wx, wy + wh / 2, wx + ww, wy + wh / 2}, 5, ParseColor("#7d4f2c"));
  // Lanterns along the beam, and a shelf of bottles and cups on the right.
  c.RoundRect(180, 14, W - 180, 16, 3, Flat(ParseColor("#7d4f2c"), 2));
  for (float x : {730.f, 855.f, 980.f}) Lantern(c, x, 110, 30, 38, ParseColor(band.accent));
  c.RoundRect(720, 230, 280, 14, 3, Flat(ParseColor("#8d5a31"), 2));
  for (int i = 0; i < 6; ++i) {
    float x = 736 + i * 44.f;
    if (i % 2) c.RoundRect(x, 192, 26, 38, 6, Flat(ParseColor(i % 4 == 1 ? "#6f9b48" : "#4f79a8"), 2));
    else c.RoundRect(x, 208, 30, 22, 4, Flat(ParseColor("#f4e4c1"), 2));
  }
  // A hanging scroll by the window.
  c.RoundRect(214, 150, 110, 190, 4, Flat(ParseColor("#fbf1dc"), 2, 0.7f));
  c.RoundRect(206, 146, 126, 10, 4, Flat(ParseColor("#7d4f2c"), 2));
  c.RoundRect(206, 336, 126, 10, 4, Flat(ParseColor("#7d4f2c"), 2));
  c.Ellipse(269, 230, 30, 30, Flat(ParseColor(band.accent), 2));
}

// The counter's edge and the cook's work place, drawn from y 358 of the
// screen: every area here matches the level's click zones.
ZEM_PAINTER(workplace) {
  float W = c.W(), H = c.H();
  const float top = 358;  // screen y of the picture's first row
  auto Y = [&](float screenY) { return screenY - top; };
  // Work surface.
  Style surface;
  surface.fill = Paint::VGrad(ParseColor("#d9b27e"), ParseColor("#b8875a"), Y(415), H);
  c.RoundRect(0, Y(412), W, H - Y(412), 0, surface);
  // Counter top edge, y 358 to 415.
  c.RoundRect(-6, 0, W + 12, Y(415), 6, FlatGrad(ParseColor("#c9925a"), ParseColor("#96613a"), 0, Y(415), 3));
  c.RoundRect(-6, 0, W + 12, 14, 5, Flat(ParseColor("#deae77"), 2));
  // Storage shelf with six places.
  c.RoundRect(120, Y(443), 285, 100, 10, Flat(ParseColor("#a06d3f"), 3));
  c.RoundRect(128, Y(449), 269, 88, 7, Flat(ParseColor("#e7caa0"), 2, 0.7f));
  c.Stroke({130, Y(481), 395, Y(481)}, 3, ParseColor("#a06d3f"));
  const float slots[6][2] = {{220, 464}, {294, 464}, {368, 464}, {192, 498}, {266, 498}, {340, 498}};
  for (auto& s : slots) c.Ellipse(s[0], Y(s[1]) + 12, 30, 6, Flat(WithAlpha(ParseColor("#c9a878"), 0.8f), 0));
  // The rolling mat: bamboo slats, six places.
  c.RoundRect(407, Y(453), 288, 80, 6, FlatGrad(ParseColor("#e6c98a"), ParseColor("#c9a565"), Y(453), Y(533), 3));
  for (float x = 414; x < 692; x += 8) c.Stroke({x, Y(456), x, Y(530)}, 1.2f, WithAlpha(ParseColor("#9a7a3e"), 0.6f));
  c.Stroke({407, Y(492), 695, Y(492)}, 2, WithAlpha(ParseColor("#8a6a30"), 0.8f));
  // Bin: a wooden bucket.
  c.Polygon({156, Y(600), 254, Y(600), 244, Y(724), 166, Y(724)}, FlatGrad(ParseColor("#8d6a4a"), ParseColor("#5e4530"), Y(600), Y(724), 3));
  c.RoundRect(150, Y(588), 110, 18, 8, Flat(ParseColor("#a07b55"), 3));
  for (float y : {630.f, 690.f}) c.Stroke({160, Y(y), 250, Y(y)}, 4, ParseColor("#c9a878"));
  // Board: a cutting board with twelve bowl stands.
  c.RoundRect(284, Y(566), 288, 198, 12, FlatGrad(ParseColor("#e2c091"), ParseColor("#c79d68"), Y(566), Y(764), 3));
  for (int i = 0; i < 12; ++i) {
    float x = 323 + 69.f * (i / 3), y = 626 + 60.f * (i % 3);
    c.Ellipse(x, Y(y) - 4, 26, 5, Flat(WithAlpha(ParseColor("#8d5a31"), 0.45f), 0));
  }
  // Stands for spices and tools.
  const float stands[5][4] = {{700, 510, 60, 52}, {860, 444, 60, 52}, {776, 495, 60, 52}, {717, 451, 64, 36}, {928, 455, 72, 36}};
  for (auto& s : stands) c.Ellipse(s[0] + s[2] / 2, Y(s[1] + s[3]) - 3, s[2] * 0.48f, 6, Flat(WithAlpha(ParseColor("#8d5a31"), 0.45f), 0));
  // Clock panel, light, with the medal's place beside it.
  Card(c, 660, Y(628), 120, 90, 12, ParseColor("#fff8ea"));
  c.Ellipse(630, Y(647), 34, 36, Flat(WithAlpha(ParseColor("#8d5a31"), 0.25f), 0));
  // Places of the two buttons.
  c.RoundRect(920, Y(576), 104, 186, 14, Flat(WithAlpha(ParseColor("#8d5a31"), 0.3f), 0));
}

// Round wooden button with a sign: "pause" bars or a recipe scroll.
ZEM_PAINTER(round_button) {
  float W = c.W(), H = c.H();
  std::string state = r.Get("state", "still"), sign = r.Get("sign", "pause");
  float press = state == "down" ? 2 : 0;
  Color base = state == "over" ? ParseColor("#e0632f") : state == "down" ? ParseColor("#9e3326") : ParseColor("#c4492f");
  float cx = W / 2, cy = H / 2 - 2 + press, rx = W / 2 - 4, ry = H / 2 - 6;
  Shadow(c, EllipseSdf(cx, cy, rx, ry), {cx - rx, cy - ry, cx + rx, cy + ry}, 1, 4 - press, 4, 0.35f);
  Style s = Flat(base, 3);
  s.fill = Paint{Paint::Radial, Shade(base, 1.35f), base, 0, rx, cx - rx * 0.3f, cy - ry * 0.4f};
  c.Ellipse(cx, cy, rx, ry, s);
  if (sign == "pause") {
    for (float dx : {-0.22f, 0.22f}) c.RoundRect(cx + dx * rx - rx * 0.12f, cy - ry * 0.45f, rx * 0.24f, ry * 0.9f, 3, Flat(ParseColor("#fff5e1"), 2));
  } else {
    float w = rx * 1.1f, h = ry * 1.0f;
    c.RoundRect(cx - w / 2, cy - h / 2, w, h, 4, Flat(ParseColor("#fbf1dc"), 2, 0.6f));
    c.RoundRect(cx - w / 2 - 4, cy - h / 2 - 4, w + 8, 9, 4, Flat(ParseColor("#8d5a31"), 2));
    c.RoundRect(cx - w / 2 - 4, cy + h / 2 - 5, w + 8, 9, 4, Flat(ParseColor("#8d5a31"), 2));
    for (int i = 0; i < 3; ++i) {
      float y = cy - h * 0.2f + i * h * 0.2f;
      c.Stroke({cx - w * 0.32f, y, cx + w * 0.32f, y}, 2.5f, ParseColor("#8a6a48"));
    }
  }
}

// The balance bar: an upright dragon, blue when empty, red when full.
ZEM_PAINTER(dragon) {
  float W = c.W(), H = c.H();
  bool red = r.Get("fill") == "red";
  Color body = red ? ParseColor("#d8392b") : ParseColor("#a9c6e2");
  Color belly = red ? ParseColor("#f6a35a") : ParseColor("#dbe8f3");
  float cx = W / 2;
  // Tail curling at the foot, body rising, head on top.
  std::vector<float> spine = {cx + 22, H - 14, cx - 10, H - 28, cx - 24, H - 70, cx + 16, H * 0.6f, cx + 20, H * 0.45f,
                              cx - 14, H * 0.32f, cx - 6, H * 0.2f, cx + 4, 58};
  c.Stroke(spine, 40, Shade(body, 0.6f));
  c.Stroke(spine, 34, body);
  c.Stroke(spine, 14, belly);
  // Head with horns, eye and whiskers.
  c.Polygon({cx - 10, 22, cx - 2, 4, cx + 4, 24}, Flat(ParseColor("gold"), 2));
  c.Polygon({cx + 10, 22, cx + 22, 6, cx + 22, 26}, Flat(ParseColor("gold"), 2));
  c.Ellipse(cx + 4, 46, 26, 22, Flat(body, 3, 0.6f));
  c.RoundRect(cx + 6, 44, 36, 18, 8, Flat(body, 3, 0.6f));
  c.Ellipse(cx + 8, 40, 6, 6, Flat(ParseColor("white"), 1.5f, 0.5f));
  c.Ellipse(cx + 9, 41, 3, 3, Flat(ParseColor("ink"), 0));
  c.Stroke({cx + 40, 58, cx + 46, 74, cx + 40, 88}, 2, Shade(body, 0.5f));
  // Back fins along the body.
  for (int i = 1; i < 6; ++i) {
    float y = H * (0.18f + i * 0.13f);
    float x = cx + (i % 2 ? 26 : -30);
    float d = i % 2 ? 1.f : -1.f;
    c.Polygon({x, y - 10, x + d * 14, y, x, y + 10}, Flat(ParseColor(red ? "#f6a35a" : "#7fa6cc"), 1.5f));
  }
}

ZEM_PAINTER(medal) {
  float W = c.W(), H = c.H();
  std::string metal = r.Get("metal", "gold");
  Color col = metal == "gold" ? ParseColor("#e3ad3d") : metal == "silver" ? ParseColor("#c2c6cf") : ParseColor("#c07a43");
  c.Polygon({W * 0.28f, 0, W * 0.48f, 0, W * 0.56f, H * 0.45f, W * 0.36f, H * 0.45f}, Flat(ParseColor("#4f79a8"), 2));
  c.Polygon({W * 0.52f, 0, W * 0.72f, 0, W * 0.64f, H * 0.45f, W * 0.44f, H * 0.45f}, Flat(ParseColor("#c4492f"), 2));
  float cx = W / 2, cy = H * 0.66f, rr = std::min(W, H) * 0.32f;
  Shadow(c, EllipseSdf(cx, cy, rr, rr), {cx - rr, cy - rr, cx + rr, cy + rr}, 1, 2, 3, 0.3f);
  Style s = Flat(col, 2.5f, 0.6f);
  s.fill = Paint{Paint::Radial, Shade(col, 1.4f), col, 0, rr, cx - rr * 0.3f, cy - rr * 0.3f};
  c.Ellipse(cx, cy, rr, rr, s);
  std::vector<float> star;
  for (int i = 0; i < 10; ++i) {
    float a = -1.5708f + i * 3.14159265f / 5, d = i % 2 ? rr * 0.28f : rr * 0.62f;
    star.push_back(cx + std::cos(a) * d);
    star.push_back(cy + std::sin(a) * d);
  }
  c.Polygon(star, Flat(Shade(col, 1.2f), 1.5f, 0.55f));
}

// A pointing hand, finger tip near the lower left at (10, 48).
ZEM_PAINTER(hand) {
  Style skin = Flat(ParseColor("#f6d2b0"), 2, 0.55f);
  // Palm and folded fingers up right, the index finger reaching down left.
  c.RoundRect(14, 6, 22, 30, 9, skin);
  c.Stroke({24, 30, 10, 48}, 11, Shade(ParseColor("#f6d2b0"), 0.55f), 1);
  c.Stroke({24, 30, 10, 48}, 7.5f, ParseColor("#f6d2b0"), 1);
  c.RoundRect(10, 10, 12, 16, 6, skin);
  for (float y : {14.f, 21.f, 28.f}) c.Stroke({18, y, 34, y}, 1.5f, WithAlpha(ParseColor("#b98a66"), 0.8f));
  c.RoundRect(28, 0, 12, 10, 3, Flat(ParseColor("#4f79a8"), 2));
}

ZEM_PAINTER(veil) { c.Clear(Color{0, 0, 0, r.Num("alpha", 0.5f)}); }

ZEM_PAINTER(card) {
  float W = c.W(), H = c.H();
  Card(c, 2, 2, W - 6, H - 8, r.Num("r", 10), ParseColor(r.Get("color", "#fff8ea")));
}

ZEM_PAINTER(think) {
  float W = c.W(), H = c.H();
  if (r.Get("big") == "1") {
    Cloud(c, 3, 2, W - 8, H - 8, ParseColor("white"));
  } else {
    Shadow(c, EllipseSdf(W / 2, H / 2, W / 2 - 3, H / 2 - 3), {0, 0, W, H}, 1, 2, 3, 0.22f);
    c.Ellipse(W / 2, H / 2 - 1, W / 2 - 3, H / 2 - 3, Flat(ParseColor("white"), 2, 0.72f));
  }
}

// A count badge "×2" .. "×5" beside an order picture.
ZEM_PAINTER(badge) {
  float W = c.W(), H = c.H();
  c.RoundRect(1, 1, W - 2, H - 2, H / 2 - 1, Flat(ParseColor("#c4492f"), 1.5f));
  Words(c, "×" + r.Get("n"), 1, 0, W - 2, H, 15, ParseColor("white"));
}

// A speech box with a tail down to the client, the sign goes inside.
ZEM_PAINTER(speech_box) {
  float W = c.W(), H = c.H();
  std::vector<Sdf> parts = {RoundRectSdf(4, 3, W - 10, H - 22, 22),
                            PolygonSdf({W * 0.42f, H - 24, W * 0.62f, H - 24, W * 0.46f, H - 3})};
  Sdf box = [&parts](float x, float y) { return std::min(parts[0](x, y), parts[1](x, y)); };
  Shadow(c, box, {0, 0, W, H}, 1, 3, 4, 0.22f);
  c.FillShape(box, {0, 0, W, H}, Flat(ParseColor("#fffdf6"), 2.5f, 0.72f));
}

ZEM_PAINTER(question_sign) {
  float W = c.W(), H = c.H();
  std::vector<float> hook;
  for (int i = 0; i <= 14; ++i) {
    float a = 3.6f - i * 0.33f;
    hook.push_back(W / 2 + std::cos(a) * W * 0.3f);
    hook.push_back(H * 0.3f - std::sin(a) * H * 0.2f);
  }
  hook.insert(hook.end(), {W / 2, H * 0.5f, W / 2, H * 0.62f});
  c.Stroke(hook, 13, ParseColor("#7a2619"));
  c.Stroke(hook, 9, ParseColor("#e0632f"));
  c.Ellipse(W / 2, H * 0.82f, 7.5f, 7.5f, Flat(ParseColor("#e0632f"), 2, 0.55f));
}

ZEM_PAINTER(serving_plate) {
  float W = c.W(), H = c.H();
  Shadow(c, EllipseSdf(W / 2, H / 2 + 2, W / 2 - 6, H / 2 - 8), {0, 0, W, H}, 0, 4, 5, 0.3f);
  c.Ellipse(W / 2, H / 2, W / 2 - 4, H / 2 - 6, Flat(ParseColor("#f7f2e8"), 2.5f, 0.72f));
  Style inner;
  inner.hasFill = false;
  inner.line = ParseColor("#4f79a8");
  inner.lineWidth = 2;
  c.Ellipse(W / 2, H / 2, W / 2 - 16, H / 2 - 12, inner);
}

ZEM_PAINTER(coins) {
  int n = static_cast<int>(r.Num("n", 1));
  float W = c.W(), H = c.H();
  const float few[][3] = {{0.4f, 0.62f, 13}, {0.62f, 0.66f, 13}};
  const float pile[][3] = {{0.3f, 0.66f, 13}, {0.52f, 0.7f, 13}, {0.72f, 0.64f, 13}, {0.42f, 0.44f, 13}, {0.62f, 0.42f, 13}};
  const float big[][3] = {{0.18f, 0.7f, 13}, {0.38f, 0.74f, 13}, {0.6f, 0.74f, 13}, {0.82f, 0.68f, 13}, {0.3f, 0.5f, 13},
                          {0.5f, 0.52f, 13}, {0.7f, 0.48f, 13}, {0.4f, 0.3f, 13}, {0.6f, 0.28f, 13}};
  auto draw = [&](const float (*p)[3], int count) {
    for (int i = 0; i < count; ++i) DragonCoin(c, W * p[i][0], H * p[i][1], p[i][2]);
  };
  if (n == 1) draw(few, 2);
  else if (n == 2) draw(pile, 5);
  else draw(big, 9);
}

ZEM_PAINTER(coin) {
  float W = c.W(), H = c.H();
  DragonCoin(c, W / 2, H / 2, std::min(W, H) / 2 - 3);
}

ZEM_PAINTER(paper_panel) {
  float W = c.W(), H = c.H();
  Card(c, 3, 3, W - 8, H - 10, 22, ParseColor("#fbf1dc"));
  // Slim lacquer bands at the top and bottom, like a tray.
  c.RoundRect(20, 3, W - 48, 6, 3, Flat(ParseColor("#c4492f"), 0));
  c.RoundRect(20, H - 13, W - 48, 6, 3, Flat(ParseColor("#c4492f"), 0));
}

// Pieces of the red strike line: the two rounded ends and the middle.
ZEM_PAINTER(red_line) {
  float W = c.W(), H = c.H();
  std::string part = r.Get("part", "M");
  Color red = ParseColor("#d8392b");
  if (part == "L") c.RoundRect(1, 1, W + H, H - 2, H / 2 - 1, Flat(red, 0));
  else if (part == "R") c.RoundRect(-H, 1, W + H - 1, H - 2, H / 2 - 1, Flat(red, 0));
  else c.RoundRect(-H, 1, W + 2 * H, H - 2, 0, Flat(red, 0));
}

// Pieces of the tooltip: left cap, repeatable middle, right cap; the
// middle is cut from the same band so the pieces join without a seam.
ZEM_PAINTER(small_info) {
  float W = c.W(), H = c.H();
  std::string part = r.Get("part", "Mid");
  float x0 = part == "Left" ? 1 : -40, x1 = part == "Right" ? W - 1 : W + 40;
  Style s = Flat(ParseColor("#fffae8"), 1.5f, 0.55f);
  c.RoundRect(x0, 1, x1 - x0, H - 2, 8, s);
}
