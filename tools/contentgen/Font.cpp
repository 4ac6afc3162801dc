/*
 * Draws each wanted character into a cell of coverage values and packs the cells, row by row, into
 * square pages, recording where each one landed. BuildFont drives the work: it sorts the codes,
 * gets one cell at a time from RenderCell and copies it at a moving pen position, opening a new
 * page when the rows run out. Characters the face lacks go to a separate list instead of stopping
 * the build. Table then turns the recorded positions into bytes, so it is meaningful only on a
 * finished font.
 */
#include "tools/contentgen/Font.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "tools/contentgen/Text.h"

std::vector<char32_t> BaseCoverage() {
  std::vector<char32_t> codes;
  for (char32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  for (char32_t c = 0x400; c <= 0x45F; ++c) codes.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2026}) codes.push_back(c);
  return codes;
}

namespace {

// Shifts fix the byte order at low byte first, whatever machine runs the tool.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// Coverage of one cell, glyph drawn at its bearing, ink beyond the cell
// widening it rather than being cut.
struct CellImage {
  int w = 0, h = 0;
  std::vector<float> alpha;
};

CellImage RenderCell(const FontSpec& spec, char32_t code, bool* exists) {
  const GlyphBitmap& g = RenderGlyph(spec.face, spec.em, code);
  *exists = g.exists;
  CellImage cell;
  if (!g.exists) return cell;
  // Ink that starts left of the pen moves right to column 0. With left -3, width 20 and advance
  // 15, shift is 3, the ink ends at 20, and the cell becomes max(18, 20) = 20 wide.
  int shift = g.width > 0 ? std::max(0, -g.left) : 0;
  int right = g.width > 0 ? g.left + shift + g.width : 0;
  cell.w = std::max(g.advance + shift, right);
  auto fixed = spec.widths.find(code);
  // A fixed width narrower than the ink is ignored, so the natural width stays. For width 13, ink
  // 5 and left 2, shift is 4 - 2 = 2 and the ink starts at column 4.
  if (fixed != spec.widths.end() && fixed->second >= g.width) {
    cell.w = fixed->second;
    shift = (cell.w - g.width) / 2 - g.left;
  }
  cell.h = spec.line;
  cell.alpha.assign(static_cast<size_t>(cell.w) * cell.h, 0.f);
  for (int y = 0; y < g.rows; ++y) {
    int cy = spec.baseline - g.top + y;
    if (cy < 0 || cy >= cell.h) continue;
    for (int x = 0; x < g.width; ++x) {
      int cx = g.left + shift + x;
      if (cx < 0 || cx >= cell.w) continue;
      cell.alpha[static_cast<size_t>(cy) * cell.w + cx] = g.coverage[static_cast<size_t>(y) * g.width + x] / 255.f;
    }
  }
  if (spec.glow > 0) {
    // Two box-blur passes inside the cell make the halo; the glyph stays on top.
    std::vector<float> blur = cell.alpha;
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<float> tmp(blur.size(), 0.f);
      const int r = 2;
      for (int y = 0; y < cell.h; ++y) {
        for (int x = 0; x < cell.w; ++x) {
          float sum = 0;
          int n = 0;
          for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
              int xx = x + dx, yy = y + dy;
              // Neighbours outside the cell count in n but add nothing, so the halo fades towards
              // the cell's edges.
              ++n;
              if (xx >= 0 && yy >= 0 && xx < cell.w && yy < cell.h) sum += blur[static_cast<size_t>(yy) * cell.w + xx];
            }
          }
          tmp[static_cast<size_t>(y) * cell.w + x] = sum / n;
        }
      }
      blur.swap(tmp);
    }
    for (size_t i = 0; i < blur.size(); ++i) {
      cell.alpha[i] = std::max(cell.alpha[i], std::min(1.f, blur[i] * spec.glow));
    }
  }
  return cell;
}

}  // namespace

std::string BuiltFont::Table() const {
  std::string s;
  Put32(s, static_cast<uint32_t>(cells.size()));
  for (const GlyphCell& c : cells) {
    Put32(s, c.code);
    Put32(s, c.page);
    Put16(s, c.x);
    Put16(s, c.y);
    Put16(s, c.w);
    Put16(s, c.h);
  }
  return s;
}

BuiltFont BuildFont(const FontSpec& spec) {
  // The set drops duplicates and sorts, which gives the cells their ascending code order.
  std::set<char32_t> codes(spec.codes.begin(), spec.codes.end());
  BuiltFont font;
  int x = spec.gutter, y = spec.gutter;
  Canvas page(spec.page, spec.page);
  auto finishPage = [&] {
    font.pages.push_back(page);
    page = Canvas(spec.page, spec.page);
    x = spec.gutter;
    y = spec.gutter;
  };
  for (char32_t code : codes) {
    if (code > 0xFFFF) throw std::runtime_error("font code beyond 16 bits");
    bool exists = false;
    CellImage cell = RenderCell(spec, code, &exists);
    if (!exists) {
      font.missing.push_back(code);
      continue;
    }
    if (cell.w + 2 * spec.gutter > spec.page || cell.h + 2 * spec.gutter > spec.page) {
      throw std::runtime_error("font cell larger than its page");
    }
    if (x + cell.w + spec.gutter > spec.page) {
      x = spec.gutter;
      y += spec.line + spec.gutter;
    }
    if (y + spec.line + spec.gutter > spec.page) finishPage();
    for (int cy = 0; cy < cell.h; ++cy) {
      for (int cx = 0; cx < cell.w; ++cx) {
        float a = cell.alpha[static_cast<size_t>(cy) * cell.w + cx];
        if (a > 0) page.Blend(x + cx, y + cy, Color{1, 1, 1, 1}, a);
      }
    }
    // The open page is not in the list yet, so the list's size is its index.
    font.cells.push_back({static_cast<uint32_t>(code), static_cast<uint32_t>(font.pages.size()),
                          static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(cell.w),
                          static_cast<uint16_t>(cell.h)});
    x += cell.w + spec.gutter;
  }
  // The open page is added even when no cell was drawn, so a font has at least one page.
  font.pages.push_back(page);
  return font;
}
