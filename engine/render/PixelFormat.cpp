/*
 * Converts decoded ARGB pictures to the texture format asked for, greying them on request. For
 * 16-bit textures the grey is computed from the reduced pixel, not from the original colour.
 */
#include "engine/render/PixelFormat.h"

uint16_t ArgbToR5G6B5(uint32_t argb) {
  uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  // Keeps the top 5, 6 and 5 bits: 0xFF8040 becomes 31, 32 and 8, packed as 0xFC08.
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint32_t GreyArgb(uint32_t argb) {
  uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  uint32_t grey = (r + g + b) / 3;
  return (argb & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
}

uint16_t GreyR5G6B5(uint16_t pixel) {
  uint32_t r8 = (pixel >> 11) << 3;
  uint32_t g8 = ((pixel >> 5) & 0x3F) << 2;
  uint32_t b8 = (pixel & 0x1F) << 3;
  uint32_t grey = (r8 + g8 + b8) / 3;
  return static_cast<uint16_t>(((grey >> 3) << 11) | ((grey >> 2) << 5) | (grey >> 3));
}

TexturePixels MakeTexturePixels(const DecodedImage& image, bool argb32, bool grayscale) {
  TexturePixels out;
  out.width = image.width;
  out.height = image.height;
  out.argb32 = argb32;
  if (argb32) {
    out.pixels32 = image.pixels;
    if (grayscale)
      for (uint32_t& px : out.pixels32) px = GreyArgb(px);
  } else {
    out.pixels16.reserve(image.pixels.size());
    for (uint32_t px : image.pixels) {
      // The order affects the result: 0x070707 reduces to 0x0020 and then greys to 0, while
      // greying first would leave 0x0020.
      uint16_t p16 = ArgbToR5G6B5(px);
      out.pixels16.push_back(grayscale ? GreyR5G6B5(p16) : p16);
    }
  }
  return out;
}
