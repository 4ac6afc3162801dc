/*
 * Reads a glyph table into a fixed array indexed by character code, then draws and measures text
 * from that array. Setup has to run first, since drawing, measuring, preloading and unloading do
 * nothing until it sets the loaded flag. Drawing passes each glyph through two gates, one for a
 * defined code and one for a usable page, and the second builds the page's texture and sprite on
 * demand. The two page lists share one index and length, and a sprite in its slot means that page
 * has been tried. Problems are logged once per glyph and then only counted.
 */
#include "framework/Font.h"

#include <algorithm>

#include "framework/CLEngine.h"
#include "framework/CLResource.h"
#include "framework/Log.h"
#include "framework/ResourceFileRegistry.h"
#include "framework/SourceBytes.h"

namespace {
constexpr std::uint32_t HeaderSize = 4;
constexpr std::uint32_t RecordSize = 16;
// Page names are formatted into a buffer of this many units in the
// original layout; longer ones are cut.
constexpr std::size_t MaxPageNameLength = 511;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. Bytes 41 00
// 01 00 (hex) give 0x00010041. The casts keep the top byte from being shifted into the sign bit of
// an int.
std::uint32_t Word(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Half(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

CLFont::CLFont() = default;
CLFont::~CLFont() {
  // Only the lists' storage goes; page textures are the engine's to free
  // (Unload). A font that goes away leaves no dangling entry behind.
  auto it = std::find(FontRegistry.begin(), FontRegistry.end(), this);
  if (it != FontRegistry.end()) FontRegistry.erase(it);
}

WString CLFont::ResourceName() const { return resource ? resource->GetName() : WString(); }

void CLFont::Setup(const WString& name) {
  spacing = 0;
  glyphs.fill(CLFontGlyph{});
  // Setup may run again on the same font. A second entry would outlive it, because the destructor
  // erases just one.
  if (std::find(FontRegistry.begin(), FontRegistry.end(), this) == FontRegistry.end())
    FontRegistry.push_back(this);
  loaded = true;
  Load(name);
}

void CLFont::Load(const WString& name) {
  CLResource* found = FindResource(name);
  if (!found) {
    Log(LogWarning,
        FormatWString(u"CLFont::LoadFromResource: Trying to load resource '%s', which doesn't exist",
                      name.c_str()));
    return;
  }
  LoadFromResource(found);
}

// Adds to the glyphs already there rather than clearing them: a later record for the same code
// replaces the earlier rectangle and page, and codes the table does not name keep what they had.
void CLFont::LoadFromResource(CLResource* table) {
  if (!table) return;
  if (table->type != ResourceFont) {
    Log(LogWarning, FormatWString(u"CLFont::LoadFromResource: Resource '%s' is not a font",
                                  table->GetName().c_str()));
    return;
  }
  // Set before the bytes are read, so page names and warnings use this table's name even if
  // reading fails.
  resource = table;
  SourceBytes bytes;
  if (!ReadSourceBytes(table->source.get(), bytes) || bytes.size < HeaderSize) {
    Log(LogWarning, FormatWString(u"CLFont::LoadFromResource: Resource '%s' holds no glyph count",
                                  table->GetName().c_str()));
    return;
  }
  // The count comes from the file: read no record past its bytes.
  const std::uint32_t claimed = Word(bytes.data.get());
  // The size check above keeps this subtraction from wrapping. A 40-byte table holds (40 - 4) / 16
  // = 2 records and its last 4 bytes are ignored; if it claims 10, only 2 are read.
  const std::uint32_t present = (bytes.size - HeaderSize) / RecordSize;
  const std::uint32_t count = std::min(claimed, present);
  if (claimed > present)
    Log(LogWarning,
        FormatWString(u"CLFont::LoadFromResource: Resource '%s' claims %u symbols but holds %u",
                      table->GetName().c_str(), claimed, present));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* record = bytes.data.get() + HeaderSize + i * RecordSize;
    const std::uint32_t code = Word(record);
    const std::uint32_t page = Word(record + 4);
    // The array has 65536 slots, so a larger code would index past its end. Only this record is
    // dropped; the loop goes on.
    if (code > 0xFFFF) {
      Log(LogWarning, FormatWString(u"CLFont::LoadFromResource: Symbol code %d is too large",
                                    static_cast<int>(code)));
      continue;
    }
    if (page >= MaxPages) {
      Log(LogWarning, FormatWString(u"CLFont::LoadFromResource: Page %u of symbol %04d is too large",
                                    page, static_cast<int>(code)));
      continue;
    }
    CLFontGlyph& glyph = glyphs[code];
    glyph.defined = true;
    glyph.page = page;
    glyph.x = Half(record + 8);
    glyph.y = Half(record + 10);
    glyph.width = Half(record + 12);
    glyph.height = Half(record + 14);
    // Every page a record names gets its slot, whatever order the records
    // come in.
    if (page >= pageTextures.size()) pageTextures.resize(page + 1, 0);
    // Grown together with pageTextures to keep both lists the same length. If the first record
    // names page 3, slots 0 to 3 appear, all empty.
    if (page >= pageSprites.size()) pageSprites.resize(page + 1);
  }
}

// Any char16_t is a valid index here. The format must take exactly one integer, the code.
bool CLFont::CheckDefined(char16_t code, const char16_t* format) {
  CLFontGlyph& glyph = glyphs[code];
  if (glyph.defined) return true;
  if (glyph.warned) {
    ++repeatedWarnings;
  } else {
    Log(LogWarning, FormatWString(format, static_cast<int>(code)));
    glyph.warned = true;
  }
  return false;
}

// The flag belongs to the glyph, not the page, so two characters on the same missing page log one
// warning each.
void CLFont::WarnPage(CLFontGlyph& glyph, const WString& message) {
  if (glyph.pageWarned) {
    ++repeatedWarnings;
    return;
  }
  Log(LogWarning, message);
  glyph.pageWarned = true;
}

WString CLFont::PageName(std::uint32_t p) const {
  WString name = FormatWString(u"%s/%02d", ResourceName().c_str(), static_cast<int>(p));
  if (name.size() > MaxPageNameLength) name.resize(MaxPageNameLength);
  return name;
}

void CLFont::LoadPages() {
  if (!loaded) return;
  for (std::uint32_t p = 0; p < pageSprites.size(); ++p) {
    // A missing page is left to warn at its first use, as before.
    if (pageSprites[p] || !FindResource(PageName(p))) continue;
    // PreparePage needs only a page number and a place for the warning flag, so a temporary glyph
    // leaves the real ones unmarked.
    CLFontGlyph probe;
    probe.page = p;
    PreparePage(probe);
  }
}

bool CLFont::PreparePage(CLFontGlyph& glyph) {
  const std::uint32_t p = glyph.page;
  if (p >= pageSprites.size() || (!pageSprites[p] && p >= pageTextures.size())) {
    WarnPage(glyph, FormatWString(u"CLFont::DrawString:: Incorrect page id (%d) of font %s",
                                  static_cast<int>(p), ResourceName().c_str()));
    return false;
  }
  if (!pageSprites[p]) {
    if (pageTextures[p] == 0) {
      CLResource* picture = FindResource(PageName(p));
      if (!picture) {
        // Tried again at the next use: the block holding it may open later.
        WarnPage(glyph, FormatWString(u"CLFont::DrawString:: Can't load page %d texture of font %s",
                                      static_cast<int>(p), ResourceName().c_str()));
        return false;
      }
      SourceBytes bytes;
      // Without an engine or readable bytes the handle stays 0, and the sprite below is still
      // made, with zero size, to mark the page as tried. The first flag asks for alpha, as
      // CLTexture passes it.
      if (Hge && ReadSourceBytes(picture->source.get(), bytes))
        pageTextures[p] = Hge->Texture_LoadFromMemory(bytes.data.get(), bytes.size, true, false, false);
    }
    const TextureHandle texture = pageTextures[p];
    const float w = texture && Hge ? static_cast<float>(Hge->Texture_GetWidth(texture)) : 0.0f;
    const float h = texture && Hge ? static_cast<float>(Hge->Texture_GetHeight(texture)) : 0.0f;
    pageSprites[p] = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, w, h);
    pageSprites[p]->SetBlendMode(BlendDefault);
    pageSprites[p]->SetColor(0xFFFFFFFF);
  }
  // A page the engine could not make keeps its empty sprite until Unload
  // (no retry every frame) and draws nothing: its quads would be solid.
  return pageSprites[p]->GetTexture() != 0;
}

// Undefined characters are skipped without moving the pen. For the colour, alpha 0x80 with
// 0x000080FF becomes 0x80FF8000: red and blue trade places, green stays.
void CLFont::DrawString(const WString& text, float scale, float x, float y, std::uint8_t alpha,
                        std::uint32_t color) {
  if (!loaded) return;
  // 0x00BBGGRR in, ARGB out.
  const std::uint32_t argb = (static_cast<std::uint32_t>(alpha) << 24) | ((color & 0xFF) << 16) |
                             (color & 0xFF00) | ((color >> 16) & 0xFF);
  float pen = x;
  for (char16_t c : text) {
    if (!CheckDefined(c, u"CLFont::DrawString:: Symbol %04d is not initialized")) continue;
    CLFontGlyph& glyph = glyphs[c];
    // A glyph whose page cannot draw still advances the pen, so the rest of the text keeps its
    // position.
    if (PreparePage(glyph)) {
      hgeSprite& sprite = *pageSprites[glyph.page];
      const TextureHandle texture = sprite.GetTexture();
      const int pageW = Hge->Texture_GetWidth(texture), pageH = Hge->Texture_GetHeight(texture);
      // The cell as far as it lies on the page.
      const int left = std::min<int>(glyph.x, pageW), top = std::min<int>(glyph.y, pageH);
      // The sum is made as int, so two 16-bit values cannot overflow. On a page 256 wide, a cell
      // at x 250 with width 10 ends at 256: 6 columns are drawn, but the pen still moves by 10.
      const int right = std::min<int>(glyph.x + glyph.width, pageW);
      const int bottom = std::min<int>(glyph.y + glyph.height, pageH);
      if (right > left && bottom > top) {
        // All glyphs of a page share one sprite, so rectangle and colour must be set again before
        // each Render.
        sprite.SetTextureRect(static_cast<float>(left), static_cast<float>(top),
                              static_cast<float>(right - left), static_cast<float>(bottom - top));
        sprite.SetColor(argb);
        sprite.Render(pen, y, 0.0f, scale, scale);
      }
    }
    pen += static_cast<float>(glyph.width + spacing) * scale;
  }
}

float CLFont::GetStringWidth(const WString& text, float scale) {
  if (!loaded) return 0.0f;
  float width = 0.0f;
  for (char16_t c : text) {
    if (!CheckDefined(c, u"CLFont::GetStringWidth: Symbol %04d is not initialized")) continue;
    // Must match the pen step in DrawString, or measured text would not line up with drawn text.
    // Widths 10 and 8 with spacing 2 at scale 1.5 give 18 + 15 = 33; the spacing after the last
    // glyph counts too.
    width += static_cast<float>(glyphs[c].width + spacing) * scale;
  }
  return width;
}

void CLFont::Unload() {
  if (!loaded) return;
  for (TextureHandle& texture : pageTextures) {
    if (texture && HgeRunning && Hge) Hge->Texture_Free(texture);
    texture = 0;
  }
  // PreparePage takes an existing sprite as final, so they must go along with the textures. This
  // also lets failed pages be tried again. The slots, glyphs and loaded flag stay, which is what
  // allows reloading on demand.
  for (auto& sprite : pageSprites) sprite.reset();
}
