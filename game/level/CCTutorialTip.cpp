/*
 * Shows one tutorial picture at a time, taking it through hidden, appearing, shown and
 * disappearing. ShowTip and HideTip only set the state and the fade counter; Update advances the
 * counter and turns it into alpha and position. The tip number indexes the place table, the
 * textures and the record of tips already shown, so these have to stay in the same order.
 */
#include "game/level/CCTutorialTip.h"

#include <algorithm>

#include "framework/base/WString.h"

const TipPlace TutorialTipTable[TutorialTipCount] = {
    {380, 312, TipStill},      {201, 341, TipRise},       {290, 20, TipSlideLeft},
    {78, 659, TipSlideRight},  {823, 536, TipRise},       {290, 20, TipRise},
    {98, 407, TipStill2},      {104, 170, TipStill2},     {104, 170, TipStill2},
    {85, 303, TipSlideLeft},   {195, 600, TipSlideRight}, {380, 312, TipStill},
    {403, 218, TipStill2},     {380, 312, TipStill},      {735, 386, TipStill2},
    {137, 261, TipStill2},     {57, 396, TipStill2},      {87, 221, TipRise},
    {336, 465, TipStill2},     {99, 356, TipRise},        {368, 311, TipStill},
    {624, 47, TipRise},        {297, 555, TipRise},       {360, 0, TipStill},
    {387, 363, TipRise},       {833, 563, TipStill2},     {399, 261, TipStill2},
};

// Distance still to go, indexed by the fade counter: steps of two pixels at first, then of one, so
// the tip slows down as it arrives.
const int TipSlideCurve[21] = {30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10,
                               9,  8,  7,  6,  5,  4,  3,  2,  1,  0};

void CCTutorialTip::Initialize() {
  CheckCanInitialize();
  state_ = StateNotLoaded;
  // Lets the next Begin reset the tip again.
  begun_ = false;
  for (int i = 0; i < TutorialTipCount; ++i)
    textures[i].LoadFromResource(FormatWString(u"/Tutorial/%02d", i));
}

bool CCTutorialTip::Begin() {
  // Later calls leave a tip on display alone.
  if (begun_) return false;
  begun_ = true;
  SetAlpha(0);
  x = y = 0;
  fade = 0;
  id = 0;
  motion = TipStill;
  state = TipHidden;
  return true;
}

void CCTutorialTip::ShowTip(int tip) {
  if (tip < 0 || tip >= TutorialTipCount) return;
  // Pictures of earlier tips are released here, so they do not pile up as the tutorial goes on.
  for (int i = 0; i < TutorialTipCount; ++i)
    if (i != tip && textures[i].IsLoaded()) textures[i].Unload();
  SetTexture(&textures[tip]);
  x = TutorialTipTable[tip].x;
  y = TutorialTipTable[tip].y;
  motion = TutorialTipTable[tip].motion;
  state = TipAppearing;
  fade = 0;
  id = tip;
}

void CCTutorialTip::HideTip() {
  // A tip still appearing vanishes at the next Update without fading out. One already disappearing
  // is left alone, so a second call does not restart its fade.
  if (state == TipAppearing) {
    state = TipHidden;
  } else if (state == TipShown) {
    state = TipDisappearing;
    fade = FadeSteps;
  }
}

void CCTutorialTip::DismissTip(int tip) {
  // The number is compared so that a late dismissal cannot hide a newer tip.
  if (IsTipVisible() && id == tip) HideTip();
}

bool CCTutorialTip::ShowTipOnce(int tip, ProgressRecord& record) {
  // The range tests come first because the last test uses the number as an index.
  if (tip < 0 || tip >= TutorialTipCount || IsTipVisible() || record.tipShown[tip]) return false;
  ShowTip(tip);
  record.tipShown[tip] = true;
  return true;
}

bool CCTutorialTip::ShowTipEveryTime(int tip, ProgressRecord& record) {
  if (tip < 0 || tip >= TutorialTipCount || IsTipVisible()) return false;
  ShowTip(tip);
  // Recorded here too, so ShowTipOnce will not show this tip again.
  record.tipShown[tip] = true;
  return true;
}

void CCTutorialTip::Update() {
  if (state == TipAppearing) {
    // The state changes before the switch below, so the last step already draws at full alpha.
    if (++fade >= FadeSteps) state = TipShown;
  } else if (state == TipDisappearing) {
    if (--fade <= 0) state = TipHidden;
  }
  fade = std::clamp(fade, 0, FadeSteps);

  switch (state) {
    case TipHidden:
      SetAlpha(0);
      break;
    case TipAppearing: {
      // At fade 5 the tip is 20 pixels from its place with alpha 60.
      const float d = static_cast<float>(TipSlideCurve[fade]);
      switch (motion) {
        case TipRise: SetPosition(x, y + d); break;
        case TipSlideLeft: SetPosition(x + d, y); break;
        case TipSlideRight: SetPosition(x - d, y); break;
        default: SetPosition(x, y); break;
      }
      SetAlpha(static_cast<std::uint8_t>(12 * fade));
      break;
    }
    case TipDisappearing:
      // Fades out where it stands; the motion applies only on the way in.
      SetAlpha(static_cast<std::uint8_t>(12 * fade));
      break;
    case TipShown:
      SetAlpha(255);
      break;
  }
}
