#pragma once
// PNG and JPEG pictures held in memory, decoded into 32-bit pixels.
// Everything here is a pure function over the bytes it is given, so any
// thread may call it (the loading worker reads picture sizes).
#include <cstddef>
#include <cstdint>
#include <vector>

// A damaged header must not make us allocate gigabytes: pictures larger
// than this are refused before any pixel memory is taken.
constexpr int MaxImageSide = 8192;
constexpr int64_t MaxImagePixels = int64_t{4096} * 4096;

struct DecodedImage {
  int width = 0;
  int height = 0;
  // Row after row, no padding, each pixel 0xAARRGGBB (straight alpha;
  // 0xFF where the file has no alpha).
  std::vector<uint32_t> pixels;
};

enum class ImageFileKind { Unknown, Png, Jpeg };

ImageFileKind DetectImageKind(const void* bytes, size_t size);

// True when width and height are within the caps above.
bool ImageSizeAllowed(int64_t width, int64_t height);

// Reads width and height from the file's header without decoding pixels.
// False for anything that is not a readable PNG or JPEG header of an
// allowed size; width and height are then left as they were.
bool ReadImageSize(const void* bytes, size_t size, int& width, int& height);

// Decodes the whole picture at its own size. Palette, grey, 16-bit,
// transparency-chunk and interlaced PNGs come out expanded to 8-bit ARGB.
// False (and `out` emptied) on any error.
bool DecodeImage(const void* bytes, size_t size, DecodedImage& out);
