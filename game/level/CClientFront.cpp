/*
 * Redraws a figure's counter widgets after checking its record again, so an empty place draws
 * nothing, a client in MoneyWaiting gets no plate, and coins need money left.
 */
#include "game/level/CClientFront.h"

#include "game/level/CClient.h"

void CClientFront::Draw() {
  CLComponent::Draw();
  if (!client || !client->HasClient() || !client->IsVisible()) return;
  const ClientData c = GetClient(client->index);
  if (c.state == ClientState::None) return;
  if (c.state != ClientState::MoneyWaiting) {
    if (client->plate.IsVisible()) client->plate.Draw();
    for (CLCImage& picture : client->plateSushi)
      if (picture.IsVisible()) picture.Draw();
  }
  if (c.money != 0 && client->coins.IsVisible()) client->coins.Draw();
}
