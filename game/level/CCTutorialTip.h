#pragma once
// One tutorial tip at a time: a picture at its fixed place that fades in
// over 20 steps (some slide the last 30 pixels into place) and fades out
// again when dismissed. The owners decide when to show and dismiss; the
// helpers below are the two rules they all follow.
#include <cstdint>

#include "framework/widgets/CLCImage.h"
#include "framework/media/Texture.h"
#include "game/rules/PlayerData.h"

constexpr int TutorialTipCount = 27;

enum TipMotion : std::uint32_t {
  TipStill = 0,
  TipRise = 1,        // drawn lower, rises into place
  TipStill2 = 2,
  TipSlideLeft = 3,   // drawn further right, moves left into place
  TipSlideRight = 4,  // drawn further left, moves right into place
};

enum TipState : std::uint32_t {
  TipHidden = 0,
  TipAppearing = 1,
  TipDisappearing = 2,
  TipShown = 3,
};

struct TipPlace {
  float x;
  float y;
  TipMotion motion;
};
extern const TipPlace TutorialTipTable[TutorialTipCount];
// Slide offset in pixels by fade counter 0..20.
extern const int TipSlideCurve[21];

class CCTutorialTip : public CLCImage {
 public:
  static constexpr int FadeSteps = 20;

  ~CCTutorialTip() override = default;
  void Initialize() override;
  bool Begin() override;
  void Update() override;

  // Starts tip id over from any state; frees the other tips' pictures.
  void ShowTip(int id);
  void HideTip();
  // Any state but hidden.
  bool IsTipVisible() const { return state != TipHidden; }

  // Dismissing tip id: hides it when it is the visible one.
  void DismissTip(int id);
  // Showing tip id once: only while no tip is visible and the flag is clear
  // in `record`; sets the flag there. True when it was shown (the caller
  // then writes the record back).
  bool ShowTipOnce(int id, ProgressRecord& record);
  // Tips that come back on every occasion (16, 26): shown while no tip is
  // visible, flag set all the same.
  bool ShowTipEveryTime(int id, ProgressRecord& record);

  TipState state = TipHidden;
  int fade = 0;
  int id = 0;
  float x = 0, y = 0;
  TipMotion motion = TipStill;
  CLTexture textures[TutorialTipCount];
};
