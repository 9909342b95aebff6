// Text outputs of a DM1Dungeon: the header dump (DM1Dungeon::Dump) and the
// dungeon script export (DM1Dungeon::ExportDungeonScript), and the word
// tables of the dungeon script that the export and the import share.
//
// A dungeon script is one statement a line, words separated by blanks
// (readers also accept commas and semicolons); a first word REM makes a
// comment. The export writes the mode line, three DEFINE lines, the starting
// point, then per map its lists, one TILE line per square and, for the
// things on a square, ITEM lines followed by SET lines of their fields.
#pragma once

class ZFile;

// Square-type words by type 0..7 (WALL ... EXTERN).
const char* DungeonScript_SquareWord(int squareType);
// Thing-category words by category 0..15; null for 11, 12, 13 and for any
// value outside 0..15. Category 7 reads POTION and 8 SCROLL.
const char* DungeonScript_CategoryWord(int category);
// Position of word among the square-type words, -1 when none matches.
int DungeonScript_FindSquareWord(const char* word);
// Position of word among the category words, -1 when none matches.
int DungeonScript_FindCategoryWord(const char* word);

// The three DEFINE lines; false for a null stream.
bool WriteScriptDefinitions(ZFile* stream);
