// Opening a dungeon file by game id, and the process-wide current dungeon
// that the script import and the editor's hotkey commands work on.
//
// The readers of the other games live above this library; they take their
// place in OpenDungeon through RegisterDungeonReader. The map editor's window
// learns about a new current dungeon through a hook that the application
// installs, so this library needs nothing of the GUI.
#pragma once

#include <cstdint>

class Dungeon;

// Creates an empty dungeon object of one reader class.
using DungeonFactory = Dungeon* (*)();

// Installs (or, with null, removes) the reader of a game id whose reader
// class belongs to another library: Bloodwych (20), Eye of the Beholder (31),
// Lands of Lore (34) and Return to Chaos (91). False for any other id.
bool RegisterDungeonReader(uint32_t gameId, DungeonFactory factory);

// Reads the file at path with the reader of the game id: a new dungeon the
// caller owns and deletes, filled as far as the reader went; null when the
// file cannot be read into memory, the id has no reader or the object cannot
// be made. The current dungeon is not touched. *complete (when given) tells
// whether the reader took the whole file without a failure.
Dungeon* OpenDungeon(const char* path, uint32_t gameId, bool* complete = nullptr);
// OpenDungeon for a command that makes something of the dungeon (a dump, a
// conversion, an editor view): null unless the reader took the whole file.
// A dungeon read only in part is deleted with the warning "<path> could not
// be read whole; nothing is made from it."; a file that cannot be opened is
// reported by the open.
Dungeon* OpenWholeDungeon(const char* path, uint32_t gameId);

// Stores a dungeon pointer (null when the dungeon is closed) into the
// "DUNGEON" variable of the window "MAP" on the current Screen; it does
// nothing when there is no such Screen or window.
using DungeonWindowHook = void (*)(Dungeon* dungeon);
void SetDungeonWindowHook(DungeonWindowHook hook);

Dungeon* CurrentDungeon();
// An empty DM1Dungeon made current and shown in the window "MAP".
Dungeon* NewDungeon();
// A DM1Dungeon read from path, made current and shown in the window "MAP".
Dungeon* LoadDungeonDM1(const char* path);
// A DM2Dungeon read from path (after the 42-byte header of a saved game when
// savedGame is set), made current and shown in the window "MAP".
Dungeon* LoadDungeonDM2(const char* path, bool savedGame);
// Makes a valid dungeon current (the window "MAP" is not told); false and
// no change for an invalid pointer.
bool SetCurrentDungeon(Dungeon* dungeon);
// Clears the window "MAP", deletes the current dungeon; true.
bool CloseDungeon();
