/*
 * Turns PNG or JPEG bytes in memory into 32-bit pixels, or reports only their size.
 * DetectImageKind picks the format from the leading bytes, and RunPng or RunJpeg then does the
 * work for both jobs: a null target stops after the header, a real one also receives the pixels.
 * The size is checked before pixel memory is taken. Fatal library errors jump back into those two
 * functions and become false, while a failed allocation is thrown through them and caught in
 * DecodeImage.
 */
#include "engine/render/ImageDecoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

// Both libraries report fatal errors by longjmp. The functions that call
// setjmp keep only plain locals; every object with a destructor lives in
// the caller, so no destructor is ever skipped.

namespace {

constexpr unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Each channel must already be 0 to 255, as nothing is masked: (0xFF, 0x12, 0x34, 0x56) gives
// 0xFF123456.
uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// ---- PNG ----

struct PngSource {
  const unsigned char* data;
  size_t size;
  size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // Compared with what is left, because pos + count could wrap. At pos 90 of 100 bytes, a request
  // for 11 ends in png_error, which does not return.
  if (count > src->size - src->pos) png_error(png, "truncated");
  std::memcpy(out, src->data + src->pos, count);
  src->pos += count;
}

void PngSilentWarning(png_structp, png_const_charp) {}
// libpng requires that an error handler never returns; the jump lands at the setjmp in RunPng.
[[noreturn]] void PngErrorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

// Row storage that the decoding step fills; owned by the caller.
struct PngTarget {
  std::vector<unsigned char> rgba;
  // Pointers into rgba, so they hold only while rgba is not resized.
  std::vector<png_bytep> rows;
};

png_structp NewPngReader() {
  return png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngSilentWarning);
}

// Reads the chunks up to the pixel data. With `target`, also decodes the
// pixels into it as RGBA bytes. Without it, a valid header is enough: what
// follows it may be missing or damaged.
bool RunPng(const unsigned char* data, size_t size, PngHeader& header, PngTarget* target) {
  png_structp png = NewPngReader();
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource src{data, size, 0};
  // libpng errors land here. When only the size is wanted, it is taken from whatever was parsed
  // before the error; if the header was never reached, both sides are 0 and ImageSizeAllowed
  // refuses them.
  if (setjmp(png_jmpbuf(png))) {
    bool headerRead = false;
    if (!target) {
      header.width = png_get_image_width(png, info);
      header.height = png_get_image_height(png, info);
      headerRead = ImageSizeAllowed(header.width, header.height);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return headerRead;
  }
  png_set_user_limits(png, MaxImageSide, MaxImageSide);
  png_set_read_fn(png, &src, PngRead);
  png_read_info(png, info);
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  // The limits set above cap only the sides. This adds the cap on the pixel count: 8192 by 8192
  // passes the first and fails here.
  if (!ImageSizeAllowed(header.width, header.height)) png_error(png, "too large");
  if (target) {
    png_set_expand(png);  // palette -> RGB, low-bit grey -> 8 bits, tRNS -> alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The info now describes the converted rows, which must be four bytes per pixel (40 for a
    // width of 10), or the row pointers below would be spaced wrongly.
    if (png_get_rowbytes(png, info) != size_t{header.width} * 4) png_error(png, "unexpected layout");
    // Growing the caller's vectors cannot longjmp; an allocation failure
    // throws past the png struct, so release it first on that path.
    try {
      target->rgba.resize(size_t{header.width} * header.height * 4);
      target->rows.resize(header.height);
    } catch (...) {
      png_destroy_read_struct(&png, &info, nullptr);
      throw;
    }
    for (png_uint_32 y = 0; y < header.height; ++y)
      target->rows[y] = target->rgba.data() + size_t{y} * header.width * 4;
    png_read_image(png, target->rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool DecodePng(const unsigned char* data, size_t size, DecodedImage& out) {
  PngHeader header;
  PngTarget target;
  if (!RunPng(data, size, header, &target)) return false;
  out.width = static_cast<int>(header.width);
  out.height = static_cast<int>(header.height);
  // The RGBA bytes are still held here, so a picture at the pixel cap needs 64 MiB twice.
  out.pixels.resize(size_t{header.width} * header.height);
  const unsigned char* p = target.rgba.data();
  for (uint32_t& px : out.pixels) {
    // libpng delivers R, G, B, A in byte order, so 10 20 30 FF (hex) becomes 0xFF102030.
    px = PackArgb(p[3], p[0], p[1], p[2]);
    p += 4;
  }
  return true;
}

// ---- JPEG ----

struct JpegError {
  // Must stay the first member: JpegErrorExit casts the library's pointer to mgr back to the whole
  // JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegSilentMessage(j_common_ptr) {}

struct JpegTarget {
  std::vector<unsigned char> row;
  // The caller's output, written directly; only a single RGB row is buffered in between.
  std::vector<uint32_t>* pixels;
};

// Reads the header; with `target`, decodes the pixels into it as ARGB.
bool RunJpeg(const unsigned char* data, size_t size, int& width, int& height, JpegTarget* target) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegSilentMessage;
  // Set before the decompressor is created, since creating it can already report an error.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!ImageSizeAllowed(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  width = static_cast<int>(cinfo.image_width);
  height = static_cast<int>(cinfo.image_height);
  if (target) {
    // Grey and YCbCr convert to RGB; CMYK pictures fail here and are refused.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The buffers and the row loop rely on three bytes per pixel and an unscaled picture, so both
    // are confirmed first.
    if (cinfo.output_components != 3 || static_cast<int>(cinfo.output_width) != width ||
        static_cast<int>(cinfo.output_height) != height) {
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
    try {
      target->row.resize(size_t(width) * 3);
      target->pixels->resize(size_t(width) * size_t(height));
    } catch (...) {
      // A throw bypasses the setjmp branch, so the decompressor is released here.
      jpeg_destroy_decompress(&cinfo);
      throw;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
      // Worked out before the read, because jpeg_read_scanlines advances output_scanline. At width
      // 100, scanline 2 starts at pixel 200.
      uint32_t* dst = target->pixels->data() + size_t(cinfo.output_scanline) * size_t(width);
      JSAMPROW row = target->row.data();
      jpeg_read_scanlines(&cinfo, &row, 1);
      const unsigned char* p = target->row.data();
      for (int x = 0; x < width; ++x, p += 3) dst[x] = PackArgb(0xFF, p[0], p[1], p[2]);
    }
    // A fatal error even here refuses the picture, though its rows are already decoded.
    jpeg_finish_decompress(&cinfo);
  }
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool DecodeJpeg(const unsigned char* data, size_t size, DecodedImage& out) {
  // Decoding goes straight into out.pixels, so a failure can leave it partly filled; DecodeImage
  // empties it.
  JpegTarget target{{}, &out.pixels};
  int width = 0, height = 0;
  if (!RunJpeg(data, size, width, height, &target)) return false;
  out.width = width;
  out.height = height;
  return true;
}

}  // namespace

ImageFileKind DetectImageKind(const void* bytes, size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  if (!p) return ImageFileKind::Unknown;
  if (size >= sizeof PngSignature && std::memcmp(p, PngSignature, sizeof PngSignature) == 0)
    return ImageFileKind::Png;
  if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return ImageFileKind::Jpeg;
  return ImageFileKind::Unknown;
}

bool ImageSizeAllowed(int64_t width, int64_t height) {
  // The sides are checked before the product, which therefore cannot overflow. 8192 by 2048 is
  // exactly at the pixel cap and passes; 8192 by 2049 does not.
  return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
         width * height <= MaxImagePixels;
}

bool ReadImageSize(const void* bytes, size_t size, int& width, int& height) {
  const auto* data = static_cast<const unsigned char*>(bytes);
  switch (DetectImageKind(bytes, size)) {
    case ImageFileKind::Png: {
      // A local, because RunPng may fill in the header and still fail, and the caller's values
      // must then stay untouched.
      PngHeader header;
      if (!RunPng(data, size, header, nullptr)) return false;
      width = static_cast<int>(header.width);
      height = static_cast<int>(header.height);
      return true;
    }
    case ImageFileKind::Jpeg: {
      int w = 0, h = 0;
      if (!RunJpeg(data, size, w, h, nullptr)) return false;
      width = w;
      height = h;
      return true;
    }
    case ImageFileKind::Unknown: break;
  }
  return false;
}

bool DecodeImage(const void* bytes, size_t size, DecodedImage& out) {
  const auto* data = static_cast<const unsigned char*>(bytes);
  bool ok = false;
  try {
    switch (DetectImageKind(bytes, size)) {
      case ImageFileKind::Png: ok = DecodePng(data, size, out); break;
      case ImageFileKind::Jpeg: ok = DecodeJpeg(data, size, out); break;
      case ImageFileKind::Unknown: break;
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) out = DecodedImage{};
  return ok;
}
