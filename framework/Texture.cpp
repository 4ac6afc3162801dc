#include "framework/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ImageDecoder.h"
#include "framework/CLEngine.h"
#include "framework/CLResource.h"
#include "framework/Log.h"
#include "framework/ResourceFileRegistry.h"
#include "framework/SourceBytes.h"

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
  SourceBytes bytes;
  handle = 0;
  if (Hge && ReadSourceBytes(source, bytes, size))
    handle = Hge->Texture_LoadFromMemory(bytes.data.get(), bytes.size, type == ResourceImageAlpha, grayscale, false);
  sprite = std::make_unique<hgeSprite>(handle, 0.0f, 0.0f, static_cast<float>(width),
                                       static_cast<float>(height));
  sprite->SetBlendMode(BlendDefault);
  sprite->SetColor(0xFFFFFFFF);
  loaded = true;
  TextureRegistry().Add(this);
}

void CLTexture::Unload() {
  if (!loaded) return;
  if (HgeRunning && Hge && handle) Hge->Texture_Free(handle);
  handle = 0;
  sprite.reset();
  TextureRegistry().Remove(this);
  loaded = false;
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
