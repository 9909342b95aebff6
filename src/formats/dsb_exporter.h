// Dungeon Strikes Back export: a loaded Dungeon written as the Lua dungeon
// script of that engine (its maps as text maps, 24 stand-in champions, the
// doors, creatures, items, stairs and teleporters as spawned objects, and
// the party's start), plus a second Lua file of object definitions.
//
// Object names come from semicolon-separated mapping tables in the qdl
// folder, one row per type number of the source game and one column per
// flavour ("DSB-DM", "DSB-CSB", "DSB-SK"); a type without a row or a cell,
// and any other flavour, gives the name "unknown". Every text that lands in
// a Lua string is escaped, so the written files always parse.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CsvTable;
class Dungeon;
class ZFile;

// Flavours: the column of the mapping tables the names come from.
constexpr int kDsbFlavourDM = 0;
constexpr int kDsbFlavourCSB = 1;
constexpr int kDsbFlavourSK = 2;
constexpr int kDsbFlavourEOB = 3;
constexpr int kDsbFlavourLOL = 4;

// The text as the body of a double-quoted Lua string: backslash, quote and
// control characters escaped.
std::string DsbLuaEscape(const char* text);
// True for a Lua 5.1 name (letters, digits and '_', not starting with a
// digit, not a reserved word).
bool DsbIsLuaIdentifier(const char* text);

// One extra variable of a spawned object; name and value are copies.
class DsbExvar {
public:
    DsbExvar(const char* name, const char* value);
    ~DsbExvar();
    DsbExvar(const DsbExvar&) = delete;
    DsbExvar& operator=(const DsbExvar&) = delete;
    const char* GetName() const { return name_; }
    const char* GetValue() const { return value_; }

private:
    char* name_;
    char* value_;
};

// One object to spawn. Ids come from a counter shared by every spawn
// object: 1, 2, 3, ... after ResetIds.
class DsbSpawnObject {
public:
    static constexpr int kMaxExvars = 64;
    static constexpr int kNameSize = 64;

    DsbSpawnObject();
    virtual ~DsbSpawnObject();
    DsbSpawnObject(const DsbSpawnObject&) = delete;
    DsbSpawnObject& operator=(const DsbSpawnObject&) = delete;

    // "dsb_spawn(...)" and, when disabled, "dsb_disable(...)".
    virtual bool WriteSpawn(ZFile* stream);
    // "[id] = { name = value,\n ... },\n"; nothing without exvars.
    virtual bool WriteExvars(ZFile* stream);

    static void ResetIds();

    void SetName(const char* name);  // at most 63 characters are kept
    void SetLocation(int level, int x, int y, int position);
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Takes the exvar; false (and the exvar deleted) for null or a 65th.
    bool AddExvar(DsbExvar* exvar);

    uint32_t GetId() const { return id_; }
    const char* GetName() const { return name_; }
    int GetExvarCount() const { return exvarCount_; }

protected:
    char name_[kNameSize];
    uint32_t id_;
    int level_ = 0, x_ = 0, y_ = 0, position_ = 0;
    bool enabled_ = true;
    DsbExvar* exvars_[kMaxExvars] = {};
    int exvarCount_ = 0;
};

// A creature: its spawn line, then its hit points.
class DsbMonster : public DsbSpawnObject {
public:
    bool WriteSpawn(ZFile* stream) override;
    void SetHitPoints(int hitPoints) { hitPoints_ = hitPoints; }

private:
    int hitPoints_ = 0;
};

// Writes one dungeon (not owned) as a Lua dungeon script.
class DsbLuaExporter {
public:
    static constexpr int kMaxObjects = 65535;

    DsbLuaExporter();
    ~DsbLuaExporter();
    DsbLuaExporter(const DsbLuaExporter&) = delete;
    DsbLuaExporter& operator=(const DsbLuaExporter&) = delete;

    bool SetDungeon(Dungeon* dungeon);  // false for an invalid pointer
    // False when no dungeon is set; else the whole script into the stream.
    // The clothing table is written back to "test/DSB_Clothes.csv" when a
    // "test" folder is there (a warning, and no folder made, when not).
    bool WriteDungeon(ZFile* stream, int flavour);

private:
    struct Tables;
    void CollectObjects(const Tables& tables, int flavour);
    DsbSpawnObject* Add(DsbSpawnObject* object);

    Dungeon* dungeon_ = nullptr;
    std::vector<std::unique_ptr<DsbSpawnObject>> objects_;
};

// Opens the dungeon (game id 13 for flavour 2, 31 for 3, 34 for 4, else
// 10), writes its script and saves it to outputPath. False, with nothing
// written, when the dungeon cannot be read whole or the file not saved.
bool DsbExport_ExportDungeon(const char* dungeonPath, const char* outputPath, int flavour);
// The object definitions of the rows of qdl/DSB_ObjDef.csv whose STD_GAME
// is "SK", saved to outputPath; false when the file cannot be saved.
bool DsbExport_WriteObjectDefs(const char* outputPath);
