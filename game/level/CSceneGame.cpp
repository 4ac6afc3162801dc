// The level scene's objects, fixed layout and life cycle.
#include "game/level/CSceneGame.h"

#include <vector>

#include "engine/GameEngine.h"
#include "framework/media/Font.h"
#include "framework/loop/SceneId.h"
#include "framework/media/Texture.h"
#include "game/level/LevelHandOver.h"
#include "game/rules/LevelState.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"

CSceneGame GameScene;
// Null until Initialize has run; the two free callbacks test it and drop clicks that come earlier.
CSceneGame* GameSceneInstance = nullptr;
int TestCodePosition = 0;

namespace {
// Parts of resource names in the order of the ingredient ids. LoadTextures and GetIngredientName
// use the same index, so a changed order here would put wrong pictures beside the names without
// any error. The spice and instrument words below follow the same rule.
const char16_t* const IngredientWords[IngredientCount] = {
    u"rice", u"krevedki", u"losos", u"ugor", u"kunjut", u"bigikra",
    u"krab", u"avokado", u"ogurcy", u"smikra", u"semga", u"cheese"};
const char16_t* const SpiceWords[SpiceCount] = {u"vasabi", u"kupi", u"kimchi"};
const char16_t* const InstrumentWords[InstrumentCount] = {u"nori", u"makisu"};
// In the order of ClientKind, as are LookTop and LookWidth: CClient::ShowBody turns the enum value
// straight into an index.
const char16_t* const KindWords[ClientKindCount] = {u"Boy",    u"Girl", u"Man1", u"Woman1",
                                                    u"Man2",   u"Woman2", u"Ded", u"Babka"};
// From the lowest satisfaction to the highest, matching the result of CClient::MoodOf.
const char16_t* const MoodWords[5] = {u"mad", u"ang", u"nor", u"sml", u"hap"};
const float LookTop[ClientKindCount] = {235, 233, 113, 110, 170, 114, 159, 158};
const float LookWidth[ClientKindCount] = {151, 107, 199, 179, 190, 192, 175, 172};
const float SpicePlaces[SpiceCount][2] = {{700, 510}, {860, 444}, {776, 495}};
const float InstrumentPlaces[InstrumentCount][2] = {{717, 451}, {928, 455}};

// Indexed by sound id. Initialize skips the null entries; the music is not named here because it
// depends on the band and is bound in Begin.
const char16_t* const EffectNames[GameSoundCount] = {
    nullptr,
    u"/Game/Sounds/ask_question",
    u"/Game/Sounds/click_question",
    u"/Game/Sounds/close_question",
    u"/Game/Sounds/level_complete",
    u"/Game/Sounds/level_defeat",
    u"/Game/Sounds/mad_client_go_out",
    u"/Game/Sounds/recycle_sushi",
    u"/Game/Sounds/sushi_in_storage",
    u"/Game/Sounds/sushi_in_bludo",
    u"/Game/Sounds/take_ingredient",
    u"/Game/Sounds/take_knife",
    u"/Game/Sounds/take_nori",
    u"/Game/Sounds/take_paprika",
    nullptr,  // element 14 is never bound
    u"/Game/Sounds/coins",
    u"/Game/Sounds/unavailable_sushi",
};
// Indexed by band - 1, like backgroundTextures.
const char16_t* const MusicNames[4] = {u"/Game/Music/Memory", u"/Game/Music/Speed",
                                       u"/Game/Music/Speech", u"/Game/Music/Stress"};

void Load(CLTexture& texture, const WString& name) { texture.LoadFromResource(name); }

void LoadTextures(CSceneGame& s) {
  // Two digits with a leading zero: recipe 7 is read from /Game/Sushi/07.
  for (int r = 0; r < RecipeCount; ++r) Load(s.sushiTextures[r], FormatWString(u"/Game/Sushi/%02d", r));
  for (int b = 0; b < 4; ++b) Load(s.backgroundTextures[b], FormatWString(u"/Game/background%d", b + 1));
  Load(s.workplaceTexture, u"/Game/Board/workplace");
  // This order is what SetupPictureButton expects: 0 at rest, 1 under the mouse, 2 pressed.
  const char16_t* const looks[3] = {u"still", u"over", u"down"};
  for (int k = 0; k < 3; ++k) {
    Load(s.pauseTextures[k], FormatWString(u"/Game/Board/pause_%s", looks[k]));
    Load(s.bookTextures[k], FormatWString(u"/Game/Board/svitok_%s", looks[k]));
  }
  Load(s.blueDragonTexture, u"/Game/Board/blue_dragon");
  Load(s.redDragonTexture, u"/Game/Board/red_dragon");
  Load(s.cursorHandTexture, u"/Game/CursorHand");
  Load(s.plateTexture, u"/Game/Board/client_bludo");
  Load(s.dimTexture, u"/Game/unavailable");
  Load(s.coinTextures[0], u"/Game/Coins");
  Load(s.coinTextures[1], u"/Game/Coins2");
  Load(s.coinTextures[2], u"/Game/Coins3");
  Load(s.medalTextures[0], u"/Game/Timer/Gold");
  Load(s.medalTextures[1], u"/Game/Timer/Silver");
  Load(s.medalTextures[2], u"/Game/Timer/Bronze");
  for (int k = 0; k < 4; ++k) {
    // Index 0 is the badge for two pieces, which is why CClient::ShowOrder subtracts 2 from the
    // count.
    Load(s.countBadgeTextures[k], FormatWString(u"/Game/Speak/%dpcs", k + 2));
    Load(s.thinkTextures[k], FormatWString(u"/Game/Speak/Think%d", k));
  }
  Load(s.questionBoxTexture, u"/Game/Speak/QuestionBox");
  Load(s.questionSignTexture, u"/Game/Speak/QuestionSign");
  Load(s.popupBackTexture, u"/Game/BigInfo/Back");
  Load(s.arrowTexture, u"/Arrow");

  for (int i = 0; i < IngredientCount; ++i) {
    Load(s.ingredientSlots[i].bowlTexture, FormatWString(u"/Game/Ingredients/%s_b", IngredientWords[i]));
    Load(s.ingredientSlots[i].itemTexture, FormatWString(u"/Game/Ingredients/%s", IngredientWords[i]));
  }
  for (int i = 0; i < SpiceCount; ++i) {
    Load(s.spiceSlots[i].boardTexture, FormatWString(u"/Game/Paprika/%s", SpiceWords[i]));
    Load(s.spiceSlots[i].doseTexture, FormatWString(u"/Game/Paprika/%s_d", SpiceWords[i]));
  }
  for (int i = 0; i < InstrumentCount; ++i)
    Load(s.instrumentSlots[i].texture, FormatWString(u"/Game/Instruments/%s", InstrumentWords[i]));
  // The layout is kind * 5 + mood, the same formula as in CClient::ShowBody. Kind 1 with mood 3
  // fills entry 8 from /Game/Humans/Girl_sml.
  for (int kind = 0; kind < ClientKindCount; ++kind)
    for (int mood = 0; mood < 5; ++mood)
      Load(s.clientLooks[kind * 5 + mood].texture,
           FormatWString(u"/Game/Humans/%s_%s", KindWords[kind], MoodWords[mood]));
}

// Every picture a level may show, but for the other bands' backgrounds and
// the tutorial tips (one at a time), and the fonts' pages: a client's mood,
// an order, a coin or a character first seen mid-level would otherwise be
// decoded in that frame.
void PrepareLevelPictures(CSceneGame& s, int band) {
  // Collects pointers into the scene's own arrays, which stay where they are, and hands them over
  // in one call. A picture newly added to LoadTextures needs an entry here too, or it is decoded
  // when it is first drawn.
  std::vector<CLTexture*> all;
  auto add = [&all](CLTexture* textures, int count) {
    for (int i = 0; i < count; ++i) all.push_back(&textures[i]);
  };
  add(s.sushiTextures, RecipeCount);
  // band runs from 1 to 4, so this picks the one background that Begin also sets.
  add(&s.backgroundTextures[band - 1], 1);
  for (CLTexture* one : {&s.workplaceTexture, &s.blueDragonTexture, &s.redDragonTexture, &s.cursorHandTexture,
                         &s.plateTexture, &s.dimTexture, &s.questionBoxTexture, &s.questionSignTexture,
                         &s.popupBackTexture, &s.arrowTexture})
    all.push_back(one);
  add(s.pauseTextures, 3);
  add(s.bookTextures, 3);
  add(s.coinTextures, 3);
  add(s.medalTextures, 3);
  add(s.countBadgeTextures, 4);
  add(s.thinkTextures, 4);
  for (IngredientSlot& slot : s.ingredientSlots) {
    all.push_back(&slot.bowlTexture);
    all.push_back(&slot.itemTexture);
  }
  for (SpiceSlot& slot : s.spiceSlots) {
    all.push_back(&slot.boardTexture);
    all.push_back(&slot.doseTexture);
  }
  for (InstrumentSlot& slot : s.instrumentSlots) all.push_back(&slot.texture);
  for (ClientLook& look : s.clientLooks) all.push_back(&look.texture);
  PrepareTextures(all);
  for (CLFont* font : {&StyloFont, &GabriolaFont, &GabriolaHlFont}) font->LoadPages();
}

// textures must point to three pictures in the order rest, hover, pressed. The disabled state
// shares the rest picture, so a disabled button looks like an idle one.
void SetupPictureButton(CLCButton& button, CLTexture* textures) {
  const RGBColor black;
  button.SetStateStyle(WidgetDisabled, &textures[0], black, 255, EffectNone, black, 0);
  button.SetStateStyle(WidgetNormal, &textures[0], black, 255, EffectNone, black, 0);
  button.SetStateStyle(WidgetHover, &textures[1], black, 255, EffectNone, black, 0);
  button.SetStateStyle(WidgetPressed, &textures[2], black, 255, EffectNone, black, 0);
  button.SetFadeMode(FadeHoverIn);
  button.SetCallback(GameOnButton);
}

// The band of a level: 1 Memory, 2 Speed, 3 Speech, 4 Stress.
int LevelBand(std::uint32_t level) {
  // Level 10 gives band 1, 11 gives 2, and everything from 31 on gives 4. The result stays within
  // 1 to 4, so band - 1 is a valid index into the four backgrounds and the four music names.
  if (level < 11) return 1;
  if (level < 21) return 2;
  if (level < 31) return 3;
  return 4;
}
}  // namespace

void GameOnButton(CLCButton* button) {
  if (GameSceneInstance) GameSceneInstance->OnButton(button);
}

void GameOnBlinkButton(CLCBlinkButton* button) {
  if (GameSceneInstance) GameSceneInstance->OnBlinkButton(button);
}

void CSceneGame::Initialize() {
  GameSceneInstance = this;
  // A figure without an owner counts as having no client and draws nothing, so this link must
  // stand before the first step.
  for (CClient& client : clients) client.owner = this;
  questionWindow.owner = this;

  // The order of these calls is the drawing order from back to front. The clients come before the
  // workplace and stand behind the counter; their fronts come after it and put plate and coins on
  // top. The popup lies over the clients but under the board. The dimming picture covers the
  // board, while question window, tips, cursor and tool tip stay above it.
  AddComponent(&backgroundImage);
  for (CClient& client : clients) AddComponent(&client);
  AddComponent(&popupBackImage);
  for (CLCImage& icon : popupIcons) AddComponent(&icon);
  AddComponent(&workplaceImage);
  AddComponent(&matZone);
  for (int i = 0; i < DrawnMatPlaces; ++i) {
    AddComponent(&matCells[i]);
    AddComponent(&matImages[i]);
  }
  for (IngredientSlot& slot : ingredientSlots) AddComponent(&slot.button);
  for (SpiceSlot& slot : spiceSlots) AddComponent(&slot.button);
  for (InstrumentSlot& slot : instrumentSlots) AddComponent(&slot.button);
  for (CClientFront& front : clientFronts) AddComponent(&front);
  AddComponent(&storageZone);
  for (CLCButton& stored : storedButtons) AddComponent(&stored);
  AddComponent(&binZone);
  AddComponent(&medalImage);
  AddComponent(&clockLabel);
  AddComponent(&limitLabel);
  AddComponent(&blueDragonImage);
  AddComponent(&redDragonImage);
  // The flying pictures are components apart from their buttons, so an item on the move passes
  // over the bowls, plates and storage instead of under those added later.
  for (IngredientSlot& slot : ingredientSlots) AddComponent(&slot.flyingImage);
  for (SpiceSlot& slot : spiceSlots) AddComponent(&slot.flyingImage);
  for (InstrumentSlot& slot : instrumentSlots) AddComponent(&slot.flyingImage);
  AddComponent(&pauseButton);
  AddComponent(&bookButton);
  AddComponent(&dimImage);
  AddComponent(&questionWindow);
  AddComponent(&tutorialTip);
  AddComponent(&cursorImage);
  AddComponent(&toolTip);
  CLScene::Initialize();

  LoadTextures(*this);
  for (int kind = 0; kind < ClientKindCount; ++kind)
    for (int mood = 0; mood < 5; ++mood) {
      // All five moods of a kind share one top and one width, so the body does not jump when the
      // mood changes.
      clientLooks[kind * 5 + mood].top = LookTop[kind];
      clientLooks[kind * 5 + mood].width = LookWidth[kind];
    }
  for (int i = 0; i < IngredientCount; ++i) ingredientSlots[i].name = GetIngredientName(i);
  for (int i = 0; i < SpiceCount; ++i) {
    // Name, place and pictures of a slot are all found by the same id, so SpicePlaces must keep
    // the order of SpiceWords.
    spiceSlots[i].name = GetSpiceName(i);
    spiceSlots[i].x = SpicePlaces[i][0];
    spiceSlots[i].y = SpicePlaces[i][1];
  }
  for (int i = 0; i < InstrumentCount; ++i) {
    instrumentSlots[i].name = GetInstrumentName(i);
    instrumentSlots[i].x = InstrumentPlaces[i][0];
    instrumentSlots[i].y = InstrumentPlaces[i][1];
  }

  SetupPictureButton(pauseButton, pauseTextures);
  SetupPictureButton(bookButton, bookTextures);
  clockLabel.SetupWithoutText(&StyloFont, 0.8f, 255, RGBColor{}, AlignCenter);
  limitLabel.SetupWithoutText(&StyloFont, 0.5f, 255, RGBColor{}, AlignCenter);

  for (int k = 1; k < GameSoundCount; ++k)
    if (EffectNames[k]) sounds[k].Initialize(EffectNames[k], false, false);

  for (IngredientSlot& slot : ingredientSlots) slot.button.SetCallback(GameOnBlinkButton);
  for (SpiceSlot& slot : spiceSlots) slot.button.SetCallback(GameOnBlinkButton);
  for (InstrumentSlot& slot : instrumentSlots) slot.button.SetCallback(GameOnBlinkButton);
  for (int i = 0; i < DrawnMatPlaces; ++i) matCells[i].SetCallback(GameOnBlinkButton);
  matZone.SetCallback(GameOnBlinkButton);
  storageZone.SetCallback(GameOnBlinkButton);
  binZone.SetCallback(GameOnBlinkButton);
  for (CLCButton& stored : storedButtons) stored.SetCallback(GameOnButton);

  // Pairs each front with the figure of the same number; a front draws that figure's widgets and
  // has none of its own.
  for (int i = 0; i < 4; ++i) clientFronts[i].client = &clients[i];

  BuildQuestionTable();
  // Begin computes this again for each level.
  ComputeAvailableItems();
}

void CSceneGame::Begin() {
  // Clears the rules' state before anything below builds on it.
  ResetLevelState();
  TestCodePosition = 0;

  const int band = LevelBand(CurrentLevel);
  backgroundImage.SetTexture(&backgroundTextures[band - 1]);
  CLSound& music = sounds[SoundMusic];
  // Bound anew for each level, since one sound object serves the music of all four bands. End
  // stops the old piece first.
  music.Initialize(MusicNames[band - 1], true, true);
  music.volume = 7;
  music.Play();

  // Set directly instead of through HideTip, so a tip left from the last level is gone at once and
  // does not fade out over the new one. A tip that still counts as visible would also block the
  // first ShowTipOnce.
  if (tutorialTip.state != TipHidden) tutorialTip.state = TipHidden;

  backgroundImage.SetPosition(0, 0);
  workplaceImage.SetTexture(&workplaceTexture);
  workplaceImage.SetPosition(0, 358);
  blueDragonImage.SetTexture(&blueDragonTexture);
  blueDragonImage.SetPosition(2, 24);
  redDragonImage.SetTexture(&redDragonTexture);
  redDragonImage.SetPosition(2, 24);
  medalImage.SetTexture(&medalTextures[static_cast<int>(Medal::Gold)]);
  medalImage.SetPosition(600, 615);
  clockLabel.SetPosition(720, 633);
  limitLabel.SetPosition(720, 685);
  clockLabel.SetText(u"00:00");
  limitLabel.SetText(u"00:00");
  pauseButton.SetRect(941, 685, 64, 71);
  bookButton.SetRect(926, 580, 94, 96);
  matZone.SetRect(407, 453, 288, 80);
  // Three cells in the upper row from x 436, the rest in the lower row from x 407, each 72 wide.
  // Cell 1 starts at 508, cell 4 at 479. The 288 pixels of matZone are four cells, the width of
  // the lower row.
  for (int i = 0; i < DrawnMatPlaces; ++i)
    matCells[i].SetRect(i < 3 ? 436.0f + 72.0f * i : 407.0f + 72.0f * (i - 3), i < 3 ? 456.0f : 493.0f,
                        72, 37);
  storageZone.SetRect(120, 443, 285, 100);
  binZone.SetRect(150, 578, 110, 150);
  for (IngredientSlot& slot : ingredientSlots) slot.button.SetTexture(&slot.bowlTexture, true);
  for (SpiceSlot& slot : spiceSlots) slot.button.SetTexture(&slot.boardTexture, true);
  for (InstrumentSlot& slot : instrumentSlots) slot.button.SetTexture(&slot.texture, true);
  cursorImage.SetTexture(&cursorHandTexture);
  dimImage.SetTexture(&dimTexture);
  dimImage.SetRect(0, 0, 1024, 768);
  dimImage.Hide();
  popupBackImage.Hide();
  for (CLCImage& icon : popupIcons) icon.Hide();

  state = GameSceneState::Playing;
  EmptyHand();
  // Runs over all MatPlaces, not just the DrawnMatPlaces that have a cell and a picture; those are
  // hidden separately below.
  for (int i = 0; i < MatPlaces; ++i) ClearMatPlace(i);
  // The last level's pictures would lie on the empty mat until the next
  // placement.
  for (CLCImage& image : matImages) image.Hide();
  for (CLCBlinkButton& cell : matCells) cell.Hide();
  questionClient = 0;
  // GetNextScene hands this out as it stands, so a value from the last run must not survive into
  // this one.
  nextScene = 0;
  for (bool& hint : hints) hint = false;
  popupTimer = 0;

  // One option drives both calls in opposite ways: either the hand picture is shown and the system
  // mouse hidden, or the reverse. Changing just one of them would give two pointers or none.
  cursorImage.SetVisible(CustomCursorOption);
  Hge->System_SetStateBool(EngineBoolState::HideMouse, CustomCursorOption);

  CookBookPage = 0;
  ComputeAvailableItems();
  // Done before the level's first step, so that the time for decoding falls here and not into
  // play.
  PrepareLevelPictures(*this, band);
  CLScene::Begin();
  // Has to come after CLScene::Begin, because CClient::Begin sets the index back to NoIndex. Bound
  // earlier, the figures would stay empty for the whole level.
  for (std::uint32_t i = 0; i < 4; ++i) clients[i].BindToPlace(i);
  for (IngredientSlot& slot : ingredientSlots) slot.flyingImage.Hide();
  for (SpiceSlot& slot : spiceSlots) slot.flyingImage.Hide();
  for (InstrumentSlot& slot : instrumentSlots) slot.flyingImage.Hide();
}

void CSceneGame::End() {
  // The music goes first, while its channel number is still the one that is playing; the next
  // Begin binds and plays the sound again.
  StopMusic();
  FinishLevel();
  CLScene::End();
}

std::uint32_t CSceneGame::GetId() { return static_cast<std::uint32_t>(SceneId::Game); }

std::uint32_t CSceneGame::GetNextScene() { return nextScene; }

void CSceneGame::StopMusic() {
  CLSound& music = sounds[SoundMusic];
  // The flag makes a second call harmless and keeps a channel number that is no longer ours from
  // being stopped.
  if (music.playing) {
    Hge->Channel_Stop(music.channel);
    music.playing = false;
  }
}

// sound is used directly as an index, so it must be a sound id below GameSoundCount.
void CSceneGame::PlayEffect(int sound) { sounds[sound].Play(); }

void CSceneGame::EmptyHand() {
  // The kind decides whether something is held; with None the index has no meaning, and readers
  // have to test the kind first.
  heldItem.index = 0;
  heldItem.kind = ItemKind::None;
}

bool CSceneGame::ShowTipOnce(int id) {
  // Once the result is shown no tip starts, and no flag is used up for a tip the player did not
  // see.
  if (ResultShown()) return false;
  ProgressRecord record = GetCurrentRecord();
  // The tip sets its flag in this local copy. Without the write-back below, the flag would be lost
  // and the same tip would come up again.
  if (!tutorialTip.ShowTipOnce(id, record)) return false;
  SetCurrentRecord(record);
  return true;
}

bool CSceneGame::ShowTipEveryTime(int id) {
  if (ResultShown()) return false;
  ProgressRecord record = GetCurrentRecord();
  // Also false while another tip is visible; the record then stays as it was and the caller can
  // ask again later.
  if (!tutorialTip.ShowTipEveryTime(id, record)) return false;
  SetCurrentRecord(record);
  return true;
}

bool CSceneGame::IsModalTip(int id) {
  // Among the ids used by CClient, 9 and 13 are modal, while 5, 7, 8 and 11 are not: those are
  // dismissed by a click on the bubble, plate, coins or sign, which must stay within reach. An id
  // not listed counts as not modal, so a new modal tip has to be added here.
  switch (id) {
    case 0: case 1: case 2: case 3: case 4: case 9: case 10: case 12: case 13: case 14: case 25:
    case 26:
      return true;
    default:
      return false;
  }
}
