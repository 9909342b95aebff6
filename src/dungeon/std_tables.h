// Standard definition tables: the semicolon-separated files in the "qdl"
// folder that list the doors, actuators, creatures and items of Dungeon
// Master and Dungeon Master II with their numbers and names. They give the
// dungeon reports their object names and the Dungeon Master to Dungeon
// Master II conversion its object numbers. The two name tables of the Dungeon
// Master II creature animation codes live in core/dm2_anim_names.h.
//
// The tables are loaded from the current directory by the first lookup and
// kept for the life of the process; lookups may run on any thread. A
// missing file leaves its table empty, and every lookup in it finds nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/dm2_anim_names.h"

// Loads the seventeen tables (replacing any loaded before) and sets the
// loaded flag; true. The lookups call it once, when nothing is loaded yet.
bool StdTables_Load();

// Name of an object number of a thing category (0-15) in a dungeon of the
// given kind (1 Dungeon Master, 3 Dungeon Master II); empty when nothing
// matches. The text lives in a per-thread 128-byte buffer, valid until the
// next call on the same thread.
const char* StdItemName(int number, int category, int kind);

// Display name of a thing category 0-15 (empty for any other value).
const char* StdCategoryName(int category);

// The Dungeon Master II number of a Dungeon Master object, through the table
// of the selector (0 creatures, 1 wall actuators, 2 floor actuators,
// 3 weapons); 0 when there is none. Only the game pair (10, 13) translates.
int StdTranslateId(int number, int selector, int sourceGame, int targetGame);

// The "INDEX" of an activation id (0 when there is none); its "CATEGORY"
// text is copied into category (at most categorySize bytes, terminated),
// which is left as it is when there is none.
int StdActivationLookup(int id, char* category, size_t categorySize);
// The same for a category buffer of at least kStdActivationCategoryMin bytes.
constexpr size_t kStdActivationCategoryMin = 16;
int StdActivationLookup(int id, char* category);
