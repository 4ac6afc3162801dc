#pragma once
// The two texture pixel formats the game asks for, and the grey step that
// desaturates a picture in either of them.
#include <cstdint>
#include <vector>

#include "engine/render/ImageDecoder.h"

// 0xAARRGGBB, straight alpha -> R5G6B5 by truncation; alpha is dropped.
uint16_t ArgbToR5G6B5(uint32_t argb);

// Grey of a 32-bit pixel: (R + G + B) / 3 in integers on all three
// channels, alpha kept. (255, 0, 0, 128) -> (85, 85, 85, 128).
uint32_t GreyArgb(uint32_t argb);

// Grey of an R5G6B5 pixel: channels widened by shifting alone (no low bits
// filled in), averaged in integers, packed back. 0xF800 -> 0x528A,
// 0xFFFF -> 0xFFDF.
uint16_t GreyR5G6B5(uint16_t pixel);

// Pixels ready for upload, rows without padding.
struct TexturePixels {
  int width = 0;
  int height = 0;
  bool argb32 = false;                // false: R5G6B5
  std::vector<uint32_t> pixels32;     // when argb32
  std::vector<uint16_t> pixels16;     // otherwise
};

// Converts a decoded picture to the wanted format, greyed when asked.
TexturePixels MakeTexturePixels(const DecodedImage& image, bool argb32, bool grayscale);
