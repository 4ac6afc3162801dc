/*
 * Begin picks one of three modes, and updating, drawing and event handling follow it. Typing and
 * row clicks change only the working state: typedName_, selectedRow_ and storedNames_. The begin
 * button carries that state over into the current slot and the player's name, saves the profile
 * and sets the next scene, while a delete acts on the file at once. Slots count from 1 and rows
 * from 0, so each step between them adds or takes away one.
 */
#include "game/screens/menu/CSceneProfileSelect.h"

#include <unistd.h>

#include "framework/loop/CLEngine.h"
#include "framework/loop/SceneId.h"
#include "framework/media/Sound.h"
#include "game/rules/PlayerData.h"
#include "game/rules/SaveFiles.h"
#include "game/screens/menu/MenuText.h"
#include "game/screens/SoftwareCursor.h"

CSceneProfileSelect ProfileSelectScene;
CSceneProfileSelect* ProfileSelectSceneInstance = nullptr;

namespace {
// The caret is shown for 30 steps and hidden for the next 30.
constexpr int CaretSteps = 30;

// Accepts the Latin-1 range from the space upwards and a part of the Cyrillic block. Codes below
// the space, such as backspace and Enter, never enter the name; OnEvent handles those two as key
// presses.
bool Typeable(char16_t c) { return (c >= 0x20 && c <= 0xFF) || (c >= 0x400 && c <= 0x45F); }
}  // namespace

void ProfileSelectOnButton(CLCBlinkButton* button) {
  if (ProfileSelectSceneInstance) ProfileSelectSceneInstance->OnButton(button);
}

std::uint32_t CSceneProfileSelect::GetId() {
  return static_cast<std::uint32_t>(SceneId::ProfileSelect);
}

void CSceneProfileSelect::Initialize() {
  // Sends the next Begin into its first-opening branch, also after a repeated Initialize.
  firstOpening_ = true;
  ProfileSelectSceneInstance = this;
  // A second Initialize of the run (after Free) must not list them twice.
  if (components_.empty()) {
    for (CLComponent* c : {static_cast<CLComponent*>(&back_), static_cast<CLComponent*>(&heading_),
                           static_cast<CLComponent*>(&nameCaption_)})
      AddComponent(c);
    for (int i = 0; i < ProfileRowCount; ++i) {
      AddComponent(&rows_[i]);
      AddComponent(&deletes_[i]);
    }
    for (CLComponent* c : {static_cast<CLComponent*>(&begin_), static_cast<CLComponent*>(&nameField_),
                           static_cast<CLComponent*>(&cursor_)})
      AddComponent(c);
  }
  CLScene::Initialize();
  backTexture_.LoadFromResource(u"/Profile/Back");
  crossTexture_.LoadFromResource(u"/LevelUps/Cross");
  cursorTexture_.LoadFromResource(u"/Arrow");

  SetUpMenuLabel(heading_, MenuText("menu_profile_head", 0), 0.8f, AlignCenter, RectF(0, 40, 1024, 50));
  SetUpMenuLabel(nameCaption_, MenuText("menu_profile_name", 0), 0.6f, AlignLeft,
                 RectF(465, 427, 500, 50));
  // Only callbacks and places are set here. The row captions depend on the stored names and are
  // made in Begin.
  for (int i = 0; i < ProfileRowCount; ++i) {
    rows_[i].SetCallback(ProfileSelectOnButton);
    rows_[i].SetRect(50, 148 + 50.0f * i, 360, 40);
    deletes_[i].SetTexture(&crossTexture_, true);
    deletes_[i].SetCallback(ProfileSelectOnButton);
    deletes_[i].SetRect(400, 147 + 50.0f * i, 44, 46);
  }
  begin_.SetCallback(ProfileSelectOnButton);
  begin_.SetRect(500, 715, 520, 50);
  SetUpMenuLabel(nameField_, WString(), 0.63f, AlignCenter, RectF(470, 490, 500, 50));
}

// An empty stored name means a free slot, which gets the caption for a new profile. Call it again
// whenever storedNames_[row] changes.
void CSceneProfileSelect::ShowRowCaption(int row) {
  const WString& name = storedNames_[row];
  SetUpMenuButton(rows_[row], name.empty() ? MenuText("menu_profile_new", 0) : name, 0.6f,
                  AlignCenter, ProfileSelectOnButton);
}

void CSceneProfileSelect::Begin() {
  if (firstOpening_) {
    // Slot 0 means that no profile has been chosen yet. Any other value loads that profile and
    // sets the next scene straight away.
    if (CurrentProfileSlot != 0) {
      LoadProfile();
      nextScene_ = static_cast<std::uint32_t>(SceneId::Menu);
      mode_ = ProfileSelectMode::Pass;
    } else {
      CurrentProfileSlot = 1;
      LoadProfile();
      mode_ = ProfileSelectMode::FirstRun;
      selectedRow_ = 0;
      nextScene_ = 0;
      typedName_.clear();
      // With no names listed, each row shows the caption for a new profile and no delete button
      // appears.
      for (WString& name : storedNames_) name.clear();
    }
  } else {
    // The current profile's file holds its latest state before the list is read.
    SaveProfile();
    mode_ = ProfileSelectMode::Choose;
    nextScene_ = 0;
    for (int i = 0; i < ProfileRowCount; ++i) storedNames_[i] = ReadProfileName(i + 1);
    // A slot outside the ten (none chosen, or a damaged options file) selects the first row.
    selectedRow_ = CurrentProfileSlot >= 1 && CurrentProfileSlot <= ProfileRowCount
                       ? CurrentProfileSlot - 1
                       : 0;
    // The field starts with the selected slot's name. For a free slot it is empty, and the begin
    // button stays hidden until something is typed.
    typedName_ = storedNames_[selectedRow_];
  }
  firstOpening_ = false;
  // Reset before RefreshNameField runs below, so the field opens with its caret showing.
  caretCounter_ = 0;
  ApplySoftwareCursorOption(cursor_);

  if (mode_ == ProfileSelectMode::Pass) {
    for (CLCBlinkButton& button : deletes_) {
      button.Disable();
      button.Hide();
    }
  } else {
    back_.SetTexture(&backTexture_);
    back_.SetRect(0, 0, 1024, 768);
    back_.Show();
    for (int i = 0; i < ProfileRowCount; ++i) {
      ShowRowCaption(i);
      const bool stored = !storedNames_[i].empty();
      if (stored) deletes_[i].Enable();
      else deletes_[i].Disable();
      deletes_[i].SetVisible(stored);
    }
    SetUpMenuButton(begin_, MenuText("menu_profile_begin", 0), 0.65f, AlignRight,
                    ProfileSelectOnButton);
    RefreshNameField();
    cursor_.SetTexture(&cursorTexture_);
  }
  CLScene::Begin();
}

void CSceneProfileSelect::Update() {
  if (mode_ == ProfileSelectMode::Choose) {
    for (int i = 0; i < ProfileRowCount; ++i) {
      const bool stored = !storedNames_[i].empty();
      if (stored) deletes_[i].Enable();
      else deletes_[i].Disable();
      deletes_[i].SetVisible(stored);
    }
  }
  if (mode_ != ProfileSelectMode::Pass) {
    // Both tests are needed: deleting the selected row empties typedName_, but nameValid_ keeps
    // its old value until the next RefreshNameField.
    const bool canBegin = !typedName_.empty() && nameValid_;
    if (canBegin) begin_.Enable();
    else begin_.Disable();
    begin_.SetVisible(canBegin);
    FollowPointer(cursor_);
    ++caretCounter_;
    // The field is rebuilt only at the two turns: at 30 the caret goes, and at 60 the counter
    // returns to 0 and the caret comes back.
    if (caretCounter_ == CaretSteps) {
      RefreshNameField();
    } else if (caretCounter_ >= 2 * CaretSteps) {
      caretCounter_ = 0;
      RefreshNameField();
    }
  }
  CLScene::Update();
}

void CSceneProfileSelect::Draw() {
  if (mode_ != ProfileSelectMode::Pass) CLScene::Draw();
}

void CSceneProfileSelect::RefreshNameField() {
  // Without the caret the centred name moves left by half the caret, so it keeps its place.
  if (caretCounter_ < CaretSteps) {
    nameField_.SetText(FormatWString(u"%s|", typedName_.c_str()));
    nameField_.SetX(470);
  } else {
    nameField_.SetText(typedName_);
    nameField_.SetX(466);
  }
  // A name counts as valid once it holds one character other than a space or zero: three spaces
  // fail, a space and a letter pass.
  nameValid_ = false;
  for (char16_t c : typedName_)
    if (c != u' ' && c != 0) nameValid_ = true;
}

void CSceneProfileSelect::OnEvent(CLEvent event) {
  if (mode_ != ProfileSelectMode::Pass) {
    if (event.type == Symbol) {
      const char16_t c = event.data.keyboard.symbol;
      if (c != 0 && Typeable(c)) {
        // Characters past the length limit are dropped without a sign.
        if (typedName_.size() < static_cast<std::size_t>(MaxPlayerNameLength)) typedName_.push_back(c);
        RefreshNameField();
      }
    } else if (event.type == KeyPress && event.data.keyboard.key == 8) {
      if (!typedName_.empty()) typedName_.pop_back();
      RefreshNameField();
    } else if (event.type == KeyPress && event.data.keyboard.key == 13) {
      // Enter clicks the begin button under the same condition that makes it visible in Update.
      if (!typedName_.empty() && nameValid_) begin_.Click();
    } else {
      FollowPointerCrossing(cursor_, event.type);
    }
  }
  CLScene::OnEvent(event);
}

// Handles the begin button, the ten rows and their delete buttons. Choosing a row loads nothing
// yet; it only fills the field and remembers the row.
void CSceneProfileSelect::OnButton(CLCBlinkButton* button) {
  if (button == &begin_) {
    if (typedName_.empty() || !nameValid_) return;
    // The order matters: the load works on the current slot, and the typed name has to replace the
    // loaded one before the save.
    CurrentProfileSlot = static_cast<std::uint8_t>(selectedRow_ + 1);
    LoadProfile();
    PlayerName = typedName_;
    SaveProfile();
    // Music, effects and screen mode are set from the option values as they stand after the load.
    SetMusicVolume(MusicVolumeOption);
    SetSoundVolume(SoundVolumeOption);
    CLEngine::SetFullscreen(FullScreenOption);
    nextScene_ = static_cast<std::uint32_t>(SceneId::Menu);
    return;
  }
  for (int i = 0; i < ProfileRowCount; ++i) {
    if (button == &rows_[i]) {
      typedName_ = storedNames_[i];
      selectedRow_ = i;
      RefreshNameField();
      return;
    }
    if (button == &deletes_[i]) {
      // The save code's own path; without a save folder there is nothing to delete.
      const std::string path = ProfileFilePath(i + 1);
      if (!path.empty()) ::unlink(path.c_str());
      // Update shows the delete buttons by this name, so it must be emptied for the button to stay
      // hidden.
      storedNames_[i].clear();
      ShowRowCaption(i);
      // The field shows the change at the caret's next turn.
      if (i == selectedRow_) typedName_.clear();
      deletes_[i].Disable();
      deletes_[i].Hide();
      return;
    }
  }
}
