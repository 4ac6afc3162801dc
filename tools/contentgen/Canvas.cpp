/*
 * Draws shapes into a float image and writes it out as PNG. The shape methods build a distance
 * function and a bounding box and hand both to FillShape, which works out coverage and colour per
 * pixel and passes them to Blend. Colours come in with straight alpha and are multiplied by it on
 * the way into px_; SavePng divides it out again when alpha is kept. Shape coordinates are logical
 * units that FillShape multiplies by scale_, while Blend, Draw, MaskAlpha, Get and Scaled count in
 * pixels.
 */
#include "tools/contentgen/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The set's warm palette; recipes may use these names instead of hex.
const std::map<std::string, std::string>& Palette() {
  // Values must be hex text, because ParseColor looks a name up once and does not resolve the
  // result again. "none" has zero alpha, so Blend skips it.
  static const std::map<std::string, std::string> p = {
      {"cream", "#fff5e1"},   {"paper", "#f4e4c1"},   {"paperdark", "#e2c99a"},
      {"ink", "#3d2b1f"},     {"wood", "#a06d3f"},    {"darkwood", "#6b4428"},
      {"lightwood", "#d4a872"}, {"red", "#c4492f"},   {"lacquer", "#9e3326"},
      {"gold", "#e3ad3d"},    {"silver", "#c9c9cf"},  {"bronze", "#c07a43"},
      {"green", "#6f9b48"},   {"darkgreen", "#34502a"}, {"teal", "#4e8c86"},
      {"sky", "#c6dfda"},     {"rose", "#e9a596"},    {"orange", "#e8843a"},
      {"salmon", "#f08a5d"},  {"white", "#ffffff"},   {"black", "#000000"},
      {"blue", "#4f79a8"},    {"lightblue", "#a9c6e2"}, {"grey", "#8c8177"},
      {"skin", "#f1c7a0"},    {"plum", "#7d4a6a"},    {"none", "#00000000"},
  };
  return p;
}

}  // namespace

Color ParseColor(const std::string& text) {
  std::string t = text;
  auto it = Palette().find(t);
  if (it != Palette().end()) t = it->second;
  // Alpha starts at 255, so the six-digit form is opaque; the loop below overwrites it only when
  // there are nine characters. "#a06d3f" gives 160, 109, 63, 255.
  unsigned v[4] = {0, 0, 0, 255};
  if (t.size() == 7 || t.size() == 9) {
    if (t[0] != '#') return {1, 0, 1, 1};
    for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
      unsigned x = 0;
      if (std::sscanf(t.substr(1 + i * 2, 2).c_str(), "%2x", &x) != 1) return {1, 0, 1, 1};
      v[i] = x;
    }
    return {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
  }
  return {1, 0, 1, 1};
}

// The weight is not clamped here; callers keep it within 0..1.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Factors above 1 use only the part over 1: 1.25 goes a quarter of the way to white, and 2 or more
// is white. Alpha stays as it is.
Color Shade(Color c, float f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  return Mix(c, Color{1, 1, 1, c.a}, Clamp01(f - 1));
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Before `from` the first colour holds and past `to` the second: with a vertical span of 10 to 30,
// y = 15 gives t = 0.25. A gradient needs `from` and `to` to differ, as their difference is the
// divisor.
Color Paint::At(float x, float y) const {
  float t = 0;
  switch (kind) {
    case Solid: return a;
    case Vertical: t = (y - from) / (to - from); break;
    case Horizontal: t = (x - from) / (to - from); break;
    case Radial: t = (std::hypot(x - cx, y - cy) - from) / (to - from); break;
  }
  return Mix(a, b, Clamp01(t));
}

Sdf RoundRectSdf(float x, float y, float w, float h, float r) {
  // Capping the radius at half the shorter side keeps hx and hy from going negative: 100 by 40
  // with r = 30 becomes r = 20, a pill shape.
  r = std::min({r, w / 2, h / 2});
  float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
  return [=](float px, float py) {
    float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
  };
}

// Exact for circles, where the formula reduces to distance minus radius; for other ellipses it is
// an estimate.
Sdf EllipseSdf(float cx, float cy, float rx, float ry) {
  return [=](float px, float py) {
    float dx = (px - cx) / rx, dy = (py - cy) / ry;
    float k0 = std::hypot(dx, dy);
    float k1 = std::hypot(dx / rx, dy / ry);
    // At the centre both lengths are 0 and the division below would be 0/0, so the depth is given
    // directly.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
  };
}

Sdf PolygonSdf(std::vector<float> p) {
  return [p = std::move(p)](float px, float py) {
    size_t n = p.size() / 2;
    float best = 1e30f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
      float ex = xj - xi, ey = yj - yi, wx = px - xi, wy = py - yi;
      float len2 = ex * ex + ey * ey;
      float t = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0;
      float dx = wx - ex * t, dy = wy - ey * t;
      best = std::min(best, dx * dx + dy * dy);
      // Counts edges crossed to the right of the point; an odd count means inside, so winding
      // direction doesn't matter. Horizontal edges fail the first test, which keeps yj - yi from
      // being zero.
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    }
    float d = std::sqrt(best);
    return inside ? -d : d;
  };
}

Sdf CapsuleSdf(float x0, float y0, float x1, float y1, float r) {
  return [=](float px, float py) {
    float ex = x1 - x0, ey = y1 - y0, wx = px - x0, wy = py - y0;
    float len2 = ex * ex + ey * ey;
    // Two equal end points give length 0; t = 0 then makes the capsule a round dot.
    float t = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0;
    return std::hypot(wx - ex * t, wy - ey * t) - r;
  };
}

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.f) {}

// Sizes are rounded to whole pixels, so W() can differ a little from the width asked for: 33 at
// scale 1.5 makes 50 pixels, and W() returns 33.33.
Canvas::Canvas(int width, int height, float scale)
    : Canvas(static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale))) {
  scale_ = scale;
}

void Canvas::Clear(Color c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r * c.a;
    px_[i + 1] = c.g * c.a;
    px_[i + 2] = c.b * c.a;
    px_[i + 3] = c.a;
  }
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float a = c.a * coverage;
  if (a <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  float k = 1 - a;
  // The stored colour is already multiplied by its alpha, so only the new one is multiplied here.
  // Opaque red at half coverage over white gives 1, 0.5, 0.5 with alpha 1.
  p[0] = c.r * a + p[0] * k;
  p[1] = c.g * a + p[1] * k;
  p[2] = c.b * a + p[2] * k;
  p[3] = a + p[3] * k;
}

void Canvas::FillShape(const Sdf& shape, Box b, const Style& style) {
  // Logical units to pixels: distances grow with the scale, edges stay one
  // pixel soft.
  const float k = scale_;
  Style s = style;
  s.lineWidth *= k;
  // Softness up to 1 stays in pixels to keep edges crisp at any scale; at scale 2, 1 stays 1 but 4
  // becomes 8.
  s.softness = style.softness <= 1 ? style.softness : style.softness * k;
  if (s.fill.kind != Paint::Solid) {
    s.fill.from *= k;
    s.fill.to *= k;
    s.fill.cx *= k;
    s.fill.cy *= k;
  }
  // The shape is asked in logical units and its answer multiplied back into pixels. Holding it by
  // reference is enough, as the wrapper ends with this call.
  Sdf sdf = k == 1 ? shape : Sdf([&shape, k](float x, float y) { return shape(x / k, y / k) * k; });
  b = {b.x0 * k, b.y0 * k, b.x1 * k, b.y1 * k};
  // Coverage reaches 0 at half the softness outside the edge, so this margin holds the whole blur.
  // The caller's box must enclose the shape, or it is cut off.
  float pad = s.softness + 1;
  int x0 = std::max(0, static_cast<int>(std::floor(b.x0 - pad)));
  int y0 = std::max(0, static_cast<int>(std::floor(b.y0 - pad)));
  int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(b.x1 + pad)));
  int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(b.y1 + pad)));
  float soft = std::max(s.softness, 0.01f);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float d = sdf(fx, fy);
      // Coverage is 0.5 on the edge and changes over `soft` pixels: with soft = 1, d = -0.25 gives
      // 0.75.
      float cf = Clamp01(0.5f - d / soft);
      if (cf <= 0) continue;
      Color c = s.hasFill ? s.fill.At(fx, fy) : Color{0, 0, 0, 0};
      if (s.lineWidth > 0) {
        float hw = s.lineWidth / 2;
        // The line covers d from -lineWidth to 0. With a width of 4, cl is 1 at d = -3, 0.5 at -4
        // and 0 at -5.
        float cl = Clamp01(0.5f - (std::fabs(d + hw) - hw) / soft);
        // Without this the fill would show through along the rim, where cf already does the
        // fading.
        if (d > -hw) cl = 1;  // the outer edge itself is the line
        c = s.hasFill ? Mix(c, s.line, cl) : WithAlpha(s.line, s.line.a * cl);
      }
      Blend(x, y, c, cf);
    }
  }
}

void Canvas::RoundRect(float x, float y, float w, float h, float r, const Style& s) {
  FillShape(RoundRectSdf(x, y, w, h, r), {x, y, x + w, y + h}, s);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Style& s) {
  FillShape(EllipseSdf(cx, cy, rx, ry), {cx - rx, cy - ry, cx + rx, cy + ry}, s);
}

void Canvas::Polygon(const std::vector<float>& pts, const Style& s) {
  // The box starts inside out so that the first point sets all four sides.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    b.x0 = std::min(b.x0, pts[i]);
    b.x1 = std::max(b.x1, pts[i]);
    b.y0 = std::min(b.y0, pts[i + 1]);
    b.y1 = std::max(b.y1, pts[i + 1]);
  }
  FillShape(PolygonSdf(pts), b, s);
}

void Canvas::Stroke(const std::vector<float>& pts, float width, Color c, float softness) {
  if (pts.size() < 4) return;
  float r = width / 2;
  std::vector<Sdf> parts;
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i + 3 < pts.size(); i += 2) {
    parts.push_back(CapsuleSdf(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], r));
  }
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    b.x0 = std::min(b.x0, pts[i] - r);
    b.x1 = std::max(b.x1, pts[i] + r);
    b.y0 = std::min(b.y0, pts[i + 1] - r);
    b.y1 = std::max(b.y1, pts[i + 1] + r);
  }
  Style s;
  s.fill = Paint::Flat(c);
  s.softness = softness;
  // All segments are merged into one shape by taking the nearest distance, so a translucent stroke
  // is blended once per pixel and doesn't get denser where segments overlap at joins.
  FillShape(
      [&parts](float x, float y) {
        float d = 1e30f;
        for (const Sdf& p : parts) d = std::min(d, p(x, y));
        return d;
      },
      b, s);
}

// Copies pixel for pixel at the nearest whole position and ignores both canvases' scales. Source
// pixels are premultiplied, so `alpha` has to scale their colour as well as their alpha.
void Canvas::Draw(const Canvas& src, float x, float y, float alpha) {
  int ox = static_cast<int>(std::lround(x)), oy = static_cast<int>(std::lround(y));
  for (int sy = 0; sy < src.h_; ++sy) {
    for (int sx = 0; sx < src.w_; ++sx) {
      int dx = ox + sx, dy = oy + sy;
      if (dx < 0 || dy < 0 || dx >= w_ || dy >= h_) continue;
      const float* s = &src.px_[(static_cast<size_t>(sy) * src.w_ + sx) * 4];
      float* d = &px_[(static_cast<size_t>(dy) * w_ + dx) * 4];
      float a = s[3] * alpha, k = 1 - a;
      for (int i = 0; i < 3; ++i) d[i] = s[i] * alpha + d[i] * k;
      d[3] = a + d[3] * k;
    }
  }
}

void Canvas::MaskAlpha(const std::function<float(int, int)>& f) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float m = Clamp01(f(x, y));
      float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
      // Colour is scaled along with alpha to stay premultiplied; otherwise dividing by the smaller
      // alpha in SavePng would brighten it.
      for (int i = 0; i < 4; ++i) p[i] *= m;
    }
  }
}

// There is no range check, so x and y must lie inside the canvas.
Color Canvas::Get(int x, int y) const {
  const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Canvas Canvas::Scaled(int width, int height) const {
  Canvas out(width, height);
  float sx = static_cast<float>(w_) / width, sy = static_cast<float>(h_) / height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each target pixel averages whole source pixels: from 100 to 40 wide, x = 0 takes columns 0
      // and 1, and x = 1 takes 2 to 4. When enlarging, the max keeps at least one column, so
      // pixels repeat.
      int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int yy = y0; yy < y1 && yy < h_; ++yy) {
        for (int xx = x0; xx < x1 && xx < w_; ++xx) {
          const float* p = &px_[(static_cast<size_t>(yy) * w_ + xx) * 4];
          for (int i = 0; i < 4; ++i) acc[i] += p[i];
          ++n;
        }
      }
      float* d = &out.px_[(static_cast<size_t>(y) * width + x) * 4];
      for (int i = 0; i < 4; ++i) d[i] = n ? acc[i] / n : 0;
    }
  }
  return out;
}

bool Canvas::SavePng(const std::string& path, bool withAlpha, int compression) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Later libpng errors jump back to this test, so one branch cleans up for failures in setup and
  // in writing.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, compression);
  int channels = withAlpha ? 4 : 3;
  png_set_IHDR(png, info, w_, h_, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(w_) * channels);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
      float a = Clamp01(p[3]);
      for (int i = 0; i < 3; ++i) {
        // Opaque pictures are flattened over black, as the game clears to black.
        float v = withAlpha ? (a > 0 ? p[i] / a : 0) : p[i];
        // Rounds to the nearest step: a stored 0.25 at alpha 0.5 is 0.5 again after the division
        // and is written as 128.
        row[static_cast<size_t>(x) * channels + i] = static_cast<png_byte>(std::lround(Clamp01(v) * 255));
      }
      if (withAlpha) row[static_cast<size_t>(x) * 4 + 3] = static_cast<png_byte>(std::lround(a * 255));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a write error such as a full disk may show only here.
  return std::fclose(f) == 0;
}
