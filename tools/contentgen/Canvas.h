#pragma once
// A small anti-aliased vector canvas: shapes are signed distance functions,
// filled and outlined with coverage from the distance, composited "over"
// in premultiplied float RGBA. Enough for flat-shaded placeholder art.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb", "#rrggbbaa" or a palette name; unknown text gives magenta so
// a typo shows in the contact sheet instead of failing silently.
Color ParseColor(const std::string& text);
Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // < 1 darker, > 1 lighter (towards white)
Color WithAlpha(Color c, float a);

// How a shape is painted inside: one colour, or a gradient between two.
struct Paint {
  enum Kind { Solid, Vertical, Horizontal, Radial } kind = Solid;
  Color a, b;
  float from = 0, to = 1;  // gradient span in pixels (y, x or radius)
  float cx = 0, cy = 0;    // radial centre
  static Paint Flat(Color c) { return Paint{Solid, c, c}; }
  static Paint VGrad(Color top, Color bottom, float y0, float y1) {
    return Paint{Vertical, top, bottom, y0, y1};
  }
  Color At(float x, float y) const;
};

struct Style {
  Paint fill;
  bool hasFill = true;
  Color line;
  float lineWidth = 0;  // inner stroke; 0 = none
  float softness = 1;   // edge width in pixels; larger values blur the edge
};

// Signed distance from a point to a shape's edge, negative inside.
using Sdf = std::function<float(float x, float y)>;
struct Box {
  float x0, y0, x1, y1;
};

Sdf RoundRectSdf(float x, float y, float w, float h, float r);
Sdf EllipseSdf(float cx, float cy, float rx, float ry);
Sdf PolygonSdf(std::vector<float> points);  // x0 y0 x1 y1 ...
Sdf CapsuleSdf(float x0, float y0, float x1, float y1, float r);

class Canvas {
 public:
  Canvas(int width, int height);
  // A canvas drawn in logical units `scale` times larger: shapes, strokes
  // and text scale, so a small figure can be drawn big without blur.
  Canvas(int logicalWidth, int logicalHeight, float scale);
  int Width() const { return w_; }    // pixels
  int Height() const { return h_; }
  float W() const { return w_ / scale_; }  // logical size, for painters
  float H() const { return h_ / scale_; }
  float Scale() const { return scale_; }

  void Clear(Color c);
  void FillShape(const Sdf& sdf, Box bounds, const Style& style);
  void RoundRect(float x, float y, float w, float h, float r, const Style& s);
  void Ellipse(float cx, float cy, float rx, float ry, const Style& s);
  void Polygon(const std::vector<float>& pts, const Style& s);
  // A stroke along a polyline with round caps and joins.
  void Stroke(const std::vector<float>& pts, float width, Color c, float softness = 1);
  // Composites a coverage value (0..1) of colour c at a pixel.
  void Blend(int x, int y, Color c, float coverage);
  void Draw(const Canvas& src, float x, float y, float alpha = 1);
  // Multiplies every pixel's alpha by the given function's value.
  void MaskAlpha(const std::function<float(int x, int y)>& f);

  Color Get(int x, int y) const;  // premultiplied
  const std::vector<float>& Pixels() const { return px_; }

  // Unpremultiplied 8-bit RGBA (or RGB when opaque) rows, then PNG.
  bool SavePng(const std::string& path, bool withAlpha, int compression = 9) const;
  Canvas Scaled(int width, int height) const;  // box filter

 private:
  int w_, h_;
  float scale_ = 1;
  std::vector<float> px_;  // premultiplied RGBA
};
