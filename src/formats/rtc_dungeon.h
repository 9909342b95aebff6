// RtcDungeon: a Return to Chaos dungeon description (a sectioned text file)
// read into the Dungeon model: the entrance, every level's offset, size and
// grid of wall and floor characters, and the stairs among the items.
//
// File shape: sections start with a line "[Name]"; key lines are
// KEY=(VALUE); lines starting with ';' are comments, except the "; Level n"
// lines that open a level in the "Layout" section.
//
//   [Main Data]        ENTRANCE=(x,y) among other keys
//   [Layout]           per level: "; Level n", WALLSET, LIGHT_AMBIENT,
//                      LIGHT_MINIMUM, LIGHT_MAXIMUM, OFFSET=(x,y),
//                      SIZE=(w,h), then h rows of w characters ('1' floor)
//   [Items]            number name x y level (blanks or tabs between)
#pragma once

#include <string>

#include "dungeon/dungeon.h"

class ZFile;

class RtcDungeon : public Dungeon {
public:
    RtcDungeon();
    ~RtcDungeon() override;

    // Reads the description from the stream. False for an invalid stream or
    // when one of the three sections is missing (what was found is kept).
    bool Read(ZFile* file, bool embedded) override;
    // Descriptions are not written by this class: nothing happens, false.
    bool SaveFile(const char* path, bool embedded) override;

    // Reads lines from the current position until one whose first token
    // (split at '[', ']') is name. False, with the position back where it
    // was, when no line is.
    bool FindSection(const char* name);
    // Splits a KEY=(VALUE) line: the key, and the value without its opening
    // character, cut at its last ')'. False when the line holds no key.
    bool ParseKeyValue(const char* line, std::string* key, std::string* value);

    // The stream being read (only during Read).
    ZFile* stream;

private:
    // A line from the stream and the position before it, so a line that
    // belongs to the next part can be handed back.
    bool NextLine(std::string* line);
    void UnreadLine();
    void ReadMainData();
    void ReadLayout();
    // One level's keys and grid; store is false for a level number the
    // model cannot hold (its lines are read and dropped).
    void ReadLevel(int level, bool store);
    void ReadItems();

    uint32_t lineStart_ = 0;
    // Values that could not be used, counted and reported once per read.
    int badEntrance_ = 0;
    int badLevels_ = 0;
    int badValues_ = 0;
    int badItems_ = 0;
};

// "; Level n" with n in 0..255 (blanks around the word are free).
bool RtcIsLevelLine(const char* line, int* level);
