#pragma once
// Picture makers: a recipe names one, with its parameters; the maker draws
// the picture at the recipe's size. Makers register themselves by name.
#include <string>
#include <vector>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Recipe.h"
#include "tools/contentgen/Text.h"

struct PaintContext {
  const TextTable* words = nullptr;  // texts and picture words
  // "key:idx" from the tables; a missing pair is an error (a typo in a recipe).
  std::string Words(const std::string& ref) const;
};

using Painter = void (*)(Canvas&, const Recipe&, const PaintContext&);
const Painter* FindPainter(const std::string& name);
bool RegisterPainter(const char* name, Painter p);

#define ZEM_PAINTER(name)                                              \
  static void Paint_##name(Canvas&, const Recipe&, const PaintContext&); \
  static const bool kRegistered_##name = RegisterPainter(#name, Paint_##name); \
  static void Paint_##name([[maybe_unused]] Canvas& c, [[maybe_unused]] const Recipe& r, \
                          [[maybe_unused]] const PaintContext& ctx)

// Shared look of the set: soft outlines (a darker tone of the fill), flat
// fills with one highlight, a soft drop shadow.
Style Flat(Color fill, float lineWidth = 2.5f, float outlineShade = 0.62f);
Style FlatGrad(Color top, Color bottom, float y0, float y1, float lineWidth = 2.5f);
void Shadow(Canvas& c, const Sdf& sdf, Box b, float dx = 2, float dy = 4, float soft = 8, float alpha = 0.28f);
// A light paper card with shadow and a thin border: where black text goes.
void Card(Canvas& c, float x, float y, float w, float h, float r = 14, Color fill = ParseColor("cream"));
// A word or words in the set's display face, fitted into the box.
void Words(Canvas& c, const std::string& text, float x, float y, float w, float h, int size,
           Color color = ParseColor("ink"), Align align = Align::Center, const std::string& face = "sans");
// A display word with a soft outline around it, for titles and banners.
void BigWord(Canvas& c, const std::string& text, float x, float y, float w, float h, int size, Color fill,
             Color outline, float outlineWidth = 3, const std::string& face = "sans");
// A paper lantern hanging from a cord above it.
void Lantern(Canvas& c, float cx, float cy, float rx, float ry, Color body);
// A wooden wall from the top to floorY (boards), then a floor.
void Wall(Canvas& c, Color top, Color bottom, float floorY);
// A framed board with a light inside, for menus and panels.
void WoodFrame(Canvas& c, float x, float y, float w, float h, float border, Color inside);
// A light rounded plate behind one caption.
void Plate(Canvas& c, float x, float y, float w, float h, Color fill = ParseColor("#fffaf0"));
// A plate that comes in from the picture's right edge: a rounded left end,
// a square right end closed by its outline on the last column.
void EdgeTab(Canvas& c, float x, float y, float h, Color fill = ParseColor("#fffaf0"));
// An open book: a cover, and one light spread of paper over it whose fold
// is only a soft crease, so that rows written across it stay on light paper.
// Tabs are boxes of paper sticking out of the spread (an index tab).
void BookSpread(Canvas& c, Box cover, Box paper, float radius, const std::vector<Box>& tabs = {});
// One portion of a board ingredient ("rice", "losos", ...) filling the box.
void DrawIngredient(Canvas& c, const std::string& word, float x, float y, float w, float h);
