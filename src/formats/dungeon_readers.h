// The readers of the other games' dungeons that this library holds, put in
// their places in OpenDungeon's registration table. The application calls
// this once at start-up.
#pragma once

// Bloodwych (20), Eye of the Beholder (31), Lands of Lore (34) and Return
// to Chaos (91); true when every one took its place.
bool Formats_RegisterDungeonReaders();
