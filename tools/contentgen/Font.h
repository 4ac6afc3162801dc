#pragma once
// Bitmap fonts for the game: a glyph table (count, then 16-byte records of
// code, page, x, y, width, height) and its page pictures. Every cell is
// the glyph's whole advance wide and one common line high with the
// baseline at the same height, white with the coverage as alpha, so the
// game can draw cells edge to edge without offsets.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/Canvas.h"

struct FontSpec {
  std::string face;       // short face name or file (Text.h)
  int em = 48;            // pixel size
  int line = 56;          // cell height
  int baseline = 45;      // baseline, pixels below the cell top
  int page = 1024;        // square page size
  int gutter = 3;         // transparent pixels between cells and at the edges
  float glow = 0;         // > 0: a soft halo of this strength in the alpha
  std::vector<char32_t> codes;  // wanted characters, any order
  // Cells of a fixed width for some characters, the glyph centred in them.
  std::map<char32_t, int> widths;
};

struct GlyphCell {
  uint32_t code, page;
  uint16_t x, y, w, h;
};

struct BuiltFont {
  std::vector<GlyphCell> cells;  // by page, then code
  std::vector<Canvas> pages;
  std::vector<char32_t> missing;  // wanted but not in the face
  std::string Table() const;      // the glyph table resource bytes
};

// The ranges every font covers: printable ASCII, Latin-1, Cyrillic and the
// typographic marks the texts use.
std::vector<char32_t> BaseCoverage();
BuiltFont BuildFont(const FontSpec& spec);
