#pragma once
// Scene 4, the level: the board of ingredients, spices and tools, the
// rolling mat, the hand, the storage shelf and the bin, four client
// figures, the question window, clock, medal and balance bar, the pause and
// cookbook buttons, a tooltip, a tutorial tip, music and effects. It draws
// the level rules' state and turns clicks into calls of the rules.
//
// Members are public: the client figures, the question window and the
// subscenes over the level reach the state, sounds, textures and slots
// through GameSceneInstance.
#include <cstdint>

#include "framework/CLCBlinkButton.h"
#include "framework/CLCButton.h"
#include "framework/CLCImage.h"
#include "framework/CLCLabel.h"
#include "framework/CLScene.h"
#include "framework/Sound.h"
#include "framework/Texture.h"
#include "framework/WString.h"
#include "game/level/CCToolTip.h"
#include "game/level/CCTutorialTip.h"
#include "game/level/CClient.h"
#include "game/level/CClientFront.h"
#include "game/level/CQuestionWindow.h"
#include "game/rules/RecipeTable.h"

enum class GameSceneState : std::uint32_t {
  Playing = 0,
  Paused = 1,
  CookBook = 2,
  Question = 3,
  Won = 4,
  Lost = 5,
};

// What an item in the hand or on a mat place is; the index's meaning follows.
enum class ItemKind : std::uint32_t {
  None = 0,        // empty hand, free mat place
  Ingredient = 1,  // IngredientId
  Spice = 2,       // SpiceId
  Instrument = 3,  // InstrumentId
  Sushi = 4,       // recipe id of a made sushi (only in the hand)
};

struct MatItem {
  int index = 0;
  ItemKind kind = ItemKind::None;
  bool arrived = false;          // landed on its place
  float startX = 0, startY = 0;  // top-left corner where its flight starts
  float targetX = 0, targetY = 0;
  std::uint32_t step = 0;        // flight step 0..10
};

struct IngredientSlot {
  CLTexture bowlTexture;  // on the board
  CLTexture itemTexture;  // on the mat, in flight, in the hand
  CLCBlinkButton button;
  CLCImage flyingImage;
  WString name;
};

struct SpiceSlot {
  CLTexture boardTexture;
  CLTexture doseTexture;
  CLCBlinkButton button;
  CLCImage flyingImage;
  float x = 0, y = 0;
  WString name;
};

struct InstrumentSlot {
  CLTexture texture;
  CLCBlinkButton button;
  CLCImage flyingImage;
  float x = 0, y = 0;
  WString name;
};

struct ClientLook {
  CLTexture texture;
  float top = 0;    // y of the body's top edge
  float width = 0;  // used to centre the body on the client's x
};

constexpr int MatPlaces = 7;       // place 6 is never drawn
constexpr int DrawnMatPlaces = 6;
constexpr int StoredButtons = 6;
constexpr int HintCount = IngredientCount + SpiceCount + InstrumentCount;  // 17
constexpr int PopupIconCount = 13;
constexpr int ClientLookCount = 40;  // kind * 5 + mood

// Hint index of an item: ingredients 0..11, spices 12..14, tools 15, 16.
constexpr int HintIndex(ItemKind kind, int index) {
  return kind == ItemKind::Spice ? IngredientCount + index
         : kind == ItemKind::Instrument ? IngredientCount + SpiceCount + index
                                        : index;
}

// Size factors of a hinted board button, by pulse phase.
extern const float HintPulseTable[100];

// Effect sounds by element of CSceneGame::sounds (0 is the music).
enum GameSound : int {
  SoundMusic = 0,
  SoundAskQuestion = 1,
  SoundClickQuestion = 2,
  SoundCloseQuestion = 3,
  SoundLevelComplete = 4,
  SoundLevelDefeat = 5,
  SoundMadClientGoOut = 6,
  SoundRecycleSushi = 7,
  SoundSushiInStorage = 8,
  SoundSushiInPlate = 9,
  SoundTakeIngredient = 10,
  SoundTakeKnife = 11,
  SoundTakeNori = 12,
  SoundTakePaprika = 13,
  SoundCoins = 15,
  SoundUnavailableSushi = 16,
  GameSoundCount = 17,
};

// The hidden test code typed on level 2 that switches the question test mode on.
inline constexpr char16_t LevelTestCode[] = u"pelqo";
constexpr int LevelTestCodeLength = 5;
// How far the test code has been typed (0..4); 0 at each level start.
extern int TestCodePosition;

class CSceneGame : public CLScene {
 public:
  CSceneGame() = default;
  ~CSceneGame() override = default;

  // Life cycle and layout (CSceneGame.cpp).
  void Initialize() override;
  void Begin() override;
  void End() override;
  void OnFocusLost() override {}
  void OnFocusGained() override {}
  bool OnExitRequest() override { return true; }
  std::uint32_t GetId() override;
  std::uint32_t GetNextScene() override;

  // The step (CSceneGameUpdate.cpp).
  void Update() override;
  void UpdateClock();

  // Board, hand, mat and storage (CSceneGameBoard.cpp).
  void ComputeAvailableItems();
  void UpdateShelf();
  bool PlaceHeldOnMat();
  void FlyItemsToMat();
  void RefreshMat();
  void UpdateStorage();
  void OnButton(CLCButton* button);
  void OnBlinkButton(CLCBlinkButton* button);

  // Input, cursor and hints (CSceneGameInput.cpp, CSceneGameHints.cpp).
  void OnEvent(CLEvent event) override;
  void UpdateCursor();
  void UpdateGuidance();
  void SetHintsForRecipe(int recipe);
  void UpdateRecipePopup();

  // End of the level and the subscenes over it (CSceneGameEnd.cpp).
  void CheckLevelEnd();        // win and loss, after the playing step's work
  void UpdatePaused();         // first step after the pause subscene closed
  void UpdateCookBook();       // after the cookbook closed
  void UpdateFinished();       // Won or Lost: after the result subscene closed
  void OnPauseButton();
  void OnBookButton();
  bool ResultShown() const { return state == GameSceneState::Won || state == GameSceneState::Lost; }

  // Helpers shared by the parts.
  // The picture of an item on the mat, in flight and in the hand.
  CLTexture* MatTexture(ItemKind kind, int index);
  // The board button and flying image of a board item (null for others).
  CLCBlinkButton* BoardButton(ItemKind kind, int index);
  CLCImage* FlyingImage(ItemKind kind, int index);
  // Some mat place holds the item, landed or still in flight.
  bool MatHolds(ItemKind kind, int index) const;
  // Frees mat place i and hides its flying picture.
  void ClearMatPlace(int i);
  void EmptyHand();
  void PlayEffect(int sound);
  void StopMusic();
  // The level's tip rules over a fresh copy of the current record; no tip
  // comes up over a result card.
  bool ShowTipOnce(int id);
  bool ShowTipEveryTime(int id);
  // Tips during which the level swallows all input.
  static bool IsModalTip(int id);

  // --- data model, in order ---
  GameSceneState state = GameSceneState::Playing;
  std::uint32_t nextScene = 0;

  CLTexture sushiTextures[RecipeCount];
  CLTexture backgroundTextures[4];
  CLTexture workplaceTexture;
  CLTexture pauseTextures[3];  // still, over, down
  CLTexture bookTextures[3];
  CLTexture blueDragonTexture, redDragonTexture;
  CLTexture cursorHandTexture;
  CLTexture plateTexture;
  CLTexture dimTexture;
  CLTexture coinTextures[3];
  CLTexture medalTextures[3];  // by Medal
  CLTexture countBadgeTextures[4];
  CLTexture questionBoxTexture, questionSignTexture;
  CLTexture thinkTextures[4];
  CLTexture popupBackTexture;
  CLTexture arrowTexture;

  IngredientSlot ingredientSlots[IngredientCount];
  SpiceSlot spiceSlots[SpiceCount];
  InstrumentSlot instrumentSlots[InstrumentCount];

  ClientLook clientLooks[ClientLookCount];

  CLCImage backgroundImage, workplaceImage;
  CLCButton pauseButton, bookButton;
  CLCImage blueDragonImage, redDragonImage, cursorImage, dimImage, medalImage;
  CLCLabel clockLabel, limitLabel;

  CClient clients[4];
  CClientFront clientFronts[4];

  MatItem matItems[MatPlaces];
  CLCImage matImages[DrawnMatPlaces];
  CLCBlinkButton matCells[MatPlaces];  // element 6 is never used
  CLCBlinkButton matZone;
  bool matClicked = false;

  CLCImage popupBackImage;
  CLCImage popupIcons[PopupIconCount];

  CLCBlinkButton storageZone;
  CLCButton storedButtons[StoredButtons];
  CLCBlinkButton binZone;

  CLSound sounds[GameSoundCount];

  MatItem heldItem;
  int questionClient = 0;
  int ingredientCount = 0, spiceCount = 0, instrumentCount = 0;

  CCToolTip toolTip;
  bool hints[HintCount] = {};
  std::uint32_t popupTimer = 0;
  float popupX = 0, popupY = 0;
  int popupRecipe = 0;
  std::uint32_t pulsePhase = 0;
  CCTutorialTip tutorialTip;
  CQuestionWindow questionWindow;

  // What the hand held when the event being dispatched came in: a stored
  // sushi's button judges by it, since the storage zone under it acts first.
  ItemKind handAtEvent = ItemKind::None;
};

extern CSceneGame GameScene;
// Set by Initialize; the click callbacks and the cookbook rows reach the scene through it.
extern CSceneGame* GameSceneInstance;

void GameOnButton(CLCButton* button);
void GameOnBlinkButton(CLCBlinkButton* button);
