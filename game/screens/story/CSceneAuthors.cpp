/*
 * Runs the credits as a cycle of three states per page, driven by ticks_, which counts updates and
 * restarts at each change of state. Update turns ticks_ into the single value fade_, from which
 * LineAlpha and the logo take their own alpha with different offsets, so they appear one after
 * another. Initialize works out the last page from the loaded lines; after that page, or on input,
 * nextScene_ is set to the menu.
 */
#include "game/screens/story/CSceneAuthors.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/media/Sound.h"
#include "framework/resources/XMLConfig.h"

CSceneAuthors AuthorsScene;

namespace {
void SleepFor(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
CSceneAuthors::PauseFunction InputPause = SleepFor;

std::uint8_t Clamp(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

constexpr int FadeInSteps = 191, HoldSteps = 128, FadeOutSteps = 63;
// Below anything a line or the logo could show.
constexpr int FadeGone = -1000;
}  // namespace

void CSceneAuthors::SetPauseFunction(PauseFunction pause) { InputPause = pause ? pause : SleepFor; }

float CSceneAuthors::LineY(int i) {
  static constexpr float Y[LinesPerPage] = {230, 280, 385, 420, 455, 490};
  return Y[i];
}

float CSceneAuthors::LineScale(int i) { return i == 1 ? 1.0f : 0.6f; }

void CSceneAuthors::Initialize() {
  lastPage_ = 0;
  for (int g = 0; g < GroupCount; ++g) {
    const std::string key = "author" + std::to_string(g);
    for (int i = 0; i < LinesPerPage; ++i) {
      WString& line = lines_[LinesPerPage * g + i];
      line = CLXMLConfig::GetTranslation(key.c_str(), i);
      // A group counts only if it has text beyond its first line. The last page follows the last
      // such group: if that is group 3, lastPage_ is 4. With no such group, page 0 is the logo
      // page.
      if (i > 0 && !line.empty()) lastPage_ = g + 1;
    }
  }
  AddComponent(&background_);
  AddComponent(&logo_);
  CLScene::Initialize();
  backgroundTexture_.LoadFromResource(u"/Background");
  logoTexture_.LoadFromResource(u"/Authors/Sonavell");
}

void CSceneAuthors::Begin() {
  nextScene_ = 0;
  page_ = 0;
  state_ = AuthorsFadeIn;
  ticks_ = 0;
  fade_ = FadeGone;
  background_.SetTexture(&backgroundTexture_);
  background_.SetPosition(0, 0);
  logo_.SetTexture(&logoTexture_);
  logo_.SetPosition(127, 300);
  // Music that is still playing goes on without a restart.
  if (music_ && !music_->IsPlaying()) music_->Play();
  CLScene::Begin();
}

void CSceneAuthors::Update() {
  ++ticks_;
  switch (state_) {
    case AuthorsFadeIn:
      fade_ = 4 * ticks_ - 384;
      if (ticks_ >= FadeInSteps) {
        fade_ = 255;
        state_ = AuthorsHold;
        ticks_ = 0;
      }
      break;
    case AuthorsHold:
      if (ticks_ >= HoldSteps) {
        state_ = AuthorsFadeOut;
        ticks_ = 0;
      }
      break;
    case AuthorsFadeOut:
      fade_ = 255 - 4 * ticks_;
      if (ticks_ >= FadeOutSteps) {
        fade_ = FadeGone;
        ticks_ = 0;
        state_ = AuthorsFadeIn;
        if (page_ >= lastPage_) nextScene_ = static_cast<std::uint32_t>(SceneId::Menu);
        else ++page_;
      }
      break;
  }
  // The fade-in value is left unclamped because its negative part is what holds back the later
  // lines.
  if (state_ != AuthorsFadeIn) fade_ = std::clamp(fade_, 0, 255);
  logo_.SetVisible(page_ == lastPage_);
  // In the fade-in this is 4 * ticks_ - 128, so the logo starts after 32 updates and is opaque
  // after 96.
  logo_.SetAlpha(state_ == AuthorsFadeIn ? Clamp(fade_ + 256) : 255);
  CLScene::Update();
}

std::uint8_t CSceneAuthors::LineAlpha(int i) const {
  return state_ == AuthorsFadeIn ? Clamp(fade_ + 384 - 64 * i) : Clamp(fade_);
}

void CSceneAuthors::Draw() {
  CLScene::Draw();
  for (int i = 0; i < LinesPerPage; ++i) {
    // A logo page after the last group has no lines of its own.
    const int index = LinesPerPage * page_ + i;
    if (index >= LineCount || lines_[index].empty()) continue;
    const float scale = LineScale(i);
    const float width = StyloFont.GetStringWidth(lines_[index], scale);
    StyloFont.DrawString(lines_[index], scale, (1024 - width) / 2, LineY(i), LineAlpha(i), 0);
  }
}

void CSceneAuthors::OnEvent(CLEvent event) {
  if (event.type != KeyPress && event.type != MouseDown) return;
  nextScene_ = static_cast<std::uint32_t>(SceneId::Menu);
  InputPause(InputPauseMs);
}
