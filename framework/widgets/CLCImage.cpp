/*
 * Holds a borrowed texture pointer and passes the component's rectangle and alpha to it when
 * drawing. SetTexture also resets size, alpha, rotation and source, while SetTexturePointer swaps
 * the picture and leaves all of that alone.
 */
#include "framework/widgets/CLCImage.h"

void CLCImage::Initialize() { CLComponent::Initialize(); }

void CLCImage::InitializeWithTexture(CLTexture* texture) {
  SetTexture(texture);
  CLComponent::Initialize();
}

void CLCImage::Free() {
  CLComponent::Free();
  // The texture itself is left untouched; a later Initialize does not bring the pointer back, so
  // the owner has to set it again.
  texture_ = nullptr;
}

void CLCImage::SetTexture(CLTexture* texture) {
  texture_ = texture;
  if (!texture) return;
  const float w = texture->GetWidth(), h = texture->GetHeight();
  SetSize(w, h);
  SetAlpha(255);
  rotation = 0;
  srcX = 0;
  srcY = 0;
  srcWidth = w;
  srcHeight = h;
  hotX = w / 2;
  hotY = h / 2;
}

void CLCImage::SetTexturePointer(CLTexture* texture) { texture_ = texture; }
CLTexture* CLCImage::GetTexture() { return texture_; }
void CLCImage::EnableGrayscale() { grayscale_ = true; }
void CLCImage::DisableGrayscale() { grayscale_ = false; }

void CLCImage::Draw() {
  CLComponent::Draw();
  if (!texture_) return;
  // Images that share a texture but differ in grey switch between its two
  // colourings, each made once.
  if (texture_->IsGrayscale() != grayscale_) texture_->SelectGrayscale(grayscale_);
  texture_->Render(x_, y_, width_, height_, rotation, GetAlpha(), hotX, hotY, srcX, srcY, srcWidth,
                   srcHeight);
}

void CLCImage::CollectTextures(std::vector<CLTexture*>& out) {
  if (texture_) out.push_back(texture_);
}

bool CLCImage::Pause() {
  const bool paused = CLComponent::Pause();
  // Skipped when the component refused to pause, so a picture still in use keeps its resources.
  if (paused && texture_) texture_->Unload();
  return paused;
}
