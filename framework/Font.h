#pragma once
// Bitmap fonts: a glyph table (a font resource) maps every UTF-16 code unit
// to a rectangle on one of the font's page pictures, the resources named
// "<table name>/NN". A page becomes an engine texture when a character on
// it is first drawn (main thread only) and is dropped again by Unload.
//
// Table layout, little-endian: glyph count n (4 bytes), then n records of
// 16 bytes: code (4), page (4), x, y, width, height (2 each).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameEngine.h"
#include "engine/Sprite.h"
#include "framework/WString.h"

class CLResource;

struct CLFontGlyph {
  bool defined = false;
  // The missing-glyph warning was written (once per code and font).
  bool warned = false;
  // A warning about this glyph's page was written; later ones are counted.
  bool pageWarned = false;
  std::uint32_t page = 0;
  std::uint16_t x = 0, y = 0, width = 0, height = 0;
};

class CLFont {
 public:
  // Pages beyond this are refused: the number sizes the page lists.
  static constexpr std::uint32_t MaxPages = 1024;

  CLFont();
  virtual ~CLFont();
  CLFont(const CLFont&) = delete;
  CLFont& operator=(const CLFont&) = delete;

  // The program's set-up of a font: spacing 0, every glyph cleared, joins
  // FontRegistry, marked loaded (so a missing table only warns per
  // character), then Load.
  void Setup(const WString& name);
  void Load(const WString& name);
  void LoadFromResource(CLResource* resource);

  // Draws with the first glyph's top-left corner at (x, y). colour is
  // 0x00BBGGRR; alpha applies to every glyph.
  void DrawString(const WString& text, float scale, float x, float y, std::uint8_t alpha,
                  std::uint32_t color);
  // The advance of the text: (width + spacing) times scale per defined glyph.
  float GetStringWidth(const WString& text, float scale);
  // Makes every page's texture now (main thread), so that no first draw of
  // a character waits on decoding its page. Pages already made stay.
  void LoadPages();
  // Frees the page textures and sprites; they load again at their next use.
  void Unload();

  bool loaded = false;
  int spacing = 0;

  const CLFontGlyph& Glyph(char16_t code) const { return glyphs[code]; }
  std::size_t PageSlots() const { return pageTextures.size(); }
  TextureHandle PageTexture(std::uint32_t page) const {
    return page < pageTextures.size() ? pageTextures[page] : 0;
  }
  CLResource* GetResource() const { return resource; }
  // Warnings not written again after their first time.
  int RepeatedWarnings() const { return repeatedWarnings; }

 private:
  // False (with the warning given or counted) when page p cannot draw.
  bool PreparePage(CLFontGlyph& glyph);
  void WarnPage(CLFontGlyph& glyph, const WString& message);
  // Warns once per code; true when defined.
  bool CheckDefined(char16_t code, const char16_t* format);
  WString ResourceName() const;
  WString PageName(std::uint32_t p) const;

  std::array<CLFontGlyph, 65536> glyphs{};
  std::vector<TextureHandle> pageTextures;
  std::vector<std::unique_ptr<hgeSprite>> pageSprites;
  CLResource* resource = nullptr;
  int repeatedWarnings = 0;
};

// The fonts whose pages the engine frees when its loop ends.
extern std::vector<CLFont*> FontRegistry;

// The game's three fonts, set up by the program entry.
extern CLFont StyloFont;
extern CLFont GabriolaFont;
extern CLFont GabriolaHlFont;

// Unloads the pages of every font in FontRegistry.
void UnloadAllFonts();
