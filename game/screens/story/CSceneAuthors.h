#pragma once
// Scene 3: the credits, pages of six lines over a background, each page
// fading in line by line, holding and fading out, the studio logo on the
// last page. They play the menu's music object, which the menu hands in,
// and always lead back to the menu.
#include <cstdint>

#include "framework/widgets/CLCImage.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Texture.h"
#include "framework/base/WString.h"

class CLSound;

enum AuthorsState : int {
  AuthorsFadeIn = 0,
  AuthorsHold = 1,
  AuthorsFadeOut = 2,
};

class CSceneAuthors : public CLScene {
 public:
  static constexpr int GroupCount = 7;
  static constexpr int LinesPerPage = 6;
  static constexpr int LineCount = GroupCount * LinesPerPage;
  // How long input holds the game up, so one press does not also reach the
  // menu that follows.
  static constexpr unsigned InputPauseMs = 500;
  using PauseFunction = void (*)(unsigned milliseconds);

  void Initialize() override;
  void Begin() override;
  void Update() override;
  void Draw() override;
  void OnEvent(CLEvent event) override;
  std::uint32_t GetId() override { return 3; }
  std::uint32_t GetNextScene() override { return nextScene_; }

  // The menu's music (not owned); null until the menu hands it in.
  void SetMusic(CLSound* music) { music_ = music; }
  CLSound* GetMusic() const { return music_; }
  // What blocks the frame loop after input (sleeping by default); null
  // restores the default.
  static void SetPauseFunction(PauseFunction pause);

  int GetPage() const { return page_; }
  int GetLastPage() const { return lastPage_; }
  AuthorsState GetState() const { return state_; }
  int GetFade() const { return fade_; }
  // The alpha line i (0 to 5) of the current page is drawn with.
  std::uint8_t LineAlpha(int i) const;
  const WString& Line(int index) const { return lines_[index]; }
  CLCImage& BackgroundImage() { return background_; }
  CLCImage& Logo() { return logo_; }

  // Where line i of a page is drawn, and how large.
  static float LineY(int i);
  static float LineScale(int i);

 private:
  std::uint32_t nextScene_ = 0;
  int page_ = 0;
  AuthorsState state_ = AuthorsFadeIn;
  int ticks_ = 0;
  int fade_ = 0;
  int lastPage_ = 0;
  CLTexture backgroundTexture_, logoTexture_;
  CLCImage background_, logo_;
  WString lines_[LineCount];
  CLSound* music_ = nullptr;
};

extern CSceneAuthors AuthorsScene;
