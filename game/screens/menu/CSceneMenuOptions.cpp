// The menu's options page: two check boxes, two volume sliders and the
// warning shown when a window would not fit the desktop.
#include "framework/loop/CLEngine.h"
#include "game/rules/PlayerData.h"
#include "game/screens/menu/CSceneMenu.h"
#include "game/screens/menu/MenuText.h"
#include "game/screens/SoftwareCursor.h"

namespace {
// The size test under which the engine refuses to leave full screen.
bool WindowFitsDesktop() {
  // The frame border counts on both sides and the caption once. A window exactly as large as the
  // desktop still fits.
  return static_cast<std::uint16_t>(ScreenWidth + 2 * FrameBorderWidth) <= DesktopWidth &&
         static_cast<std::uint16_t>(ScreenHeight + CaptionHeight + 2 * FrameBorderHeight) <=
             DesktopHeight;
}
}  // namespace

// Gives the widgets their pictures, texts and callbacks. Their places and current values come from
// LayOutOptions.
void CSceneMenu::SetUpOptionsWidgets() {
  // The range of 0 to MaxVolume is the same one that OnSlider clamps to.
  effectsSlider_.Setup(&lineTexture_, &sliderTexture_, &sliderTexture_, &sliderTexture_,
                       &sliderTexture_, 0, MaxVolume, 10);
  musicSlider_.Setup(&lineTexture_, &sliderTexture_, &sliderTexture_, &sliderTexture_,
                     &sliderTexture_, 0, MaxVolume, 9);
  for (CLCCheckBox* box : {&cursorBox_, &fullScreenBox_}) box->SetCallback(MenuOnCheckBox);
  for (CLCSlider* slider : {&effectsSlider_, &musicSlider_}) slider->SetCallback(MenuOnSlider);
  // Under this key texts 0 to 3 are the row labels and text 4 is the back button.
  SetUpMenuButton(optionsBackButton_, MenuText("menu_options", 4), 0.65f, AlignCenter, MenuOnButton);
  SetUpMenuLabel(optionsHeading_, MenuText("menu_options_head", 0), 0.8f, AlignCenter, {});
  for (int i = 0; i < 4; ++i)
    SetUpMenuLabel(optionLabels_[i], MenuText("menu_options", i), 0.65f, AlignRight, {});
  for (int i = 0; i < 2; ++i)
    SetUpMenuLabel(warnings_[i], MenuText("menu_options_warning", i), 0.3f, AlignLeft, {});
}

void CSceneMenu::LayOutOptions() {
  optionsHeading_.SetRect(0, 190, 1024, 50);
  // Labels end at x = 512 and are right-aligned against the controls. Each control's top lies 15
  // below its label's, as with 261 and 276; move them together.
  const float labelY[4] = {261, 324, 387, 438};
  for (int i = 0; i < 4; ++i) optionLabels_[i].SetRect(0, labelY[i], 512, 30);
  cursorBox_.SetRect(614, 276, 47, 47);
  fullScreenBox_.SetRect(614, 339, 47, 47);
  effectsSlider_.SetRect(602, 402, 198, 25);
  musicSlider_.SetRect(602, 453, 198, 25);
  warnings_[0].SetRect(660, 330, 360, 20);
  warnings_[1].SetRect(660, 350, 360, 20);
  optionsBackButton_.SetRect(262, 524, 500, 46);

  // The widgets hold their own copies of the options, so they are brought back in line here.
  effectsSlider_.SetValue(SoundVolumeOption);
  musicSlider_.SetValue(MusicVolumeOption);
  cursorBox_.checked = CustomCursorOption;
  fullScreenBox_.checked = FullScreenOption;
  const bool warn = !WindowFitsDesktop();
  for (CLCLabel& line : warnings_) line.SetVisible(warn);
}

// The option is stored first and then applied. A box that is neither of the two changes no option.
void CSceneMenu::OnCheckBox(CLCCheckBox* box, bool checked) {
  const bool isCursor = box == &cursorBox_;
  if (!TakesClicks(MenuPage::Options)) {
    // The box toggled itself: it must keep showing the option.
    box->checked = isCursor ? CustomCursorOption : FullScreenOption;
    return;
  }
  if (isCursor) {
    CustomCursorOption = checked;
    ShowSoftwareCursor(cursor_, checked);
  } else if (box == &fullScreenBox_) {
    FullScreenOption = checked;
    // A refused switch keeps the option; the warning lines tell why.
    CLEngine::SetFullscreen(checked);
  }
}

// Works like OnCheckBox: while the page takes no clicks, the slider is put back to the stored
// volume; otherwise the volume is stored and applied at once.
void CSceneMenu::OnSlider(CLCSlider* slider, int value) {
  const bool isMusic = slider == &musicSlider_;
  if (!TakesClicks(MenuPage::Options)) {
    slider->SetValue(isMusic ? MusicVolumeOption : SoundVolumeOption);
    return;
  }
  // The clamp must come before the narrowing to 8 bits, where 300 would turn into 44 and -1 into
  // 255.
  const auto volume = static_cast<std::uint8_t>(value < 0 ? 0 : value > MaxVolume ? MaxVolume : value);
  if (isMusic) {
    MusicVolumeOption = volume;
    SetMusicVolume(volume);
  } else if (slider == &effectsSlider_) {
    SoundVolumeOption = volume;
    SetSoundVolume(volume);
  }
}

// Compares the box with the picture and acts only when they differ.
void CSceneMenu::FollowCursorBox() {
  if (cursorBox_.checked && !cursor_.IsVisible()) {
    // Leaving the window hides the picture although the box stays ticked. Without this bounds test
    // the next step would show it again while the pointer is outside.
    if (MouseX >= 0 && MouseX < 1024 && MouseY >= 0 && MouseY < 768) ShowSoftwareCursor(cursor_, true);
  } else if (!cursorBox_.checked && cursor_.IsVisible()) {
    ShowSoftwareCursor(cursor_, false);
  }
}
