#pragma once
// Plain float value types of the components' geometry.

struct PointF {
  float x = 0;
  float y = 0;
};

struct SizeF {
  float width = 0;
  float height = 0;
};

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  RectF() = default;
  // A negative width or height becomes 0.
  RectF(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_ < 0 ? 0 : width_), height(height_ < 0 ? 0 : height_) {}
};
