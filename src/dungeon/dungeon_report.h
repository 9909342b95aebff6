// The dungeon report: a long text report of any dungeon held in the model
// (header, fill of the thing databases, map headers, sub-type statistics,
// every record of every database, a character picture of every map with the
// things on it and, for Dungeon Master II dungeons, the world level by
// level). Names come from the standard definition tables.
#pragma once

class Dungeon;
class ZFile;

// Writes the report to path; false when the dungeon pointer is not valid
// (the file then holds the title lines and the "Invalid dungeon" text), when
// the stream cannot be made or when the file cannot be saved.
bool DungeonDump_Write(Dungeon* dungeon, const char* path);

// Sections; each is false when the stream or the dungeon is not valid.
bool DungeonDump_Header(Dungeon* dungeon, ZFile* stream);
bool DungeonDump_Database(int category, Dungeon* dungeon, ZFile* stream);
bool DungeonDump_MapLayout(int map, Dungeon* dungeon, ZFile* stream);
bool DungeonDump_ItemsOfType(int category, int map, Dungeon* dungeon, ZFile* stream);
bool DungeonDump_WorldLayout(int altitude, Dungeon* dungeon, ZFile* stream);
// One line of 81 copies of character.
bool DumpSeparator(ZFile* stream, char character);
// Container type of a chest record from its bytes 4 and 5.
int DungeonDump_ContainerType(int byte4, int byte5);
