#pragma once
// The player's data in memory: the options, the loaded profile's name, its
// five progress records (one per way), the chosen way and the questions
// already asked. SaveFiles.h reads and writes them.
#include <cstdint>

#include "framework/base/WString.h"

// One way's progress.
struct ProgressRecord {
  static constexpr int PowerupCount = 12;  // by PowerupId
  static constexpr int LevelCount = 40;    // by level - 1
  static constexpr int RecipeCount = 50;   // by recipe id; only 0 to 29 are used
  static constexpr int TipCount = 32;      // by TutorialTipId
  static constexpr uint8_t MaxRating = 3;  // 0 not won, 1 bronze, 2 silver, 3 gold

  bool powerupOwned[PowerupCount] = {};
  uint8_t rating[LevelCount] = {};
  int32_t coins = 0;             // never negative
  uint32_t levelsCompleted = 0;  // highest level won, 0 to LevelCount
  bool recipeKnown[RecipeCount] = {};
  bool tipShown[TipCount] = {};

  bool operator==(const ProgressRecord&) const = default;
};

constexpr int WayCount = 5;
constexpr uint8_t NoWayChosen = 255;
constexpr int ProfileSlotCount = 10;  // slots 1 to 10; 0 = no profile chosen
constexpr uint8_t MaxVolume = 10;
constexpr int MaxPlayerNameLength = 15;  // fits the 16-unit field with its zero
constexpr int QuestionCount = 50;

// The eight bytes that head both save files: the four options, then the
// profile slot and three zeros in the options file, four zeros in a profile.
struct OptionsBlock {
  uint8_t customCursor = 0;  // 0 or 1
  uint8_t fullScreen = 0;    // 0 or 1
  uint8_t musicVolume = 0;   // 0 to MaxVolume
  uint8_t soundVolume = 0;   // 0 to MaxVolume
  uint8_t profileSlot = 0;   // options file only
  uint8_t reserved[3] = {};
};

// Options; the initial values are the first run's.
extern bool CustomCursorOption;     // the game draws its own cursor (1)
extern bool FullScreenOption;       // full screen instead of a window (1)
extern uint8_t MusicVolumeOption;   // 0 to 10 (9)
extern uint8_t SoundVolumeOption;   // 0 to 10 (10)
extern uint8_t CurrentProfileSlot;  // 1 to 10, 0 before a profile is chosen (0)

// The loaded profile.
extern WString PlayerName;        // at most MaxPlayerNameLength units ("Demo")
extern uint8_t CurrentWayIndex;   // 0 to 4, NoWayChosen when none (255)
extern ProgressRecord ProgressRecords[WayCount];
// One flag per question id: asked already in this profile. The question
// table's rules set and clear them; the profile files keep them.
extern bool QuestionAskedFlags[QuestionCount];

// A copy of the chosen way's record; all zeros while no way is chosen.
ProgressRecord GetCurrentRecord();
// Copies a changed record back whole into the chosen way's element. Writing
// back while no way is chosen is a contract violation: the process stops.
void SetCurrentRecord(const ProgressRecord& record);
WString GetPlayerName();
