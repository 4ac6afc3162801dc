#include "game/screens/subscenes/CSceneScrollMenu.h"

#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"
#include "game/screens/SoftwareCursor.h"
#include "game/screens/subscenes/SubSceneInput.h"

namespace {
// The three buttons share the tops of their captions but not a pixel of
// their areas: every component gets each click, so overlapping areas would
// let one click fire two buttons (resume and restart, or the menu and
// quitting the game).
const RectF ButtonRects[CSceneScrollMenu::ButtonCount] = {
    {250, 186, 548, 43},
    {250, 229, 548, 47},
    {250, 276, 548, 48},
};
}  // namespace

void CSceneScrollMenu::Initialize() {
  RegisterInstance();
  AddComponent(&scrollImage_);
  for (CLCBlinkButton& button : buttons_) AddComponent(&button);
  AddComponent(&cursorImage_);
  CLScene::Initialize();
  for (int i = 0; i < ButtonCount; ++i) {
    buttons_[i].Setup(CLXMLConfig::GetTranslation(captionKey_, i), &StyloFont, 0.65f, AlignCenter,
                      RGBColor{}, EffectNone, RGBColor{}, 0);
    buttons_[i].SetCallback(callback_);
  }
  cursorTexture_.LoadFromResource(u"/Arrow");
  scrollTexture_.LoadFromResource(u"/Game/pause_svitok");
}

void CSceneScrollMenu::Begin() {
  CLScene::Begin();
  request_ = 0;
  scrollImage_.SetTexture(&scrollTexture_);
  scrollImage_.SetPosition(230, 52);
  // The buttons keep the state, pulse and pointer flag of their last opening.
  for (int i = 0; i < ButtonCount; ++i) {
    const RectF& r = ButtonRects[i];
    buttons_[i].SetRect(r.x, r.y, r.width, r.height);
  }
  cursorImage_.SetTexture(&cursorTexture_);
  ApplySoftwareCursorOption(cursorImage_);
}

void CSceneScrollMenu::Update() {
  FollowPointer(cursorImage_);
  for (CLCBlinkButton& button : buttons_) button.Update();
}

void CSceneScrollMenu::OnEvent(CLEvent event) {
  if (IsCloseRequest(event)) request_ = SceneIdClose;
  FollowPointerCrossing(cursorImage_, event.type);
  CLScene::OnEvent(event);
}

int CSceneScrollMenu::ButtonIndex(const CLCBlinkButton* button) const {
  for (int i = 0; i < ButtonCount; ++i)
    if (button == &buttons_[i]) return i;
  return -1;
}
