/*
 * Turns one client record of the rules into pictures, and clicks on those pictures into calls of
 * the rules. Each step Update hides and disables the child widgets, then the Show helpers bring
 * back what the record's state asks for, so a widget can't outlive the state it belongs to. Clicks
 * come in through two free callbacks that offer the widget to the figures in ClientList, and the
 * one that owns it tests scene and record before it acts. The scene must set owner and call
 * BindToPlace after Begin, because Initialize and Begin both leave the index at NoIndex.
 */
#include "game/level/CClient.h"

#include <algorithm>

#include "framework/loop/CLEngine.h"
#include "game/level/CSceneGame.h"
#include "game/rules/PlayerData.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"
#include "game/rules/Serving.h"

// Bound during static initialisation. Figures join in Initialize and not in a constructor, so a
// static figure from another file that is built earlier does not need the list yet.
std::vector<CClient*>& ClientList = *new std::vector<CClient*>;

namespace {
constexpr int MoodCount = 5;
constexpr int SatisfactionPerMood = 2000;
// Width and height by piece, in the same order as ThinkOffsets: three growing circles, then the
// big bubble, which sits on the base itself.
constexpr float ThinkSizes[CClient::BubblePieces][2] = {{27, 19}, {37, 26}, {58, 37}, {205, 99}};
// Places of the bubble pieces relative to the bubble base.
constexpr float ThinkOffsets[CClient::BubblePieces][2] = {{123, 146}, {126, 126}, {125, 93}, {0, 0}};
constexpr float SignOffsetX = 78, SignOffsetY = 12;
constexpr float PlateOffsetX = -80, PlateY = 365;
// Centres of the plate pile's pictures relative to (x, 0).
constexpr float PlatePileCentres[CClient::PlatePictures][2] = {
    {-30, 372}, {40, 372}, {-30, 390}, {40, 390}, {0, 381}};
constexpr float CoinsOffsetX = -41, CoinsY = 360, CoinsWidth = 109, CoinsHeight = 56;
constexpr int SmallCoinsBelow = 600, MiddleCoinsBelow = 1100;
// Two order pictures stand 56 pixels apart; a counted one makes room for its badge.
constexpr float OrderSpread = 28, BadgeRoom = 3, OrderTopOffset = 26;
constexpr float BadgeOffsetX = -16, BadgeOffsetY = -5;

constexpr int TipPopup = 5, TipServe = 7, TipMoney = 8, TipMoneyCollected = 9;
constexpr int TipQuestionSign = 11, TipAngry = 13;

bool IsChild(ClientKind kind) { return kind == ClientKind::Boy || kind == ClientKind::Girl; }

// The rules run on under an open question window, so plates, coins and
// bubbles still count where the window does not cover the pointer.
bool FigureClicksCount(CSceneGame& scene) {
  // FigureClicksCount guards plates, coins and bubbles; the question sign has a stricter test of
  // its own in OnQuestionSign.
  if (scene.state == GameSceneState::Playing) return true;
  return scene.state == GameSceneState::Question && !scene.questionWindow.IsMouseOver();
}

// The bubble's top-left corner by the client's kind.
void BubbleBase(const ClientData& c, float& bx, float& by) {
  // The base follows the height of the figure: the tallest kinds get 10, the children 109, the
  // rest 56. The default also gives a base to a kind outside the enum, for which ShowBody draws
  // nothing.
  switch (c.kind) {
    case ClientKind::Boy:
    case ClientKind::Girl:
      bx = c.x - 70;
      by = 109;
      break;
    case ClientKind::Man1:
    case ClientKind::Woman1:
    case ClientKind::Woman2:
      bx = c.x - 70;
      by = 10;
      break;
    default:
      bx = c.x - 67;
      by = 56;
      break;
  }
}

// Alpha of a piece that fades in over five steps from step `from`.
int RiseAlpha(int t, int from, int per) { return std::clamp(per * (t - from + 1), 0, 255); }

// Reverses the hiding done at the start of Update. The cast keeps the low byte, so callers must
// pass an alpha from 0 to 255.
void ShowPiece(CLComponent& piece, float x, float y, int alpha) {
  piece.SetPosition(x, y);
  piece.SetAlpha(static_cast<std::uint8_t>(alpha));
  piece.Show();
}

// Guards the index into sushiTextures, which holds one picture per recipe.
bool IsSushiId(int recipe) { return recipe >= 0 && recipe < RecipeCount; }
}  // namespace

CClient::~CClient() { std::erase(ClientList, this); }

// Satisfaction 1 to 2000 gives mood 0, 2001 gives 1, and 8001 or more gives 4. Zero also lands on
// 0, since (0 - 1) / 2000 truncates to 0.
int CClient::MoodOf(int satisfaction) {
  return std::clamp((satisfaction - 1) / SatisfactionPerMood, 0, MoodCount - 1);
}

void CClient::Initialize() {
  // A second Initialize must not list the figure twice, or one click would be handled twice. The
  // children_ test below does the same for the widgets.
  if (std::find(ClientList.begin(), ClientList.end(), this) == ClientList.end())
    ClientList.push_back(this);
  if (children_.empty()) {
    AddChild(&body);
    AddChild(&questionBox);
    AddChild(&questionSign);
    for (CLCButton& piece : think) AddChild(&piece);
    for (CLCImage& picture : orderPictures) AddChild(&picture);
    for (CLCImage& badge : countBadges) AddChild(&badge);
    AddChild(&plate);
    for (CLCImage& picture : plateSushi) AddChild(&picture);
    AddChild(&coins);
  }
  CLCFrame::Initialize();
  plate.SetCallback(ClientOnButton);
  coins.SetCallback(ClientOnButton);
  for (CLCButton& piece : think) piece.SetCallback(ClientOnButton);
  questionSign.SetCallback(ClientOnQuestionSign);
  index = NoIndex;
}

bool CClient::Begin() {
  if (!CLCFrame::Begin()) return false;
  // Child places are screen places.
  SetRect(0, 0, 1024, 768);
  // The textures are taken here and not in Initialize, because the scene loads them after its
  // CLScene::Initialize call. The size of piece 3 matters later: ShowOrder centres the order
  // pictures on it.
  if (owner) {
    for (int k = 0; k < BubblePieces; ++k) {
      think[k].SetStyle(&owner->thinkTextures[k], RGBColor{}, 255, EffectNone, RGBColor{}, 0);
      think[k].SetSize(ThinkSizes[k][0], ThinkSizes[k][1]);
    }
    plate.SetStyle(&owner->plateTexture, RGBColor{}, 255, EffectNone, RGBColor{}, 0);
    questionBox.SetTexture(&owner->questionBoxTexture);
    questionSign.SetTexture(&owner->questionSignTexture, true);
  }
  // A place bound before this point is lost, so binding has to follow Begin.
  index = NoIndex;
  return true;
}

void CClient::BindToPlace(std::uint32_t place) {
  index = place;
  // Zero keeps Update from taking the difference between the former client and the new one for a
  // drop to 0.
  lastSatisfaction = 0;
}

bool CClient::HasClient() const {
  // An index past the end of Clients is normal: the scene binds its four figures to places 0 to 3
  // however many clients there are.
  return owner && index < MaxClients && index < Clients.size();
}

void CClient::Update() {
  CLCFrame::Update();
  for (CLComponent* child : children_) child->Hide();
  // Hiding is paired with disabling, and the Show helpers enable again what may be clicked. The
  // bubble takes clicks in Waiting but not while it fades in or out.
  plate.Disable();
  coins.Disable();
  for (CLCButton& piece : think) piece.Disable();

  if (!HasClient()) {
    Hide();
    DisableEvents();
    return;
  }
  Show();
  EnableEvents();
  const ClientData c = GetClient(index);

  // Catches the one step in which satisfaction reaches 0: 40 then 0 fires, 0 then 0 does not. A
  // client with money set is not an angry one. IsPlaying keeps a second figure from restarting the
  // sound.
  if (c.satisfaction == 0 && lastSatisfaction != 0 && c.money == 0) {
    CLSound& sound = owner->sounds[SoundMadClientGoOut];
    if (!sound.IsPlaying()) sound.Play();
    owner->ShowTipOnce(TipAngry);
  }
  lastSatisfaction = c.satisfaction;

  // Names the first order line, even when the bubble shows two.
  if (think[3].IsMouseOver() && c.state == ClientState::Waiting && !c.order.empty()) {
    owner->toolTip.SetText(GetRecipe(c.order.front().recipe).name);
    owner->toolTip.Show();
  }

  // With the money waiting the client is gone: no body, bubble or plate, just the coins.
  if (c.state == ClientState::MoneyWaiting) {
    ShowCoins(c);
    return;
  }
  // Relies on the order of the enum: a state added after MoneyWaiting would draw nothing.
  if (c.state == ClientState::None || c.state > ClientState::MoneyWaiting) return;

  ShowBody(c);
  float bx = 0, by = 0;
  BubbleBase(c, bx, by);
  ShowBubble(c, bx, by);
  // Must follow ShowBubble, which places think[3]; the order pictures are positioned from it.
  if (c.state == ClientState::Waiting) ShowOrder(c);
  ShowPlate(c);
}

void CClient::ShowBody(const ClientData& c) {
  const auto kind = static_cast<std::uint32_t>(c.kind);
  if (kind >= static_cast<std::uint32_t>(ClientKindCount)) return;
  // One flat table with five moods per kind: kind 2 with satisfaction 4500 has mood 2 and reads
  // entry 12.
  ClientLook& look = owner->clientLooks[kind * MoodCount + MoodOf(c.satisfaction)];
  body.SetTexture(&look.texture);
  body.SetPosition(c.x - look.width / 2, look.top);
  body.SetAlpha(255);
  body.Show();
}

void CClient::ShowBubble(const ClientData& c, float bx, float by) {
  // Capped before the cast so that a long-running timer cannot turn negative or overflow the
  // products below. The largest step tested is 25, so the cap changes no picture.
  const int t = static_cast<int>(std::min<std::uint32_t>(c.stepTimer, 1000));
  auto piece = [&](int k, int alpha) {
    ShowPiece(think[k], bx + ThinkOffsets[k][0], by + ThinkOffsets[k][1], alpha);
  };
  switch (c.state) {
    case ClientState::OrderShowing:
      // Each circle fades in over five steps, then the big bubble over ten.
      piece(0, RiseAlpha(t, 0, 50));
      // Here alpha is 50 at t 5 and 250 at t 9, and it is clamped to 255 from t 10, when the next
      // circle starts.
      if (t >= 5) piece(1, RiseAlpha(t, 5, 50));
      if (t >= 10) piece(2, RiseAlpha(t, 10, 50));
      if (t >= 15) piece(3, RiseAlpha(t, 15, 25));
      break;
    case ClientState::Waiting:
      for (int k = 0; k < BubblePieces; ++k) {
        piece(k, 255);
        think[k].Enable();
        think[k].SetFadeMode(FadeHoverIn);
      }
      break;
    case ClientState::OrderHiding:
      // The reverse: the big bubble fades over ten steps and stays five
      // more at 0, then each circle fades over five.
      for (int k = 0; k < 3; ++k) {
        // gone is 25, 20 and 15 for pieces 0, 1 and 2, so the circle nearest the bubble goes
        // first. Piece 2 is full up to t 9, then 200, 150, 100, 50 and 0 at t 10 to 14.
        const int gone = 25 - 5 * k;
        if (t < gone) piece(k, t < gone - 5 ? 255 : 50 * (gone - 1 - t));
      }
      if (t < 15) piece(3, std::max(25 * (9 - t), 0));
      break;
    case ClientState::QuestionShowing:
      // Tied to step 1 so that later steps of the state do not start the sound again.
      if (t == 1 && owner->state != GameSceneState::Won && owner->state != GameSceneState::Lost)
        owner->sounds[SoundAskQuestion].Play();
      ShowPiece(questionBox, bx, by, t < 10 ? 25 * (t + 1) : 255);
      break;
    case ClientState::QuestionHiding:
    case ClientState::Answering:
      // Falls from 225 at t 0 to 0 at t 9; after that the box is not drawn.
      if (t < 10) ShowPiece(questionBox, bx, by, 25 * (9 - t));
      break;
    case ClientState::Asking:
      ShowPiece(questionBox, bx, by, 255);
      ShowPiece(questionSign, bx + SignOffsetX, by + SignOffsetY, 255);
      // Asked again each step, because the call fails while another tip is visible. Once it
      // succeeds, the flag in the record stops it.
      owner->ShowTipOnce(TipQuestionSign);
      break;
    default:  // Arriving, Leaving: no bubble
      break;
  }
}

void CClient::ShowOrder(const ClientData& c) {
  const float cx = think[3].GetX() + think[3].GetWidth() / 2;
  const float top = think[3].GetY() + OrderTopOffset;
  const std::size_t lines = std::min<std::size_t>(c.order.size(), OrderPictures);
  for (std::size_t k = 0; k < lines; ++k) {
    const OrderLine& line = c.order[k];
    if (!IsSushiId(line.recipe)) continue;
    CLCImage& picture = orderPictures[k];
    picture.SetTexture(&owner->sushiTextures[line.recipe]);
    const float w = picture.GetWidth();
    float left = cx - w / 2;
    // Two pictures are centred at cx - 31 and cx + 25, which is 56 apart. A single one stays in
    // the middle, or 3 pixels left of it when it carries a badge.
    if (lines == 1) {
      if (line.count >= 2) left -= BadgeRoom;
    } else {
      left += -BadgeRoom + (k == 0 ? -OrderSpread : OrderSpread);
    }
    ShowPiece(picture, left, top, 255);
    // There are badges for 2 to 5 pieces, at indexes 0 to 3. Other counts show the picture alone.
    if (line.count < 2 || line.count > 5) continue;
    CLCImage& badge = countBadges[k];
    badge.SetTexture(&owner->countBadgeTextures[line.count - 2]);
    ShowPiece(badge, left + w + BadgeOffsetX, top + picture.GetHeight() / 2 + BadgeOffsetY, 255);
  }
}

void CClient::ShowPlate(const ClientData& c) {
  // While the client leaves, the pile fades with the countdown: 100 gives 200, 10 gives 20. The
  // mask wraps, so a smooth fade needs a countdown below 128: 127 gives 254, but 128 gives 0.
  const int alpha = c.state == ClientState::Leaving ? (2 * c.leaveCountdown) & 0xFF : 255;
  plate.SetRect(c.x + PlateOffsetX, PlateY, owner->plateTexture.GetWidth(),
                owner->plateTexture.GetHeight());
  plate.SetAlpha(static_cast<std::uint8_t>(alpha));
  plate.Show();
  plate.Enable();
  const std::size_t lines = std::min<std::size_t>(c.plate.size(), PlatePictures);
  for (std::size_t i = 0; i < lines; ++i) {
    if (!IsSushiId(c.plate[i].recipe)) continue;
    CLCImage& picture = plateSushi[i];
    picture.SetTexture(&owner->sushiTextures[c.plate[i].recipe]);
    ShowPiece(picture, c.x + PlatePileCentres[i][0] - picture.GetWidth() / 2,
              PlatePileCentres[i][1] - picture.GetHeight() / 2, alpha);
  }
}

void CClient::ShowCoins(const ClientData& c) {
  if (c.money == 0 || c.leaveCountdown > 0) return;
  // 599 shows the small pile, 600 and 1099 the middle one, 1100 the large one.
  const int pile = c.money < SmallCoinsBelow ? 0 : c.money < MiddleCoinsBelow ? 1 : 2;
  coins.SetStyle(&owner->coinTextures[pile], RGBColor{}, 255, EffectNone, RGBColor{}, 0);
  coins.SetRect(c.x + CoinsOffsetX, CoinsY, CoinsWidth, CoinsHeight);
  coins.SetAlpha(255);
  coins.Show();
  coins.Enable();
}

void CClient::OnButton(CLCButton* widget) {
  if (!HasClient() || !FigureClicksCount(*owner)) return;
  const ClientData c = GetClient(index);
  const int i = static_cast<int>(index);

  if (widget == &plate) {
    if (c.state == ClientState::Leaving || c.state == ClientState::MoneyWaiting ||
        c.state == ClientState::None || owner->heldItem.kind != ItemKind::Sushi)
      return;
    // The rules may refuse the sushi; then it stays in the hand and no sound plays.
    if (!ServeClient(i)) return;
    owner->tutorialTip.DismissTip(TipServe);
    owner->EmptyHand();
    owner->sounds[SoundSushiInPlate].Play();
  } else if (widget == &coins) {
    // Coins need an empty hand, and the money tests match those in ShowCoins.
    if (owner->heldItem.kind != ItemKind::None || c.money == 0 || c.leaveCountdown > 0) return;
    owner->tutorialTip.DismissTip(TipMoney);
    CollectClientMoney(i);
    owner->sounds[SoundCoins].Play();
    owner->ShowTipOnce(TipMoneyCollected);
  } else if (widget == &think[3]) {
    OnBigBubble(c);
  }
}

void CClient::OnBigBubble(const ClientData& c) {
  owner->tutorialTip.DismissTip(TipPopup);
  if (c.order.empty()) return;
  const int r = c.order.front().recipe;
  if (GetCurrentRecord().powerupOwned[static_cast<int>(PowerupId::RecipeHints)]) {
    owner->SetHintsForRecipe(r);
    owner->pulsePhase = 10;  // a fresh hint starts at its normal size
  }
  // Works together with the max below: a first click opens the popup with 512 steps, a second one
  // while it is open raises it to 1024, and the max keeps that value.
  if (GetCurrentRecord().powerupOwned[static_cast<int>(PowerupId::LongPopup)] && owner->popupTimer > 0)
    owner->popupTimer = 1024;
  const ProgressRecord record = GetCurrentRecord();
  if (!record.powerupOwned[static_cast<int>(PowerupId::RecipePopup)]) return;
  // Later ways explain only recipes the player has made on them.
  const bool known = r >= 0 && r < ProgressRecord::RecipeCount && record.recipeKnown[r];
  if (CurrentWayIndex >= 3 && !known) return;
  owner->popupX = c.x - 100;
  // A child's bubble starts at 109, so the popup goes to the top of the screen. The other bubbles
  // end at 155 or higher up, and the popup goes below them.
  owner->popupY = IsChild(c.kind) ? 0 : 264;
  owner->popupTimer = std::max<std::uint32_t>(owner->popupTimer, 512);
  owner->popupRecipe = r;
}

void CClient::OnQuestionSign(CLCBlinkButton* widget) {
  // One question at a time: a sign counts only while the level is played.
  if (widget != &questionSign || !HasClient() || owner->state != GameSceneState::Playing) return;
  const int i = static_cast<int>(index);
  // The rules have to open the question before the scene changes state; if they refuse, the level
  // plays on.
  if (!OpenClientQuestion(i)) return;
  owner->tutorialTip.DismissTip(TipQuestionSign);
  owner->state = GameSceneState::Question;
  owner->questionClient = i;
  owner->sounds[SoundClickQuestion].Play();
  owner->questionWindow.Open(i);
}

void ClientOnButton(CLCButton* widget) {
  // The handlers must not add or remove figures, since that would invalidate this walk.
  for (CClient* client : ClientList) client->OnButton(widget);
}

void ClientOnQuestionSign(CLCBlinkButton* widget) {
  for (CClient* client : ClientList) client->OnQuestionSign(widget);
}
