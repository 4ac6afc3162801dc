// The end of the level and the subscenes over it: win and loss, the pause
// and cookbook buttons, and the first step after each subscene closed.
#include "engine/GameEngine.h"
#include "framework/loop/CLEngine.h"
#include "framework/loop/SceneId.h"
#include "game/level/CSceneGame.h"
#include "game/level/LevelHandOver.h"
#include "game/rules/LevelState.h"
#include "game/rules/LevelTick.h"
#include "game/rules/PlayerData.h"

namespace {
constexpr std::uint32_t LoseBalance = 10;  // lost below this

std::uint32_t Id(SceneId id) { return static_cast<std::uint32_t>(id); }

// A tip put up during the frame that ends the level would only freeze under
// the result card: it goes at once, and a once-only tip that never got seen
// keeps its chance on a later level.
void DropLevelTip(CCTutorialTip& tip) {
  if (!tip.IsTipVisible()) return;
  const bool putUpThisFrame = tip.state == TipAppearing && tip.fade == 0;
  tip.state = TipHidden;
  tip.SetAlpha(0);
  if (!putUpThisFrame || tip.id == 16 || tip.id == 26) return;
  ProgressRecord record = GetCurrentRecord();
  record.tipShown[tip.id] = false;
  SetCurrentRecord(record);
}
}  // namespace

void CSceneGame::CheckLevelEnd() {
  // Unsigned, as the bar reads it: a negative balance would count as huge.
  const auto balance = static_cast<std::uint32_t>(LevelBalance);
  const bool won = balance > static_cast<std::uint32_t>(WinBalance);
  if (!won && balance >= LoseBalance) return;
  dimImage.Show();
  cursorImage.Hide();
  StopMusic();
  DropLevelTip(tutorialTip);
  PlayEffect(won ? SoundLevelComplete : SoundLevelDefeat);
  // The win goes into the record now, not only when the level ends: a window
  // closed over the win card would otherwise save its coins and medal but
  // leave the level unwon. Ending the level later records nothing twice.
  if (won) FinishLevel();
  CLEngine::RunSubScene(Id(won ? SceneId::Win : SceneId::Loose));
  state = won ? GameSceneState::Won : GameSceneState::Lost;
}

void CSceneGame::UpdatePaused() {
  if (CurrentSubSceneId != 0) return;
  state = GameSceneState::Playing;
  CLSound& music = sounds[SoundMusic];
  if (music.playing) {
    Hge->Channel_Resume(music.channel);
  } else if (music.loaded) {
    music.channel = Hge->Stream_Play(music.stream, music.loop, music.EngineVolume());
    music.playing = true;
  }
}

void CSceneGame::UpdateCookBook() {
  // The book ticked the rules while it was open; this is the step after.
  TickLevel();
  if (CurrentSubSceneId == 0) state = GameSceneState::Playing;
}

void CSceneGame::UpdateFinished() {
  if (CurrentSubSceneId != 0) return;
  MenuRequestedPage = MenuPage::Level;
  nextScene = CurrentLevel == 40 && state == GameSceneState::Won ? Id(SceneId::Epigraph)
                                                                  : Id(SceneId::Menu);
}

void CSceneGame::OnPauseButton() {
  state = GameSceneState::Paused;
  CLSound& music = sounds[SoundMusic];
  if (music.playing) {
    music.resumeOnFocus = Hge->Channel_IsPlaying(music.channel);
    Hge->Channel_Pause(music.channel);
  }
  CLEngine::RunSubScene(Id(SceneId::Pause));
  cursorImage.Hide();
  dimImage.Show();
}

void CSceneGame::OnBookButton() {
  CLEngine::RunSubScene(Id(SceneId::CookBook));
  state = GameSceneState::CookBook;
  cursorImage.Hide();
  dimImage.Show();
}
