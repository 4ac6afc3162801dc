// Feeds arbitrary bytes to the picture decoder and the header size reader:
// neither may crash, a decoded picture must be within the size cap with one
// pixel per texel, and the header reader must agree with the decoder.
#include <cstdint>
#include <cstdlib>

#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelFormat.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int w = -1, h = -1;
  const bool header = ReadImageSize(data, size, w, h);
  if (header) Check(ImageSizeAllowed(w, h));
  DecodedImage image;
  if (DecodeImage(data, size, image)) {
    Check(ImageSizeAllowed(image.width, image.height));
    Check(image.pixels.size() == size_t(image.width) * size_t(image.height));
    Check(header && w == image.width && h == image.height);
    TexturePixels px = MakeTexturePixels(image, false, true);
    Check(px.pixels16.size() == image.pixels.size());
  } else {
    Check(image.pixels.empty() && image.width == 0);
  }
  return 0;
}
