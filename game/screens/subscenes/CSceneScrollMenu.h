#pragma once
// The scroll with three text buttons over a paused level: the base of the
// pause subscene and of the confirmation that follows its quit button.
// Both open, step and take input alike; they differ in their id, captions
// and what the buttons do.
#include <cstdint>

#include "framework/CLCBlinkButton.h"
#include "framework/CLCImage.h"
#include "framework/CLScene.h"
#include "framework/Texture.h"

class CSceneScrollMenu : public CLScene {
 public:
  static constexpr int ButtonCount = 3;

  CSceneScrollMenu(const char* captionKey, BlinkButtonCallback callback)
      : captionKey_(captionKey), callback_(callback) {}

  void Initialize() override;
  void Begin() override;
  void Update() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetNextScene() override { return request_; }

  // Which of the three buttons this is, top first; -1 for another widget.
  int ButtonIndex(const CLCBlinkButton* button) const;
  CLCBlinkButton& Button(int i) { return buttons_[i]; }
  CLCImage& Scroll() { return scrollImage_; }
  CLCImage& Cursor() { return cursorImage_; }
  void SetRequest(std::uint32_t request) { request_ = request; }

 protected:
  // Sets the instance pointer the callback looks for.
  virtual void RegisterInstance() = 0;

 private:
  const char* captionKey_;
  BlinkButtonCallback callback_;
  std::uint32_t request_ = 0;
  CLTexture scrollTexture_;
  CLTexture cursorTexture_;
  CLCImage scrollImage_;
  CLCImage cursorImage_;
  CLCBlinkButton buttons_[ButtonCount];
};
