/*
 * Plays the story as a chain of steps, where each odd step brings in a new picture and the even
 * step after it keeps that picture. Update advances the counters, asks NextStep for the following
 * step once the voice has stopped or the time is up, then places the picture, its texts and the
 * dissolving old picture. All places are computed afresh from ticks_, pan_ and their saved
 * previous values, so nothing accumulates in the widgets. Input only ends the step or sets
 * nextScene_; the change itself happens in Update.
 */
#include "game/screens/story/CSceneDialog.h"

#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"

CSceneDialog DialogScene;

namespace {
// Background, text x, text y per step; Pre first, then Post.
constexpr DialogStep StepTable[2][CSceneDialog::StepCount] = {
    {{4, 0, 443}, {2, 0, 443}, {2, 260, 317}, {0, 0, 443}, {0, 380, 377}, {3, 0, 443},
     {3, 260, 317}, {2, 0, 443}, {2, 0, 443}, {1, 0, 443}, {1, 0, 442}},
    {{4, 0, 443}, {0, 0, 443}, {0, 380, 377}, {2, 0, 443}, {2, 260, 317}, {0, 0, 443},
     {0, 380, 377}, {3, 0, 443}, {3, 0, 443}, {4, 0, 443}, {4, 0, 443}},
};
constexpr int MotionKinds[CSceneDialog::StepCount] = {0, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3};
// A click in a timed step jumps the count here.
constexpr int ClickTicks = 360;
constexpr int DissolveFall = 5;

bool SoundOff() { return !Hge || Hge->Sound_IsSilent(); }
bool BubbleStep(int step) { return step == 2 || step == 4 || step == 6; }
// Grows by 1/2500 per update: a count of 300 gives 1.12.
float Zoom(int ticks) { return (static_cast<float>(ticks) + 2500.0f) / 2500.0f; }

// Timed steps end when the count has reached this.
int TimedLength(int step) {
  // These are end counts, not durations, because ticks_ runs on from an odd step into the even
  // one. Step 2, entered at 300, lasts 60 more updates, and step 8 lasts 250 more.
  if (BubbleStep(step)) return 360;
  if (step == 8 || step == 10) return 550;
  return 300;
}

const char16_t* VoiceFormat(DialogMode mode) {
  return mode == DialogMode::Pre ? u"/Dialog/Pre/Snd%02d" : u"/Dialog/Post/Snd%02d";
}
}  // namespace

int CSceneDialog::MotionKind(int step) {
  return step >= 0 && step < StepCount ? MotionKinds[step] : 0;
}

// Each kind keeps one point of the picture still while it grows. Kind 2 holds the centre: at zoom
// 1.12 the corner is (-61.44, -46.08). Kind 1 holds a point at 70 percent of the width (716.8 /
// 1024) and also slides right by 0.3 pixels per pan count.
PointF CSceneDialog::PictureCorner(int kind, float zoom, int pan) {
  const float grown = zoom - 1;
  switch (kind) {
    case 1: return {0.3f * static_cast<float>(pan) - 716.8f * grown, -384 * grown};
    case 2: return {-512 * grown, -384 * grown};
    case 3: return {-256 * grown, -153.6f * grown};
    default: return {-256 * grown, -384 * grown};
  }
}

PointF CSceneDialog::BubblePlace(PointF picture, float zoom, const DialogStep& r) {
  // The bubble's tail points at its speaker: its tip is 5 or 175 pixels in.
  const float tail = r.x == 260 ? 5.0f : 175.0f;
  // The row's place scales with the picture, but the tail and the 87 pixels do not, as the bubble
  // keeps its size. At zoom 1 and corner (0, 0) the row {260, 317} gives (255, 226).
  return {picture.x + r.x * zoom - tail, picture.y + (r.y - 4) * zoom - 87};
}

void CSceneDialog::Initialize() {
  for (int mode = 0; mode < 2; ++mode)
    for (int step = 0; step < StepCount; ++step) steps_[mode][step] = StepTable[mode][step];
  // The new picture is opaque from its first update, so the dissolve needs the old picture and its
  // texts to lie over it; they are added later for that.
  for (CLComponent* c : std::initializer_list<CLComponent*>{
           &picture_, &caption_, &bubble_, &previous_, &oldCaption_, &oldBubble_, &hint_})
    AddComponent(c);
  CLScene::Initialize();
  for (int i = 0; i < BackgroundCount; ++i)
    backgrounds_[i].LoadFromResource(FormatWString(u"/Dialog/Back%d", i));
  for (int step = 0; step < StepCount; ++step) {
    texts_[0][step].LoadFromResource(FormatWString(u"/Dialog/Pre/Txt%02d", step));
    texts_[1][step].LoadFromResource(FormatWString(u"/Dialog/Post/Txt%02d", step));
  }
  hint_.SetAlignment(AlignLeft);
  hint_.SetColor(RGBColor{0, 0, 0});
  hint_.SetFont(&StyloFont);
  hint_.SetScale(0.4f);
  if (!SoundOff()) music_.Initialize(u"/Dialog/DialogBack", false, true);
}

void CSceneDialog::Begin() {
  picture_.SetRect(0, 0, 1024, 768);
  hint_.SetText(CLXMLConfig::GetTranslation("skip", 2));
  hint_.SetPosition(10, 10);
  voiceMode_ = false;
  if (!SoundOff()) {
    // The voice of step 0 decides for the whole showing: without it, every step is timed.
    if (CLResource* first = FindResource(FormatWString(VoiceFormat(mode_), 0))) {
      voiceMode_ = true;
      voice_.InitializeFromResource(first, false, false);
    }
  }
  step_ = 0;
  // Only a voice of this showing may sound: without voice mode the voice
  // object may still hold the other mode's last voice.
  if (voiceMode_) voice_.Play();
  nextScene_ = 0;
  ticks_ = pan_ = 0;
  previousTicks_ = previousPan_ = previousAlpha_ = 0;
  picture_.SetTexture(&backgrounds_[0]);
  previous_.SetTexture(&backgrounds_[0]);
  picture_.SetRect(0, 0, 1024, 768);
  if (!SoundOff()) music_.Play();
  for (CLComponent* c : {&caption_, &bubble_, &previous_, &oldCaption_, &oldBubble_})
    static_cast<CLCImage*>(c)->Hide();
  CLScene::Begin();
}

void CSceneDialog::NextStep() {
  if (++step_ >= StepCount) {
    // Update goes on to read this step's row in the same call, so step_ must stay a valid index.
    step_ = StepCount - 1;
    nextScene_ = static_cast<std::uint32_t>(mode_ == DialogMode::Pre ? SceneId::ProfileSelect
                                                                      : SceneId::Authors);
    return;
  }
  if (voiceMode_) {
    // Freed before the next is looked up: a missing voice then plays
    // nothing instead of the one before.
    voice_.Stop();
    voice_.Free();
    voice_.Initialize(FormatWString(VoiceFormat(mode_), step_), false, false);
  }
  // A new picture starts its zoom and pan from zero, and the old one's counts are saved so that it
  // dissolves from where it stood. An even step leaves ticks_ alone, or the picture would jump
  // back to its first size.
  if (step_ % 2 == 1) {
    previousTicks_ = ticks_;
    previousPan_ = pan_;
    ticks_ = pan_ = 0;
    previousAlpha_ = 255;
  }
  if (voiceMode_) voice_.Play();
}

void CSceneDialog::Update() {
  ++ticks_;
  if (BubbleStep(step_)) ++pan_;
  // The old picture goes on zooming while it dissolves, but its pan stays where it was.
  if (step_ % 2 == 1) ++previousTicks_;

  const bool ended = voiceMode_ ? !voice_.IsPlaying() : ticks_ >= TimedLength(step_);
  // Once skipped, no further step starts (nor its voice) before the switch.
  if (ended && nextScene_ == 0) NextStep();

  const DialogStep& r = steps_[static_cast<int>(mode_)][step_];
  const float zoom = Zoom(ticks_);
  const PointF corner = PictureCorner(MotionKind(step_), zoom, pan_);
  picture_.SetTexturePointer(&backgrounds_[r.background]);
  picture_.SetRect(corner.x, corner.y, 1024 * zoom, 768 * zoom);
  picture_.SetAlpha(255);
  // PlaceTexts reads the picture's corner to attach the bubble, so the picture's rectangle has to
  // be set first.
  PlaceTexts();
  PlacePrevious();
  CLScene::Update();
}

void CSceneDialog::PlaceTexts() {
  const DialogStep& r = steps_[static_cast<int>(mode_)][step_];
  if (!BubbleStep(step_)) {
    caption_.SetTexture(Text(step_));
    caption_.SetPosition(r.x, r.y - 4);
    caption_.SetAlpha(255);
    caption_.Show();
    bubble_.Hide();
    return;
  }
  // Bubble steps are 2, 4 and 6, so there is a step before, and its caption stays up beside the
  // bubble.
  const DialogStep& before = steps_[static_cast<int>(mode_)][step_ - 1];
  caption_.SetTexture(Text(step_ - 1));
  caption_.SetPosition(before.x, before.y - 4);
  caption_.SetAlpha(255);
  caption_.Show();
  bubble_.SetTexture(Text(step_));
  const PointF at = BubblePlace({picture_.GetX(), picture_.GetY()}, Zoom(ticks_), r);
  bubble_.SetPosition(at.x, at.y);
  bubble_.SetAlpha(255);
  bubble_.Show();
}

void CSceneDialog::PlacePrevious() {
  previous_.Hide();
  oldCaption_.Hide();
  oldBubble_.Hide();
  // Alpha falls before it is used: 250 in the call that starts the step, 0 in the 51st, and after
  // that the old widgets stay hidden. A step that ends sooner cuts the dissolve off, since even
  // steps show no old picture.
  if (step_ % 2 == 0 || previousAlpha_ < DissolveFall) return;
  previousAlpha_ -= DissolveFall;
  const auto alpha = static_cast<std::uint8_t>(previousAlpha_);
  const int shown = step_ - 1;
  const DialogStep* rows = steps_[static_cast<int>(mode_)];
  const float zoom = Zoom(previousTicks_);
  const PointF corner = PictureCorner(MotionKind(shown), zoom, previousPan_);
  previous_.SetTexturePointer(&backgrounds_[rows[shown].background]);
  previous_.SetRect(corner.x, corner.y, 1024 * zoom, 768 * zoom);
  previous_.SetAlpha(alpha);
  previous_.Show();
  // The texts the old picture carried: its caption, and on a bubble step
  // the caption before it plus the bubble riding on the picture.
  const int captionStep = BubbleStep(shown) ? shown - 1 : shown;
  oldCaption_.SetTexture(Text(captionStep));
  oldCaption_.SetPosition(rows[captionStep].x, rows[captionStep].y - 4);
  oldCaption_.SetAlpha(alpha);
  oldCaption_.Show();
  if (BubbleStep(shown)) {
    oldBubble_.SetTexture(Text(shown));
    // The old bubble follows the old picture's own corner and zoom, not those of the new one.
    const PointF at = BubblePlace(corner, zoom, rows[shown]);
    oldBubble_.SetPosition(at.x, at.y);
    oldBubble_.SetAlpha(alpha);
    oldBubble_.Show();
  }
}

void CSceneDialog::EndStep() {
  if (voiceMode_) {
    voice_.Stop();
  } else {
    ticks_ = ClickTicks;
  }
}

void CSceneDialog::OnEvent(CLEvent event) {
  const bool key = event.type == KeyPress;
  const bool down = event.type == MouseDown;
  if ((key && event.data.keyboard.key == 27) || (down && event.data.mouse.button == ButtonRight)) {
    EndStep();
    nextScene_ = static_cast<std::uint32_t>(mode_ == DialogMode::Pre ? SceneId::ProfileSelect
                                                                      : SceneId::Authors);
  } else if (key || (down && event.data.mouse.button == ButtonLeft)) {
    EndStep();
  }
  CLScene::OnEvent(event);
}

void CSceneDialog::End() {
  if (voiceMode_) {
    voice_.Stop();
    voice_.Free();
  }
  if (!SoundOff()) music_.Stop();
  // Whatever this showing was, the next one is Post. The mode may change only here, because texts,
  // voices and the following scene are chosen by it until the end.
  mode_ = DialogMode::Post;
  CLScene::End();
}
