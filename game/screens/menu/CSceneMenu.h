#pragma once
// Scene 2, the main menu: four full-screen pages that cross-fade (main,
// options, ways, level map), the software cursor, the menu music and the
// gong of a chosen level, and the route from a chosen level into the game.
// Only the current page's frame takes mouse events. Both save files are
// written each time the menu opens.
#include <cstdint>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/CLCButton.h"
#include "framework/widgets/CLCCheckBox.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/widgets/CLCSlider.h"
#include "framework/loop/CLScene.h"
#include "framework/loop/RectF.h"
#include "framework/media/Sound.h"
#include "framework/media/Texture.h"
#include "game/level/LevelHandOver.h"
#include "game/screens/menu/CCMenuPageFrame.h"

constexpr int MenuLevelCount = 40;
constexpr int MenuWayCount = 5;
// Top-left corners of the level buttons along the map's path.
extern const PointF LevelPositions[MenuLevelCount];
// Typed on the level map, it opens every level of the way and gives coins.
inline constexpr char LevelMapCode[] = "bluekitten";
constexpr std::int32_t LevelMapCodeCoins = 50000;

class CSceneMenu : public CLScene {
 public:
  ~CSceneMenu() override = default;
  void Initialize() override;
  void Begin() override;
  void End() override;
  void Update() override;
  // Pages at alpha 0 are not drawn.
  void Draw() override;
  std::uint32_t GetId() override;
  std::uint32_t GetNextScene() override { return nextScene_; }
  void OnEvent(CLEvent event) override;

  // Levels open, heading and ratings for CurrentWayIndex.
  void PrepareLevelMap();
  void SelectLevel(CLCButton* button);
  void OnButton(CLCBlinkButton* button);
  void OnCheckBox(CLCCheckBox* box, bool checked);
  void OnSlider(CLCSlider* slider, int value);

  MenuPage GetPage() const { return page_; }
  int GetSelectedLevel() const { return selectedLevel_; }
  int GetCodePosition() const { return codePosition_; }
  CLCFrame& PageFrame(MenuPage page);
  CLCImage& Cursor() { return cursor_; }
  CLCLabel& PlayerLine() { return playerLine_; }
  CLCLabel& LevelHeading() { return levelHeading_; }
  CLCLabel& Warning(int line) { return warnings_[line]; }
  CLCCheckBox& CursorBox() { return cursorBox_; }
  CLCCheckBox& FullScreenBox() { return fullScreenBox_; }
  CLCSlider& EffectsSlider() { return effectsSlider_; }
  CLCSlider& MusicSlider() { return musicSlider_; }
  CLCButton& LevelButton(int index) { return levelButtons_[index]; }
  CLCImage& RatingImage(int index) { return ratings_[index]; }
  CLTexture& RatingTexture(int rating) { return ratingTextures_[rating]; }
  CLSound& Music() { return music_; }
  CLSound& Gong() { return gong_; }

 private:
  // The page that takes input: the current one, or while the first step
  // has not run yet, the opening page that Begin chose.
  MenuPage InputPage() const { return page_ == MenuPage::None ? openingPage_ : page_; }
  // The input page is shown far enough for clicks to count.
  bool TakesClicks(MenuPage page);
  CCMenuPageFrame* FrameOf(MenuPage page);
  // Makes a page current; only its frame takes events from now on.
  void ShowPage(MenuPage page);
  // Play, a way button and the opening on the map: the map of the chosen
  // way, or the way page while none is chosen.
  void OpenLevelMapOrWays();
  void StartMusicOnce();
  void LayOutOptions();
  void LayOutWaysAndMap();
  void RefreshRatings();
  void LevelLaunchRoute();
  // The options page's per-step check: the cursor picture follows the box.
  void FollowCursorBox();
  // The level map's buttons by the levels completed.
  void EnableOpenLevels();
  void OnTypedCode(std::uint16_t symbol);
  void SetUpOptionsWidgets();
  void SetUpWaysAndMap();
  void AddChildren();

  MenuPage page_ = MenuPage::None;
  MenuPage openingPage_ = MenuPage::Main;
  CLTexture cursorTexture_;
  CLCImage cursor_;
  // main page
  CCMenuPageFrame mainFrame_;
  CLTexture mainBackTexture_;
  CLCImage mainBack_;
  CLCLabel playerLine_;
  CLCBlinkButton changePlayer_, play_, options_, credits_, exit_;
  // way page
  CCMenuPageFrame wayFrame_;
  CLTexture wayBackTexture_;
  CLCImage wayBack_;
  CLCLabel wayHeading_;
  CLCBlinkButton wayButtons_[MenuWayCount];
  CLCBlinkButton wayBackButton_;
  // options page
  CCMenuPageFrame optionsFrame_;
  CLTexture optionsBackTexture_;
  CLCImage optionsBack_;
  CLTexture tickTexture_, sliderTexture_, lineTexture_, squareTexture_;
  CLCCheckBox cursorBox_, fullScreenBox_;
  CLCSlider effectsSlider_, musicSlider_;
  CLCBlinkButton optionsBackButton_;
  CLCLabel optionsHeading_;
  CLCLabel optionLabels_[4];
  // level map
  CCMenuPageFrame levelFrame_;
  CLTexture levelBackTexture_;
  CLCImage levelBack_;
  CLCLabel levelHeading_;
  CLCLabel warnings_[2];  // children of the options page
  CLTexture inactiveTextures_[MenuLevelCount], normalTextures_[MenuLevelCount],
      selectedTextures_[MenuLevelCount];
  CLTexture ratingTextures_[4];
  CLCButton levelButtons_[MenuLevelCount];
  CLCImage ratings_[MenuLevelCount];
  CLCBlinkButton levelToMain_, levelToWay_;

  CLSound gong_;
  std::uint32_t nextScene_ = 0;
  bool musicStarted_ = false;
  CLSound music_;
  int selectedLevel_ = -1;
  int codePosition_ = 0;
};

extern CSceneMenu MenuScene;
// Set by Initialize; the click callbacks do nothing while it is null.
extern CSceneMenu* MenuSceneInstance;

void MenuOnButton(CLCBlinkButton* button);
void MenuOnLevelButton(CLCButton* button);
void MenuOnCheckBox(CLCCheckBox* box, bool checked);
void MenuOnSlider(CLCSlider* slider, int value);
