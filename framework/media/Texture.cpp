#include "framework/media/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelFormat.h"
#include "framework/loop/CLEngine.h"
#include "framework/resources/CLResource.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/SourceBytes.h"

CLTexture::~CLTexture() { Unload(); }

void CLTexture::Bind(LDataSource* newSource, std::uint32_t newType) {
  Unload();
  source = newSource;
  type = newType;
  offset = 0;
  size = newSource ? newSource->GetSize() : 0;
  // A picture that cannot be read has no size: keeping the former one
  // would stretch the next draw by a stranger's measure.
  width = 0;
  height = 0;
  SourceBytes bytes;
  int w = 0, h = 0;
  if (ReadSourceBytes(source, bytes, size) && ReadImageSize(bytes.data.get(), bytes.size, w, h) &&
      w <= UINT16_MAX && h <= UINT16_MAX) {
    width = static_cast<std::uint16_t>(w);
    height = static_cast<std::uint16_t>(h);
  }
  bound = newSource != nullptr;
  typeLogged = false;
  repeatedErrors = 0;
}

void CLTexture::LoadFromResource(const WString& name) {
  CLResource* resource = FindResource(name);
  if (!resource) {
    Log(LogWarning,
        FormatWString(u"CLTexture::LoadFromResource: Trying to load resource, which doesn't exist - %s",
                      name.c_str()));
    return;
  }
  Bind(resource->source.get(), resource->type);
}

namespace {
std::atomic<long> Decodes{0};

// The picture in the file as the engine would make it in colour.
std::unique_ptr<TexturePixels> Decode(const SourceBytes& bytes, bool bits32) {
  DecodedImage image;
  Decodes.fetch_add(1, std::memory_order_relaxed);
  if (!DecodeImage(bytes.data.get(), bytes.size, image)) return nullptr;
  return std::make_unique<TexturePixels>(MakeTexturePixels(image, bits32, false));
}

// The grey step of the engine's own creation, over pixels already made.
TexturePixels Greyed(const TexturePixels& colour) {
  TexturePixels grey = colour;
  for (std::uint32_t& px : grey.pixels32) px = GreyArgb(px);
  for (std::uint16_t& px : grey.pixels16) px = GreyR5G6B5(px);
  return grey;
}
}  // namespace

long CLTexture::DecodeCount() { return Decodes.load(); }

bool CLTexture::CanPrepare() const {
  return bound && !loaded && !pixels && !undecodable &&
         (type == ResourceImage || type == ResourceImageAlpha);
}

void CLTexture::Prepare() { PrepareTextures({this}); }

void PrepareTextures(const std::vector<CLTexture*>& textures) {
  struct Job {
    CLTexture* texture;
    SourceBytes bytes;
    std::unique_ptr<TexturePixels> pixels;
  };
  std::vector<Job> jobs;
  for (CLTexture* texture : textures) {
    if (!texture || !texture->CanPrepare()) continue;
    bool listed = false;
    for (const Job& job : jobs) listed = listed || job.texture == texture;
    if (listed) continue;
    Job job{texture, {}, nullptr};
    // Sources are read here, one after another; only the decoding runs on
    // several threads (it touches nothing but the bytes).
    if (!ReadSourceBytes(texture->source, job.bytes, texture->size)) continue;
    jobs.push_back(std::move(job));
  }
  if (jobs.empty()) return;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();)
      jobs[i].pixels = Decode(jobs[i].bytes, jobs[i].texture->type == ResourceImageAlpha);
  };
  const std::size_t helpers =
      std::min<std::size_t>({jobs.size() - 1, std::max(1u, std::thread::hardware_concurrency()) - 1, 3});
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  for (Job& job : jobs) {
    CLTexture& texture = *job.texture;
    texture.pixels = std::move(job.pixels);
    texture.undecodable = !texture.pixels;
    TextureRegistry().Add(&texture);
  }
}

TextureHandle CLTexture::MakeVersion(bool grey) {
  if (!Hge) return 0;
  if (!pixels && !undecodable) {
    SourceBytes bytes;
    if (ReadSourceBytes(source, bytes, size)) pixels = Decode(bytes, type == ResourceImageAlpha);
    undecodable = !pixels;
  }
  if (!pixels) {
    // The engine is handed the file so that it reports the failure itself.
    SourceBytes bytes;
    if (!ReadSourceBytes(source, bytes, size)) return 0;
    return Hge->Texture_LoadFromMemory(bytes.data.get(), bytes.size, type == ResourceImageAlpha,
                                       grey, false);
  }
  const TexturePixels greyPixels = grey ? Greyed(*pixels) : TexturePixels{};
  const TexturePixels& use = grey ? greyPixels : *pixels;
  const void* data = use.argb32 ? static_cast<const void*>(use.pixels32.data())
                                : static_cast<const void*>(use.pixels16.data());
  return Hge->Texture_LoadFromPixels(data, use.width, use.height, use.argb32);
}

void CLTexture::DropPixelsWhenDone() {
  if (versions[0] && versions[1]) pixels.reset();
}

void CLTexture::Initialize() {
  if (loaded) Unload();
  if (!bound) return;
  if (type != ResourceImage && type != ResourceImageAlpha) {
    if (typeLogged) {
      ++repeatedErrors;
    } else {
      Log(LogError, u"CLTexture::Initialize: Resource is not png or jpeg");
      typeLogged = true;
    }
    return;
  }
  // Bytes that are not a picture still count as loaded, with no engine
  // texture: the engine has said so once, and the texture draws nothing
  // until it is unloaded, instead of retrying (and logging) every frame.
  handle = versions[grayscale] = MakeVersion(grayscale);
  DropPixelsWhenDone();
  sprite = std::make_unique<hgeSprite>(handle, 0.0f, 0.0f, static_cast<float>(width),
                                       static_cast<float>(height));
  sprite->SetBlendMode(BlendDefault);
  sprite->SetColor(0xFFFFFFFF);
  loaded = true;
  TextureRegistry().Add(this);
}

void CLTexture::SelectGrayscale(bool value) {
  grayscale = value;
  if (!loaded || handle == 0 || handle == versions[value]) return;
  if (!versions[value]) {
    versions[value] = MakeVersion(value);
    DropPixelsWhenDone();
  }
  // The other colouring could not be made: keep drawing the one there is.
  if (versions[value]) handle = versions[value];
  sprite->SetTexture(handle);
}

void CLTexture::Unload() {
  pixels.reset();
  undecodable = false;
  if (!loaded) {
    TextureRegistry().Remove(this);
    return;
  }
  for (TextureHandle& version : versions) {
    if (HgeRunning && Hge && version) Hge->Texture_Free(version);
    version = 0;
  }
  handle = 0;
  sprite.reset();
  TextureRegistry().Remove(this);
  loaded = false;
}

void CLTexture::KeepLoaded(bool keep) {
  if (!keep) {
    if (loaded) TextureRegistry().Add(this);
    return;
  }
  if (!loaded) Initialize();
  // A change of scene unloads what the registry lists.
  TextureRegistry().Remove(this);
}

void CLTexture::Render(float x, float y, float drawWidth, float drawHeight, float rotation,
                       std::uint8_t alpha, float, float, float srcX, float srcY, float srcWidth,
                       float srcHeight) {
  if (!bound) return;
  if (!loaded) Initialize();
  if (!loaded || !sprite || handle == 0 || width == 0 || height == 0) return;

  // Only the part of the source rectangle that lies on the picture is
  // drawn, where it would have been drawn unclamped.
  const float pictureW = width, pictureH = height;
  const float left = std::clamp(srcX, 0.0f, pictureW), top = std::clamp(srcY, 0.0f, pictureH);
  const float right = std::clamp(srcX + srcWidth, 0.0f, pictureW);
  const float bottom = std::clamp(srcY + srcHeight, 0.0f, pictureH);
  if (!(right > left) || !(bottom > top)) return;
  const float hscale = drawWidth / pictureW, vscale = drawHeight / pictureH;
  // A zero scale draws nothing (the sprite would read a vertical 0 as "same
  // as horizontal").
  if (!(hscale != 0) || !(vscale != 0) || !std::isfinite(hscale) || !std::isfinite(vscale)) return;

  const float dx = (left - srcX) * hscale, dy = (top - srcY) * vscale;
  const float c = std::cos(rotation), s = std::sin(rotation);
  sprite->SetColor((static_cast<std::uint32_t>(alpha) << 24) | 0x00FFFFFF);
  sprite->SetTextureRect(left, top, right - left, bottom - top);
  sprite->Render(x + dx * c - dy * s, y + dx * s + dy * c, rotation, hscale, vscale);
}

void CLTexture::Render(CLTexture* texture, float rotation, std::uint8_t alpha, float x, float y,
                       float drawWidth, float drawHeight, float hotX, float hotY, float srcX,
                       float srcY, float srcWidth, float srcHeight) {
  if (texture)
    texture->Render(x, y, drawWidth, drawHeight, rotation, alpha, hotX, hotY, srcX, srcY, srcWidth,
                    srcHeight);
}
