#pragma once
// The player's clicks on the mat, the plates, the coins and the storage,
// turned into changes of the level state. Each returns true when it acted;
// a refusal changes nothing.
#include "game/rules/LevelState.h"

// Makes recipe r when the mat holds exactly its items and the hand is
// free: the sushi is held, the recipe known, its price paid.
bool RollSushi(int r);
// Gives the held sushi to client i when its order wants it; a completed
// order sends the client away with its payment.
bool ServeClient(int i);
// Moves client i's money into the balance.
bool CollectClientMoney(int i);
// Puts the held sushi into storage (the player fills it up to 6).
bool PutHeldIntoStorage();
// Takes stored entry i into the free hand.
bool TakeFromStorage(int i);

// What a client whose order is complete leaves: a base, the plate's
// recipes and a share of its satisfaction.
int ComputePayment(const ClientData& client, int way);
