#pragma once
// The generated content set as the game reads it: both packs through the
// game's block reader (every block), and Config.xml through CLXMLConfig.
// The build makes the set into <build>/run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "framework/resources/LNonCachedFile.h"
#include "framework/resources/ResourcePackFormat.h"
#include "framework/base/WString.h"
#include "framework/resources/XMLConfig.h"

namespace content_test {

namespace fs = std::filesystem;

inline const fs::path RunDir = fs::path(ZEMRIKU_BINARY_DIR) / "run";
inline const fs::path StageDir = fs::path(ZEMRIKU_BINARY_DIR) / "content-stage";
inline const fs::path SourceDir = ZEMRIKU_SOURCE_DIR;

struct Resource {
  std::string pack;  // "main" or "locale"
  uint32_t block = 0;
  uint32_t type = 0;
  std::string bytes;
};

struct Pack {
  uint32_t blockCount = 0;
  std::vector<std::vector<std::string>> names;  // per block, in directory order
};

// Returns void because the ASSERT macros leave a function with a plain return. The loop knows no
// count beforehand: NoSuchBlock ends it, and any other status but Ok fails.
inline void ReadPack(const fs::path& path, const std::string& label, Pack& pack, std::multimap<std::string, Resource>& all) {
  LNonCachedFile file;
  ASSERT_TRUE(file.Open(Utf8ToWString(path.string()), LNonCachedFile::ModeRead)) << path;
  for (uint32_t index = 0;; ++index) {
    PackBlock block;
    PackBlockStatus status = ReadPackBlock(file, index, block);
    if (status == PackBlockStatus::NoSuchBlock) break;
    ASSERT_EQ(status, PackBlockStatus::Ok) << path << " block " << index << ": " << WStringToUtf8(block.problem);
    pack.blockCount = block.blockCount;
    WString problem;
    std::vector<std::string> names;
    for (const PackDirectoryEntry& e : ReadPackDirectory(block, &problem)) {
      ASSERT_TRUE(PackEntryFitsData(block, e));
      std::string name = NarrowString(e.name);
      names.push_back(name);
      // The entry was checked against the block just before, as this address relies on it. The
      // bytes are copied because block ends with this pass of the loop.
      const char* data = reinterpret_cast<const char*>(block.inflated.get()) + block.dataOffset + e.offset;
      all.emplace(name, Resource{label, index, e.type, std::string(data, e.size)});
    }
    ASSERT_TRUE(problem.empty()) << WStringToUtf8(problem);
    pack.names.push_back(names);
  }
}

// The whole set, read once per test process.
struct ContentSet {
  Pack main, locale;
  std::multimap<std::string, Resource> all;
  bool configOk = false;

  static const ContentSet& Get() {
    static ContentSet set = [] {
      ContentSet s;
      ReadPack(RunDir / "Zemriku.pak", "main", s.main, s.all);
      ReadPack(RunDir / "English.pak", "locale", s.locale, s.all);
      s.configOk = CLXMLConfig::Initialize(Utf8ToWString((RunDir / "Config.xml").string()));
      return s;
    }();
    return set;
  }
  // Null when the name is absent; otherwise the pointer stays valid as long as the set does.
  const Resource* Find(const std::string& name) const {
    auto it = all.find(name);
    return it == all.end() ? nullptr : &it->second;
  }
  bool HasVoices() const { return Find("/Epigraph/Pre") != nullptr; }
};

inline uint32_t Word(const std::string& s, size_t at) {
  return PackWord(reinterpret_cast<const uint8_t*>(s.data()) + at);
}
// Low byte first: 0x34 0x12 gives 0x1234. The casts to uint8_t keep bytes of 0x80 and above from
// being sign-extended. The caller must make sure that at + 1 is inside the string.
inline uint16_t Half(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}

// One record of a font's glyph table.
struct Glyph {
  uint32_t code, page;
  uint16_t x, y, w, h;
};

inline std::vector<Glyph> ReadFontTable(const std::string& bytes) {
  std::vector<Glyph> out;
  if (bytes.size() < 4) return out;
  uint32_t n = Word(bytes, 0);
  if (bytes.size() != 4 + 16ull * n) return out;
  for (uint32_t i = 0; i < n; ++i) {
    size_t at = 4 + 16 * i;
    out.push_back({Word(bytes, at), Word(bytes, at + 4), Half(bytes, at + 8), Half(bytes, at + 10),
                   Half(bytes, at + 12), Half(bytes, at + 14)});
  }
  return out;
}

// A picture of the set decoded by the engine; empty when the set lacks it.
inline DecodedImage Picture(const std::string& name) {
  DecodedImage img;
  const Resource* r = ContentSet::Get().Find(name);
  if (r) DecodeImage(r->bytes.data(), r->bytes.size(), img);
  return img;
}

// Brightness of a pixel as black text sees it: transparent counts as dark.
inline double Luma(const DecodedImage& img, int x, int y) {
  uint32_t p = img.pixels[static_cast<size_t>(y) * img.width + x];
  double a = (p >> 24) / 255.0;
  return (0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF)) * a;
}

// Share of pixels in a rectangle that are light and (for pictures with
// alpha) solid enough that black text on them reads.
inline double LightShare(const DecodedImage& img, int x, int y, int w, int h) {
  int light = 0, total = 0;
  for (int yy = y; yy < y + h && yy < img.height; yy += 2) {
    for (int xx = x; xx < x + w && xx < img.width; xx += 2) {
      ++total;
      if (Luma(img, xx, yy) >= 150) ++light;
    }
  }
  return total ? static_cast<double>(light) / total : 0;
}

}  // namespace content_test
