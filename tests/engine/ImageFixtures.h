/*
 * Builds the bytes of whole picture files and returns them as strings. PNG pictures are described
 * by a fixture whose rows go to the encoder as they are, and a shorter form packs 0xAARRGGBB
 * pixels into such a fixture and passes it on. JPEG pictures take a separate path that unpacks
 * pixels one scanline at a time. Nothing is shared between calls, so each result depends only on
 * its arguments.
 */
#pragma once
// Small PNG and JPEG files built in memory with libpng and libjpeg, so the
// tests can state every pixel they expect.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

struct PngFixture {
  // The caller must keep width, height, colour type, bit depth and raw in step, because the
  // encoder does not compare them.
  int width = 1;
  int height = 1;
  int colorType = PNG_COLOR_TYPE_RGBA;
  int bitDepth = 8;
  bool interlaced = false;
  // Rows exactly as the file stores them (packed, 16-bit samples big-endian).
  std::vector<uint8_t> raw;
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // tRNS for palette pictures
  bool colorKey = false;               // tRNS for grey and RGB pictures
  png_color_16 key{};
};

inline std::string EncodePng(const PngFixture& f) {
  std::string out;
  // Null error handlers leave libpng's defaults in place, and those report a failure by jumping to
  // the setjmp point below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png encode");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
               f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!f.palette.empty())
    png_set_PLTE(png, info, const_cast<png_colorp>(f.palette.data()), static_cast<int>(f.palette.size()));
  if (!f.paletteAlpha.empty())
    png_set_tRNS(png, info, const_cast<png_bytep>(f.paletteAlpha.data()),
                 static_cast<int>(f.paletteAlpha.size()), nullptr);
  if (f.colorKey) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16p>(&f.key));
  png_write_info(png, info);
  // Raw is cut into equal rows, so height must not be zero and raw must hold whole rows. A 2 by 3
  // RGBA picture has 24 bytes, giving 8 per row.
  size_t rowBytes = f.raw.size() / f.height;
  for (int y = 0; y < f.height; ++y)
    rows.push_back(const_cast<png_bytep>(f.raw.data()) + y * rowBytes);
  // Takes complete rows even for an interlaced picture, since libpng makes the Adam7 passes
  // itself.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An 8-bit RGBA picture from 0xAARRGGBB pixels.
inline std::string EncodePngArgb(int width, int height, const std::vector<uint32_t>& argb,
                                 bool interlaced = false) {
  PngFixture f;
  f.width = width;
  f.height = height;
  f.interlaced = interlaced;
  // PNG stores red, green, blue, alpha, so 0x80FF0000 becomes the bytes FF 00 00 80.
  for (uint32_t px : argb) {
    f.raw.push_back(static_cast<uint8_t>(px >> 16));
    f.raw.push_back(static_cast<uint8_t>(px >> 8));
    f.raw.push_back(static_cast<uint8_t>(px));
    f.raw.push_back(static_cast<uint8_t>(px >> 24));
  }
  return EncodePng(f);
}

// components 3 (RGB from 0x..RRGGBB) or 1 (grey from the low byte).
inline std::string EncodeJpeg(int width, int height, const std::vector<uint32_t>& rgb,
                              int components = 3, int quality = 100) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  // The library allocates and grows this buffer, and the caller owns it afterwards.
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on in_color_space, so that must be set first; the quality then overrides
  // part of them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(size_t(width) * components);
  // jpeg_write_scanlines advances next_scanline, which both picks the source row and ends the
  // loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < width; ++x) {
      uint32_t px = rgb[cinfo.next_scanline * width + x];
      if (components == 3) {
        row[x * 3] = static_cast<uint8_t>(px >> 16);
        row[x * 3 + 1] = static_cast<uint8_t>(px >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(px);
      } else {
        row[x] = static_cast<uint8_t>(px);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The size and pointer are final only after jpeg_finish_compress, and the bytes must be copied
  // before the buffer is freed.
  std::string out(reinterpret_cast<char*>(mem), memSize);
  free(mem);
  return out;
}
