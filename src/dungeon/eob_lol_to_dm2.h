// Eye of the Beholder and Lands of Lore to Dungeon Master II: the
// conversions DM2Dungeon::ConvertFromEOB and DM2Dungeon::ConvertFromLoL
// (declared in dm2_dungeon.h, built in eob_lol_to_dm2.cpp). Their source is
// a dungeon that an importer of those games filled in the Dungeon Master
// form (kind 7); they read only its Dungeon fields: the header, the map
// headers, the object list, the texts, the databases, the four lists and
// the tiles of every map, and for Lands of Lore the first things.
#pragma once

#include "dungeon/dm2_dungeon.h"

namespace dm2_conversion {

// Door ornament numbers of those games sit two below the DM2 ones.
constexpr int kDoorOrnamentShift = 2;
// The creature type every Lands of Lore creature group is listed as.
constexpr int kLoLCreatureType = 9;

}  // namespace dm2_conversion
