/*
 * Polls the loading worker once per step and pulses the label until it is done, then publishes the
 * next scene through nextScene_. MakeAhead may run before Begin, which sets up the picture and
 * text again but leaves fontMade_ alone.
 */
#include "game/screens/startup/CSceneLoading.h"

#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"
#include "game/screens/startup/LoadingWorker.h"

CSceneLoading LoadingScene;

void CSceneLoading::Initialize() {
  AddComponent(&image_);
  AddComponent(&label_);
  CLScene::Initialize();
  label_.SetAlignment(AlignRight);
  label_.SetFont(&StyloFont);
  label_.SetScale(0.7f);
  label_.SetColor(RGBColor{0, 0, 0});
  label_.SetEffect(EffectNone, RGBColor{0, 0, 0}, 0);
  texture_.LoadFromResource(u"/Zemriku");
}

void CSceneLoading::Begin() {
  StartLoadingWorker();
  nextScene_ = 0;
  pulseDirection_ = 0;
  pulseCounter_ = 0;
  image_.SetTexture(&texture_);
  image_.SetRect(0, 0, 1024, 768);
  label_.SetText(CLXMLConfig::GetTranslation("loading", 0));
  label_.SetRect(0, 700, 1000, 68);
  CLScene::Begin();
}

void CSceneLoading::End() {
  texture_.KeepLoaded(false);
  CLScene::End();
}

bool CSceneLoading::MakeAhead() {
  // A call that has to load the picture stops there, so the font waits for the next call.
  if (!texture_.IsLoaded()) {
    texture_.KeepLoaded(true);
    return false;
  }
  if (!fontMade_) {
    StyloFont.LoadPages();
    fontMade_ = true;
  }
  return true;
}

void CSceneLoading::Update() {
  if (LoadingDone.load(std::memory_order_acquire)) {
    // The relaxed read suffices: the worker stores LoadingFailed before LoadingDone, whose acquire
    // load has just returned true.
    nextScene_ = LoadingFailed.load(std::memory_order_relaxed) ? SceneIdClose
                                                               : static_cast<std::uint32_t>(SceneId::Epigraph);
  } else {
    // After 255 the counter wraps to 0 and the direction flips, so alpha goes from 255 to 255 - 0
    // = 255 without a jump.
    if (++pulseCounter_ > 255) {
      pulseCounter_ = 0;
      pulseDirection_ ^= 1;
    }
    const auto low = static_cast<std::uint8_t>(pulseCounter_ & 0xFF);
    label_.SetAlpha(pulseDirection_ == 0 ? low : static_cast<std::uint8_t>(255 - low));
  }
  CLScene::Update();
}

std::uint32_t CSceneLoading::GetId() { return static_cast<std::uint32_t>(SceneId::Loading); }
