#pragma once
// Client figures and the question window under test: clients seated
// through the rules' variables before a frame (the step ticks them once
// before the figures draw, so a timer is set one below the step wanted),
// and the places a person clicks on them.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "level/LevelFixture.h"

namespace level_test {

// A client at seat `seat` (x from SeatX) in `state`, with an order of one
// piece of recipe 0 unless told otherwise. Its patience is off a multiple
// of 1000, so the next step costs it no mood.
inline ClientData MakeClient(ClientKind kind, ClientState state, int seat = 0, int satisfaction = 9000,
                             std::vector<OrderLine> order = {{0, 1}}) {
  ClientData c;
  c.kind = kind;
  c.state = state;
  c.x = SeatX(seat);
  c.satisfaction = satisfaction;
  c.order = std::move(order);
  c.patience = 1;
  return c;
}

inline ProgressRecord RecordWith(std::initializer_list<PowerupId> owned, std::initializer_list<int> tipsUnseen = {}) {
  ProgressRecord record = QuietRecord();
  for (PowerupId id : owned) record.powerupOwned[static_cast<int>(id)] = true;
  for (int tip : tipsUnseen) record.tipShown[tip] = false;
  return record;
}

class ClientsFixture : public LevelFixture {
 protected:
  // Level `level` with these clients at the counter, and one frame.
  void Seat(std::vector<ClientData> clients, std::uint32_t level = 2,
            const ProgressRecord& record = QuietRecord()) {
    StartLevel(level, record);
    Clients = std::move(clients);
    Frames(1);
  }

  // A sushi of recipe r in the hand (the step moves it there).
  void Hold(int recipe) {
    HeldRecipe = recipe;
    HeldCount = 1;
    Frames(1);
  }

  // The strongest alpha the texture was drawn with in the last frame, 0 when not drawn.
  int AlphaOf(const CLTexture& texture) const {
    int alpha = 0;
    for (const auto& q : QuadsOf(texture)) alpha = std::max<int>(alpha, q.Alpha());
    return alpha;
  }

  // The last frame's quads of the texture that can be seen (a button draws
  // its hover picture at alpha 0 while the pointer is elsewhere).
  std::vector<RecordingEngine::Quad> SeenQuadsOf(const CLTexture& texture) const {
    std::vector<RecordingEngine::Quad> seen;
    for (const auto& q : QuadsOf(texture))
      if (q.Alpha() > 0) seen.push_back(q);
    return seen;
  }

  void ClickPlate(int i) { Click(Clients[i].x + 5, 389); }
  void ClickCoins(int i) { Click(Clients[i].x + 13, 388); }
  void ClickBubble(int figure) { ClickOn(Scene().clients[figure].think[3]); }
  void ClickSign(int figure) { ClickOn(Scene().clients[figure].questionSign); }
  int Tip() { return Scene().tutorialTip.IsTipVisible() ? Scene().tutorialTip.id : -1; }
};

}  // namespace level_test
