/*
 * Shows one journal page, fading it in, holding it while its voice reads, and fading it out before
 * the game scene. Begin picks picture and voice from page_; Update moves the states on by counter_
 * and the end of the voice, and input can start the fade-out early. voicePresent_ guards the voice
 * calls, because a page may have no voice.
 */
#include "game/screens/story/CSceneJournal.h"

#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"

CSceneJournal JournalScene;

void CSceneJournal::Initialize() {
  AddComponent(&image_);
  AddComponent(&hint_);
  CLScene::Initialize();
  // Resource numbers start at 1 and pages at 0, so page 0 uses Img01 and Snd01.
  for (int i = 1; i <= PageCount; ++i) pages_[i - 1].LoadFromResource(FormatWString(u"/Journal/Img%02d", i));
  hint_.SetAlignment(AlignLeft);
  hint_.SetColor(RGBColor{0, 0, 0});
  hint_.SetFont(&StyloFont);
  hint_.SetScale(0.4f);
  hint_.SetText(CLXMLConfig::GetTranslation("skip", 1));
}

void CSceneJournal::Begin() {
  if (page_ < 0 || page_ >= PageCount) {
    Log(LogWarning, FormatWString(u"CSceneJournal::Begin: No journal page %d, showing the first", page_));
    page_ = 0;
  }
  voicePresent_ = false;
  if (Hge && !Hge->Sound_IsSilent()) {
    if (CLResource* voice = FindResource(FormatWString(u"/Journal/Snd%02d", page_ + 1))) {
      voice_.InitializeFromResource(voice, false, false);
      voicePresent_ = true;
    }
  }
  image_.SetTexture(&pages_[page_]);
  image_.SetRect(0, 0, 1024, 768);
  hint_.SetRect(10, 720, 300, 40);
  CLScene::Begin();
  state_ = JournalFadeIn;
  counter_ = 0;
  nextScene_ = 0;
  image_.SetAlpha(0);
}

void CSceneJournal::Update() {
  switch (state_) {
    case JournalFadeIn:
      if (++counter_ < FadeSteps) {
        image_.SetAlpha(static_cast<std::uint8_t>(4 * counter_));
      } else {
        state_ = JournalHold;
        counter_ = 0;
        if (voicePresent_) voice_.Play();
      }
      break;
    case JournalHold:
      // Without a voice nothing ends the hold but a key or mouse button.
      if (voicePresent_ && !voice_.IsPlaying()) {
        state_ = JournalFadeOut;
        counter_ = 0;
      }
      image_.SetAlpha(255);
      break;
    case JournalFadeOut:
      // At or past the end: input in the very first step starts it there.
      if (++counter_ < FadeSteps) {
        image_.SetAlpha(static_cast<std::uint8_t>(252 - 4 * counter_));
      } else {
        if (voicePresent_) voice_.Stop();
        // Held at the end value, so further updates before the scene changes come back to this
        // branch.
        counter_ = FadeSteps;
        nextScene_ = static_cast<std::uint32_t>(SceneId::Game);
      }
      break;
  }
  CLScene::Update();
}

void CSceneJournal::OnEvent(CLEvent event) {
  if (event.type == KeyPress || event.type == MouseDown) {
    if (state_ == JournalFadeIn) {
      state_ = JournalFadeOut;
      // Mirrors the fade-in: after 10 updates of it, the fade-out takes 10 more, and the picture
      // darkens from about its present brightness.
      counter_ = FadeSteps - counter_;
    } else if (state_ == JournalHold) {
      state_ = JournalFadeOut;
      counter_ = 0;
      // The fade-out of the picture may end first; the Stop in Update then cuts the rest of the
      // sound.
      if (voicePresent_) voice_.FadeOut(2.0f);
    }
  }
  CLScene::OnEvent(event);
}
