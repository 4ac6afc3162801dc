#pragma once
// Values the level scene hands up to the screens above it: the menu's page
// to open after a level, and the cookbook's page. They live here because
// the level never reaches up into the screens.
#include <cstdint>

// The pages of the main menu.
enum class MenuPage : std::uint32_t {
  None = 0,  // no page yet
  Main = 1,
  Options = 2,
  Way = 3,
  Level = 4,
};

// The page the menu opens on next: Main at start; the level scene sets
// Level when a result subscene closes; the menu reads it at Begin. Nothing
// else writes it.
extern MenuPage MenuRequestedPage;

// The cookbook's current page: 0 at each level start, turned by the cookbook.
extern int CookBookPage;
