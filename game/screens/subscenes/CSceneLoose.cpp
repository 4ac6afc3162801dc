/*
 * Shows the defeat card with the player's coins until it is closed. Initialize registers the
 * instance, loads the pictures and sets up the button and label; Begin reads the coins from the
 * current record, and Update centres the dragon and the number again at each step. The button and
 * a close event both end in request_, which GetNextScene returns.
 */
#include "game/screens/subscenes/CSceneLoose.h"

#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"
#include "game/rules/PlayerData.h"
#include "game/screens/SoftwareCursor.h"
#include "game/screens/subscenes/SubSceneInput.h"
#include "game/screens/subscenes/SubSceneLayout.h"

CSceneLoose LooseScene;
CSceneLoose* LooseSceneInstance = nullptr;

void CSceneLoose::Initialize() {
  LooseSceneInstance = this;
  AddComponent(&backgroundImage_);
  AddComponent(&dragonImage_);
  AddComponent(&coinsLabel_);
  AddComponent(&menuButton_);
  AddComponent(&cursorImage_);
  CLScene::Initialize();
  defeatTexture_.LoadFromResource(u"/Game/Complete/Loose");
  cursorTexture_.LoadFromResource(u"/Arrow");
  dragonTexture_.LoadFromResource(u"/Game/Complete/Dragon");
  menuButton_.Setup(CLXMLConfig::GetTranslation("menu_loose", 1), &StyloFont, 0.5f, AlignRight,
                    RGBColor{}, EffectNone, RGBColor{}, 0);
  menuButton_.SetCallback(LooseOnButton);
  coinsLabel_.SetupWithoutText(&StyloFont, 0.5f, 255, RGBColor{}, AlignLeft);
}

void CSceneLoose::Begin() {
  CLScene::Begin();
  backgroundImage_.SetTexture(&defeatTexture_);
  backgroundImage_.SetPosition(200, 150);
  dragonImage_.SetTexture(&dragonTexture_);
  dragonImage_.SetY(400);
  coinsLabel_.SetY(407);
  PlaceButtonEndingAt(menuButton_, 680, 480);
  coinsShown_ = GetCurrentRecord().coins;
  // The same scene object serves each defeat, so the close request of the last opening must be
  // cleared here.
  request_ = 0;
  cursorImage_.SetTexture(&cursorTexture_);
  ApplySoftwareCursorOption(cursorImage_);
}

void CSceneLoose::Update() {
  FollowPointer(cursorImage_);
  // The text goes in first, so that CenterRow works with the label as it will be shown.
  coinsLabel_.SetText(FormatWString(u"%d", coinsShown_));
  CenterRow(dragonImage_, coinsLabel_, 480, 8);
  CLScene::Update();
}

void CSceneLoose::OnEvent(CLEvent event) {
  if (IsCloseRequest(event)) request_ = SceneIdClose;
  FollowPointerCrossing(cursorImage_, event.type);
  CLScene::OnEvent(event);
}

// Ignores calls before Initialize has set the instance, and any button other than the menu one.
void LooseOnButton(CLCBlinkButton* button) {
  if (LooseSceneInstance && button == &LooseSceneInstance->MenuButton())
    LooseSceneInstance->SetRequest(SceneIdClose);
}
