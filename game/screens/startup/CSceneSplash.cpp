#include "game/screens/startup/CSceneSplash.h"

#include <sys/stat.h>

#include "framework/loop/CLEngine.h"
#include "framework/resources/CLResource.h"
#include "framework/base/Log.h"
#include "framework/loop/SceneId.h"
#include "game/screens/startup/CSceneLoading.h"

CSceneSplash SplashScene;

namespace {
// Finds the extension anywhere in the path, in all-lower or all-upper case only; "a.Png" is bound
// without alpha.
bool NamesPng(const WString& path) {
  return path.find(u".png") != WString::npos || path.find(u".PNG") != WString::npos;
}
}  // namespace

void CSceneSplash::Initialize() {
  // The mode is set here and not in Begin, because Begin must keep the exit mode left by the
  // title.
  mode_ = SplashStartLogos;
  AddComponent(&image_);
  CLScene::Initialize();
  quit_ = false;
}

void CSceneSplash::Begin() {
  CLScene::Begin();
  logoIndex_ = 0;
  phase_ = SplashFadeIn;
  counter_ = 0;
  if (mode_ == SplashExitLogo) {
    logoCount_ = CLXMLConfig::CountSplashLogos(LogoAtEnd);
    OpenLogoFiles(LogoAtEnd);
    if (logoCount_ == 0) {
      // With no end logo the phase is finished already, so GetNextScene asks to close without a
      // picture being shown.
      Finish();
      return;
    }
  } else {
    logoCount_ = CLXMLConfig::CountSplashLogos(LogoAtStart);
    if (logoCount_ == 0) mode_ = SplashTitle;
    OpenLogoFiles(LogoAtStart);
  }
  PrepareLogo();
}

void CSceneSplash::End() {
  CloseLogoFiles();
  CLScene::End();
}

void CSceneSplash::OpenLogoFiles(LogoTime time) {
  CloseLogoFiles();
  const int count = CLXMLConfig::CountSplashLogos(time);
  for (int n = 0; n < count; ++n) {
    // The slot is added before any check, so internal, missing and refused logos hold an unopened
    // file and logoFiles_[n] still belongs to logo n.
    logoFiles_.push_back(std::make_unique<LNonCachedFile>());
    const SplashLogo logo = CLXMLConfig::GetSplashLogo(n, time);
    if (logo.kind != LogoExternal) continue;
    // A missing file is simply skipped; anything but a plain file of a
    // picture's size (a folder, a pipe, a device, a huge file) is refused
    // before it is opened, so reading it can neither block nor exhaust memory.
    struct stat st {};
    if (::stat(WStringToUtf8(logo.id).c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(MaxLogoFileSize)) {
      Log(LogWarning, FormatWString(u"CSceneSplash::Begin: Logo is not a picture file - %s",
                                    logo.id.c_str()));
      continue;
    }
    LNonCachedFile& file = *logoFiles_.back();
    // The size is asked again from the opened file, since it may have changed after stat.
    if (file.Open(logo.id, LNonCachedFile::ModeRead) && file.GetSize() > MaxLogoFileSize)
      file.Close();
  }
}

void CSceneSplash::CloseLogoFiles() {
  if (boundToFile_) {
    // The texture lets go of the file first; otherwise it would keep a pointer to a file that
    // clear destroys.
    texture_.Bind(nullptr, ResourceImage);
    boundToFile_ = false;
  }
  logoFiles_.clear();  // each file closes as it goes
}

void CSceneSplash::Finish() {
  mode_ = SplashDone;
  phase_ = SplashFinished;
  quit_ = true;
}

bool CSceneSplash::LoadLogoImage(const SplashLogo& logo) {
  // Unbinding the previous picture first means that each early return below leaves nothing bound.
  texture_.Bind(nullptr, ResourceImage);
  boundToFile_ = false;
  if (logo.kind == LogoExternal) {
    LNonCachedFile* file =
        logoIndex_ < static_cast<int>(logoFiles_.size()) ? logoFiles_[logoIndex_].get() : nullptr;
    if (!file || !file->IsOpen()) return false;
    texture_.Bind(file, NamesPng(logo.id) ? ResourceImageAlpha : ResourceImage);
    boundToFile_ = true;
  } else if (logo.id == u"Lorvane") {
    texture_.LoadFromResource(u"/Lorvane");
  } else {
    Log(LogWarning,
        FormatWString(u"CSceneSplash::LoadLogoImage: Unknown internal logo - %s", logo.id.c_str()));
    return false;
  }
  // A file can open and still hold no picture; a zero width or height counts as a failure, and the
  // caller moves on.
  if (!texture_.IsBound() || texture_.GetWidth() == 0 || texture_.GetHeight() == 0) {
    if (boundToFile_)
      Log(LogWarning, FormatWString(u"CSceneSplash::LoadLogoImage: Can't read logo picture - %s",
                                    logo.id.c_str()));
    texture_.Bind(nullptr, ResourceImage);
    boundToFile_ = false;
    return false;
  }
  image_.SetTexture(&texture_);
  return true;
}

void CSceneSplash::PrepareLogo() {
  texture_.Unload();
  if (mode_ == SplashStartLogos) {
    // Logos that cannot be shown are skipped without a fade. If logo 1 of 0 to 2 fails, the index
    // goes on to 2; if none is left, the title follows in this same call.
    while (logoIndex_ < logoCount_ &&
           !LoadLogoImage(CLXMLConfig::GetSplashLogo(logoIndex_, LogoAtStart)))
      ++logoIndex_;
    if (logoIndex_ >= logoCount_) mode_ = SplashTitle;
  } else if (mode_ == SplashExitLogo) {
    // Only the first end logo is ever shown; one that cannot be shown ends
    // the program at once, as no end logo does.
    if (!LoadLogoImage(CLXMLConfig::GetSplashLogo(logoIndex_, LogoAtEnd))) {
      Finish();
      return;
    }
  }
  if (mode_ == SplashTitle) {
    texture_.Bind(nullptr, ResourceImage);
    boundToFile_ = false;
    texture_.LoadFromResource(u"/Zemriku");
    image_.SetTexture(&texture_);
  }
  PlaceImage();
  image_.Show();
}

void CSceneSplash::PlaceImage() {
  const float width = image_.GetWidth(), height = image_.GetHeight();
  // The title is set against the right edge, logos are centred.
  const float left = mode_ == SplashTitle ? ScreenWidth - width : (ScreenWidth - width) / 2;
  image_.SetPosition(left, (ScreenHeight - height) / 2);
}

void CSceneSplash::Update() {
  // From the second step on (the first frame waits for nothing of it), the
  // loading scene's picture and font page are made, one a step.
  if (!loadingMade_ && mode_ != SplashExitLogo && ++stepsBeforeLoading_ > 1)
    loadingMade_ = LoadingScene.MakeAhead();
  switch (phase_) {
    case SplashFadeIn:
      if (counter_ < 250) {
        counter_ += 5;
      } else {
        counter_ = 0;
        phase_ = SplashHold;
      }
      break;
    case SplashHold:
      ++counter_;
      if (mode_ == SplashTitle) {
        // The title is never held: the loading scene follows at once, and
        // the next Begin of this scene is the exit.
        mode_ = SplashExitLogo;
        counter_ = 0;
        phase_ = SplashFinished;
      } else if (counter_ > 200) {
        counter_ = 254;
        phase_ = SplashFadeOut;
      }
      break;
    case SplashFadeOut:
      if (counter_ > 5) {
        counter_ -= 5;
      } else if (mode_ == SplashStartLogos) {
        if (logoIndex_ < logoCount_ - 1) ++logoIndex_;
        else mode_ = SplashTitle;
        phase_ = SplashFadeIn;
        counter_ = 0;
        PrepareLogo();
      } else if (mode_ == SplashExitLogo) {
        Finish();
      }
      break;
    case SplashFinished:
      break;
  }

  if (mode_ == SplashTitle) {
    PlaceImage();
  } else {
    const SizeF size = image_.GetSize();
    image_.SetSize(size.width + 0.2f, size.height + 0.2f);
    PlaceImage();
    image_.Show();
  }
  CLScene::Update();
}

void CSceneSplash::Draw() {
  if (mode_ == SplashDone) return;
  // Once the title has ended its counter is 0, which would draw it invisible; a pending next scene
  // therefore counts as full alpha.
  const bool full = GetNextScene() != 0 || phase_ == SplashHold;
  image_.SetAlpha(full ? 255 : static_cast<std::uint8_t>(counter_ & 0xFF));
  CLScene::Draw();
}

void CSceneSplash::OnEvent(CLEvent event) {
  // Input shortens a hold (the next step starts the fade-out) and nothing else.
  if (phase_ == SplashHold && (event.type == MouseDown || event.type == KeyPress)) counter_ = 250;
  CLScene::OnEvent(event);
}

std::uint32_t CSceneSplash::GetId() { return static_cast<std::uint32_t>(SceneId::Splash); }

std::uint32_t CSceneSplash::GetNextScene() {
  if (phase_ != SplashFinished) return 0;
  // quit_ tells the two endings apart: only Finish sets it, while the title's end leaves it false
  // and leads to loading.
  return quit_ ? SceneIdClose : static_cast<std::uint32_t>(SceneId::Loading);
}
