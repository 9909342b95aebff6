// RtcDungeonWriter: the banner, the sections, the level grids and the
// item lines of a Return to Chaos dungeon description.
#include "formats/rtc_dungeon_writer.h"

#include <cstring>
#include <string>

#include "core/csv_table.h"
#include "core/log.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"

namespace {

// Both tables are indexed by ThingPosition, 0 to 3. Things on a wall square hang on a side, those
// on other squares lie in a corner.
const char* const kWallPositions[4] = {"NORTH", "EAST", "SOUTH", "WEST"};
const char* const kFloorPositions[4] = {"NORTHEAST", "SOUTHEAST", "SOUTHWEST", "NORTHWEST"};
// Things hang off the 32 x 32 first-thing grid of a map.
constexpr int kThingGrid = 32;
constexpr int kWeaponCategory = 5;
constexpr int kCreatureCategory = 4;

// One item line: running number, name, x, y, level, position, tab, extra.
struct ItemLines {
    ZFile* stream;
    // Goes up with each line and is not reset between levels, so numbers stay unique within the
    // Items section.
    int number;
    void Line(const char* name, int x, int y, int level, const char* position, const char* extra) {
        // The text in extra has to bring the line end. RtcDungeon::ReadItems treats a run of tabs
        // as one separator, so the three tabs after the name do not shift its columns.
        ZFilePrintf(stream, "%d\t%s\t\t\t%d\t%d\t%d\t%s%c%s", number++, name, x, y, level, position, '\t', extra);
    }
};

// What ThingLine needs to know about the square whose chain is walked, handed through WalkChain's
// untyped context pointer.
struct ThingLines {
    ItemLines* lines;
    int x, y, level;
    bool wall;
};

bool ThingLine(ThingId id, void* context) {
    ThingLines* t = static_cast<ThingLines*>(context);
    const char* position = (t->wall ? kWallPositions : kFloorPositions)[ThingPosition(id)];
    // Weapons and creatures are written under one fixed name each, whatever their own kind; things
    // of other categories give no line.
    if (ThingCategory(id) == kWeaponCategory) t->lines->Line("SWORD_SWORD", t->x, t->y, t->level, position, "\n");
    if (ThingCategory(id) == kCreatureCategory)
        t->lines->Line("MONSTER_SCREAMER", t->x, t->y, t->level, position, "HEALTH=(1)\n");
    return true;
}

}  // namespace

// The three pointers are kept, not owned, so the dungeon and both tables must outlive the writer.
// The attribute table may be null.
RtcDungeonWriter::RtcDungeonWriter(Dungeon* dungeon, const CsvTable* sections, const CsvTable* attributes)
    : dungeon_(dungeon), sections_(sections), attributes_(attributes) {}

void RtcDungeonWriter::Banner(ZFile* stream, const char* title) {
    const std::string rule = "/" + std::string(78, '*') + "/";
    ZFilePrintf(stream, "%s\n", rule.c_str());
    ZFilePrintf(stream, "/* %-74.74s */\n", title);
    ZFilePrintf(stream, "%s\n", rule.c_str());
}

// Follows the shape RtcDungeon::ReadLevel expects: level line, keys with SIZE among them, then the
// rows. Wall set and light values are fixed texts; offset, size and grid come from the dungeon.
void RtcDungeonWriter::WriteLayout(ZFile* stream) {
    for (int m = 0; m < dungeon_->MapCount(); ++m) {
        const MapHeader& mh = dungeon_->mapHeaders[m];
        ZFilePrintf(stream, "; Level %d\n", m);
        ZFilePrintf(stream, "%s=(%s)\n", "WALLSET", "WALLSET_DEFAULT");
        ZFilePrintf(stream, "%s=(%s)\n", "LIGHT_AMBIENT", "100");
        ZFilePrintf(stream, "%s=(%s)\n", "LIGHT_MINIMUM", "5");
        ZFilePrintf(stream, "%s=(%s)\n", "LIGHT_MAXIMUM", "1000");
        const std::string offset = std::to_string(mh.XOffset()) + "," + std::to_string(mh.YOffset());
        const std::string size = std::to_string(mh.Width()) + "," + std::to_string(mh.Height());
        ZFilePrintf(stream, "%s=(%s)\n", "OFFSET", offset.c_str());
        ZFilePrintf(stream, "%s=(%s)\n", "SIZE", size.c_str());
        for (int y = 0; y < mh.Height(); ++y) {
            std::string row;
            // Each square type above wall becomes '1', so doors and stairs look like floor here
            // and are told apart only by their lines in WriteItems.
            for (int x = 0; x < mh.Width(); ++x)
                row.push_back(TileSquareType(dungeon_->maps[m].tiles[x][y]) > kSquareWall ? '1' : '0');
            ZFilePrintf(stream, "%s\n", row.c_str());
        }
        ZFilePrintf(stream, "\n");
    }
}

void RtcDungeonWriter::WriteItems(ZFile* stream) {
    ItemLines lines{stream, 1000};
    for (int m = 0; m < dungeon_->MapCount(); ++m) {
        const MapHeader& mh = dungeon_->mapHeaders[m];
        ZFilePrintf(stream, "; Level %d\n", m);
        for (int y = 0; y < mh.Height(); ++y) {
            for (int x = 0; x < mh.Width(); ++x) {
                const Tile t = dungeon_->maps[m].tiles[x][y];
                const int type = TileSquareType(t);
                // Doors and stairs come from the tile itself, so they are written before the test
                // for things, which skips tiles without any. Their position is always the first
                // corner name.
                if (type == kSquareDoor) lines.Line("FLOORITEM_DOORFRAME", x, y, m, kFloorPositions[0], "\n");
                if (type == kSquareStairs)
                    lines.Line((t & 0x04) ? "FLOORITEM_STAIRSUP" : "FLOORITEM_STAIRSDOWN", x, y, m, kFloorPositions[0],
                               "\n");
                // The square may lie outside the first-thing grid on a larger map; such squares
                // get no thing lines.
                if (!TileHasThings(t) || x >= kThingGrid || y >= kThingGrid) continue;
                ThingLines things{&lines, x, y, m, type == kSquareWall};
                dungeon_->WalkChain(dungeon_->GetFirstThing(m, x, y), ThingLine, &things);
            }
        }
    }
}

void RtcDungeonWriter::WriteAttributes(ZFile* stream, const char* section) {
    if (attributes_ == nullptr) return;
    // The whole table is gone through for each section, so its rows need not be grouped. Matching
    // rows keep their table order, repeated names included, and a null value is written as
    // "NAME=()".
    for (int r = 0; r < attributes_->RowCount(); ++r) {
        const char* owner = attributes_->Cell(r, "SECTION");
        const char* name = attributes_->Cell(r, "ATTRIBUTE");
        const char* value = attributes_->Cell(r, "VALUE");
        if (owner == nullptr || name == nullptr || std::strcmp(owner, section) != 0) continue;
        ZFilePrintf(stream, "%s=(%s)\n", name, value != nullptr ? value : "");
    }
}

bool RtcDungeonWriter::Write(ZFile* stream) {
    // Checked before the first output, so a false result leaves the stream as it was.
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(dungeon_) || sections_ == nullptr) return false;
    Banner(stream, "Return To Chaos - Dungeon definition file.");
    // The table's order becomes the file's order. RtcDungeon::Read searches forward for Main Data,
    // Layout and Items, so they must stand in that order to be read back.
    for (int r = 0; r < sections_->RowCount(); ++r) {
        const char* section = sections_->Cell(r, "SECTIONS");
        if (section == nullptr || section[0] == '\0') continue;
        Banner(stream, section);
        ZFilePrintf(stream, "[%s]\n", section);
        // Names are compared exactly: "layout" would be treated as an attribute section.
        if (std::strcmp(section, "Layout") == 0)
            WriteLayout(stream);
        else if (std::strcmp(section, "Items") == 0)
            WriteItems(stream);
        else
            WriteAttributes(stream, section);
        ZFilePrintf(stream, "\n");
    }
    return true;
}

bool RtcDungeonWriter::Save(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    ZFile stream;
    // The text is built in memory first, so a missing dungeon or table is noticed before a file is
    // touched.
    if (!Write(&stream)) {
        LogError("RTC dungeon description %s not written: no dungeon or section table.", path);
        return false;
    }
    stream.Finish();
    const std::string temporary = std::string(path) + ".tmp";
    // The rename runs only after a successful save. If either step fails, the temporary file is
    // erased and path keeps its old content.
    if (!stream.Save(temporary.c_str()) || !SysRenameFile(temporary.c_str(), path)) {
        SysEraseFile(temporary.c_str());
        LogError("RTC dungeon description %s could not be saved; the file is as it was.", path);
        return false;
    }
    return true;
}
