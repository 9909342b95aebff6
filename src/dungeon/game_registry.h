// Game registry: the game, platform and version ids that name the games and
// releases the workbench handles, their short names, the default location
// of a game's files below the "gamedata" folder, the standard dungeon
// files, the game ids of the short game words and the thing category names.
//
// Every name function and path builder returns a NUL-terminated text in a
// result buffer of its own (one per thread), valid until the next call of
// the same function on that thread. Paths are built with backslashes; the
// file layer turns them into the platform's separator when a file is opened.
#pragma once

#include <cstdint>

#include "dungeon/game_ids.h"

// Smallest output buffers the name functions copy their result into.
constexpr int kGameFolderNameMin = 12;
constexpr int kGamePrefixMin = 8;
constexpr int kPlatformNameMin = 8;
constexpr int kVersionNameMin = 12;

// Folder name of a game id ("gamepath" for an unknown id). When out is not
// null the text is also copied into it (at most kGameFolderNameMin bytes).
const char* GameFolderName(uint32_t gameId, char* out);
// File prefix of a game id ("prefix" for an unknown id); copied into out
// (at most kGamePrefixMin bytes) when out is not null.
const char* GamePrefix(uint32_t gameId, char* out);
// Platform name ("system" for an unknown id); copied into out (at most
// kPlatformNameMin bytes) when out is not null.
const char* PlatformName(uint32_t platformId, char* out);
// Version name ("mapname" for an unknown id); copied into out (at most
// kVersionNameMin bytes) when out is not null.
const char* VersionName(uint32_t versionId, char* out);

// Default dungeon file of a game, platform and version, e.g.
// gamedata\dm1\pc\pcdm_master.dat; empty for games without such a file.
const char* GameDataPath(uint32_t gameId, uint32_t platformId, uint32_t versionId);

// A data file of a game by table index (game 0-7, platform 0-18, kind 0-5)
// with an optional suffix, e.g. gamedata\dm2sk\pc\pcsk_graphics.dat.
// An index outside its table gives an empty text and an error line; a
// suffix is cut to 30 characters.
const char* GameFilePath(uint32_t gameIndex, uint32_t platformId, uint32_t kindIndex, const char* suffix);

// Name of a thing category 0..15, "Invalid" for any other value.
const char* ThingCategoryName(int category);

// Path of a standard dungeon file: 1 Dungeon Master, 2 and 3 the two Chaos
// Strikes Back dungeons, 4 Dungeon Master II; "" for any other number.
// The text lives in a per-thread buffer until the next call.
const char* StandardDungeonPath(int which);

// Game id of a short game word ("dm", "sk", "eob", "lol", "bw"); kGameDungeonMaster
// for any other word and for null.
int GameTypeFromName(const char* word);
