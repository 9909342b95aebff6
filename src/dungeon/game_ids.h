// The ids that name the games (OpenDungeon, quick load, the tilesets, the
// conversions) and the values of the Dungeon kind field, in one place.
#pragma once

#include <cstdint>

// Game ids.
constexpr uint32_t kGameDungeonMaster = 10;
constexpr uint32_t kGameChaosStrikesBack = 11;
constexpr uint32_t kGameDungeonMaster2 = 13;
constexpr uint32_t kGameBloodwych = 20;
constexpr uint32_t kGameEyeOfTheBeholder = 31;
constexpr uint32_t kGameLandsOfLore = 34;
constexpr uint32_t kGameReturnToChaos = 91;
constexpr uint32_t kGameGrimrock = 100;

// Dungeon::kind.
constexpr int kDungeonKindDungeonMaster = 1;
constexpr int kDungeonKindDungeonMaster2 = 3;
constexpr int kDungeonKindBloodwych = 5;
constexpr int kDungeonKindEyeOfTheBeholder = 7;  // Lands of Lore too
constexpr int kDungeonKindReturnToChaos = 9;
