#pragma once
// Text through FreeType, for words drawn into pictures and for the bitmap
// fonts. Faces are opened once per thread (FreeType objects are not shared
// between threads).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/contentgen/Canvas.h"

// Folder of the DejaVu faces; set once before any thread starts.
void SetFontFolder(const std::string& folder);
// A face by short name ("sans", "serif", "sansbook", "serifbold", "hand")
// or file name; the full path of its file.
std::string FontPath(const std::string& face);

std::u32string DecodeUtf8(const std::string& text);

struct GlyphBitmap {
  int width = 0, rows = 0;  // coverage bitmap
  int left = 0, top = 0;    // bearing: bitmap origin relative to pen and baseline
  int advance = 0;          // whole pixels
  bool exists = false;      // the face has the character
  std::vector<uint8_t> coverage;
};

// Renders one character (hinted, grey coverage) at a pixel size.
const GlyphBitmap& RenderGlyph(const std::string& face, int pixelSize, char32_t code);
float TextWidth(const std::string& face, int pixelSize, const std::u32string& text);
// Draws with the pen at x and the baseline at y.
void DrawText(Canvas& c, const std::string& face, int pixelSize, const std::u32string& text,
              float x, float baseline, Color color);

enum class Align { Left, Center, Right };
struct TextBox {
  float x = 0, y = 0, w = 0, h = 0;
  std::string face = "sans";
  int size = 32;       // largest pixel size; shrunk until the text fits
  int minSize = 8;
  Align align = Align::Center;
  bool wrap = true;    // break at blanks; "|" always breaks
  float lineGap = 1.2f;
  Color color{0.24f, 0.17f, 0.12f, 1};
  bool middle = true;  // centre the block vertically, else top-aligned
};
// Lays the text out in the box, shrinking the size until it fits; returns
// the size used.
int DrawTextBox(Canvas& c, const TextBox& box, const std::string& utf8);
