/*
 * Defines the shared player state with its starting values and guards access to the chosen way's
 * record.
 */
#include "game/rules/PlayerData.h"

#include "framework/base/Log.h"

bool CustomCursorOption = true;
bool FullScreenOption = true;
uint8_t MusicVolumeOption = 9;
uint8_t SoundVolumeOption = 10;
uint8_t CurrentProfileSlot = 0;

WString PlayerName = u"Demo";
uint8_t CurrentWayIndex = NoWayChosen;
ProgressRecord ProgressRecords[WayCount];
bool QuestionAskedFlags[QuestionCount] = {};

ProgressRecord GetCurrentRecord() {
  // NoWayChosen (255) lies above WayCount, so one comparison catches both it and a stray index.
  if (CurrentWayIndex >= WayCount) return ProgressRecord{};
  return ProgressRecords[CurrentWayIndex];
}

void SetCurrentRecord(const ProgressRecord& record) {
  if (CurrentWayIndex >= WayCount) FatalExit();
  ProgressRecords[CurrentWayIndex] = record;
}

WString GetPlayerName() { return PlayerName; }
