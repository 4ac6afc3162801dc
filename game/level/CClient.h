#pragma once
// A client figure: the body, its order bubble, question box and sign, the
// plate and the money on the counter, drawn from element `index` of the
// rules' Clients with the level scene's textures. Every step it rebuilds
// its whole look from a fresh copy of that record; its clicks go to the
// rules' operations.
#include <cstdint>
#include <vector>

#include "framework/widgets/CLCBlinkButton.h"
#include "framework/widgets/CLCButton.h"
#include "framework/loop/CLCFrame.h"
#include "framework/widgets/CLCImage.h"
#include "game/rules/LevelState.h"

class CSceneGame;

class CClient : public CLCFrame {
 public:
  static constexpr std::uint32_t NoIndex = 255;
  static constexpr int BubblePieces = 4;  // Think0..Think2 rise, Think3 holds the order
  static constexpr int OrderPictures = 2;
  static constexpr int PlatePictures = 5;

  // Leaves ClientList, so the callbacks never reach a figure that is gone.
  ~CClient() override;
  void Initialize() override;
  bool Begin() override;
  void Update() override;

  // Draws queue place `place` from now on and forgets the mood it saw.
  void BindToPlace(std::uint32_t place);

  // The click rules; widgets of other figures are ignored.
  void OnButton(CLCButton* widget);
  void OnQuestionSign(CLCBlinkButton* widget);

  // The figure draws a client now (its index names one of the Clients).
  bool HasClient() const;

  // Mood picture 0 (angriest) to 4 for a satisfaction.
  static int MoodOf(int satisfaction);

  CSceneGame* owner = nullptr;
  CLCImage body;
  CLCButton plate;
  CLCImage questionBox;
  CLCBlinkButton questionSign;
  CLCButton think[BubblePieces];
  CLCImage orderPictures[OrderPictures];
  CLCImage countBadges[OrderPictures];
  CLCImage plateSushi[PlatePictures];
  CLCButton coins;
  int lastSatisfaction = 0;
  std::uint32_t index = NoIndex;

 private:
  void ShowBody(const ClientData& c);
  void ShowBubble(const ClientData& c, float bx, float by);
  void ShowOrder(const ClientData& c);
  void ShowPlate(const ClientData& c);
  void ShowCoins(const ClientData& c);
  void OnBigBubble(const ClientData& c);
};

// Every figure in the order it was initialised; the click callbacks walk it.
// Never destroyed, so figures that are static objects may leave it at exit.
extern std::vector<CClient*>& ClientList;

// The shared callbacks: every figure in ClientList hears every click.
void ClientOnButton(CLCButton* widget);
void ClientOnQuestionSign(CLCBlinkButton* widget);
