/*
 * Turns UTF-8 strings into blended glyph pixels on a Canvas. DrawTextBox decodes the string, lets
 * Layout break it into measured lines at smaller and smaller sizes, then hands the lines to
 * DrawText. Measuring and drawing both go through RenderGlyph, so a glyph rasterised for layout is
 * reused for drawing when the canvas scale is 1. The open faces and the rendered glyphs are kept
 * per thread; the font folder is one plain global that all threads read without a lock.
 */
#include "tools/contentgen/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

std::string g_fontFolder = "/usr/share/fonts/truetype/dejavu";

// Owns one thread's FreeType library and its open faces, keyed by full path. A face is opened once
// and serves every size, so its current size is whatever the last Get set.
struct FaceCache {
  FT_Library lib = nullptr;
  std::map<std::string, FT_Face> faces;
  FaceCache() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
  }
  ~FaceCache() {
    // Faces belong to the library, so they are closed before it shuts down.
    for (auto& [name, face] : faces) FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  FT_Face Get(const std::string& path, int size) {
    auto it = faces.find(path);
    FT_Face face = nullptr;
    if (it == faces.end()) {
      if (FT_New_Face(lib, path.c_str(), 0, &face)) throw std::runtime_error("cannot open font " + path);
      faces[path] = face;
    } else {
      face = it->second;
    }
    // Set on every call, not just on opening, because the cached face may still have the size of
    // an earlier request. Width 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    return face;
  }
};

FaceCache& Cache() {
  thread_local FaceCache cache;
  return cache;
}

struct Line {
  std::u32string text;
  float width = 0;
};

// Splits at plain blanks only. Runs of blanks and blanks at either end give no empty words, so
// wrapped text loses extra spacing.
std::vector<std::u32string> SplitWords(const std::u32string& s) {
  std::vector<std::u32string> out;
  std::u32string cur;
  for (char32_t c : s) {
    if (c == U' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Breaks the text at "|" and, with wrap on, fills lines greedily: a word joins the current line
// while the measured width stays within box.w. Without wrap a paragraph stays whole, blanks
// included. An empty paragraph still gives a line, so "a||b" yields three and an empty text yields
// one.
std::vector<Line> Layout(const TextBox& box, int size, const std::u32string& text) {
  std::vector<Line> lines;
  std::u32string para;
  auto flush = [&](const std::u32string& p) {
    if (!box.wrap) {
      lines.push_back({p, TextWidth(box.face, size, p)});
      return;
    }
    Line cur;
    for (const std::u32string& word : SplitWords(p)) {
      std::u32string tryText = cur.text.empty() ? word : cur.text + U" " + word;
      float tw = TextWidth(box.face, size, tryText);
      // The second test keeps a word that is wider than the box on a line of its own instead of
      // pushing an empty line before it. That line's excess width is what makes DrawTextBox try a
      // smaller size.
      if (tw > box.w && !cur.text.empty()) {
        lines.push_back(cur);
        cur = {word, TextWidth(box.face, size, word)};
      } else {
        cur = {tryText, tw};
      }
    }
    lines.push_back(cur);
  };
  for (char32_t c : text) {
    if (c == U'|') {
      flush(para);
      para.clear();
    } else {
      para += c;
    }
  }
  flush(para);
  return lines;
}

}  // namespace

// RenderGlyph's cache key holds the face name but not the folder, so glyphs rendered before a
// change of folder stay as they were.
void SetFontFolder(const std::string& folder) { g_fontFolder = folder; }

std::string FontPath(const std::string& face) {
  static const std::map<std::string, std::string> names = {
      {"sans", "DejaVuSansCondensed-Bold.ttf"}, {"serif", "DejaVuSerifCondensed.ttf"},
      {"sansbook", "DejaVuSans.ttf"},           {"serifbold", "DejaVuSerifCondensed-Bold.ttf"},
      {"hand", "DejaVuSerifCondensed-Italic.ttf"}, {"sansbold", "DejaVuSans-Bold.ttf"},
  };
  // A name outside the table is taken as a file name within the font folder. Nothing checks here
  // that the file exists; FaceCache::Get throws when it cannot open it.
  auto it = names.find(face);
  return g_fontFolder + "/" + (it == names.end() ? face : it->second);
}

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces, or -1 for a byte that cannot
    // start a character.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For the bytes C3 A9, n is 1, C3 & 1F gives 3,
    // and (3 << 6) | 29 gives E9.
    char32_t v = n == 0 ? c : c & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) ok = false;
      v = (v << 6) | (d & 0x3F);
    }
    out += ok ? v : U'\uFFFD';
    // After a bad sequence only the lead byte is skipped, so a valid character starting right
    // behind it is still decoded.
    i += ok ? n + 1 : 1;
  }
  return out;
}

namespace {
GlyphBitmap RenderGlyphUncached(const std::string& faceName, int size, char32_t code) {
  GlyphBitmap g;
  FT_Face face = Cache().Get(FontPath(faceName), size);
  FT_UInt index = FT_Get_Char_Index(face, code);
  // Index 0 means the face lacks the character. The empty glyph has advance 0, so it draws nothing
  // and takes no width.
  if (index == 0) return g;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) {
    return g;
  }
  FT_GlyphSlot slot = face->glyph;
  g.exists = true;
  g.width = static_cast<int>(slot->bitmap.width);
  g.rows = static_cast<int>(slot->bitmap.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  // FreeType gives the advance in 1/64 pixel; adding 32 rounds to the nearest pixel: 600 becomes
  // 632 >> 6 = 9.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
  for (int y = 0; y < g.rows; ++y) {
    for (int x = 0; x < g.width; ++x) {
      // FreeType's rows are pitch bytes apart, which may be more than the width; the copy is
      // packed without gaps.
      g.coverage[static_cast<size_t>(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    }
  }
  return g;
}

}  // namespace

const GlyphBitmap& RenderGlyph(const std::string& faceName, int size, char32_t code) {
  // Nothing is ever erased and std::map does not move its elements, so a returned reference stays
  // valid while the thread lives, even as more glyphs are added.
  thread_local std::map<std::tuple<std::string, int, char32_t>, GlyphBitmap> cache;
  auto key = std::make_tuple(faceName, size, code);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache[key] = RenderGlyphUncached(faceName, size, code);
}

float TextWidth(const std::string& face, int size, const std::u32string& text) {
  float w = 0;
  for (char32_t c : text) w += RenderGlyph(face, size, c).advance;
  return w;
}

void DrawText(Canvas& c, const std::string& face, int size, const std::u32string& text, float x,
              float baseline, Color color) {
  // On a scaled canvas the text is rendered at the scaled size.
  float k = c.Scale();
  // Size and position are scaled and rounded separately: at scale 1.5, size 20 becomes 30 and x
  // 10.4 becomes pixel 16. The lower bound keeps a tiny size from reaching 0.
  int px = std::max(1, static_cast<int>(std::lround(size * k)));
  int pen = static_cast<int>(std::lround(x * k));
  int base = static_cast<int>(std::lround(baseline * k));
  for (char32_t ch : text) {
    const GlyphBitmap& g = RenderGlyph(face, px, ch);
    for (int y = 0; y < g.rows; ++y) {
      for (int xx = 0; xx < g.width; ++xx) {
        float cov = g.coverage[static_cast<size_t>(y) * g.width + xx] / 255.f;
        c.Blend(pen + g.left + xx, base - g.top + y, color, cov);
      }
    }
    pen += g.advance;
  }
}

int DrawTextBox(Canvas& c, const TextBox& box, const std::string& utf8) {
  std::u32string text = DecodeUtf8(utf8);
  int size = box.size;
  std::vector<Line> lines;
  // Each smaller size is laid out afresh, since narrower words may need fewer lines. Two lines at
  // gap 1.2 in a box 62 high need 62.4 at size 26 but about 60 at 25, so 25 is used if the width
  // fits too. At minSize the loop ends even when the text is still too big.
  for (;; --size) {
    lines = Layout(box, size, text);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    float height = size * box.lineGap * lines.size();
    if ((widest <= box.w && height <= box.h) || size <= box.minSize) break;
  }
  float step = size * box.lineGap;
  float total = step * lines.size();
  // Text that is still too tall at minSize makes the offset negative and spills equally above and
  // below.
  float top = box.middle ? box.y + (box.h - total) / 2 : box.y;
  // DejaVu's ascent is about 0.93 em; centre the ink of a line in its step.
  float ascent = size * 0.76f + (step - size) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = box.x;
    if (box.align == Align::Center) x = box.x + (box.w - lines[i].width) / 2;
    if (box.align == Align::Right) x = box.x + box.w - lines[i].width;
    DrawText(c, box.face, size, lines[i].text, x, top + step * i + ascent, box.color);
  }
  return size;
}
