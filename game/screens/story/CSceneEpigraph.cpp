/*
 * Shows one epigraph in the order lead-in, typing, lead-out, with pace_ as the counter of both
 * leads. Initialize splits each configured text into lines; Begin starts the first line, and
 * Update hands the next line to its own widget when the current one is typed. After the last line,
 * or on input, the lead-out runs and then picks the dialog or the journal as the next scene.
 */
#include "game/screens/story/CSceneEpigraph.h"

#include "framework/loop/CLEngine.h"
#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/resources/XMLConfig.h"

CSceneEpigraph EpigraphScene;

namespace {
const char16_t* const VoiceNames[CSceneEpigraph::EpigraphCount] = {
    u"/Epigraph/Pre",    u"/Epigraph/Memory", u"/Epigraph/Speed",
    u"/Epigraph/Speech", u"/Epigraph/Stress", u"/Epigraph/Post"};

// The five spaces let the last visible character settle before the line
// counts as typed, and pause between lines.
const char16_t TypedTail[] = u"     ";

bool SoundOff() { return !Hge || Hge->Sound_IsSilent(); }
}  // namespace

int CSceneEpigraph::Index(EpigraphId id) {
  const int index = static_cast<int>(id);
  // An id out of range falls back to the first epigraph, which keeps the array accesses within
  // bounds.
  return index >= 0 && index < EpigraphCount ? index : 0;
}

void CSceneEpigraph::Initialize() {
  for (int id = 0; id < EpigraphCount; ++id) {
    lines_[id].clear();
    const WString text = CLXMLConfig::GetTranslation("epigraph", id);
    std::size_t start = 0;
    // A text "ab|cd" gives two lines, and a bar at the very end adds none. Lines beyond MaxLines
    // are dropped, as each line needs a widget of its own.
    while (start < text.size() && lines_[id].size() < MaxLines) {
      std::size_t bar = text.find(u'|', start);
      if (bar == WString::npos) bar = text.size();
      // Four characters are still brightening at a time, so the fourth space settles the last
      // visible one and the fifth adds six more updates of pause.
      lines_[id].push_back(text.substr(start, bar - start) + TypedTail);
      start = bar + 1;
    }
  }
  AddComponent(&background_);
  for (CCEpigraphString& line : strings_) AddComponent(&line);
  AddComponent(&hint_);
  CLScene::Initialize();
  title_.LoadFromResource(u"/Zemriku");
  hint_.SetAlignment(AlignRight);
  hint_.SetFont(&StyloFont);
  hint_.SetColor(RGBColor{0, 0, 0});
  hint_.SetText(CLXMLConfig::GetTranslation("skip", 0));
  hint_.SetScale(0.4f);
}

void CSceneEpigraph::Begin() {
  background_.SetTexture(&title_);
  background_.SetRect(0, 0, 1024, 768);
  background_.Show();
  hint_.SetRect(0, 725, 1010, 43);
  hint_.Show();
  for (int i = 0; i < MaxLines; ++i) {
    strings_[i].SetRect(0, 4.0f + 14.0f * i, 1040, 52);
    strings_[i].Show();
  }
  // The opening epigraph has no lead-in, so its voice starts here and not in Update.
  if (epigraphId_ == EpigraphId::Pre) {
    state_ = EpigraphTyping;
    pace_ = 255;
    StartVoice();
  } else {
    state_ = EpigraphLeadIn;
    pace_ = 0;
  }
  nextScene_ = 0;
  currentLine_ = 0;
  // An epigraph without text still gets a line: an empty one, typed at once.
  const std::vector<WString>& lines = lines_[Index(epigraphId_)];
  // The rectangles above must be set by now, since SetText fixes the left edge from them. The
  // Begin call below empties the labels but keeps this text.
  strings_[0].SetText(lines.empty() ? WString() : lines[0]);
  CLScene::Begin();
}

void CSceneEpigraph::StartVoice() {
  if (SoundOff()) return;
  // Freed first: a missing voice must not leave an earlier one to replay.
  voice_.Free();
  voice_.Initialize(VoiceNames[Index(epigraphId_)], false, false);
  voice_.Play();
}

void CSceneEpigraph::StartLeadOut() {
  if (voice_.IsPlaying()) voice_.FadeOut(2.0f);
  state_ = EpigraphLeadOut;
}

void CSceneEpigraph::Update() {
  switch (state_) {
    case EpigraphLeadIn:
      if (pace_ < 252) {
        // It takes 63 updates to reach 252, and the 64th starts the typing and the voice together.
        pace_ += 4;
      } else {
        pace_ = 255;
        state_ = EpigraphTyping;
        StartVoice();
      }
      break;
    case EpigraphTyping:
      if (strings_[currentLine_].IsTyped()) {
        const int count = static_cast<int>(lines_[Index(epigraphId_)].size());
        if (currentLine_ + 1 < count) {
          ++currentLine_;
          strings_[currentLine_].SetText(lines_[Index(epigraphId_)][currentLine_]);
        } else {
          StartLeadOut();
        }
      }
      break;
    case EpigraphLeadOut:
      if (pace_ > 3) {
        pace_ -= 4;
      } else {
        // A line left active would lay out its old text again in the next showing, even if that
        // one has fewer lines.
        for (CCEpigraphString& line : strings_) line.Deactivate();
        pace_ = 0;
        state_ = EpigraphIdle;
        const bool toDialog = epigraphId_ == EpigraphId::Pre || epigraphId_ == EpigraphId::Post;
        nextScene_ = static_cast<std::uint32_t>(toDialog ? SceneId::Dialog : SceneId::Journal);
      }
      break;
    case EpigraphIdle:
      break;
  }
  CLScene::Update();
}

void CSceneEpigraph::OnEvent(CLEvent event) {
  if (event.type == KeyPress || event.type == MouseDown) {
    // No voice has started yet, and pace_ counts down from where it stood: from 100 the lead-out
    // takes 26 updates.
    if (state_ == EpigraphLeadIn) state_ = EpigraphLeadOut;
    else if (state_ == EpigraphTyping) StartLeadOut();
  }
  CLScene::OnEvent(event);
}

void CSceneEpigraph::End() {
  voice_.Stop();
  voice_.Free();
  CLScene::End();
}
