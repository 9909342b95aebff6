// Conversion of a loaded dungeon to Dungeon Master II: the steps that the
// conversions from Dungeon Master (dm1_to_dm2.cpp) and from Eye of the
// Beholder and Lands of Lore (eob_lol_to_dm2.cpp) share. The conversions
// themselves are members of DM2Dungeon and Dungeon (dm2_dungeon.h,
// dungeon.h).
#pragma once

#include "dungeon/dungeon.h"

namespace dm2_conversion {

// Wall ornaments that a converted champion portrait needs: the portrait
// frame and its sign.
constexpr int kPortraitOrnament = 91;
constexpr int kPortraitSignOrnament = 92;

// The Dungeon Master II form of a Dungeon Master map header: data offset 0,
// word at 2 0x0180, the offsets, level and size kept, whole-byte wall and
// floor ornament counts, byte 12 kept, byte 13 the experience level in its
// high nibble (0 without keepExperience), graphics set 3, door types kept.
MapHeader ConvertedMapHeader(const MapHeader& source, bool keepExperience);

// Copies what every conversion takes over unchanged: the 44-byte header, the
// map headers of all 256 maps (with their converted form), the object list,
// the text words (textSize = the header's text size) and every database's
// used count and whole record block. False when a block could not be
// allocated (what could be copied is kept).
bool CopyCommon(Dungeon* target, Dungeon* source, bool keepExperience);

// Copies the four lists of every map.
void CopyLists(Dungeon* target, const Dungeon* source);

// Puts ornaments 91 and 92 into the map's wall ornament list, each only when
// it is not there yet, and returns the 1-based position of 91 (0 when the
// list had no room for it).
int EnsurePortraitOrnaments(Dungeon* d, int map);

// Empties the map's creature type list (count nibble 0 in both headers).
void ClearCreatureTypes(Dungeon* d, int map);

// The ids of one tile's chain, in chain order, through the shared bounded
// walker; returns how many were stored (at most capacity).
int CollectChain(Dungeon* d, ThingId first, ThingId* out, int capacity);

}  // namespace dm2_conversion
