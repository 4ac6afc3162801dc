#pragma once
// Scene 10: the player picks one of ten profile slots, names it, or deletes
// stored profiles. At the first opening of a run with a remembered slot it
// only loads that profile and passes on; with none, the player names a
// first profile. It always leads to the main menu.
#include <cstdint>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/CLCImage.h"
#include "framework/widgets/CLCLabel.h"
#include "framework/loop/CLScene.h"
#include "framework/media/Texture.h"
#include "framework/base/WString.h"

enum class ProfileSelectMode : std::uint32_t {
  Pass = 0,
  FirstRun = 1,
  Choose = 2,
};

constexpr int ProfileRowCount = 10;

class CSceneProfileSelect : public CLScene {
 public:
  ~CSceneProfileSelect() override = default;
  void Initialize() override;
  void Begin() override;
  void Update() override;
  // The passing opening shows nothing.
  void Draw() override;
  std::uint32_t GetId() override;
  std::uint32_t GetNextScene() override { return nextScene_; }
  void OnEvent(CLEvent event) override;

  void OnButton(CLCBlinkButton* button);
  // The typed name with or without the caret; the name-valid flag.
  void RefreshNameField();

  ProfileSelectMode GetMode() const { return mode_; }
  int GetSelectedRow() const { return selectedRow_; }
  const WString& GetTypedName() const { return typedName_; }
  CLCBlinkButton& Row(int i) { return rows_[i]; }
  CLCBlinkButton& DeleteButton(int i) { return deletes_[i]; }
  CLCBlinkButton& BeginButton() { return begin_; }
  CLCLabel& NameField() { return nameField_; }
  CLCImage& Cursor() { return cursor_; }

 private:
  void ShowRowCaption(int row);

  std::uint32_t nextScene_ = 0;
  CLTexture backTexture_;
  CLCImage back_;
  bool firstOpening_ = true;
  ProfileSelectMode mode_ = ProfileSelectMode::FirstRun;
  CLCLabel heading_, nameCaption_;
  CLCBlinkButton rows_[ProfileRowCount];
  CLCBlinkButton begin_;
  WString typedName_;
  int selectedRow_ = 0;
  WString storedNames_[ProfileRowCount];
  CLCLabel nameField_;
  CLCImage cursor_;
  CLTexture crossTexture_;
  CLCBlinkButton deletes_[ProfileRowCount];
  CLTexture cursorTexture_;
  int caretCounter_ = 0;
  bool nameValid_ = false;
};

extern CSceneProfileSelect ProfileSelectScene;
// Set by Initialize; the click callback does nothing while it is null.
extern CSceneProfileSelect* ProfileSelectSceneInstance;

void ProfileSelectOnButton(CLCBlinkButton* button);
