// Food of the level: ingredient portions, bowls, spices and their doses,
// nori and makisu, and the thirty finished sushi.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/contentgen/Painter.h"

namespace {

// Fixed pseudo-random positions for grains and seeds (same every run).
float Hash(int i, int salt) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h & 0xFFFF) / 65535.f;
}

// The box bounds the centres only, so a grain can reach past it by its radius. The salt and the
// one after it are both used, for x and y.
void Grains(Canvas& c, float x, float y, float w, float h, int n, float rx, float ry, Color col, int salt) {
  for (int i = 0; i < n; ++i) {
    float gx = x + Hash(i, salt) * w, gy = y + Hash(i, salt + 1) * h;
    c.Ellipse(gx, gy, rx, ry, Flat(col, 0));
  }
}

void Beads(Canvas& c, float x, float y, float w, float h, int n, float r, Color col, int salt) {
  for (int i = 0; i < n; ++i) {
    // Unlike grains, beads are inset by their radius and stay whole inside the box, provided it is
    // at least 2r wide and high.
    float bx = x + r + Hash(i, salt) * (w - 2 * r), by = y + r + Hash(i, salt + 3) * (h - 2 * r);
    c.Ellipse(bx, by, r, r, Flat(col, 1.2f, 0.65f));
    c.Ellipse(bx - r * 0.35f, by - r * 0.35f, r * 0.3f, r * 0.3f, Flat(WithAlpha(ParseColor("white"), 0.8f), 0));
  }
}

void Slab(Canvas& c, float x, float y, float w, float h, Color fill, Color lines) {
  c.RoundRect(x, y, w, h, h * 0.45f, Flat(fill, 2));
  // Gives four stripes, at 0.2, 0.42, 0.64 and 0.86 of the width. Their slant follows the height,
  // so it looks alike on long and short slabs.
  for (float k = 0.2f; k < 0.95f; k += 0.22f) {
    c.Stroke({x + w * k, y + h * 0.2f, x + w * k + h * 0.45f, y + h * 0.8f}, std::max(1.5f, h * 0.1f), lines);
  }
}

}  // namespace

// One portion of an ingredient filling the box (x, y, w, h).
void DrawIngredient(Canvas& c, const std::string& word, float x, float y, float w, float h) {
  float cx = x + w / 2, cy = y + h / 2;
  if (word == "rice") {
    c.Ellipse(cx, cy + h * 0.08f, w * 0.46f, h * 0.42f, Flat(ParseColor("#fbfaf4"), 2, 0.78f));
    // One grain for each 40 square pixels: a 100x60 box gets 150.
    Grains(c, x + w * 0.15f, y + h * 0.2f, w * 0.7f, h * 0.6f, static_cast<int>(w * h / 40), 2.2f, 1.2f,
           ParseColor("#dcd8cc"), 11);
  } else if (word == "krevedki") {
    std::vector<float> arc;
    // Thirteen points run from angle 3.3 down to 0.42, left to right over the top, stored as x, y
    // pairs. The same path is stroked twice, and the narrower light stroke leaves a dark edge.
    for (int i = 0; i <= 12; ++i) {
      float a = 3.3f - i * 0.24f;
      arc.push_back(cx + std::cos(a) * w * 0.34f);
      arc.push_back(cy + h * 0.25f - std::sin(a) * h * 0.45f);
    }
    c.Stroke(arc, h * 0.42f, ParseColor("#c9573a"));
    c.Stroke(arc, h * 0.32f, ParseColor("#f3936a"));
    // Steps over two points at a time, so arc[i] is always an x. The stripes fall on points 2, 4,
    // 6, 8 and 10, leaving both ends bare, and the tail joins at the last point.
    for (size_t i = 4; i + 1 < arc.size() - 2; i += 4) {
      c.Stroke({arc[i], arc[i + 1] - h * 0.14f, arc[i], arc[i + 1] + h * 0.14f}, 1.6f, ParseColor("#fff1e6"));
    }
    float tx = arc[arc.size() - 2], ty = arc.back();
    c.Polygon({tx, ty, tx + w * 0.14f, ty - h * 0.2f, tx + w * 0.16f, ty + h * 0.16f}, Flat(ParseColor("#d9452f"), 1.5f));
  } else if (word == "losos") {
    Slab(c, x + w * 0.05f, y + h * 0.2f, w * 0.9f, h * 0.6f, ParseColor("#f28a5a"), ParseColor("#fde3d2"));
  } else if (word == "semga") {
    Slab(c, x + w * 0.05f, y + h * 0.2f, w * 0.9f, h * 0.6f, ParseColor("#e0604f"), ParseColor("#f7c2b4"));
    c.RoundRect(x + w * 0.12f, y + h * 0.28f, w * 0.5f, h * 0.12f, 3, Flat(WithAlpha(ParseColor("white"), 0.35f), 0));
  } else if (word == "ugor") {
    c.RoundRect(x + w * 0.05f, y + h * 0.22f, w * 0.9f, h * 0.56f, h * 0.2f, Flat(ParseColor("#8a4f24"), 2));
    for (float k = 0.15f; k < 0.9f; k += 0.18f) {
      c.Stroke({x + w * k, y + h * 0.28f, x + w * k, y + h * 0.72f}, 2, ParseColor("#5e3215"));
    }
    c.RoundRect(x + w * 0.12f, y + h * 0.27f, w * 0.7f, h * 0.1f, 3, Flat(WithAlpha(ParseColor("#f6c58a"), 0.7f), 0));
  } else if (word == "kunjut") {
    c.Ellipse(cx, cy + h * 0.12f, w * 0.42f, h * 0.3f, Flat(ParseColor("#e8d2a2"), 1.5f, 0.8f));
    Grains(c, x + w * 0.1f, y + h * 0.2f, w * 0.8f, h * 0.55f, static_cast<int>(w * h / 30), 2.2f, 1.3f,
           ParseColor("#a8844d"), 23);
  } else if (word == "bigikra") {
    // The extra 4 and the minimum radius of 3 keep the beads recognisable in the small boxes used
    // on sushi.
    Beads(c, x + w * 0.06f, y + h * 0.12f, w * 0.88f, h * 0.78f, static_cast<int>(w * h / 70) + 4,
          std::max(3.f, h * 0.14f), ParseColor("#ee4a2a"), 5);
  } else if (word == "smikra") {
    c.Ellipse(cx, cy + h * 0.08f, w * 0.44f, h * 0.36f, Flat(ParseColor("#f07a2a"), 1.5f));
    Grains(c, x + w * 0.1f, y + h * 0.2f, w * 0.8f, h * 0.6f, static_cast<int>(w * h / 14), 1.2f, 1.2f,
           ParseColor("#ffb35c"), 31);
  } else if (word == "krab") {
    c.RoundRect(x + w * 0.06f, y + h * 0.25f, w * 0.88f, h * 0.5f, h * 0.15f, Flat(ParseColor("#fbf6ee"), 2, 0.75f));
    c.RoundRect(x + w * 0.06f, y + h * 0.25f, w * 0.88f, h * 0.22f, h * 0.1f, Flat(ParseColor("#e0452f"), 0));
  } else if (word == "avokado") {
    c.Ellipse(cx, cy + h * 0.1f, w * 0.45f, h * 0.38f, Flat(ParseColor("#5e8a2e"), 2));
    // The inner ellipses sit slightly higher than the outer one, so the dark skin shows 0.04 of
    // the height at the top and 0.12 at the bottom.
    c.Ellipse(cx, cy + h * 0.06f, w * 0.38f, h * 0.3f, Flat(ParseColor("#c8dc74"), 0));
    c.Ellipse(cx, cy + h * 0.06f, w * 0.26f, h * 0.2f, Flat(ParseColor("#e2ec9c"), 0));
  } else if (word == "ogurcy") {
    for (int i = 0; i < 2; ++i) {
      // The slices reach 0.26 of the width from centres 0.18 off the middle, so the second
      // overlaps the first.
      float ox = cx + (i ? w * 0.18f : -w * 0.18f);
      c.Ellipse(ox, cy, w * 0.26f, h * 0.42f, Flat(ParseColor("#2f6b2a"), 1.5f));
      c.Ellipse(ox, cy, w * 0.21f, h * 0.34f, Flat(ParseColor("#cfe6a4"), 0));
      Grains(c, ox - w * 0.08f, cy - h * 0.12f, w * 0.16f, h * 0.24f, 5, 1.4f, 1, ParseColor("#9cbf6a"), 41 + i);
    }
  } else if (word == "cheese") {
    c.RoundRect(x + w * 0.15f, y + h * 0.18f, w * 0.7f, h * 0.64f, h * 0.14f, Flat(ParseColor("#fbf3dc"), 2, 0.75f));
    c.RoundRect(x + w * 0.15f, y + h * 0.18f, w * 0.7f, h * 0.16f, h * 0.08f, Flat(ParseColor("#ffffff"), 0));
  } else {
    throw std::runtime_error("unknown ingredient " + word);
  }
}

namespace {

// Throws on an unknown word, so a painter that calls it first can treat its last branch as the one
// remaining spice.
Color SpiceColor(const std::string& word) {
  if (word == "vasabi") return ParseColor("#8dbb3c");
  if (word == "kupi") return ParseColor("#f2b173");
  if (word == "kimchi") return ParseColor("#d8392b");
  throw std::runtime_error("unknown spice " + word);
}

// A dab of a spice: a soft blob with a shine.
void Dab(Canvas& c, const std::string& word, float cx, float cy, float rx, float ry) {
  // Two ellipses form a mound, a wide one below and a narrower one above. It reaches ry below cy
  // but only 0.7 ry above it.
  Color col = SpiceColor(word);
  c.Ellipse(cx, cy + ry * 0.3f, rx, ry * 0.7f, Flat(col, 1.5f));
  c.Ellipse(cx, cy - ry * 0.15f, rx * 0.6f, ry * 0.55f, Flat(col, 1.5f));
  c.Ellipse(cx - rx * 0.2f, cy - ry * 0.25f, rx * 0.2f, ry * 0.16f, Flat(WithAlpha(ParseColor("white"), 0.7f), 0));
}

// Keeps order and repeats. An empty list gives no words, which the sushi painter takes as no tools
// or no spices.
std::vector<std::string> WordsOf(const std::string& list) {
  std::vector<std::string> out;
  std::istringstream ss(list);
  std::string w;
  while (ss >> w) out.push_back(w);
  return out;
}

}  // namespace

ZEM_PAINTER(ingredient) {
  // Leaves one pixel free on each side.
  DrawIngredient(c, r.Get("item"), 1, 1, c.W() - 2, c.H() - 2);
}

// A lacquered bowl seen from the front, heaped with its ingredient; the
// bottom centre is the picture's bottom centre.
ZEM_PAINTER(bowl) {
  float W = c.W(), H = c.H();
  float rimY = H * 0.45f;
  // Drawn before the bowl, so the body hides its lower part. At H = 100 the portion spans 3 to 59
  // and the rim lies at 45, leaving the heap above it visible.
  DrawIngredient(c, r.Get("item"), W * 0.1f, rimY - H * 0.42f, W * 0.8f, H * 0.56f);
  Style body = FlatGrad(ParseColor("#b8402c"), ParseColor("#7a2619"), rimY, H, 2.5f);
  std::vector<float> shape = {3, rimY};
  // Traces the lower half of an ellipse from the left rim at x = 3 to the right rim at W - 3,
  // deepest at H - 8.
  for (int i = 0; i <= 16; ++i) {
    float a = i * 3.14159265f / 16;
    shape.push_back(W / 2 - std::cos(a) * (W / 2 - 3));
    shape.push_back(rimY + std::sin(a) * (H - rimY - 8));
  }
  shape.push_back(W - 3);
  shape.push_back(rimY);
  c.Polygon(shape, body);
  // The foot starts one pixel above the body's lowest point, so no gap shows between them.
  c.RoundRect(W * 0.3f, H - 9, W * 0.4f, 8, 3, Flat(ParseColor("#6a2016"), 2));
  // Comes after the body to cover the straight edge where it meets the ingredient.
  c.RoundRect(2, rimY - 3, W - 4, 7, 3.5f, Flat(ParseColor("#d9573a"), 2));
  c.Stroke({W * 0.22f, rimY + 10, W * 0.3f, rimY + 20}, 3, WithAlpha(ParseColor("#f6a58d"), 0.7f));
}

// The spice's pot on the board: wasabi tube, mayonnaise bottle, kimchi jar.
ZEM_PAINTER(spice) {
  float W = c.W(), H = c.H();
  std::string word = r.Get("item");
  Color col = SpiceColor(word);
  Shadow(c, EllipseSdf(W / 2, H - 5, W * 0.4f, 4), {0, H - 10, W, H}, 0, 0, 3, 0.25f);
  if (word == "vasabi") {
    // A small wooden dish heaped with green paste.
    c.Ellipse(W / 2, H - 12, W * 0.45f, 9, Flat(ParseColor("#c08a55"), 2));
    Dab(c, word, W / 2, H - 26, W * 0.3f, 16);
    Dab(c, word, W / 2 - 10, H - 20, W * 0.18f, 9);
  } else if (word == "kupi") {
    c.RoundRect(W * 0.28f, 12, W * 0.44f, H - 16, 10, Flat(col, 2.5f));
    c.Polygon({W * 0.36f, 13, W * 0.64f, 13, W * 0.55f, 3, W * 0.45f, 3}, Flat(ParseColor("#e8843a"), 2));
    c.RoundRect(W * 0.33f, H * 0.45f, W * 0.34f, H * 0.25f, 4, Flat(ParseColor("#fff5e1"), 1.5f));
    c.Ellipse(W / 2, H * 0.575f, 5, 5, Flat(ParseColor("#c4492f"), 0));
  } else {
    // Painted from back to front: the jar, its contents slightly inset so the wall shows, the lid,
    // then the flecks.
    c.RoundRect(W * 0.2f, 14, W * 0.6f, H - 18, 8, Flat(ParseColor("#f0e6d8"), 2.5f, 0.6f));
    c.RoundRect(W * 0.24f, 20, W * 0.52f, H - 28, 6, Flat(col, 1.5f));
    c.RoundRect(W * 0.17f, 6, W * 0.66f, 11, 4, Flat(ParseColor("#8b5a2b"), 2));
    Grains(c, W * 0.28f, 24, W * 0.44f, H - 36, 10, 2, 1.2f, ParseColor("#f58a5a"), 7);
  }
}

ZEM_PAINTER(dab) {
  float W = c.W(), H = c.H();
  Dab(c, r.Get("item"), W / 2, H / 2 + 2, W * 0.4f, H * 0.36f);
}

ZEM_PAINTER(nori) {
  float W = c.W(), H = c.H();
  c.RoundRect(2, 3, W - 4, H - 6, 3, Flat(ParseColor("#23402a"), 2, 0.6f));
  // The step is in pixels, not a share of the width, so a wider sheet gets more lines rather than
  // wider gaps.
  for (float x = 8; x < W - 4; x += 9) c.Stroke({x, 5, x, H - 5}, 1, WithAlpha(ParseColor("#3d6a45"), 0.7f));
  c.Stroke({5, 6, W - 5, 6}, 1.5f, WithAlpha(ParseColor("#6f9b70"), 0.6f));
}

// A rolled bamboo mat: a cylinder of slats tied with string.
ZEM_PAINTER(makisu) {
  float W = c.W(), H = c.H();
  // A corner radius of half the height rounds the ends fully, which makes the bar read as a
  // cylinder.
  c.RoundRect(3, 5, W - 6, H - 10, (H - 10) / 2, FlatGrad(ParseColor("#e6c98a"), ParseColor("#b58e4c"), 5, H - 5, 2));
  for (float x = 10; x < W - 8; x += 6) c.Stroke({x, 7, x, H - 7}, 1.2f, WithAlpha(ParseColor("#8a6a30"), 0.7f));
  // Two ellipses at the right end show the roll's open side, over the slats already drawn there.
  c.Ellipse(W - 8, H / 2, 5, (H - 10) / 2, Flat(ParseColor("#d9b877"), 2));
  c.Ellipse(W - 8, H / 2, 2.5f, (H - 10) / 4, Flat(ParseColor("#f3e3b5"), 0));
  for (float x : {W * 0.3f, W * 0.62f}) c.Stroke({x, 5, x + 2, H - 5}, 2, ParseColor("#5c3a22"));
}

// A finished sushi from its recipe: nigiri without tools, nori-wrapped
// pieces with nori alone, two sliced rolls with the makisu (nori or rice
// outside). Spices show as dabs or a drizzle in their colours.
ZEM_PAINTER(sushi) {
  float W = c.W(), H = c.H();
  std::vector<std::string> ingr = WordsOf(r.Get("ingr")), tools = WordsOf(r.Get("tools")),
                           spices = WordsOf(r.Get("spices"));
  auto has = [](const std::vector<std::string>& v, const char* w) { return std::find(v.begin(), v.end(), w) != v.end(); };
  // The makisu decides first. With it, nori means the sheet is outside and its absence means rice
  // outside; without it, nori alone picks the wrapped piece.
  bool nori = has(tools, "nori"), makisu = has(tools, "makisu");
  std::vector<std::string> fill;
  for (const std::string& w : ingr) {
    // Rice is left out because each form below draws its own, and counting it would give it a
    // share of the space meant for toppings.
    if (w != "rice") fill.push_back(w);
  }
  Shadow(c, EllipseSdf(W / 2, H - 5, W * 0.44f, 4), {0, H - 10, W, H}, 0, 0, 3, 0.25f);
  if (!makisu && !nori) {
    // Nigiri: a rice block under a slice.
    c.RoundRect(6, H * 0.45f, W - 12, H * 0.48f, 9, Flat(ParseColor("#fbfaf4"), 2, 0.78f));
    Grains(c, 10, H * 0.55f, W - 20, H * 0.3f, 14, 2, 1.1f, ParseColor("#dcd8cc"), 3);
    // Only the first filling is drawn on this form, so the order of the ingredients in the recipe
    // matters.
    if (!fill.empty()) DrawIngredient(c, fill[0], 2, H * 0.12f, W - 4, H * 0.5f);
    for (size_t i = 0; i < spices.size(); ++i) Dab(c, spices[i], W * 0.25f + i * 12, H * 0.2f, 6, 5);
  } else if (!makisu) {
    // Gunkan: a nori band around rice, the toppings heaped on top.
    float top = H * 0.42f;
    size_t n = std::max<size_t>(1, fill.size());
    for (size_t i = 0; i < fill.size(); ++i) {
      // Each topping gets an equal share, widened by 4 so that neighbours overlap. At W = 112 two
      // toppings get 50 each and are drawn from 4 to 58 and from 54 to 108.
      float w = (W - 12) / n;
      DrawIngredient(c, fill[i], 6 + i * w - 2, top - H * 0.34f, w + 4, H * 0.46f);
    }
    // Painted after the toppings, so the band hides their lower part and they seem to rise out of
    // it.
    c.RoundRect(4, top, W - 8, H - top - 4, 7, Flat(ParseColor("#23402a"), 2, 0.6f));
    c.Stroke({8, top + 5, W - 8, top + 5}, 1.5f, WithAlpha(ParseColor("#6f9b70"), 0.7f));
    for (size_t i = 0; i < spices.size(); ++i) Dab(c, spices[i], W * 0.3f + i * 11, top - 4, 5.5f, 4.5f);
  } else {
    // Two slices of a roll, seen from the cut side.
    bool riceOutside = !nori;
    for (int k = 0; k < 2; ++k) {
      // The smaller limit wins, so slices fit in both directions. At 100x80 the radius is min(27,
      // 33.6) = 27 and the slices span 3 to 57 and 43 to 97, the second over the first.
      float cx = W * (k ? 0.7f : 0.3f), cy = H * 0.52f, rr = std::min(W * 0.27f, H * 0.42f);
      if (riceOutside) {
        c.Ellipse(cx, cy, rr, rr, Flat(ParseColor("#fbfaf4"), 2, 0.75f));
        // With both toppings in the recipe, smikra sets the colour of the dots.
        Color dots = has(ingr, "smikra") ? ParseColor("#f07a2a") : has(ingr, "kunjut") ? ParseColor("#a8844d")
                                                                                      : ParseColor("#dcd8cc");
        Grains(c, cx - rr * 0.8f, cy - rr * 0.8f, rr * 1.6f, rr * 0.5f, 10, 1.6f, 1.2f, dots, 17 + k);
        // A dark disc under a slightly smaller pale one leaves a thin ring of nori between the
        // outer and inner rice. It also covers the dots that fell too far in.
        c.Ellipse(cx, cy + 1, rr * 0.62f, rr * 0.62f, Flat(ParseColor("#23402a"), 0));
        c.Ellipse(cx, cy + 1, rr * 0.55f, rr * 0.55f, Flat(ParseColor("#fbfaf4"), 0));
      } else {
        c.Ellipse(cx, cy, rr, rr, Flat(ParseColor("#23402a"), 2, 0.6f));
        // Without rice in the recipe the inside is tan instead of white.
        c.Ellipse(cx, cy, rr * 0.82f, rr * 0.82f, Flat(ParseColor(has(ingr, "rice") ? "#fbfaf4" : "#e8d9c0"), 0));
      }
      // The fillings in the middle, one wedge each.
      size_t n = std::max<size_t>(1, fill.size());
      for (size_t i = 0; i < fill.size(); ++i) {
        float a = i * 6.2832f / n;
        // The comparison counts as 0 or 1, so a single filling stays in the centre. Two sit at
        // angles 0 and pi, 0.44 rr apart, just clear of each other with their radius of 0.2 rr.
        float fx = cx + std::cos(a) * rr * 0.22f * (n > 1), fy = cy + 1 + std::sin(a) * rr * 0.22f * (n > 1);
        // The default is the colour used for losos, which has no branch below. Any other word not
        // listed gets it too, without the error DrawIngredient would raise.
        Color col = ParseColor("#f28a5a");
        const std::string& w = fill[i];
        if (w == "ugor") col = ParseColor("#8a4f24");
        else if (w == "krab") col = ParseColor("#e0452f");
        else if (w == "avokado") col = ParseColor("#9cc45a");
        else if (w == "ogurcy") col = ParseColor("#4f8f3a");
        else if (w == "cheese") col = ParseColor("#fff8e6");
        else if (w == "smikra") col = ParseColor("#f07a2a");
        else if (w == "kunjut") col = ParseColor("#d9bf86");
        else if (w == "krevedki") col = ParseColor("#f3936a");
        else if (w == "bigikra") col = ParseColor("#ee4a2a");
        else if (w == "semga") col = ParseColor("#e0604f");
        c.Ellipse(fx, fy, rr * 0.2f, rr * 0.2f, Flat(col, 1, 0.7f));
      }
    }
    // A drizzle across both slices.
    for (size_t i = 0; i < spices.size(); ++i) {
      // Each further spice runs 0.1 of the height lower, so the lines stay apart. They come last,
      // on top of both slices.
      float y = H * (0.22f + 0.1f * i);
      c.Stroke({W * 0.1f, y + 3, W * 0.3f, y - 2, W * 0.5f, y + 3, W * 0.7f, y - 2, W * 0.9f, y + 3}, 3.2f,
               SpiceColor(spices[i]));
    }
  }
}
