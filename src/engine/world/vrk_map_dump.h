// The console picture of an engine map: one character and one console
// colour per cell of its square-type plane, row by row. The characters are
// the code page 437 bytes of the classic console; they are printed as their
// UTF-8 glyphs.
#pragma once

#include <vector>

class VRKMap;

struct VRKMapDumpCell {
    unsigned char glyph;  // the code page 437 byte
    int colour;           // console foreground
};

// The widest and highest map the dump shows (cells beyond are left out).
constexpr int kVRKMapDumpSize = 258;

// The cells of the map, rows top first; the cell (playerX, playerY) is the
// player's (byte 1 in colour 10). Square types 0 wall 178/15, 1 floor 46/8,
// 2 pit 88/8, 3 stairs 240/12, 4 door 206/7, 5 teleporter 176/11, 6 trick
// wall 177/14; 7 extern 176 and any other type 63 keep the colour of the
// cell before (15 for the first cell).
std::vector<std::vector<VRKMapDumpCell>> VRK_MapDumpCells(const VRKMap* map, int playerX, int playerY);

// The UTF-8 text of a code page 437 byte the dump uses.
const char* VRK_MapDumpGlyph(unsigned char glyph);
