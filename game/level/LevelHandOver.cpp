/*
 * Defines the page values shared between the level and the screens above it.
 */
#include "game/level/LevelHandOver.h"

MenuPage MenuRequestedPage = MenuPage::Main;
int CookBookPage = 0;
