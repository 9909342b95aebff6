// The dungeon report (DungeonDump_*): header, databases, map headers,
// sub-type statistics, records, map layouts with their things and the world
// layouts of a Dungeon Master II dungeon.
#include "dungeon/dungeon_report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/app_version.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "dungeon/game_registry.h"
#include "dungeon/map_report.h"
#include "dungeon/std_tables.h"

namespace {

constexpr int kBarLength = 16;
constexpr int kSeparatorLength = 81;
constexpr int kWorldSize = 256;

const char kSquareSymbols[8] = {'W', ' ', 'o', '/', '+', 'T', '?', '~'};

// One record's bytes; fields past the record's size read as 0.
struct RecordView {
    const uint8_t* bytes;
    int size;

    unsigned Byte(int offset) const { return bytes && offset < size ? bytes[offset] : 0u; }
    unsigned Word(int offset) const { return bytes && offset + 2 <= size ? ReadLE16(bytes + offset) : 0u; }
};

RecordView ViewOf(Dungeon* d, int category, unsigned index) {
    RecordView v{nullptr, 0};
    if (category < 0 || category >= kThingCategories) return v;
    v.bytes = d->GetRecord(category, index);
    v.size = v.bytes ? d->databases[category].recordSize : 0;
    return v;
}

unsigned Bits(unsigned word, int first, int count) { return (word >> first) & ((1u << count) - 1u); }

// The name of an object number, copied out of the lookup's buffer.
void NameOf(char* out, size_t size, int number, int category, int kind) {
    std::snprintf(out, size, "%s", StdItemName(number, category, kind));
}

// Detail text of one record of a category.
void DetailText(char* out, size_t size, int category, const RecordView& r, int kind) {
    const unsigned w = r.Word(2);
    char name[128];
    out[0] = '\0';
    switch (category) {
        case 1:
            std::snprintf(out, size,
                          "%02d (%16.16s) | Dest = (m=%d, x=%d, y=%d) | Scope = %d | Rot. = %d | Abs = %d | Snd = %d | "
                          "U4 = %d | U8 = %d",
                          0, "Teleporter", int(r.Word(4) >> 8), int(Bits(w, 0, 5)), int(Bits(w, 5, 5)),
                          int(Bits(w, 13, 2)), int(Bits(w, 10, 2)), int(Bits(w, 12, 1)), int(Bits(w, 15, 1)),
                          int(r.Word(4) & 0xFF), 0);
            break;
        case 3:
        case 11:
        case 12:
        case 13: {
            const unsigned w6 = r.Word(6);
            NameOf(name, sizeof name, int(Bits(w, 0, 7)), 3, kind);
            std::snprintf(out, size, "%02d (%32.32s) | Value = %03d | Dest = (m=%d, x=%d, y=%d)", int(Bits(w, 0, 7)),
                          name, int(Bits(w, 7, 9)), -1, int(Bits(w6, 6, 5)), int(Bits(w6, 11, 5)));
            break;
        }
        case 4: {
            const int type = static_cast<int8_t>(r.Byte(4));
            NameOf(name, sizeof name, type, 4, kind);
            std::snprintf(out, size, "%02d (%24.24s)", type, name);
            break;
        }
        case 5:
            NameOf(name, sizeof name, int(Bits(w, 0, 7)), 5, kind);
            std::snprintf(out, size,
                          "%02d (%16.16s) | Static = %d | Charges = %02d | Cursed = %d | Poisoned = %d | Broken = %d | "
                          "Other = %d",
                          int(Bits(w, 0, 7)), name, int(Bits(w, 7, 1)), int(Bits(w, 10, 4)), int(Bits(w, 8, 1)),
                          int(Bits(w, 9, 1)), int(Bits(w, 14, 1)), int(Bits(w, 15, 1)));
            break;
        case 6:
            NameOf(name, sizeof name, int(Bits(w, 0, 7)), 6, kind);
            std::snprintf(out, size,
                          "%02d (%16.16s) | Static = %d | Cursed = %d | Broken = %d | Other1 = %d | Other2 = %d",
                          int(Bits(w, 0, 7)), name, int(Bits(w, 7, 1)), int(Bits(w, 8, 1)), int(Bits(w, 14, 1)),
                          int(Bits(w, 9, 5)), int(Bits(w, 15, 1)));
            break;
        case 7:
            NameOf(name, sizeof name, 0, 7, kind);
            std::snprintf(
                out, size,
                "%02d (%16.16s) | Static = %d | Text Number = %03d | Not Open = %d | Unknown = %d | Other = %d", 0,
                name, int(Bits(w, 7, 1)), int(Bits(w, 0, 7)), int(Bits(w, 13, 1)), int(Bits(w, 14, 2)),
                int(Bits(w, 8, 5)));
            break;
        case 8:
            NameOf(name, sizeof name, int(Bits(w, 8, 5)), 8, kind);
            std::snprintf(out, size, "%02d (%16.16s) | Static = - | Power = %03d | Other = %d", int(Bits(w, 8, 5)),
                          name, int(Bits(w, 0, 8)), int(Bits(w, 13, 3)));
            break;
        case 9: {
            const int type = DungeonDump_ContainerType(int(r.Byte(4)), int(r.Byte(5)));
            NameOf(name, sizeof name, type, 9, kind);
            // The words print sign-extended to 32 bits (ThingEnd reads fffffffe).
            const unsigned possession = unsigned(int32_t(int16_t(w)));
            const unsigned w4 = unsigned(int32_t(int16_t(r.Word(4))));
            const unsigned w6 = unsigned(int32_t(int16_t(r.Word(6))));
            std::snprintf(out, size,
                          "%02d (%16.16s) | Static = - | Possession = %04x | T D D = %04x (%02x %02x) | Other = %04x "
                          "%04x",
                          type, name, possession, unsigned(type), r.Byte(4), r.Byte(5), w4, w6);
            break;
        }
        case 10:
            NameOf(name, sizeof name, int(Bits(w, 0, 7)), 10, kind);
            std::snprintf(out, size, "%02d (%16.16s) | Static = %d | Capacity = %03d | Other = %d", int(Bits(w, 0, 7)),
                          name, int(Bits(w, 7, 1)), int(Bits(w, 14, 2)), int(Bits(w, 8, 6)));
            break;
        default:
            break;
    }
}

struct ItemsContext {
    Dungeon* dungeon;
    ZFile* out;
    int category;
    int map;
    int x;
    int y;
    int* cumulative;  // things listed so far, per category
};

bool ListThing(ThingId id, void* ctx) {
    ItemsContext* c = static_cast<ItemsContext*>(ctx);
    const int category = ThingCategory(id);
    if (category != c->category) return true;
    Dungeon* d = c->dungeon;
    if (ThingIndex(id) >= d->databases[category].used) {
        // A reference past what the database holds names no real item.
        ZFilePrintf(c->out, "[%02d|#id=%04d]@(m=%02d,x=%02d,y=%02d) DAMAGED REFERENCE (database holds %u)\n", category,
                    int(ThingIndex(id)), c->map, c->x, c->y, d->databases[category].used);
        return false;
    }
    c->cumulative[category] += 1;
    const int subtype = d->GetThingSubtype(id);
    char item[64];
    NameOf(item, sizeof item, subtype, category, d->kind);
    char name[160];
    std::snprintf(name, sizeof name, "%s", item);
    char extra[64] = "";
    if (category == 3 || (category >= 11 && category <= 13)) {
        const bool wall = TileSquareType(d->maps[c->map].tiles[c->x][c->y]) == kSquareWall;
        std::snprintf(name, sizeof name, "%s: %s", wall ? "Wall" : "Floor", item);
        const unsigned w6 = ViewOf(d, category, ThingIndex(id)).Word(6);
        std::snprintf(extra, sizeof extra, "$(m=%02d, x=%02d, y=%02d", -1, int(Bits(w6, 6, 5)), int(Bits(w6, 11, 5)));
    }
    ZFilePrintf(c->out, "[%02d|#id=%04d]@(m=%02d,x=%02d,y=%02d) T=%03d (%s) <%s>\n", category, int(ThingIndex(id)),
                c->map, c->x, c->y, subtype, name, extra);
    return true;
}

bool Usable(Dungeon* dungeon, ZFile* stream) { return ZIsValidPointer(stream) && ZIsValidPointer(dungeon); }

}  // namespace

int DungeonDump_ContainerType(int byte4, int byte5) { return ((byte4 * 128) + byte5) >> 5; }

bool DumpSeparator(ZFile* stream, char character) {
    if (!ZIsValidPointer(stream)) return false;
    char line[kSeparatorLength + 2];
    std::memset(line, character, kSeparatorLength);
    line[kSeparatorLength] = '\n';
    line[kSeparatorLength + 1] = '\0';
    return ZFilePrintf(stream, "%s", line);
}

bool DungeonDump_Header(Dungeon* dungeon, ZFile* stream) {
    if (!Usable(dungeon, stream)) return false;
    const DungeonHeader& h = dungeon->header;
    ZFilePrintf(stream, "Random Seed: %d\n", unsigned(h.randomSeed));
    ZFilePrintf(stream, "Size of Map Data = %d\n", unsigned(h.mapDataSize));
    ZFilePrintf(stream, "Number of Maps : %d\n", unsigned(h.mapCount));
    ZFilePrintf(stream, "One byte : %d\n", unsigned(h.filler));
    ZFilePrintf(stream, "Size of Text Data : %d\n", unsigned(h.textDataSize));
    return true;
}

bool DungeonDump_Database(int category, Dungeon* dungeon, ZFile* stream) {
    if (!Usable(dungeon, stream)) return false;
    if (category < 0 || category >= kThingCategories) return false;
    const char* categoryName = StdCategoryName(category);
    ZFilePrintf(stream, "DUMP OF DATABASE %02d (%s)\n", category, categoryName);
    const ThingDatabase& db = dungeon->databases[category];
    for (unsigned i = 0; i < db.used; ++i) {
        const RecordView r = ViewOf(dungeon, category, i);
        if (!r.bytes) break;  // nothing beyond the database's block
        const ThingId next = static_cast<ThingId>(r.Word(0));
        char categoryText[8];
        char indexText[8];
        if (ThingCategory(next) == 15 && ThingIndex(next) == 1022) {
            std::snprintf(categoryText, sizeof categoryText, "XX");
            std::snprintf(indexText, sizeof indexText, "XXXX");
        } else if (ThingCategory(next) == 15 && ThingIndex(next) == 1023) {
            std::snprintf(categoryText, sizeof categoryText, "EE");
            std::snprintf(indexText, sizeof indexText, "ERSD");
        } else {
            std::snprintf(categoryText, sizeof categoryText, "%02d", ThingCategory(next));
            std::snprintf(indexText, sizeof indexText, "%04d", int(ThingIndex(next)));
        }
        char detail[512];
        DetailText(detail, sizeof detail, category, r, dungeon->kind);
        const bool damaged = !IsNullThing(next) && ThingIndex(next) >= dungeon->databases[ThingCategory(next)].used;
        ZFilePrintf(stream, "[%s #%04d] REF <%s|%s>%s  %s\n", categoryName, int(i), categoryText, indexText,
                    damaged ? " DAMAGED" : "", detail);
    }
    ZFilePrintf(stream, "\n");
    return true;
}

namespace {

// The things of one map's chains, walked once: for each category, the
// things of that category in the order the layouts list them (rows, then
// columns, then chain order). A category's listing of a chain ends at its
// first damaged reference, as a walk for that category alone would.
struct MapThings {
    struct Entry {
        uint8_t x;
        uint8_t y;
        ThingId id;
    };
    std::vector<Entry> byCategory[kThingCategories];
};

struct CollectContext {
    Dungeon* dungeon;
    MapThings* things;
    int x;
    int y;
    bool ended[kThingCategories];
};

bool CollectThing(ThingId id, void* ctx) {
    CollectContext* c = static_cast<CollectContext*>(ctx);
    const int category = ThingCategory(id);
    if (c->ended[category]) return true;
    c->things->byCategory[category].push_back(
        MapThings::Entry{static_cast<uint8_t>(c->x), static_cast<uint8_t>(c->y), id});
    if (ThingIndex(id) >= c->dungeon->databases[category].used) c->ended[category] = true;
    return true;
}

void CollectMapThings(Dungeon* dungeon, int map, MapThings* things) {
    CollectContext ctx{dungeon, things, 0, 0, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ctx.x = x;
            ctx.y = y;
            for (bool& e : ctx.ended) e = false;
            dungeon->WalkChain(dungeon->maps[map].firstThings[x][y], CollectThing, &ctx);
        }
}

// The layouts of one dump count the things they list in one array, so that
// each layout shows the count of all the layouts before it.
bool ItemsOfType(int category, int map, Dungeon* dungeon, ZFile* stream, int* cumulative, const MapThings& things) {
    if (!Usable(dungeon, stream)) return false;
    if (category < 0 || category >= kThingCategories || map < 0 || map >= kMaxMaps) return false;
    ZFilePrintf(stream, "ITEMS of TYPE %d\n", category);
    ItemsContext ctx{dungeon, stream, category, map, 0, 0, cumulative};
    for (const MapThings::Entry& e : things.byCategory[category]) {
        ctx.x = e.x;
        ctx.y = e.y;
        ListThing(e.id, &ctx);
    }
    return true;
}

bool ItemsOfType(int category, int map, Dungeon* dungeon, ZFile* stream, int* cumulative) {
    if (!Usable(dungeon, stream)) return false;
    if (category < 0 || category >= kThingCategories || map < 0 || map >= kMaxMaps) return false;
    MapThings things;
    CollectMapThings(dungeon, map, &things);
    return ItemsOfType(category, map, dungeon, stream, cumulative, things);
}

bool MapLayout(int map, Dungeon* dungeon, ZFile* stream, int* cumulative) {
    DumpSeparator(stream, '=');
    if (ZIsValidPointer(stream)) ZFilePrintf(stream, "MAP LAYOUT %d\n", map);
    if (!Usable(dungeon, stream)) return false;
    if (map < 0 || map >= kMaxMaps) return false;
    const MapHeader& mh = dungeon->mapHeaders[map];
    const int width = mh.Width();
    const int height = mh.Height();
    ZFilePrintf(stream, "Dimensions (x = %d / y = %d)\n", width, height);
    for (int y = 0; y < height; ++y) {
        char row[40];
        for (int x = 0; x < width; ++x) row[x] = kSquareSymbols[TileSquareType(dungeon->maps[map].tiles[x][y])];
        row[width] = '\0';
        ZFilePrintf(stream, "%s\n", row);
    }
    ZFilePrintf(stream, "\n");
    DumpSeparator(stream, '.');
    MapThings things;
    CollectMapThings(dungeon, map, &things);
    for (int c = 0; c < kThingCategories; ++c) ItemsOfType(c, map, dungeon, stream, cumulative, things);
    ZFilePrintf(stream, "CUMULATIVE ITEMS COUNT:\n");
    for (int c = 0; c < kThingCategories; ++c)
        ZFilePrintf(stream, "[DB %02d %16.16s] Count = %04d / %04d\n", c, StdCategoryName(c), cumulative[c],
                    int(dungeon->header.thingCounts[c]));
    ZFilePrintf(stream, "\n");
    DumpSeparator(stream, '-');
    return true;
}

}  // namespace

bool DungeonDump_ItemsOfType(int category, int map, Dungeon* dungeon, ZFile* stream) {
    int cumulative[kThingCategories] = {};
    return ItemsOfType(category, map, dungeon, stream, cumulative);
}

bool DungeonDump_MapLayout(int map, Dungeon* dungeon, ZFile* stream) {
    int cumulative[kThingCategories] = {};
    return MapLayout(map, dungeon, stream, cumulative);
}

bool DungeonDump_WorldLayout(int altitude, Dungeon* dungeon, ZFile* stream) {
    if (!Usable(dungeon, stream)) return false;
    ZFilePrintf(stream, "WORLD MAP LAYOUT AT ALTITUDE %d\n", altitude);
    // Rows of the grid, each with room for its line end.
    static thread_local char grid[kWorldSize][kWorldSize + 1];
    for (int y = 0; y < kWorldSize; ++y) {
        std::memset(grid[y], '.', kWorldSize);
        grid[y][kWorldSize] = '\0';
    }
    bool any = false;
    for (int m = 0; m < dungeon->header.mapCount; ++m) {
        const MapHeader& mh = dungeon->mapHeaders[m];
        if (mh.Level() != altitude) continue;
        any = true;
        for (int x = 0; x < mh.Width(); ++x)
            for (int y = 0; y < mh.Height(); ++y) {
                const int type = TileSquareType(dungeon->maps[m].tiles[x][y]);
                if (type == kSquareExtern) continue;
                const int gx = x + mh.XOffset();
                const int gy = y + mh.YOffset();
                if (gx >= kWorldSize || gy >= kWorldSize) continue;
                grid[gy][gx] = kSquareSymbols[type];
            }
    }
    if (any) {
        for (int y = 0; y < kWorldSize; ++y) ZFilePrintf(stream, "%s\n", grid[y]);
    } else {
        ZFilePrintf(stream, "No map at this altitude.\n");
    }
    ZFilePrintf(stream, "\n");
    return true;
}

bool DungeonDump_Write(Dungeon* dungeon, const char* path) {
    ZFile* out = new ZFile();
    if (!out) return false;

    // 1, 2.
    AppVersionInfo version;
    App_GetVersionInfo(&version);
    ZFilePrintf(out, "DUNGEON DUMP\n");
    ZFilePrintf(out, "Dump generated by Quandrel (%s) %d.%d.%s (%s) by %s\n", version.releaseName, version.kernelMajor,
                version.kernelMinor, version.buildTag, version.buildDate, version.author);
    if (!ZIsValidPointer(dungeon)) {
        ZFilePrintf(out, "Invalid dungeon (0x%08x)", unsigned(reinterpret_cast<uintptr_t>(dungeon)));
        out->Finish();
        out->Save(path);
        delete out;
        return false;
    }
    const int kind = dungeon->kind;
    const DungeonHeader& h = dungeon->header;

    // 3.
    ZFilePrintf(out, "GENERAL HEADER\n");
    if (kind == 1 || kind == 2 || kind == 3) DungeonDump_Header(dungeon, out);

    // 4.
    for (int i = 0; i < kThingCategories; ++i) {
        const int n = h.thingCounts[i];
        const float ratio = static_cast<float>(n) / 1022.0f;
        const float percent = ratio * 100.0f;
        int filled = static_cast<int>(ratio * 16.0f);
        if (filled > kBarLength) filled = kBarLength;
        char bar[kBarLength + 1];
        for (int k = 0; k < kBarLength; ++k) bar[k] = k < filled ? 'X' : '.';
        bar[kBarLength] = '\0';
        ZFilePrintf(out, "[Database %03d] (%18s) Number of Objects = %04d/1022 (%3.02f%%) [%s] Free = %04d\n", i,
                    ThingCategoryName(i), n, double(percent), bar, 1022 - n);
    }

    // 5.
    ZFilePrintf(out, "\n");
    ZFilePrintf(out, "MAPS HEADERS\n");
    for (int m = 0; m < h.mapCount; ++m) {
        const MapHeader& mh = dungeon->mapHeaders[m];
        const unsigned size = mh.SizeWord();
        ZFilePrintf(out, "[Map %03d] () Dimensions (x=%d, y=%d) Offset (z=%d, x=%d, y=%d) [XP mod=%d]\n", m,
                    int((size >> 6) & 0x1F), int((size >> 11) & 0x1F), mh.Level(), mh.XOffset(), mh.YOffset(),
                    mh.ExperienceLevel());
    }

    // 6.
    MapReport* report = new MapReport(dungeon);
    report->Compute();
    for (int c = 0; c < kThingCategories; ++c) {
        char categoryName[64];
        std::snprintf(categoryName, sizeof categoryName, "%s", StdCategoryName(c));
        ZFilePrintf(out, "STATISTICS USAGE OF %s\n", categoryName);
        for (int k = 0; k < 256; ++k)
            ZFilePrintf(out, "[%s %03d] Count = %03d (%24s) (Class ]\n", categoryName, k, report->subtypeTotals[c][k],
                        StdItemName(k, c, kind));
    }
    delete report;

    // 7.
    for (int c = 0; c < kThingCategories; ++c) DungeonDump_Database(c, dungeon, out);

    // 8, 9.
    int cumulative[kThingCategories] = {};
    for (int m = 0; m < h.mapCount; ++m) MapLayout(m, dungeon, out, cumulative);

    // 10.
    if (kind == 3)
        for (int a = 0; a < 16; ++a) DungeonDump_WorldLayout(a, dungeon, out);

    // 11. A report that could not be saved is a failure, not a success.
    out->Finish();
    const bool saved = out->Save(path);
    delete out;
    return saved;
}
