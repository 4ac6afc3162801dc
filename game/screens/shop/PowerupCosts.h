#pragma once
// What the shop sells: the price of each power-up and the tiers that open
// as the way's completed levels grow.
#include <array>
#include <cstdint>

#include "game/rules/LevelState.h"

inline constexpr std::array<std::int32_t, PowerupCount> PowerupCosts = {
    1000, 2000, 3500, 4000, 4000, 4000, 3500, 5000, 7000, 8000, 8000, 8000};

// Tier k holds ids 3k to 3k + 2, one row of the grid.
inline constexpr int PowerupsPerTier = 3;
inline constexpr int PowerupTierCount = PowerupCount / PowerupsPerTier;

inline constexpr int PowerupTier(int id) { return id / PowerupsPerTier; }

// Tier k opens at 10 k completed levels.
inline constexpr bool PowerupTierOpen(int id, std::uint32_t levelsCompleted) {
  return levelsCompleted >= 10u * static_cast<std::uint32_t>(PowerupTier(id));
}
