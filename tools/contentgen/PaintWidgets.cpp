// Buttons, badges, signs and other small widgets of the set.
#include <cmath>

#include "tools/contentgen/Painter.h"

// A rounded wooden or lacquered plate carrying its word.
ZEM_PAINTER(button) {
  float W = c.W(), H = c.H();
  Color base = ParseColor(r.Get("color", "red"));
  Sdf sdf = RoundRectSdf(3, 2, W - 6, H - 8, H * 0.3f);
  Shadow(c, sdf, {3, 2, W - 3, H - 6}, 1, 3, 4, 0.35f);
  c.FillShape(sdf, {3, 2, W - 3, H - 6}, FlatGrad(Shade(base, 1.25f), Shade(base, 0.85f), 2, H - 6, 3));
  // One highlight along the top.
  Style hi = Flat(WithAlpha(ParseColor("white"), 0.25f), 0);
  c.RoundRect(12, 6, W - 24, (H - 8) * 0.3f, H * 0.15f, hi);
  std::string word = r.params.count("words") ? ctx.Words(r.Get("words")) : r.Get("word");
  float icon = 0;
  if (r.Get("icon") == "die") {
    // A small die before the word.
    float s = H * 0.5f, x = 14, y = (H - 6 - s) / 2;
    c.RoundRect(x, y, s, s, 5, Flat(ParseColor("cream"), 2));
    for (auto [dx, dy] : {std::pair{0.28f, 0.28f}, {0.72f, 0.72f}, {0.5f, 0.5f}, {0.72f, 0.28f}, {0.28f, 0.72f}}) {
      c.Ellipse(x + s * dx, y + s * dy, s * 0.09f, s * 0.09f, Flat(ParseColor("ink"), 0));
    }
    icon = s + 10;
  }
  BigWord(c, word, 10 + icon, 2, W - 20 - icon, H - 10, static_cast<int>(r.Num("size", H * 0.55f)),
          ParseColor("cream"), Shade(base, 0.55f), 2);
}
