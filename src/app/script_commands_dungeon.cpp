// Script commands that work on Dungeon Master II dungeons: the run dungeon
// of "create dng2" / "load dng2" / "save dng2" / "modify map", the runner's
// dungeon of "use dng2" / "end dng2", the table commands that edit it on
// the selected map ("select map", "modify header", "set tile", "add item
// teleporter" / "clothe" / "misc"), and the commands that open a dungeon
// file of any game to transcode or dump it.
//
// Every map number, coordinate and field value a script gives is checked
// here before it reaches the model; a value out of range makes the command
// log a warning and change nothing.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/app_version.h"
#include "core/log.h"
#include "core/log_result.h"
#include "core/path_split.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_report.h"
#include "dungeon/game_registry.h"
#include "dungeon/open_dungeon.h"
#include "gdat/log_result.h"

namespace {

// Things hang off the 32 x 32 first-thing grid of a map.
constexpr int kThingGrid = 32;
// Tile bytes of a map: 256 x 256.
constexpr int kTileGrid = 256;
// Map headers hold width and height - 1 in five bits each.
constexpr int kMaxMapSide = 32;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// One "%d" conversion: blanks, an optional sign, at least one digit. The
// value saturates at the int range, so an over-long number reads as out of
// range instead of wrapping. Advances *text past what it read.
bool ScanInt(const char** text, int* out) {
    const char* p = *text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') return false;
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v < 100000000000LL) v = v * 10 + (*p - '0');
        ++p;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    *out = static_cast<int>(v);
    *text = p;
    return true;
}

// "<lead>(%d,%d,%d" of a position word such as "@(0,3,4)" or "$(1,2,3)":
// the numbers that convert, in order, stop at the first one that does not.
// Returns how many converted; the others are left as they were.
int ScanTriple(const char* word, char lead, int out[3]) {
    if (word[0] != lead || word[1] != '(') return 0;
    const char* p = word + 2;
    int n = 0;
    while (n < 3) {
        if (n > 0) {
            if (*p != ',') break;
            ++p;
        }
        if (!ScanInt(&p, &out[n])) break;
        ++n;
    }
    return n;
}

// "<name>=%d": true when the word starts with the name and a number follows.
bool ScanNamed(const char* word, const char* name, int* out) {
    if (!StartsWith(word, name)) return false;
    const char* p = word + std::strlen(name);
    return ScanInt(&p, out);
}

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// A map of the dungeon and a tile within the given grid and within the
// map's own size (what its header gives), so no edit lands on a square the
// file does not hold.
bool PlaceInDungeon(Dungeon* d, int map, int x, int y, int grid) {
    if (!InRange(map, 0, d->MapCount() - 1)) return false;
    const MapHeader& h = d->mapHeaders[map];
    return InRange(x, 0, grid - 1) && InRange(y, 0, grid - 1) && x < h.Width() && y < h.Height();
}

// False (with a warning) when the database of the category is full.
bool RoomInDatabase(Dungeon* d, int category, const char* what) {
    const ThingDatabase& db = d->databases[category];
    if (db.used < db.capacity && db.used < kDatabaseCapacity) return true;
    LogWarning("%s: database %d is full (%u things); nothing added.", what, category, db.used);
    return false;
}

// The position of "@(map,x,y)" words in the argument slots: the last slot
// that converts at least one number gives it; numbers that do not convert
// are 0.
bool FindPosition(const ScriptCommand* command, int* map, int* x, int* y) {
    bool found = false;
    for (int slot = 0; slot < 8; ++slot) {
        const char* word = command->args[slot];
        if (word[0] != '@') continue;
        int v[3] = {0, 0, 0};
        if (ScanTriple(word, '@', v) > 0) {
            *map = v[0];
            *x = v[1];
            *y = v[2];
            found = true;
        }
    }
    return found;
}

// The item type of "id=n" words in the slots that are not positions: the
// last number other than -1 wins; 0 when none is given.
int FindItemType(const ScriptCommand* command) {
    int type = 0;
    for (int slot = 0; slot < 8; ++slot) {
        const char* word = command->args[slot];
        if (word[0] == '@') continue;
        int v = 0;
        if (ScanNamed(word, "id=", &v) && v != -1) type = v;
    }
    return type;
}

// Adds a clothing or miscellaneous item at the position of the line.
bool AddItemOfLine(Dungeon* dungeon, const ScriptCommand* command, bool clothing) {
    const char* what = clothing ? "add item clothe" : "add item misc";
    int map = 0, x = 0, y = 0;
    if (!FindPosition(command, &map, &x, &y)) return true;
    const int type = FindItemType(command);
    if (!ZIsValidPointer(dungeon)) return true;
    if (!PlaceInDungeon(dungeon, map, x, y, kThingGrid)) {
        LogWarning("%s: position @(%d,%d,%d) is outside the dungeon; nothing added.", what, map, x, y);
        return false;
    }
    if (!InRange(type, 0, 127)) {
        LogWarning("%s: item type %d is not 0-127; nothing added.", what, type);
        return false;
    }
    if (!RoomInDatabase(dungeon, clothing ? 6 : 10, what)) return false;
    const ThingId id =
        clothing ? dungeon->AddClothing(x, y, map, type, 1, 0, 0) : dungeon->AddMisc(x, y, map, type, 1, 0);
    if (IsNullThing(id)) {
        LogWarning("%s: the square @(%d,%d,%d) cannot take another thing; nothing added.", what, map, x, y);
        return false;
    }
    return true;
}

// Writes a dungeon in the Dungeon Master II form to a file.
bool WriteDM2File(Dungeon* dungeon, const char* path) {
    DM2Dungeon* dm2 = dynamic_cast<DM2Dungeon*>(dungeon);
    if (!dm2) {
        LogWarning("end dng2: the dungeon is not a DM2 dungeon; %s not written.", path);
        return false;
    }
    ZFile* stream = new ZFile();
    bool ok = dm2->Write(stream, false) && stream->Save(path);
    delete stream;
    return ok;
}

}  // namespace

// ---- Run dungeon and the runner's dungeon --------------------------------

void ScriptRunner::ReleaseRunDungeons(ScriptRunState& run) {
    if (dungeon == run.runDungeon || dungeon == run.useDungeon) dungeon = nullptr;
    delete run.runDungeon;
    run.runDungeon = nullptr;
    delete run.useDungeon;
    run.useDungeon = nullptr;
}

namespace {

// Replaces the run dungeon with a new empty DM2 dungeon; the runner's
// dungeon must not keep pointing at the one that is deleted.
DM2Dungeon* NewRunDungeon(ScriptRunState& run, Dungeon*& runnerDungeon) {
    if (run.runDungeon) {
        if (runnerDungeon == run.runDungeon) runnerDungeon = nullptr;
        delete run.runDungeon;
        run.runDungeon = nullptr;
    }
    DM2Dungeon* d = new DM2Dungeon();
    run.runDungeon = d;
    return d;
}

void SetRunPath(ScriptRunState& run, const char* word) {
    std::snprintf(run.runDungeonPath, sizeof(run.runDungeonPath), "%s", word);
    UnquoteUnescape(run.runDungeonPath);
}

}  // namespace

bool ScriptRunner::CreateDng2(ScriptRunState& run) {
    NewRunDungeon(run, dungeon);
    SetRunPath(run, run.Word(3));
    return true;
}

bool ScriptRunner::LoadDng2(ScriptRunState& run) {
    SetRunPath(run, run.Word(3));
    DM2Dungeon* d = NewRunDungeon(run, dungeon);
    LogColor(1, 11, 0, "Loading %s as DM2 dungeon.\n", run.runDungeonPath);
    LogResetColor();
    if (!d->LoadFile(run.runDungeonPath, false)) {
        // Nothing half-read is edited or saved as a dungeon.
        LogWarning("load dng2: %s could not be read; no dungeon loaded.", run.runDungeonPath);
        delete run.runDungeon;
        run.runDungeon = nullptr;
        return false;
    }
    dungeon = d;
    return true;
}

bool ScriptRunner::SaveDng2(ScriptRunState& run) {
    if (!run.runDungeon) {
        LogWarning("save dng2: no dungeon to save (create dng2 or load dng2 one first).");
        return false;
    }
    if (run.Word(3)[0] != '\0') SetRunPath(run, run.Word(3));
    LogColor(1, 11, 0, "Saving %s as DM2 dungeon.\n", run.runDungeonPath);
    LogResetColor();
    return run.runDungeon->SaveFile(run.runDungeonPath, false);
}

bool ScriptRunner::ModifyMap(ScriptRunState& run) {
    if (!run.runDungeon) {
        LogWarning("modify map: no dungeon to change (create dng2 or load dng2 one first).");
        return false;
    }
    int m = 0, x = 32, y = 32, z = 0, ox = 0, oy = 0;

    // The pieces of the line between single spaces, after the first.
    char line[kScriptLineBuffer];
    std::snprintf(line, sizeof(line), "%s", run.line);
    char* piece = line;
    bool first = true;
    while (piece) {
        char* space = std::strchr(piece, ' ');
        if (space) *space = '\0';
        if (!first) {
            // Later names never start earlier ones ("x=" is not "ox="), so
            // at most one of these matches a piece. "tileset=" and "fill="
            // are accepted and do not change the map's definition.
            struct Named {
                const char* name;
                int* value;
            };
            const Named names[] = {{"m=", &m}, {"x=", &x}, {"y=", &y}, {"z=", &z}, {"ox=", &ox}, {"oy=", &oy}};
            for (const Named& n : names) {
                if (ScanNamed(piece, n.name, n.value)) break;
            }
        }
        first = false;
        piece = space ? space + 1 : nullptr;
    }

    // The map count is one byte, so map 255 cannot be defined.
    if (!InRange(m, 0, kMaxMaps - 2)) {
        LogWarning("modify map: map %d is not 0-%d; nothing changed.", m, kMaxMaps - 2);
        return false;
    }
    // Sizes below 1 become 1 in the model; above 32 the header cannot hold them.
    if (x > kMaxMapSide || y > kMaxMapSide) {
        LogWarning("modify map: size %d x %d is larger than %d x %d; nothing changed.", x, y, kMaxMapSide, kMaxMapSide);
        return false;
    }
    if (!InRange(z, 0, 15) || !InRange(ox, 0, 255) || !InRange(oy, 0, 255)) {
        LogWarning("modify map: level %d or offsets (%d,%d) out of range; nothing changed.", z, ox, oy);
        return false;
    }
    Dungeon* d = run.runDungeon;
    if (m >= d->MapCount()) return d->SetMapHeader(m, x, y, z, ox, oy, 1, 0);
    // A map the dungeon has keeps its squares and their things where they
    // fit the new size; only squares the map gains become floor.
    const int oldWidth = d->mapHeaders[m].Width(), oldHeight = d->mapHeaders[m].Height();
    static thread_local uint8_t kept[kMaxMapSide][kMaxMapSide];
    for (int i = 0; i < kMaxMapSide; ++i)
        for (int j = 0; j < kMaxMapSide; ++j) kept[i][j] = d->maps[m].tiles[i][j];
    if (!d->SetMapHeader(m, x, y, z, ox, oy, 1, 0)) return false;
    const int width = d->mapHeaders[m].Width(), height = d->mapHeaders[m].Height();
    int dropped = 0;
    for (int i = 0; i < oldWidth; ++i)
        for (int j = 0; j < oldHeight; ++j) {
            if (i < width && j < height)
                d->maps[m].tiles[i][j] = kept[i][j];
            else if (TileHasThings(kept[i][j]))
                ++dropped;
        }
    if (dropped > 0)
        LogWarning(
            "modify map: %d squares of map %d with things lie outside the new size %d x %d; their things "
            "are not saved.",
            dropped, m, width, height);
    return true;
}

bool ScriptRunner::ReadDng2File(ScriptRunState& run) {
    // The dungeon of an earlier "use dng2" in this run is not used any more.
    if (run.useDungeon) {
        if (dungeon == run.useDungeon) dungeon = nullptr;
        delete run.useDungeon;
        run.useDungeon = nullptr;
    }
    DM2Dungeon* d = new DM2Dungeon();
    ZFile* stream = new ZFile();
    const bool read = stream->Open(run.Word(3), true) && d->Read(stream, false);
    delete stream;
    if (!read) {
        LogWarning("use dng2: %s could not be read; no dungeon in use.", run.Word(3));
        delete d;
        return false;
    }
    run.useDungeon = d;
    dungeon = d;
    return true;
}

bool ScriptRunner::WriteDng2File(ScriptRunState& run) {
    if (!dungeon) {
        LogWarning("end dng2: no dungeon in use; %s not written.", run.Word(3));
        return false;
    }
    return WriteDM2File(dungeon, run.Word(3));
}

// ---- Table commands on the runner's dungeon -------------------------------

bool ScriptRunner::CmdSelectMap(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    // As atoi, with a number beyond the int range held at its end.
    long v = std::strtol(command->args[0], nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    const int n = static_cast<int>(v);
    if (n != -1) selectedMap = n;
    return true;
}

bool ScriptRunner::CmdModifyHeader(ScriptCommand* command) {
    if (!ZIsValidPointer(dungeon) || !ZIsValidPointer(command)) return false;
    bool haveHeight = false;
    int height = 0;
    for (int slot = 0; slot < 8; ++slot) {
        const char* word = command->args[slot];
        if (std::strlen(word) >= 4 && word[3] == 'y' && ScanNamed(word, "dimy=", &height)) haveHeight = true;
    }
    if (selectedMap < 0 || selectedMap >= dungeon->MapCount()) {
        if (selectedMap != -1)
            LogWarning("modify header: map %d is outside the dungeon; nothing changed.", selectedMap);
        return false;
    }
    if (!haveHeight) return true;
    // 0 wraps round to the largest height, as the five-bit field stores height - 1.
    if (!InRange(height, 0, kMaxMapSide)) {
        LogWarning("modify header: height %d is not 0-%d; nothing changed.", height, kMaxMapSide);
        return false;
    }
    const uint16_t bits = static_cast<uint16_t>(((height - 1) & 31) << 11);
    for (MapHeader* h : {&dungeon->mapHeaders[selectedMap], &dungeon->dm2MapHeaders[selectedMap]})
        h->SetSizeWord(static_cast<uint16_t>((h->SizeWord() & 0x07FF) | bits));
    return true;
}

bool ScriptRunner::CmdSetTile(ScriptCommand* command) {
    if (!ZIsValidPointer(dungeon) || !ZIsValidPointer(command)) return false;
    int map = 0, x = 0, y = 0;
    if (!FindPosition(command, &map, &x, &y)) return true;
    if (!PlaceInDungeon(dungeon, map, x, y, kTileGrid)) {
        LogWarning("set tile: position @(%d,%d,%d) is outside the dungeon; nothing changed.", map, x, y);
        return false;
    }
    dungeon->SetTileType(map, x, y, kSquareFloor);
    return true;
}

bool ScriptRunner::CmdAddTeleporter(ScriptCommand* command) {
    if (!ZIsValidPointer(dungeon) || !ZIsValidPointer(command)) return false;
    int source[3] = {0, 0, 0};
    int target[3] = {0, 0, 0};
    bool haveSource = false, haveTarget = false;
    bool haze = false, open = false, sound = false;
    for (int slot = 0; slot < 8; ++slot) {
        const char* word = command->args[slot];
        if (word[0] == '@') {
            ScanTriple(word, '@', source);
            haveSource = true;
        } else if (word[0] == '$') {
            ScanTriple(word, '$', target);
            haveTarget = true;
        } else if (std::strcmp(word, "haze") == 0) {
            haze = true;
        } else if (std::strcmp(word, "open") == 0) {
            open = true;
        } else if (std::strcmp(word, "sound") == 0) {
            sound = true;
        }
    }
    if (!haveSource) return true;
    if (!haveTarget) std::memcpy(target, source, sizeof(target));

    const int map = source[0], x = source[1], y = source[2];
    if (!PlaceInDungeon(dungeon, map, x, y, kThingGrid)) {
        LogWarning("add item teleporter: position @(%d,%d,%d) is outside the dungeon; nothing added.", map, x, y);
        return false;
    }
    // The record holds the target in 8 bits of map and 5 bits each of x and y.
    if (!InRange(target[0], 0, 255) || !InRange(target[1], 0, kThingGrid - 1) ||
        !InRange(target[2], 0, kThingGrid - 1)) {
        LogWarning("add item teleporter: target $(%d,%d,%d) cannot be stored; nothing added.", target[0], target[1],
                   target[2]);
        return false;
    }
    if (target[0] >= dungeon->MapCount()) {
        LogWarning("add item teleporter: target map %d does not exist (the dungeon has %d); nothing added.", target[0],
                   dungeon->MapCount());
        return false;
    }
    if (!RoomInDatabase(dungeon, 1, "add item teleporter")) return false;
    if (IsNullThing(
            dungeon->AddTeleporter(x, y, map, target[1], target[2], target[0], 0, 0, 0, sound ? 1 : 0, haze ? 1 : 0))) {
        LogWarning("add item teleporter: the square @(%d,%d,%d) cannot take another thing; nothing added.", map, x, y);
        return false;
    }
    dungeon->SetTileType(map, x, y, kSquareTeleporter);
    if (open) dungeon->SetTeleporterOpen(map, x, y, true);
    if (haze) dungeon->SetTeleporterHaze(map, x, y, true);
    return true;
}

bool ScriptRunner::CmdAddClothing(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    return AddItemOfLine(dungeon, command, true);
}

bool ScriptRunner::CmdAddMisc(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    return AddItemOfLine(dungeon, command, false);
}

// ---- Dungeon files of any game --------------------------------------------

bool ScriptRunner::CmdTranscodeAct(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    if (command->args[2][0] == '\0') {
        LogWarning("Usage: transcode_act dungeon <file> <game> <output>");
        return false;
    }
    LogColor(1, 7, 0, "Transcoding actuators of dungeon %s ... ", command->args[0]);
    Dungeon* d = OpenWholeDungeon(command->args[0], static_cast<uint32_t>(GameTypeFromName(command->args[1])));
    bool saved = false;
    if (d && d->databases[11].used > 0) {
        LogWarning("transcode_act: database 11 of %s already holds things; nothing written.", command->args[0]);
    } else if (d && !d->MoveDatabase(3, 11)) {
        LogWarning("transcode_act: the actuators of %s cannot be moved; nothing written.", command->args[0]);
    } else if (d) {
        saved = d->SaveFile(command->args[2], false);
    }
    delete d;
    LogDoneOrFailed(saved);
    return saved;
}

bool ScriptRunner::CmdDumpDungeon(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    const int game = GameTypeFromName(command->args[1]);
    LogColor(1, 7, 0, "Making dump from dungeon %s ... ", command->args[0]);
    Dungeon* d = OpenWholeDungeon(command->args[0], static_cast<uint32_t>(game));
    char path[640];
    std::snprintf(path, sizeof(path), "output/debug_%s.dump", PathBaseName(command->args[0]));
    // A dungeon that could not be read makes no dump: the last good one stays.
    const bool written = d && DungeonDump_Write(d, path);
    delete d;
    LogDoneOrFailed(written);
    return written;
}

// ---- Registration --------------------------------------------------------

void RegisterDungeonScriptCommands(ScriptCommandRegistry& commands) {
    commands.Table(80, "transcode_act", "dungeon", nullptr, &ScriptRunner::CmdTranscodeAct);
    commands.Table(90, "modify", "header", nullptr, &ScriptRunner::CmdModifyHeader);
    commands.Table(100, "select", "map", nullptr, &ScriptRunner::CmdSelectMap);
    commands.Table(110, "set", "tile", nullptr, &ScriptRunner::CmdSetTile);
    commands.Table(120, "add", "item", "teleporter", &ScriptRunner::CmdAddTeleporter);
    commands.Table(130, "add", "item", "clothe", &ScriptRunner::CmdAddClothing);
    commands.Table(140, "add", "item", "misc", &ScriptRunner::CmdAddMisc);
    commands.Table(210, "dump", "dungeon", nullptr, &ScriptRunner::CmdDumpDungeon);

    commands.Chain(240, "create", "dng2", &ScriptRunner::CreateDng2);
    commands.Chain(250, "load", "dng2", &ScriptRunner::LoadDng2);
    commands.Chain(260, "save", "dng2", &ScriptRunner::SaveDng2);
    commands.Chain(280, "modify", "map", &ScriptRunner::ModifyMap);
}
