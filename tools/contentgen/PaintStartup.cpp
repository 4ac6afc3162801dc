// Pictures of the start-up: the title and the company logo.
#include <cmath>

#include "tools/contentgen/Painter.h"


// The title picture: the game's name over a warm sushi bar. The band along
// the top right and the lower right corner stay light for black text.
ZEM_PAINTER(title) {
  float W = c.W(), H = c.H();
  Style sky;
  sky.fill = Paint::VGrad(ParseColor("#fff6e4"), ParseColor("#f7d9ae"), 0, H * 0.72f);
  sky.softness = 1;
  c.RoundRect(0, 0, W, H, 0, sky);
  // A low sun behind the name.
  Style sun;
  sun.fill = Paint{Paint::Radial, ParseColor("#f3a27f"), ParseColor("#f7c59a"), 0, 230, 512, 420};
  sun.softness = 2;
  c.Ellipse(512, 420, 230, 230, sun);
  // Far hills in soft teal.
  Style hills = Flat(ParseColor("#b9cfc2"), 0);
  c.Polygon({0, 520, 150, 430, 330, 500, 520, 420, 720, 500, 880, 440, 1024, 490, 1024, 560, 0, 560}, hills);
  // Noren curtain at the top left, clear of the text band from x 300.
  for (int i = 0; i < 4; ++i) {
    float x = 14 + i * 66.f, drop = (i % 2) * 12.f;
    Style cloth = Flat(i % 2 ? ParseColor("#8b3b2e") : ParseColor("lacquer"), 2.5f);
    c.Polygon({x, 0, x + 62, 0, x + 62, 176 - drop, x + 31, 186 - drop, x, 176 - drop}, cloth);
  }
  c.RoundRect(0, 0, 290, 18, 4, Flat(ParseColor("darkwood"), 2));
  Words(c, "SUSHI", 14, 70, 264, 70, 46, ParseColor("cream"));
  Lantern(c, 150, 300, 46, 58, ParseColor("#e66a3c"));
  Lantern(c, 880, 300, 46, 58, ParseColor("#e66a3c"));
  // The counter, with a plate of sushi on it.
  Style wood = FlatGrad(ParseColor("#c08a55"), ParseColor("#8d5a31"), 560, 690, 3);
  c.RoundRect(-10, 560, W + 20, 130, 6, wood);
  c.RoundRect(-10, 556, W + 20, 22, 6, Flat(ParseColor("#d9a56c"), 2.5f));
  for (int i = 0; i < 5; ++i) {
    float x = 90 + i * 190.f;
    c.Stroke({x, 600, x + 60, 600}, 2, WithAlpha(ParseColor("darkwood"), 0.4f));
  }
  Shadow(c, EllipseSdf(420, 590, 120, 18), {300, 572, 540, 608});
  c.Ellipse(420, 586, 120, 20, Flat(ParseColor("#f7f2e8"), 2.5f, 0.75f));
  const char* fish[] = {"#f08a5d", "#e25a4a", "#f4a261"};
  for (int i = 0; i < 3; ++i) {
    float x = 350 + i * 70.f;
    c.RoundRect(x - 26, 566, 52, 22, 10, Flat(ParseColor("#fbf8f0"), 2, 0.8f));
    c.RoundRect(x - 30, 556, 60, 18, 9, Flat(ParseColor(fish[i]), 2));
    c.Stroke({x - 14, 562, x - 6, 570}, 2, WithAlpha(ParseColor("white"), 0.6f));
    c.Stroke({x + 4, 561, x + 12, 569}, 2, WithAlpha(ParseColor("white"), 0.6f));
  }
  // The floor strip below the counter: light, for the loading text.
  Style floor;
  floor.fill = Paint::VGrad(ParseColor("#fbecd2"), ParseColor("#f4dfbd"), 690, H);
  c.RoundRect(0, 690, W, H - 690, 0, floor);
  c.Stroke({0, 691, W, 691}, 3, ParseColor("#6b4428"));
  // The name.
  BigWord(c, "Zemriku", 112, 300, 800, 170, 170, ParseColor("#b8432d"), ParseColor("#fff3dc"), 6);
  Words(c, "a little sushi bar", 212, 470, 600, 50, 38, ParseColor("#6b4428"), Align::Center, "serif");
}

// The company logo, shown on black: an emblem and the name in light tones.
ZEM_PAINTER(logo) {
  float W = c.W();
  float cx = W / 2, cy = 120;
  Style ring = Flat(ParseColor("gold"), 5, 0.7f);
  c.Ellipse(cx, cy, 100, 100, ring);
  c.Ellipse(cx, cy, 78, 78, Flat(ParseColor("#fff0cf"), 3, 0.75f));
  // A stylised wave and sun inside the emblem.
  c.Ellipse(cx + 22, cy - 22, 22, 22, Flat(ParseColor("red"), 2));
  c.Stroke({cx - 60, cy + 26, cx - 36, cy + 8, cx - 12, cy + 26, cx + 12, cy + 8, cx + 36, cy + 26, cx + 60, cy + 8}, 9,
           ParseColor("teal"));
  c.Stroke({cx - 50, cy + 50, cx - 26, cy + 34, cx - 2, cy + 50, cx + 22, cy + 34, cx + 46, cy + 50}, 7,
           ParseColor("#7fb2ac"));
  Words(c, r.Get("word", "Lorvane"), 0, 232, W, 80, 76, ParseColor("#fff0cf"));
  Words(c, r.Get("sub", "GAMES"), 0, 312, W, 40, 30, ParseColor("gold"));
}
