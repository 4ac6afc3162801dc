#pragma once
// One picture (a CLTexture owned elsewhere) stretched to the component's
// rectangle, with the component's alpha, an optional rotation about the
// top-left corner, a source rectangle picking part of the picture and an
// optional grey rendering. The picture element of every scene and widget.
#include "framework/loop/CLComponent.h"
#include "framework/media/Texture.h"

class CLCImage : public CLComponent {
 public:
  void Initialize() override;
  void Free() override;
  // Draws whether visible or not: scenes and frames skip hidden components.
  void Draw() override;
  // Also frees the texture's engine resources; the next draw makes them again.
  bool Pause() override;
  void CollectTextures(std::vector<CLTexture*>& out) override;

  // SetTexture, then the checks and state change of Initialize.
  virtual void InitializeWithTexture(CLTexture* texture);
  // Takes the picture at its own size: width and height, alpha 255, no
  // rotation, the whole picture as source, the hot spot at its centre. Bind
  // the texture first (an unbound one has size 0). Null keeps the size and
  // source rectangle and draws nothing.
  virtual void SetTexture(CLTexture* texture);
  // Only the pointer.
  virtual void SetTexturePointer(CLTexture* texture);
  virtual CLTexture* GetTexture();
  virtual void EnableGrayscale();
  virtual void DisableGrayscale();

  bool IsGrayscale() const { return grayscale_; }

  // Set directly by owners that turn a picture or reveal part of it.
  float rotation = 0;  // radians, about (x, y)
  float hotX = 0, hotY = 0;  // handed to the texture, which ignores it
  float srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;  // picture pixels

 private:
  CLTexture* texture_ = nullptr;
  bool grayscale_ = false;
};
