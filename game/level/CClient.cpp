#include "game/level/CClient.h"

std::vector<CClient*> ClientList;

CClient::~CClient() { std::erase(ClientList, this); }

void CClient::Initialize() {
  ClientList.push_back(this);
  CLCFrame::Initialize();
}

bool CClient::Begin() {
  if (!CLCFrame::Begin()) return false;
  SetRect(0, 0, 1024, 768);
  return true;
}

void CClient::Update() { CLCFrame::Update(); }

void CClient::BindToPlace(std::uint32_t place) {
  index = place;
  lastSatisfaction = 0;
}
