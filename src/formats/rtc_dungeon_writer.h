// RtcDungeonWriter: a Dungeon written as a Return to Chaos dungeon
// description. The sections and their order come from a table with the
// column "SECTIONS"; "Layout" and "Items" are made from the dungeon, every
// other section holds the rows of an attribute table (columns "SECTION",
// "ATTRIBUTE", "VALUE") that name it.
#pragma once

class CsvTable;
class Dungeon;
class ZFile;

class RtcDungeonWriter {
public:
    RtcDungeonWriter(Dungeon* dungeon, const CsvTable* sections, const CsvTable* attributes);

    // The whole description at the stream's position. False for an invalid
    // dungeon or section table.
    bool Write(ZFile* stream);
    // Writes the description into a file beside path and renames it over
    // path only when all of it was saved; a failure leaves path as it was.
    bool Save(const char* path);

private:
    void Banner(ZFile* stream, const char* title);
    void WriteLayout(ZFile* stream);
    void WriteItems(ZFile* stream);
    void WriteAttributes(ZFile* stream, const char* section);

    Dungeon* dungeon_;
    const CsvTable* sections_;
    const CsvTable* attributes_;
};
