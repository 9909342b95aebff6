// The stand-in pictures of the engine's data set: for each file a row of
// resources.csv names, its size, colour and shape, so that a pixel read
// from the engine's window tells the kinds apart, and a 4-bit BMP encoder
// that keeps the folder small.
//
// Kinds and colours (each chosen so that its dominant channel survives the
// map light): walls red (wall1 and wall2 two shades), floors green,
// ceilings blue (roof1 and roof2 two shades), stairs yellow, doors cyan,
// teleporter fields purple, wall decorations blue on the red walls; a
// creature's four views white, orange, sky blue and rose; the interface
// pictures carry no red, so the interface tint (0, 1, 1) keeps them, and
// each movement arrow has a colour and an arrow shape of its own. Every picture is solid over
// its central half; the magenta colour key shows only near its edges.
// Sprite sizes follow the billboard rule (1.3 x width / 256 by
// 2 x height / 256 GL units, a tile being 8): creatures 256 x 384 (3 units
// high), item ground pictures 128 x 96, doors 768 x 768.
#pragma once

#include <string>

class ZFile;

struct StandInColour {
    int r, g, b;
};

enum class StandInShape {
    Fill,     // the whole picture, a darker rim along the edges
    Box,      // a square to 0.42 of the size from the centre
    Disc,     // a disc of radius 0.42
    Octagon,  // a diamond cut by the box
    // The movement arrows, in the fill colour on a square of the rim
    // colour: a straight arrow pointing up, down, left or right, and a bent
    // one turning left or right; each covers the centre.
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    TurnLeft,
    TurnRight,
};

struct StandIn {
    int width, height;
    StandInColour fill;
    StandInShape shape;
};

// The stand-in of a picture of a resources.csv row: the row's kind word
// ("tileset", "creature", "image", "weapon", ...), the file name the
// loader asks for (such as "wall1.bmp") and the row's index.
StandIn StandInFor(const std::string& kind, const std::string& file, int row);

// The stand-in lightened by shade (0..7) so that rows of one kind differ.
StandInColour Lighten(StandInColour c, int shade);

// Appends the picture as a 4-bit BMP (colour key, fill, rim) to the stream.
bool EncodeStandIn(const StandIn& picture, ZFile* out);
