// The menu scene: life cycle, page machinery, the main page and navigation.
// The options page is in CSceneMenuOptions.cpp, the ways and the level map
// in CSceneMenuLevelMap.cpp.
#include "game/screens/menu/CSceneMenu.h"

#include "framework/loop/CLEngine.h"
#include "framework/loop/SceneId.h"
#include "game/rules/PlayerData.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/menu/MenuText.h"
#include "game/screens/SoftwareCursor.h"
#include "game/screens/story/CSceneAuthors.h"

CSceneMenu MenuScene;
// The widget callbacks below are plain functions and reach the scene through this pointer; until
// Initialize sets it they do nothing.
CSceneMenu* MenuSceneInstance = nullptr;

namespace {
// A page fading in from 0 by FadeStep reaches this alpha, and so takes clicks, after ten updates.
constexpr std::uint8_t ClickAlpha = 100;
constexpr int FadeStep = 10;

// The limit is tested before adding, so 250 becomes 255 and does not wrap round in eight bits. A
// full fade from 0 takes 26 steps.
void FadeIn(CLComponent& frame) {
  const int alpha = frame.GetAlpha();
  frame.SetAlpha(static_cast<std::uint8_t>(alpha >= 255 - FadeStep ? 255 : alpha + FadeStep));
}

void FadeOut(CLComponent& frame) {
  const int alpha = frame.GetAlpha();
  frame.SetAlpha(static_cast<std::uint8_t>(alpha <= FadeStep ? 0 : alpha - FadeStep));
}
}  // namespace

void MenuOnButton(CLCBlinkButton* button) {
  if (MenuSceneInstance) MenuSceneInstance->OnButton(button);
}
void MenuOnLevelButton(CLCButton* button) {
  if (MenuSceneInstance) MenuSceneInstance->SelectLevel(button);
}
void MenuOnCheckBox(CLCCheckBox* box, bool checked) {
  if (MenuSceneInstance) MenuSceneInstance->OnCheckBox(box, checked);
}
void MenuOnSlider(CLCSlider* slider, int value) {
  if (MenuSceneInstance) MenuSceneInstance->OnSlider(slider, value);
}

std::uint32_t CSceneMenu::GetId() { return static_cast<std::uint32_t>(SceneId::Menu); }

CCMenuPageFrame* CSceneMenu::FrameOf(MenuPage page) {
  switch (page) {
    case MenuPage::Main: return &mainFrame_;
    case MenuPage::Options: return &optionsFrame_;
    case MenuPage::Way: return &wayFrame_;
    case MenuPage::Level: return &levelFrame_;
    case MenuPage::None: break;
  }
  return nullptr;
}

// Page None has no frame; the main frame stands in so that the reference is valid for every page
// value.
CLCFrame& CSceneMenu::PageFrame(MenuPage page) {
  CCMenuPageFrame* frame = FrameOf(page);
  return frame ? *frame : mainFrame_;
}

bool CSceneMenu::TakesClicks(MenuPage page) {
  CCMenuPageFrame* frame = FrameOf(page);
  return frame && InputPage() == page && frame->GetAlpha() >= ClickAlpha;
}

// The old page lets go of the pointer before the new one measures it. Alpha is left alone here:
// Update fades the old page out and the new one in over the next steps. Showing the current page
// again skips the disabling and just enables its events once more.
void CSceneMenu::ShowPage(MenuPage page) {
  if (CCMenuPageFrame* old = FrameOf(InputPage()); old && InputPage() != page) old->DisableEvents();
  page_ = page;
  if (CCMenuPageFrame* frame = FrameOf(page)) frame->EnableEvents();
}

void CSceneMenu::AddChildren() {
  mainFrame_.AddChild(&mainBack_);
  mainFrame_.AddChild(&playerLine_);
  for (CLCBlinkButton* b : {&changePlayer_, &play_, &options_, &credits_, &exit_})
    mainFrame_.AddChild(b);

  optionsFrame_.AddChild(&optionsBack_);
  optionsFrame_.AddChild(&cursorBox_);
  optionsFrame_.AddChild(&fullScreenBox_);
  optionsFrame_.AddChild(&effectsSlider_);
  optionsFrame_.AddChild(&musicSlider_);
  optionsFrame_.AddChild(&optionsBackButton_);
  optionsFrame_.AddChild(&optionsHeading_);
  optionsFrame_.AddChild(&warnings_[0]);
  optionsFrame_.AddChild(&warnings_[1]);
  for (CLCLabel& label : optionLabels_) optionsFrame_.AddChild(&label);

  wayFrame_.AddChild(&wayBack_);
  wayFrame_.AddChild(&wayHeading_);
  for (CLCBlinkButton& b : wayButtons_) wayFrame_.AddChild(&b);
  wayFrame_.AddChild(&wayBackButton_);

  levelFrame_.AddChild(&levelBack_);
  levelFrame_.AddChild(&levelHeading_);
  levelFrame_.AddChild(&levelToMain_);
  levelFrame_.AddChild(&levelToWay_);
  for (int i = 0; i < MenuLevelCount; ++i) {
    levelFrame_.AddChild(&levelButtons_[i]);
    levelFrame_.AddChild(&ratings_[i]);
  }

  // The cursor goes in last because Draw walks components_ in order and the picture has to lie
  // over the pages.
  for (CLComponent* c : {static_cast<CLComponent*>(&mainFrame_), static_cast<CLComponent*>(&optionsFrame_),
                         static_cast<CLComponent*>(&wayFrame_), static_cast<CLComponent*>(&levelFrame_),
                         static_cast<CLComponent*>(&cursor_)})
    AddComponent(c);
}

void CSceneMenu::Initialize() {
  MenuSceneInstance = this;
  MenuRequestedPage = MenuPage::Main;
  // Check boxes take their pictures before they are initialised.
  for (auto [texture, name] : {std::pair{&tickTexture_, u"/Menu/Options/Tick"},
                               std::pair{&sliderTexture_, u"/Menu/Options/Slider"},
                               std::pair{&lineTexture_, u"/Menu/Options/Line"},
                               std::pair{&squareTexture_, u"/Menu/Options/Square"}})
    texture->LoadFromResource(name);
  for (CLCCheckBox* box : {&cursorBox_, &fullScreenBox_}) {
    // All four states of a box share the same two pictures, so the box and its tick look alike in
    // each of them.
    for (int s = 0; s < 4; ++s) {
      box->boxTextures[s] = &squareTexture_;
      box->checkTextures[s] = &tickTexture_;
    }
  }
  // A second Initialize of the run (after Free) must not list them twice.
  if (components_.empty()) AddChildren();
  CLScene::Initialize();

  cursorTexture_.LoadFromResource(u"/Arrow");
  mainBackTexture_.LoadFromResource(u"/Menu/Main/Background");
  optionsBackTexture_.LoadFromResource(u"/Menu/Options/Background");
  wayBackTexture_.LoadFromResource(u"/Menu/Way/Background");
  levelBackTexture_.LoadFromResource(u"/Menu/Level/Background");

  music_.Initialize(u"/Menu/Music", true, true);
  gong_.Initialize(u"/Menu/Level/Gong", false, false);
  // The credits scene gets a pointer to this scene's own music, which therefore has to stay alive
  // while the credits play; End leaves it running on that route.
  AuthorsScene.SetMusic(&music_);

  // The position in this array is also the index of the caption under "menu_main", so reordering
  // the buttons means reordering the texts.
  CLCBlinkButton* mainButtons[4] = {&play_, &options_, &credits_, &exit_};
  for (int i = 0; i < 4; ++i)
    SetUpMenuButton(*mainButtons[i], MenuText("menu_main", i), 0.65f, AlignCenter, MenuOnButton);
  SetUpMenuButton(changePlayer_, MenuText("menu_main_change", 0), 0.3f, AlignLeft, MenuOnButton);
  SetUpMenuLabel(playerLine_, WString(), 0.4f, AlignLeft, RectF(5, 5, 0, 0));

  SetUpOptionsWidgets();
  SetUpWaysAndMap();
}

void CSceneMenu::Begin() {
  // Entering the menu writes both files, so changes made in the scene before it are kept even if
  // the program later stops without its normal shutdown.
  SaveOptions();
  SaveProfile();

  for (auto [image, texture] : {std::pair{&mainBack_, &mainBackTexture_},
                                std::pair{&optionsBack_, &optionsBackTexture_},
                                std::pair{&wayBack_, &wayBackTexture_},
                                std::pair{&levelBack_, &levelBackTexture_}}) {
    image->SetTexture(texture);
    image->SetPosition(0, 0);
  }
  cursor_.SetTexture(&cursorTexture_);
  FollowPointer(cursor_);
  for (CCMenuPageFrame* frame : {&mainFrame_, &optionsFrame_, &wayFrame_, &levelFrame_})
    frame->SetRect(0, 0, 1024, 768);

  play_.SetRect(550, 464, 400, 46);
  options_.SetRect(550, 515, 400, 46);
  credits_.SetRect(550, 566, 400, 46);
  exit_.SetRect(550, 615, 400, 46);
  changePlayer_.SetRect(7, 47, 150, 40);
  playerLine_.SetPosition(5, 5);
  LayOutOptions();
  LayOutWaysAndMap();
  RefreshRatings();
  playerLine_.SetText(
      FormatWString(u"%s %s", MenuText("menu_main_player", 0).c_str(), PlayerName.c_str()));

  // None marks a visit whose first Update has yet to run; that Update takes over openingPage_.
  // Until then events already go to the opening page's frame, enabled below.
  page_ = MenuPage::None;
  nextScene_ = 0;
  musicStarted_ = false;
  // A negative value means that no level is chosen. From 0 up the scene is waiting to launch one,
  // and OnEvent and Update behave differently.
  selectedLevel_ = -1;
  codePosition_ = 0;
  ApplySoftwareCursorOption(cursor_);

  // A request for the level map needs a chosen way: with CurrentWayIndex at or past MenuWayCount
  // there is no map to prepare, so the way page opens in its place.
  openingPage_ = MenuRequestedPage == MenuPage::None ? MenuPage::Main : MenuRequestedPage;
  if (openingPage_ == MenuPage::Level) {
    if (CurrentWayIndex >= MenuWayCount) openingPage_ = MenuPage::Way;
    else PrepareLevelMap();
  }
  // Only the opening page takes events, from now on: it takes clicks at once.
  for (CCMenuPageFrame* frame : {&mainFrame_, &optionsFrame_, &wayFrame_, &levelFrame_}) {
    frame->SetAlpha(frame == FrameOf(openingPage_) ? 255 : 0);
    frame->DisableEvents();
  }
  FrameOf(openingPage_)->EnableEvents();

  // Level buttons start disabled; Update calls EnableOpenLevels while the level page is current
  // and nothing is chosen.
  for (CLCButton& button : levelButtons_) {
    button.Reset();
    button.Disable();
  }
  CLScene::Begin();
}

void CSceneMenu::End() {
  // The credits play on with the menu's music.
  if (nextScene_ != static_cast<std::uint32_t>(SceneId::Authors)) {
    if (music_.IsPlaying()) music_.Stop();
    musicStarted_ = false;
  }
  CLScene::End();
}

// Acts once per visit. Music still playing, as after the credits, goes on without a restart, and
// later calls do nothing even if it has stopped meanwhile.
void CSceneMenu::StartMusicOnce() {
  if (musicStarted_) return;
  if (!music_.IsPlaying()) music_.Play();
  musicStarted_ = true;
}

void CSceneMenu::Update() {
  FollowPointer(cursor_);
  // Pages fade independently of page changes, so a quick switch can leave several partly visible;
  // those not current sink by 10 per update until they reach 0.
  for (MenuPage page : {MenuPage::Main, MenuPage::Options, MenuPage::Way, MenuPage::Level})
    if (page != page_) FadeOut(*FrameOf(page));

  switch (page_) {
    case MenuPage::None:
      page_ = openingPage_;
      break;
    case MenuPage::Main:
      StartMusicOnce();
      FadeIn(mainFrame_);
      break;
    case MenuPage::Options:
      FollowCursorBox();
      FadeIn(optionsFrame_);
      break;
    case MenuPage::Way:
      FadeIn(wayFrame_);
      break;
    case MenuPage::Level:
      if (selectedLevel_ < 0) {
        StartMusicOnce();
        // A chosen level launches once the gong has ended. With silent sound there is nothing to
        // wait for, so the launch comes at the next update.
        EnableOpenLevels();
      } else if ((Hge && Hge->Sound_IsSilent()) || !gong_.IsPlaying()) {
        LevelLaunchRoute();
      }
      FadeIn(levelFrame_);
      break;
  }
  CLScene::Update();
}

// Frames faded to 0 are skipped whole, which spares drawing the three hidden pages and their
// children.
void CSceneMenu::Draw() {
  for (CLComponent* component : components_)
    if (component->IsVisible() && component->GetAlpha() != 0) component->Draw();
}

void CSceneMenu::OnEvent(CLEvent event) {
  FollowPointerCrossing(cursor_, event.type);
  // After a level is chosen, clicks and keys are dropped so that the page cannot change while the
  // gong plays. The cursor picture is handled before this line and still follows the pointer in
  // and out of the window.
  if (selectedLevel_ >= 0) return;
  if (event.type == Symbol && InputPage() == MenuPage::Level) OnTypedCode(event.data.keyboard.symbol);
  CLScene::OnEvent(event);
}

void CSceneMenu::OpenLevelMapOrWays() {
  if (CurrentWayIndex >= MenuWayCount) {
    ShowPage(MenuPage::Way);
  } else {
    ShowPage(MenuPage::Level);
    PrepareLevelMap();
  }
}

void CSceneMenu::OnButton(CLCBlinkButton* button) {
  const MenuPage page = InputPage();
  // Drops clicks that arrive while the new page is still too faint, such as the second half of a
  // double click that has just switched pages.
  if (!TakesClicks(page)) return;
  switch (page) {
    case MenuPage::Main:
      // Buttons that leave the menu just record nextScene_; End reads it to decide whether the
      // music stops.
      if (button == &play_) OpenLevelMapOrWays();
      else if (button == &options_) ShowPage(MenuPage::Options);
      else if (button == &credits_) nextScene_ = static_cast<std::uint32_t>(SceneId::Authors);
      else if (button == &exit_) nextScene_ = static_cast<std::uint32_t>(SceneId::Splash);
      else if (button == &changePlayer_) nextScene_ = static_cast<std::uint32_t>(SceneId::ProfileSelect);
      break;
    case MenuPage::Options:
      if (button == &optionsBackButton_) ShowPage(MenuPage::Main);
      break;
    case MenuPage::Way:
      for (int i = 0; i < MenuWayCount; ++i) {
        if (button != &wayButtons_[i]) continue;
        // Stored before the call, which tests it: i is below MenuWayCount, so OpenLevelMapOrWays
        // goes on to the level map and not back to this page.
        CurrentWayIndex = static_cast<std::uint8_t>(i);
        OpenLevelMapOrWays();
      }
      if (button == &wayBackButton_) ShowPage(MenuPage::Main);
      break;
    case MenuPage::Level:
      if (button == &levelToMain_) ShowPage(MenuPage::Main);
      else if (button == &levelToWay_) ShowPage(MenuPage::Way);
      break;
    case MenuPage::None: break;
  }
}
