/*
 * Take dumps the root window as headerless RGB bytes and asks for the width separately; At finds
 * pixels from both, and gives black until Take has run.
 */
#pragma once
// A picture of the whole virtual display, read pixel by pixel.
#include <cstddef>
#include <cstdlib>
#include <string>

#include "support/Desktop.h"
#include "support/TempDir.h"

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

// One picture of the whole display.
class Screenshot {
 public:
  bool Take(const std::string& scratch) {
    const std::string file = scratch + "/shot.rgb";
    if (std::system(("import -window root -depth 8 rgb:'" + file + "' >/dev/null 2>&1").c_str()) != 0)
      return false;
    bytes_ = ReadFileBytes(file);
    width_ = std::stoi(CommandOutput("xwininfo -root | sed -n 's/.*Width: //p'"));
    // Only whole rows pass: at width 1280 the size must be a multiple of 3840.
    return width_ > 0 && bytes_.size() % (3u * width_) == 0 && !bytes_.empty();
  }
  Rgb At(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    // Without the width test, an x too large would read the next row.
    if (x < 0 || y < 0 || x >= width_ || at + 2 >= bytes_.size()) return {};
    auto u = [&](std::size_t i) { return static_cast<unsigned char>(bytes_[i]); };
    return {u(at), u(at + 1), u(at + 2)};
  }

 private:
  std::string bytes_;
  int width_ = 0;
};
