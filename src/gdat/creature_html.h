// Creature pages: the creature resources of a Dungeon Master II graphics
// archive (category 15, one index per creature) written as a small static
// web site. One page per creature shows its pictures, its sounds, its
// animation sequence table, its frames with the four views of each frame
// and its scale groups; "creatures.html" and the fragment "clink.html" list
// the creatures. Pictures and sounds go next to the pages as BMP and WAV
// files named after their element numbers ("images/00042.bmp").
//
// Resource keys of creature n (category 15, index n):
//   (1, i, 8, 0) or else (1, i, 0, 0)  picture i (IMG9), i 0..253
//   (2, i, 0, 0)                        sound i (SND6), i 0..253
//   (5, 0, 240, 0)                      the name (string 0 of a TXT3)
//   (8, 251, 0, 0)  "FB": 4-byte sequence sets (u16 code, u16 start frame)
//   (7, 253, 0, 0)  "FD": 8-byte frames (four view pictures, byte 5 scale group)
//   (7, 252, 0, 0)  "FC": 4-byte frame actions (sound, end of sequence, flags)
//   (7, 254, 0, 0)  "FE": 4-byte scale groups (one scale per view, 64 = 100%)
//
// Names read from the archive are written with their HTML characters
// escaped; picture numbers 254 and 255 of a frame show picture 0; only
// pictures and sounds that decoded are exported and linked (the others
// show element number 0).
#pragma once

#include <string>

class GDAT;

// Name of a creature command and sound slot (0..255); "" for other codes
// and codes without a name.
const char* CreatureHtml_AICommandName(int code);
// Name of an animation sequence code: "Static Idle" below 0, above 254;
// "unnamed" for a code 0..254 without a name.
const char* CreatureHtml_AnimSequenceName(int code);

// The text with &, <, >, " and ' written as HTML character references.
std::string HtmlEscape(const char* text);

class CreatureHtmlExporter {
public:
    // The archive belongs to the caller and must outlive the exporter.
    explicit CreatureHtmlExporter(GDAT* archive);
    virtual ~CreatureHtmlExporter();
    CreatureHtmlExporter(const CreatureHtmlExporter&) = delete;
    CreatureHtmlExporter& operator=(const CreatureHtmlExporter&) = delete;

    // Writes the site into the folder, a text every file name starts with
    // (so it ends with "/"; at most 511 characters are kept). False for an
    // invalid archive or entry table.
    bool Generate(const char* folderText);
    // "index.html".
    bool WriteIndex();
    // The folders "images", "sounds", "creatures", then "creatures.html",
    // "clink.html" and every creature page. False without an entry table.
    bool WriteCreatures();
    // Exports the creature's pictures and sounds and writes
    // "creatures/creatureNNN.html"; previous and next are creature numbers
    // or -1. False when the creature has no entry.
    bool WriteCreaturePage(int creature, int previous, int next);

    // The creature's name, or "DEFAULT ATTRIBUTES FOR CREATURES/OBJECTS".
    std::string CreatureName(int creature);

    char folder[512] = {};
    GDAT* archive = nullptr;  // not owned
};
