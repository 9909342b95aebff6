// The dungeon report: golden files of the two-map fixture and of a Dungeon
// Master II dungeon, the database bars, record references and detail texts,
// the cumulative counts of the map layouts, the world layouts, and invalid
// dungeons and streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/app_version.h"
#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/dungeon_report.h"
#include "dungeon/game_registry.h"
#include "dungeon/std_tables.h"
#include "support/dungeon/golden.h"
#include "support/dungeon/loaded_fixture.h"
#include "support/dungeon/report_tables.h"
#include "support/test_support.h"

namespace {

using qdlfix::SplitLines;
using qdlfix::StreamText;

// Compares the text report of a dungeon with golden files, with lines written out by hand and with
// a second rendering computed by ReferenceReport. The fixture's Report writes a dump into a
// temporary folder and returns the file's text; tests of single sections pass a ZFile instead and
// call Finish before reading it with StreamText. The object names come from program-wide tables
// that SetUp prepares before each test and WriteEdgeTables replaces for the largest one. That test
// builds its dungeons with BuildEdgeDungeon and has both renderings read the same object, so
// neither may change it.
class DungeonReport : public ::testing::Test {
protected:
    void SetUp() override { qdlfix::LoadReportTables(dir_); }
    // Gives back the file's text even when the dump is expected to fail, because a refused dungeon
    // still leaves a title to check. A mismatch is recorded with EXPECT_EQ, as ASSERT_EQ cannot be
    // used in a function that returns a value.
    std::string Report(Dungeon* d, bool expected = true) {
        bool ok = false;
        qdltest::Capture([&] { ok = DungeonDump_Write(d, "output/debug_test.dump"); });
        EXPECT_EQ(expected, ok);
        return dir_.Read("output/debug_test.dump");
    }
    static std::vector<std::string> LinesWith(const std::string& text, const std::string& start) {
        std::vector<std::string> out;
        for (const std::string& l : SplitLines(text))
            if (l.rfind(start, 0) == 0) out.push_back(l);
        return out;
    }
    qdltest::TempDir dir_;
};

TEST_F(DungeonReport, TwoMapFixtureMatchesGolden) {
    auto d = qdlfix::LoadDm1(qdlfix::SmallDungeon());
    qdlfix::ExpectMatchesGolden(Report(d.get()), "dm1_report.txt");
}

TEST_F(DungeonReport, Dm2DungeonMatchesGolden) {
    auto d = qdlfix::LoadDm2(qdlfix::Dm2ReportFixture());
    qdlfix::ExpectMatchesGolden(Report(d.get()), "dm2_report.txt");
}

TEST_F(DungeonReport, DatabaseLinesShowFillPercentageBarAndFreeRecords) {
    struct Case {
        uint16_t count;
        const char* tail;
    };
    // The bar has 16 cells and rounds down: 63 * 16 / 1022 is 0.99, so no cell is filled, while 64
    // gives 1.002 and one X. A count of 3000 stops the bar at 16 cells, but the percentage runs on
    // to 293.54 and Free turns negative, 1022 - 3000 = -1978.
    const Case cases[] = {
        {0, "Number of Objects = 0000/1022 (0.00%) [................] Free = 1022"},
        {1, "Number of Objects = 0001/1022 (0.10%) [................] Free = 1021"},
        {63, "Number of Objects = 0063/1022 (6.16%) [................] Free = 0959"},
        {64, "Number of Objects = 0064/1022 (6.26%) [X...............] Free = 0958"},
        {511, "Number of Objects = 0511/1022 (50.00%) [XXXXXXXX........] Free = 0511"},
        {1022, "Number of Objects = 1022/1022 (100.00%) [XXXXXXXXXXXXXXXX] Free = 0000"},
        {3000, "Number of Objects = 3000/1022 (293.54%) [XXXXXXXXXXXXXXXX] Free = -1978"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto d = std::make_unique<DM1Dungeon>();
        // The count is written into the header without any records behind it, as these lines are
        // made from the header's counts.
        d->header.thingCounts[5] = c.count;
        const std::vector<std::string> lines = LinesWith(Report(d.get()), "[Database 005]");
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(std::string("[Database 005] (            Weapon) ") + c.tail, lines[0]);
    }
}

TEST_F(DungeonReport, RecordReferencesAndDetailTexts) {
    struct Case {
        int category;
        std::vector<uint8_t> bytes;  // the record after its next link
        // The low ten bits of the link are the index and the next four the category. Category 15
        // with index 1022 prints as XX|XXXX and with 1023 as EE|ERSD, whatever the position bits,
        // so ThingOf(15, 1022, 0) prints like 0xFFFE. The link to weapon 3 is marked DAMAGED
        // because its dungeon holds no weapons.
        uint16_t next;
        const char* line;
    };
    auto w = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)}; };
    auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The words are put together from shifted fields. The teleporter's first word is 0xF927: bits
    // 0 to 4 give x = 7, bits 5 to 9 give y = 9, and above them follow Rot. 2, Abs 1, Scope 3 and
    // Snd 1. Its second word 0x0C2A supplies m = 12 from the high byte and U4 = 42 from the low
    // byte. The actuator's word holds number 1 in seven bits and value 300 in the nine above.
    const Case cases[] = {
        {1, cat(w(uint16_t(7 | (9 << 5) | (2 << 10) | (1 << 12) | (3 << 13) | (1 << 15))), w(0x0C2A)), 0xFFFE,
         "[Teleporter #0000] REF <XX|XXXX>  00 (      Teleporter) | Dest = (m=12, x=7, y=9) | Scope = 3 | Rot. = 2 | "
         "Abs = 1 | Snd = 1 | U4 = 42 | U8 = 0"},
        {3, cat(cat(w(uint16_t(1 | (300 << 7))), w(0)), w(uint16_t((13 << 6) | (22 << 11)))), 0xFFFF,
         "[Actuator #0000] REF <EE|ERSD>  01 (                     Wall Switch) | Value = 300 | Dest = (m=-1, x=13, "
         "y=22)"},
        {4, cat(w(0xFFFE), {0xF7, 0x00}), qdlfix::ThingOf(5, 3, 1),
         // Weapon 3 is not in the database: the reference is marked.
         "[Creature #0000] REF <05|0003> DAMAGED  -9 (                        )"},
        {4, cat(w(0xFFFE), {9, 0x00}), qdlfix::ThingOf(15, 1022, 0),
         "[Creature #0000] REF <XX|XXXX>  09 (                Rockpile)"},
        {5, w(uint16_t(16 | (1 << 7) | (0 << 8) | (1 << 9) | (10 << 10) | (1 << 14) | (1 << 15))), 0xFFFE,
         "[Weapon #0000] REF <XX|XXXX>  16 (    Vorpal Blade) | Static = 1 | Charges = 10 | Cursed = 0 | Poisoned = 1 "
         "| Broken = 1 | Other = 1"},
        {6, w(uint16_t(3 | (1 << 8) | (21 << 9) | (1 << 15))), 0xFFFE,
         "[Clothing #0000] REF <XX|XXXX>  03 (         Sandals) | Static = 0 | Cursed = 1 | Broken = 0 | Other1 = 21 | "
         "Other2 = 1"},
        {7, w(uint16_t(77 | (1 << 7) | (19 << 8) | (1 << 13) | (2 << 14))), 0xFFFE,
         "[Scroll #0000] REF <XX|XXXX>  00 (                ) | Static = 1 | Text Number = 077 | Not Open = 1 | "
         "Unknown = 2 | Other = 19"},
        {8, w(uint16_t(200 | (6 << 8) | (5 << 13))), 0xFFFE,
         "[Potion #0000] REF <XX|XXXX>  06 (      Ven Potion) | Static = - | Power = 200 | Other = 5"},
        {9, cat(cat(w(0xFFFE), {0x00, 0x1F}), w(0x8001)), 0xFFFE,
         "[Container #0000] REF <XX|XXXX>  00 (           Chest) | Static = - | Possession = fffffffe | T D D = 0000 "
         "(00 1f) | Other = 1f00 ffff8001"},
        {9, cat(cat(w(0x0010), {0x01, 0x40}), w(0x0000)), 0xFFFE,
         "[Container #0000] REF <XX|XXXX>  06 (                ) | Static = - | Possession = 0010 | T D D = 0006 "
         "(01 40) | Other = 4001 0000"},
        {10, w(uint16_t(5 | (1 << 7) | (45 << 8) | (3 << 14))), 0xFFFE,
         "[Miscellaneous #0000] REF <XX|XXXX>  05 (        Gold Key) | Static = 1 | Capacity = 003 | Other = 45"},
        {0, w(0x01FF), 0xFFFE, "[Door #0000] REF <XX|XXXX>  "},
        {15, w(0x1234), 0xFFFE, "[Cloud #0000] REF <XX|XXXX>  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto dungeon = std::make_unique<DM1Dungeon>();
        ThingId id = dungeon->AllocRecord(c.category);
        uint8_t* r = dungeon->GetRecord(c.category, ThingIndex(id));
        WriteLE16(r, c.next);
        for (size_t i = 0; i < c.bytes.size(); ++i) r[2 + i] = c.bytes[i];
        ZFile out;
        ASSERT_TRUE(DungeonDump_Database(c.category, dungeon.get(), &out));
        out.Finish();
        const std::vector<std::string> lines = SplitLines(StreamText(out));
        ASSERT_EQ(3u, lines.size());
        EXPECT_EQ(c.line, lines[1]);
        EXPECT_EQ("", lines[2]);
    }
}

// The spare databases of a Dungeon Master dungeon have 2-byte records: the
// fields past them read 0 instead of the next record's bytes.
TEST_F(DungeonReport, ShortRecordsReadNothingBeyondThemselves) {
    auto d = std::make_unique<DM1Dungeon>();
    // Filling the block to its last slot covers the record with nothing behind it. For the others,
    // reading on would take the next link 0x7FFF as data and print Value = 255 (0x7FFF >> 7)
    // instead of 000.
    for (unsigned i = 0; i < kDatabaseCapacity; ++i) {
        ThingId id = d->AllocRecord(11);
        WriteLE16(d->GetRecord(11, ThingIndex(id)), 0x7FFF);
    }
    ZFile out;
    ASSERT_TRUE(DungeonDump_Database(11, d.get(), &out));
    out.Finish();
    const std::vector<std::string> lines = SplitLines(StreamText(out));
    ASSERT_EQ(kDatabaseCapacity + 2, lines.size());
    for (size_t i = 1; i <= kDatabaseCapacity; ++i)
        ASSERT_NE(std::string::npos, lines[i].find("| Value = 000 | Dest = (m=-1, x=0, y=0)")) << lines[i];
}

TEST_F(DungeonReport, MapLayoutsCountThingsCumulatively) {
    auto d = std::make_unique<DM1Dungeon>();
    d->SetMapHeader(0, 5, 5, 0, 0, 0, kSquareFloor, 0);
    d->SetMapHeader(1, 4, 3, 1, 0, 0, kSquareFloor, 0);
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 3; ++i) ASSERT_NE(kThingEnd, d->AddWeapon(i, 1, m));
    // A chain beyond the 5 x 5 size of map 0 is listed all the same.
    ThingId far = d->AddClothing(7, 9, 0, 3, 0, 0, 0);
    ASSERT_NE(kThingEnd, far);
    // The figure after the slash comes from the header, so the counts must be brought up to date
    // before the report is written.
    d->UpdateHeaderCounts();
    const std::string text = Report(d.get());
    const std::vector<std::string> weapons = LinesWith(text, "[DB 05 ");
    ASSERT_EQ(2u, weapons.size());
    // Three weapons lie on each map; the first figure runs on from map 0 to map 1, 3 and then 6.
    EXPECT_EQ("[DB 05           Weapon] Count = 0003 / 0006", weapons[0]);
    EXPECT_EQ("[DB 05           Weapon] Count = 0006 / 0006", weapons[1]);
    const std::vector<std::string> clothing = LinesWith(text, "[06|");
    ASSERT_EQ(1u, clothing.size());
    // Column 7, row 9 lies outside the 5 x 5 map but inside the 32 x 32 grid of first things,
    // which is what the layout walks.
    EXPECT_EQ("[06|#id=0000]@(m=00,x=07,y=09) T=003 (Sandals) <>", clothing[0]);
    EXPECT_EQ(std::string::npos, text.find("WORLD MAP LAYOUT"));  // a Dungeon Master dungeon has none
}

// The thing lines of map m as a walk of every chain for each category on
// its own lists them: category by category, rows then columns, chain order,
// a category's walk of a chain ending at its first damaged reference.
std::vector<std::string> ThingLinesByCategoryWalks(Dungeon* d, int m) {
    struct Walk {
        Dungeon* d;
        int category, m, x, y;
        std::vector<std::string>* lines;
    };
    std::vector<std::string> lines;
    for (int c = 0; c < kThingCategories; ++c)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                Walk w{d, c, m, x, y, &lines};
                d->WalkChain(
                    d->maps[m].firstThings[x][y],
                    [](ThingId id, void* ctx) {
                        Walk* w = static_cast<Walk*>(ctx);
                        if (ThingCategory(id) != w->category) return true;
                        char line[64];
                        std::snprintf(line, sizeof line, "[%02d|#id=%04d]@(m=%02d,x=%02d,y=%02d)", w->category,
                                      int(ThingIndex(id)), w->m, w->x, w->y);
                        w->lines->push_back(line);
                        // The line is stored before this test, so the first damaged reference is
                        // listed and then ends the walk. Walks for other categories return true
                        // above and go on past the same reference.
                        return ThingIndex(id) < w->d->databases[w->category].used;
                    },
                    &w);
            }
    return lines;
}

TEST_F(DungeonReport, LayoutsListThingsInTheOrderOfOneWalkPerCategory) {
    auto d = std::make_unique<DM1Dungeon>();
    constexpr int kMaps = 6;
    for (int m = 0; m < kMaps; ++m) d->SetMapHeader(m, 32, 32, m, 0, 0, kSquareFloor, 0);
    // Chains of mixed categories on scattered tiles, several things deep.
    std::vector<ThingId> weapons;
    for (int i = 0; i < 600; ++i) {
        // Cycles of 6 maps and 5 categories give each map 100 things, 20 of each category. Things
        // i and i + 480 share a map and a tile, so such a tile holds a chain of two. Entry j of
        // weapons comes from i = 5 * j.
        const int m = i % kMaps, x = (i * 7) % 32, y = (i * 13 / 5) % 32;
        switch (i % 5) {
            case 0:
                weapons.push_back(d->AddWeapon(x, y, m, i % 20));
                break;
            case 1:
                d->AddClothing(x, y, m, i % 30, 0, 0, 0);
                break;
            case 2:
                d->AddPotion(x, y, m, i % 20, 3);
                break;
            case 3:
                d->AddMisc(x, y, m, i % 20, 0, 0);
                break;
            default:
                d->AddTeleporter(x, y, m, 1, 2, 0);
                break;
        }
    }
    d->UpdateHeaderCounts();
    // Damaged references inside chains: weapons linking to records past the
    // weapons database's used ones.
    const unsigned used = d->databases[5].used;
    // The 600 things include 120 weapons, so the first damaged link names record 123: past the 120
    // in use, yet inside the block of 1022, where GetRecord still returns memory to write to.
    // Overwriting the link also cuts off whatever followed in that chain.
    for (int k = 0; k < 4; ++k) {
        uint8_t* record = d->GetThingRecord(weapons[k * 11]);
        ASSERT_NE(nullptr, record);
        const uint16_t damaged = static_cast<uint16_t>(5 << 10 | (used + 3 + k));
        record[0] = damaged & 0xFF;
        record[1] = damaged >> 8;
        // The damaged record leads on to another tile's chain, whose weapons
        // the weapons' walk never reaches and whose other things it lists.
        uint8_t* beyond = d->GetRecord(5, used + 3 + k);
        ASSERT_NE(nullptr, beyond);
        // weapons[k * 11 + 5] was added 25 steps after weapons[k * 11], which is one map further
        // on in the cycle of 6, so the continued walk crosses into another map's chain.
        beyond[0] = weapons[k * 11 + 5] & 0xFF;
        beyond[1] = weapons[k * 11 + 5] >> 8;
    }
    const std::string text = Report(d.get());
    std::vector<std::string> listed[kMaps];
    int map = -1;
    for (const std::string& l : SplitLines(text)) {
        // Thing lines are assigned to the map whose MAP LAYOUT title was read last; offset 11 is
        // where the number in that title starts.
        if (l.rfind("MAP LAYOUT ", 0) == 0) map = std::atoi(l.c_str() + 11);
        // The part up to the closing parenthesis is 30 characters long, as in
        // [05|#id=0003]@(m=00,x=07,y=09), and what follows is cut off so that damaged and intact
        // lines compare alike. The bar at index 3 keeps out the count lines that begin with [DB.
        if (map >= 0 && map < kMaps && l.size() >= 30 && l[0] == '[' && l[3] == '|')
            listed[map].push_back(l.substr(0, 30));
    }
    for (int m = 0; m < kMaps; ++m) {
        const std::vector<std::string> expected = ThingLinesByCategoryWalks(d.get(), m);
        // Guards against two empty lists agreeing. The damaged links may cut some of the 100
        // things on a map, so the limit stays below that number.
        EXPECT_GT(expected.size(), 75u) << m;
        EXPECT_EQ(expected, listed[m]) << "map " << m;
    }
    EXPECT_NE(std::string::npos, text.find("DAMAGED REFERENCE"));
}

// ---- Every line of the report against its printf format

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The object names the edge tables hold: number n has a name of (n * 7) %
// 140 characters (so some are empty and some longer than the 127 a lookup
// keeps) for n from -128 to 300 unless n is a multiple of 3.
bool HasEdgeName(int n) { return n >= -128 && n <= 300 && n % 3 != 0; }
std::string EdgeName(int n, bool dm) {
    std::string name = (dm ? "D" : "S") + std::to_string(n) + "-";
    // n * 7 % 140 keeps the sign of n, so 140 is added before the second remainder: n = -1 gives
    // -7 and then 133. n = 1 gives 7 and the name D1-abcd; n = 20 gives 0 and an empty name; n =
    // 19 gives 133, longer than a 128-byte buffer holds.
    const size_t length = size_t(n * 7 % 140 + 140) % 140;
    for (size_t i = 0; name.size() < length; ++i) name += char('a' + i % 26);
    return name.substr(0, length);
}
// Categories whose names come from a table (every table holds the same rows).
bool NamedCategory(int c) {
    return c == 0 || c == 3 || c == 4 || c == 5 || c == 6 || c == 8 || c == 9 || c == 10 || c >= 14;
}
std::string ExpectedName(int number, int category, int kind, size_t buffer) {
    // Kind 1 reads the DM names and kind 3 the SK names; another kind has none. One byte of the
    // buffer goes to the terminator, so 128 keeps 127 characters and 64 keeps 63.
    if (!NamedCategory(category) || (kind != 1 && kind != 3) || !HasEdgeName(number)) return "";
    return EdgeName(number, kind == 1).substr(0, buffer - 1);
}

void WriteEdgeTables(const qdltest::TempDir& dir) {
    std::string rows = "#ID;DM;SK;STD-DM;STD-SK;STANDARD\n";
    // Keys that only look like a number, before the real rows, name nothing.
    rows += "07;DM;SK;Zero Seven;Zero Seven;\n+8;DM;SK;Plus Eight;Plus Eight;\n-0;DM;SK;Minus Zero;;\n";
    // This row stands before the real one for 10, whose expected name is still the 70-character
    // edge name, so lower-case markers must not match.
    rows += "10;dm;sk;Lower Marker;Lower Marker;\n";
    for (int n = -128; n <= 300; ++n) {
        if (!HasEdgeName(n)) continue;
        // The two names of a number sit in separate rows, so a lookup that matched the number and
        // ignored the marker would stop at the DM row and miss the SK name.
        rows += std::to_string(n) + ";DM;;" + EdgeName(n, true) + ";;\n";
        rows += std::to_string(n) + ";;SK;;" + EdgeName(n, false) + ";\n";
    }
    for (const char* file : {"std_doors", "std_wactuators", "std_creatures", "std_weapons", "std_clothings",
                             "std_potions", "std_containers", "std_miscs"})
        dir.Write(std::string("qdl/") + file + ".csv", rows);
    qdltest::Capture([] { StdTables_Load(); });
}

// A dungeon with edge values in every field the report prints, built
// through the model: records of all sixteen categories with bit patterns
// and seeded noise, next links of every kind (ends, specials, damaged),
// 101 maps with every square type, chains on walls and floors, a long
// weapon chain listed from many tiles (counts past four digits) and tiles
// whose things the statistics do not count.
void BuildEdgeDungeon(Dungeon* d) {
    d->SetMapHeader(0, 32, 32, 15, 255, 200, kSquareFloor, 3);
    // Sizes cycle through 1 to 32, levels through 0 to 15 and square types through 0 to 7, while
    // offsets grow to 200 and 100. Map 7 comes out as 8 x 4 and map 100 as 5 x 21, two sizes that
    // matter for the chains below.
    for (int m = 1; m <= 100; ++m) d->SetMapHeader(m, 1 + m % 32, 1 + (m * 5) % 32, m % 16, m * 2, m, m % 8, 0);
    d->mapHeaders[0].bytes[13] = 0xF0;
    d->mapHeaders[7].bytes[13] = 0x10;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) d->SetTileType(0, x, y, (x + y) % 8);
    // A fixed seed gives the same noise on each run. The shift drops the lowest 12 bits, which
    // repeat after short periods in a generator of this kind.
    uint32_t seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint16_t(seed >> 12);
    };
    const uint16_t patterns[] = {0x0000, 0xFFFF, 0x8000, 0x7FFF, 0x5555, 0xAAAA, 0x00FF, 0xFF00};
    std::vector<ThingId> edge[kThingCategories];
    for (int c = 0; c < kThingCategories; ++c)
        for (int i = 0; i < 14; ++i) {
            const ThingId id = d->AllocRecord(c);
            ASSERT_NE(kThingEnd, id) << c;
            edge[c].push_back(id);
            uint8_t* r = d->GetRecord(c, ThingIndex(id));
            const int size = d->databases[c].recordSize;
            // The bound k + 1 < size keeps whole words inside the record, so 2-byte records get
            // none. The pattern index shifts with both record and word: record 0 has 0xFFFF at
            // byte 2 and, if it is long enough, 0x8000 at byte 4.
            for (int k = 2; k + 1 < size; k += 2) WriteLE16(r + k, i < 8 ? patterns[(i + k / 2) % 8] : noise());
        }
    // Links: ends, the two specials in other positions, real things,
    // records past what a database holds (the widest index too).
    const uint16_t links[] = {kThingEnd,
                              kThingNone,
                              qdlfix::ThingOf(15, 1022, 0),
                              qdlfix::ThingOf(15, 1023, 2),
                              qdlfix::ThingOf(0, 3, 1),
                              qdlfix::ThingOf(10, 13, 3),
                              qdlfix::ThingOf(4, 900),
                              qdlfix::ThingOf(13, 1021, 2),
                              qdlfix::ThingOf(14, 1022, 1),
                              qdlfix::ThingOf(7, 20)};
    // The shift by c gives each database all ten links over its 14 records. The two links to
    // records in use lead to record 3 of category 0 and record 13 of category 10; both of those
    // draw links[3], an end, so they cannot form a loop.
    for (int c = 0; c < kThingCategories; ++c)
        for (size_t i = 0; i < edge[c].size(); ++i)
            WriteLE16(d->GetRecord(c, ThingIndex(edge[c][i])), links[(i + size_t(c)) % 10]);
    // Chains: each edge record heads a tile's chain, on walls and floors of
    // maps 0, 7 and 100; on map 0 some lie outside the map's size or on
    // tiles not marked as holding things.
    int tile = 0;
    for (int c = 0; c < kThingCategories; ++c)
        for (ThingId id : edge[c]) {
            // Multiples of 5 go to map 7, other multiples of 7 to map 100 and the rest to map 0.
            // Heads beyond the 8 x 4 or 5 x 21 tiles of the two smaller maps are listed by the
            // layout but lie outside the statistics.
            const int m = tile % 5 == 0 ? 7 : tile % 7 == 0 ? 100 : 0;
            // Adding tile / 32 moves y by one each time x starts over, so the 224 heads land on
            // different cells and none replaces another.
            const int x = (tile * 11) % 32, y = (tile * 5 + tile / 32) % 32;
            ++tile;
            ASSERT_TRUE(d->SetFirstThing(m, x, y, id));
            // Clearing bit 4 after SetFirstThing set it leaves the chain in place but unmarked:
            // the statistics pass it over and the layout lists it.
            if (tile % 9 == 0) d->maps[m].tiles[x][y] &= ~0x10;
        }
    // A weapon chain of 400 listed from 30 tiles of map 7: 12,000 lines.
    ThingId head = kThingEnd;
    for (int i = 0; i < 400; ++i) {
        const ThingId id = d->AllocRecord(5);
        ASSERT_NE(kThingEnd, id);
        uint8_t* r = d->GetRecord(5, ThingIndex(id));
        WriteLE16(r, head);
        WriteLE16(r + 2, uint16_t(i % 128));
        head = id;
    }
    // Writing the heads directly leaves the tile bytes alone. Row 31 lies below the 4 rows of map
    // 7, so these 12,000 lines reach the layout's counts but not the statistics.
    for (int t = 0; t < 30; ++t) d->maps[7].firstThings[t][31] = head;
    // Creatures of negative types, which the last names cover.
    for (int i = 0; i < 4; ++i) d->GetRecord(4, ThingIndex(edge[4][i]))[4] = uint8_t(0x80 + i * 37);
    d->UpdateHeaderCounts();
    // These have to follow UpdateHeaderCounts, which would otherwise overwrite them. Counts of
    // 65535 and 10000 outgrow the four digits of the format.
    d->header.thingCounts[2] = 65535;
    d->header.thingCounts[9] = 10000;
    d->header.randomSeed = 65535;
    d->header.textDataSize = 4096;
}

// The report of the dungeon as its printf formats lay it out.
std::string ReferenceReport(Dungeon* d) {
    // Reads past the end of the record, or from a null record, give 0. Word needs both bytes
    // inside, so a 2-byte record has a link and nothing else.
    struct Rec {
        const uint8_t* b;
        int size;
        unsigned Byte(int o) const { return b && o < size ? b[o] : 0u; }
        unsigned Word(int o) const { return b && o + 2 <= size ? unsigned(b[o] | b[o + 1] << 8) : 0u; }
    };
    auto bits = [](unsigned w, int first, int count) { return int((w >> first) & ((1u << count) - 1u)); };
    auto record = [d](int c, unsigned i) {
        const uint8_t* b = d->GetRecord(c, i);
        return Rec{b, b ? d->databases[c].recordSize : 0};
    };
    const int kind = d->kind;
    auto name = [kind](int n, int c, size_t buffer) { return ExpectedName(n, c, kind, buffer); };
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    AppVersionInfo v;
    App_GetVersionInfo(&v);
    line("DUNGEON DUMP");
    line(Fmt("Dump generated by Quandrel (%s) %d.%d.%s (%s) by %s", v.releaseName, v.kernelMajor, v.kernelMinor,
             v.buildTag, v.buildDate, v.author));
    line("GENERAL HEADER");
    const DungeonHeader& h = d->header;
    line(Fmt("Random Seed: %d", h.randomSeed));
    line(Fmt("Size of Map Data = %d", h.mapDataSize));
    line(Fmt("Number of Maps : %d", h.mapCount));
    line(Fmt("One byte : %d", h.filler));
    line(Fmt("Size of Text Data : %d", h.textDataSize));
    for (int c = 0; c < 16; ++c) {
        const int n = h.thingCounts[c];
        const float ratio = float(n) / 1022.0f;
        // Without the cap a count of 65535 would ask for 1025 cells, and 16 - filled below would
        // turn into a huge size_t.
        const int filled = std::min(16, int(ratio * 16.0f));
        line(Fmt("[Database %03d] (%18s) Number of Objects = %04d/1022 (%3.02f%%) [%s] Free = %04d", c,
                 ThingCategoryName(c), n, double(ratio * 100.0f),
                 (std::string(size_t(filled), 'X') + std::string(size_t(16 - filled), '.')).c_str(), 1022 - n));
    }
    line("");
    line("MAPS HEADERS");
    for (int m = 0; m < h.mapCount; ++m) {
        const MapHeader& mh = d->mapHeaders[m];
        line(Fmt("[Map %03d] () Dimensions (x=%d, y=%d) Offset (z=%d, x=%d, y=%d) [XP mod=%d]", m,
                 bits(mh.SizeWord(), 6, 5), bits(mh.SizeWord(), 11, 5), mh.Level(), mh.XOffset(), mh.YOffset(),
                 mh.ExperienceLevel()));
    }
    // Statistics: the things of the chains of marked tiles within each map.
    int totals[16][256] = {};
    for (int m = 0; m < h.mapCount; ++m)
        for (int x = 0; x < d->mapHeaders[m].Width(); ++x)
            for (int y = 0; y < d->mapHeaders[m].Height(); ++y) {
                // The statistics skip a tile without the mark even if a chain starts there, unlike
                // the layout further down.
                if (!TileHasThings(d->maps[m].tiles[x][y])) continue;
                struct Count {
                    Dungeon* d;
                    int (*totals)[256];
                } count{d, totals};
                d->WalkChain(
                    d->maps[m].firstThings[x][y],
                    [](ThingId id, void* ctx) {
                        Count* c = static_cast<Count*>(ctx);
                        const int subtype = c->d->GetThingSubtype(id);
                        // Creature types can be negative, which would index before the row; they
                        // are left out of the totals.
                        if (subtype >= 0 && subtype < 256) c->totals[ThingCategory(id)][subtype] += 1;
                        return true;
                    },
                    &count);
            }
    for (int c = 0; c < 16; ++c) {
        line(Fmt("STATISTICS USAGE OF %s", StdCategoryName(c)));
        for (int k = 0; k < 256; ++k)
            line(Fmt("[%s %03d] Count = %03d (%24s) (Class ]", StdCategoryName(c), k, totals[c][k],
                     name(k, c, 128).c_str()));
    }
    for (int c = 0; c < 16; ++c) {
        line(Fmt("DUMP OF DATABASE %02d (%s)", c, StdCategoryName(c)));
        for (unsigned i = 0; i < d->databases[c].used; ++i) {
            const Rec r = record(c, i);
            const unsigned next = r.Word(0), w = r.Word(2);
            const int nc = int(next >> 10) & 15, ni = int(next & 0x3FF);
            // Letters appear for category 15 alone. A link to index 1022 of category 14 prints its
            // digits, 14|1022, and still is not damaged, since IsNullThing goes by the index.
            std::string ref = nc == 15 && ni == 1022   ? "XX|XXXX"
                              : nc == 15 && ni == 1023 ? "EE|ERSD"
                                                       : Fmt("%02d|%04d", nc, ni);
            const bool damaged = !IsNullThing(ThingId(next)) && unsigned(ni) >= d->databases[nc].used;
            std::string detail;
            const int t7 = bits(w, 0, 7);
            switch (c) {
                case 1:
                    detail =
                        Fmt("%02d (%16.16s) | Dest = (m=%d, x=%d, y=%d) | Scope = %d | Rot. = %d | Abs = %d | "
                            "Snd = %d | U4 = %d | U8 = %d",
                            0, "Teleporter", int(r.Word(4) >> 8), bits(w, 0, 5), bits(w, 5, 5), bits(w, 13, 2),
                            bits(w, 10, 2), bits(w, 12, 1), bits(w, 15, 1), int(r.Word(4) & 0xFF), 0);
                    break;
                // Categories 11 to 13 share the actuator line. Where their records are 2 bytes
                // long the fields read 0, and the name is empty because 0 is a multiple of 3.
                case 3:
                case 11:
                case 12:
                case 13:
                    detail =
                        Fmt("%02d (%32.32s) | Value = %03d | Dest = (m=%d, x=%d, y=%d)", t7, name(t7, 3, 128).c_str(),
                            bits(w, 7, 9), -1, bits(r.Word(6), 6, 5), bits(r.Word(6), 11, 5));
                    break;
                case 4: {
                    const int type = int8_t(r.Byte(4));
                    detail = Fmt("%02d (%24.24s)", type, name(type, 4, 128).c_str());
                    break;
                }
                case 5:
                    detail =
                        Fmt("%02d (%16.16s) | Static = %d | Charges = %02d | Cursed = %d | Poisoned = %d | "
                            "Broken = %d | Other = %d",
                            t7, name(t7, 5, 128).c_str(), bits(w, 7, 1), bits(w, 10, 4), bits(w, 8, 1), bits(w, 9, 1),
                            bits(w, 14, 1), bits(w, 15, 1));
                    break;
                case 6:
                    detail = Fmt("%02d (%16.16s) | Static = %d | Cursed = %d | Broken = %d | Other1 = %d | Other2 = %d",
                                 t7, name(t7, 6, 128).c_str(), bits(w, 7, 1), bits(w, 8, 1), bits(w, 14, 1),
                                 bits(w, 9, 5), bits(w, 15, 1));
                    break;
                case 7:
                    detail = Fmt(
                        "%02d (%16.16s) | Static = %d | Text Number = %03d | Not Open = %d | Unknown = %d | "
                        "Other = %d",
                        0, name(0, 7, 128).c_str(), bits(w, 7, 1), t7, bits(w, 13, 1), bits(w, 14, 2), bits(w, 8, 5));
                    break;
                case 8:
                    detail = Fmt("%02d (%16.16s) | Static = - | Power = %03d | Other = %d", bits(w, 8, 5),
                                 name(bits(w, 8, 5), 8, 128).c_str(), bits(w, 0, 8), bits(w, 13, 3));
                    break;
                case 9: {
                    // Byte 4 times 128 plus byte 5, shifted down by 5: bytes 01 40 give 192 >> 5 =
                    // 6. Both bytes at FF give 1027, a type beyond the named ones.
                    const int type = (int(r.Byte(4)) * 128 + int(r.Byte(5))) >> 5;
                    // Going through int16_t widens the sign bit into the upper half, so 0x8001
                    // prints as ffff8001 while 0x0010 stays 0010.
                    detail =
                        Fmt("%02d (%16.16s) | Static = - | Possession = %04x | T D D = %04x (%02x %02x) | "
                            "Other = %04x %04x",
                            type, name(type, 9, 128).c_str(), unsigned(int16_t(w)), unsigned(type), r.Byte(4),
                            r.Byte(5), unsigned(int16_t(r.Word(4))), unsigned(int16_t(r.Word(6))));
                    break;
                }
                case 10:
                    detail = Fmt("%02d (%16.16s) | Static = %d | Capacity = %03d | Other = %d", t7,
                                 name(t7, 10, 128).c_str(), bits(w, 7, 1), bits(w, 14, 2), bits(w, 8, 6));
                    break;
                // Categories 0, 2, 14 and 15 have no detail, and their lines end with the two
                // spaces of the format.
                default:
                    break;
            }
            line(Fmt("[%s #%04d] REF <%s>%s  %s", StdCategoryName(c), int(i), ref.c_str(), damaged ? " DAMAGED" : "",
                     detail.c_str()));
        }
        line("");
    }
    int cumulative[16] = {};
    for (int m = 0; m < h.mapCount; ++m) {
        const MapHeader& mh = d->mapHeaders[m];
        line(std::string(81, '='));
        line(Fmt("MAP LAYOUT %d", m));
        line(Fmt("Dimensions (x = %d / y = %d)", mh.Width(), mh.Height()));
        for (int y = 0; y < mh.Height(); ++y) {
            std::string row;
            for (int x = 0; x < mh.Width(); ++x) row += "W o/+T?~"[TileSquareType(d->maps[m].tiles[x][y])];
            line(row);
        }
        line("");
        line(std::string(81, '.'));
        for (int c = 0; c < 16; ++c) {
            line(Fmt("ITEMS of TYPE %d", c));
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    struct Walk {
                        Dungeon* d;
                        int c, m, x, y;
                        int* cumulative;
                        std::vector<ThingId> ids;
                    } walk{d, c, m, x, y, cumulative, {}};
                    d->WalkChain(
                        d->maps[m].firstThings[x][y],
                        [](ThingId id, void* ctx) {
                            Walk* w = static_cast<Walk*>(ctx);
                            if (ThingCategory(id) != w->c) return true;
                            w->ids.push_back(id);
                            // Ending the walk here makes the damaged id the last one stored, which
                            // the loop below prints without counting.
                            return ThingIndex(id) < w->d->databases[w->c].used;
                        },
                        &walk);
                    for (ThingId id : walk.ids) {
                        const std::string place =
                            Fmt("[%02d|#id=%04d]@(m=%02d,x=%02d,y=%02d)", c, int(ThingIndex(id)), m, x, y);
                        if (ThingIndex(id) >= d->databases[c].used) {
                            line(Fmt("%s DAMAGED REFERENCE (database holds %u)", place.c_str(), d->databases[c].used));
                            continue;
                        }
                        cumulative[c] += 1;
                        const int subtype = d->GetThingSubtype(id);
                        std::string item = name(subtype, c, 64), extra;
                        // The tile's type decides between Wall and Floor. Category 3 adds its own
                        // name; 11 to 13 have an empty one here, because the lookup goes by c.
                        if (c == 3 || (c >= 11 && c <= 13)) {
                            const bool wall = TileSquareType(d->maps[m].tiles[x][y]) == kSquareWall;
                            item = Fmt("%s: %s", wall ? "Wall" : "Floor", item.c_str());
                            const unsigned w6 = record(c, ThingIndex(id)).Word(6);
                            extra = Fmt("$(m=%02d, x=%02d, y=%02d", -1, bits(w6, 6, 5), bits(w6, 11, 5));
                        }
                        line(Fmt("%s T=%03d (%s) <%s>", place.c_str(), subtype, item.c_str(), extra.c_str()));
                    }
                }
        }
        line("CUMULATIVE ITEMS COUNT:");
        for (int c = 0; c < 16; ++c)
            line(Fmt("[DB %02d %16.16s] Count = %04d / %04d", c, StdCategoryName(c), cumulative[c],
                     int(h.thingCounts[c])));
        line("");
        line(std::string(81, '-'));
    }
    if (kind == 3)
        for (int a = 0; a < 16; ++a) {
            line(Fmt("WORLD MAP LAYOUT AT ALTITUDE %d", a));
            std::vector<std::string> grid(256, std::string(256, '.'));
            bool any = false;
            for (int m = 0; m < h.mapCount; ++m) {
                const MapHeader& mh = d->mapHeaders[m];
                if (mh.Level() != a) continue;
                any = true;
                for (int x = 0; x < mh.Width(); ++x)
                    for (int y = 0; y < mh.Height(); ++y) {
                        const int type = TileSquareType(d->maps[m].tiles[x][y]);
                        const int gx = x + mh.XOffset(), gy = y + mh.YOffset();
                        // A square of type kSquareExtern leaves the dot, or the character of a map
                        // drawn earlier, in place. Columns and rows from 256 on are dropped.
                        if (type != kSquareExtern && gx < 256 && gy < 256)
                            grid[size_t(gy)][size_t(gx)] = "W o/+T?~"[type];
                    }
            }
            if (any)
                for (const std::string& row : grid) line(row);
            else
                line("No map at this altitude.");
            line("");
        }
    return out;
}

TEST_F(DungeonReport, EveryLineLaysOutAsItsPrintfFormat) {
    WriteEdgeTables(dir_);
    std::unique_ptr<Dungeon> dungeons[] = {std::make_unique<DM1Dungeon>(), std::make_unique<DM2Dungeon>()};
    for (std::unique_ptr<Dungeon>& d : dungeons) {
        SCOPED_TRACE(d->kind);
        BuildEdgeDungeon(d.get());
        const std::string text = Report(d.get());
        const std::string expected = ReferenceReport(d.get());
        // The edges are there to be laid out.
        for (const char* edge : {" DAMAGED  ", "DAMAGED REFERENCE (database holds ", "<EE|ERSD>", "<XX|XXXX>",
                                 "@(m=100,", "/ 65535", "/ 10000", "(Wall: ", "(Floor: ", " T=-", ">  -1",
                                 "Possession = ffff", "$(m=-1, x=", "Weapon] Count = 12"})
            EXPECT_NE(std::string::npos, expected.find(edge)) << edge;
        const std::vector<std::string> got = SplitLines(text), want = SplitLines(expected);
        size_t differing = 0;
        for (size_t i = 0; i < std::min(got.size(), want.size()) && differing < 10; ++i)
            if (got[i] != want[i]) {
                ++differing;
                ADD_FAILURE() << "line " << i + 1 << "\n  got:      " << got[i] << "\n  expected: " << want[i];
            }
        EXPECT_EQ(want.size(), got.size());
        // Comparing whole texts also covers the line ends that SplitLines drops, and EXPECT_TRUE
        // avoids printing both reports in full.
        EXPECT_TRUE(text == expected) << "the report differs from its formats";
    }
}

TEST_F(DungeonReport, EachDumpAndLayoutCountsOnlyItsOwnThings) {
    auto d = std::make_unique<DM1Dungeon>();
    d->SetMapHeader(0, 5, 5, 0, 0, 0, kSquareFloor, 0);
    for (int i = 0; i < 2; ++i) ASSERT_NE(kThingEnd, d->AddWeapon(i, 1, 0));
    d->UpdateHeaderCounts();
    // A second dump and a layout on its own start from nothing.
    EXPECT_EQ(Report(d.get()), Report(d.get()));
    for (int run = 0; run < 2; ++run) {
        ZFile out;
        qdltest::Capture([&] { EXPECT_TRUE(DungeonDump_MapLayout(0, d.get(), &out)); });
        out.Finish();
        EXPECT_EQ(LinesWith(StreamText(out), "[DB 05 "),
                  std::vector<std::string>{"[DB 05           Weapon] Count = 0002 / 0002"})
            << "run " << run;
    }
}

TEST_F(DungeonReport, MapCountZeroEndsAfterTheDatabaseSections) {
    // A new DM1Dungeon has no maps, whereas the base class starts with one, so no map line comes
    // between MAPS HEADERS and the statistics.
    auto d = std::make_unique<DM1Dungeon>();
    const std::string text = Report(d.get());
    EXPECT_NE(std::string::npos, text.find("\r\nMAPS HEADERS\r\nSTATISTICS USAGE OF Door\r\n"));
    const std::string end = "DUMP OF DATABASE 15 (Cloud)\r\n\r\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(end, text.substr(text.size() - end.size()));
    EXPECT_EQ(std::string::npos, text.find("MAP LAYOUT"));
}

TEST_F(DungeonReport, OtherKindsHaveNoHeaderLines) {
    auto d = std::make_unique<Dungeon>();
    // Kind 7 is neither 1 nor 3; the lines from Random Seed to Size of Text Data drop out and the
    // databases follow the heading at once.
    d->kind = 7;
    const std::string text = Report(d.get());
    EXPECT_NE(std::string::npos, text.find("GENERAL HEADER\r\n[Database 000]"));
}

TEST_F(DungeonReport, WorldLayoutPlacesMapsByOffsetAndClipsAtTheGrid) {
    auto d = std::make_unique<DM2Dungeon>();
    // Map 0 covers columns 1 to 3 and rows 2 and 3 of the grid. Grid row n is lines[n + 1], so its
    // wall lands in column 1 of lines[3] and the extern square leaves a dot in column 3 of
    // lines[4].
    d->SetMapHeader(0, 3, 2, 4, 1, 2, kSquareFloor, 0);
    d->SetTileType(0, 0, 0, kSquareWall);
    d->SetTileType(0, 2, 1, kSquareExtern);               // not drawn
    d->SetMapHeader(1, 10, 1, 4, 250, 0, kSquarePit, 0);  // runs past column 255
    d->SetMapHeader(2, 2, 2, 5, 0, 0, kSquareFloor, 0);
    ZFile out;
    ASSERT_TRUE(DungeonDump_WorldLayout(4, d.get(), &out));
    out.Finish();
    const std::vector<std::string> lines = SplitLines(StreamText(out));
    ASSERT_EQ(258u, lines.size());
    EXPECT_EQ("WORLD MAP LAYOUT AT ALTITUDE 4", lines[0]);
    // Map 1 would fill columns 250 to 259; the six that fit are drawn and four are clipped. Map 2
    // has level 5, so its squares stay out of this altitude.
    EXPECT_EQ(std::string(250, '.') + "oooooo", lines[1]);
    EXPECT_EQ(".." + std::string(254, '.'), lines[2]);
    EXPECT_EQ(".W  " + std::string(252, '.'), lines[3]);
    EXPECT_EQ(".  ." + std::string(252, '.'), lines[4]);
    EXPECT_EQ(std::string(256, '.'), lines[256]);
    EXPECT_EQ("", lines[257]);

    ZFile none;
    ASSERT_TRUE(DungeonDump_WorldLayout(9, d.get(), &none));
    none.Finish();
    EXPECT_EQ("WORLD MAP LAYOUT AT ALTITUDE 9\r\nNo map at this altitude.\r\n\r\n", StreamText(none));
}

TEST_F(DungeonReport, InvalidDungeonStillWritesTheTitle) {
    AppVersionInfo v;
    App_GetVersionInfo(&v);
    const std::string title = std::string("DUNGEON DUMP\r\nDump generated by Quandrel (") + v.releaseName + ") " +
                              std::to_string(v.kernelMajor) + "." + std::to_string(v.kernelMinor) + "." + v.buildTag +
                              " (" + v.buildDate + ") by " + v.author + "\r\n";
    EXPECT_EQ(title + "Invalid dungeon (0x00000000)", Report(nullptr, false));
    // 0x10 is not the address of an object, so the dump has to refuse it by its value, before
    // reading through the pointer.
    EXPECT_EQ(title + "Invalid dungeon (0x00000010)", Report(reinterpret_cast<Dungeon*>(0x10), false));
}

// A report whose file cannot be written is not reported as written.
TEST_F(DungeonReport, UnsavableFileIsAFailure) {
    // With a plain file in the folder's place the dump's path cannot be created.
    dir_.Write("blocker", "a file where a folder should be");
    auto d = std::make_unique<DM1Dungeon>();
    bool ok = true;
    qdltest::Capture([&] { ok = DungeonDump_Write(d.get(), "blocker/debug_test.dump"); });
    EXPECT_FALSE(ok);
}

TEST_F(DungeonReport, SectionsRefuseInvalidDungeonsAndStreams) {
    auto d = std::make_unique<DM1Dungeon>();
    ZFile out;
    qdltest::Capture([&] {
        EXPECT_FALSE(DungeonDump_Header(nullptr, &out));
        EXPECT_FALSE(DungeonDump_Database(0, nullptr, &out));
        EXPECT_FALSE(DungeonDump_ItemsOfType(0, 0, nullptr, &out));
        EXPECT_FALSE(DungeonDump_WorldLayout(0, nullptr, &out));
        EXPECT_FALSE(DungeonDump_Header(d.get(), nullptr));
        EXPECT_FALSE(DungeonDump_Database(3, d.get(), nullptr));
        EXPECT_FALSE(DumpSeparator(nullptr, '='));
    });
    // The refusals above must write nothing. This check comes before the map layout call, which
    // writes its separator and title before it turns the null dungeon down.
    EXPECT_EQ(0u, out.Tell());
    qdltest::Capture([&] { EXPECT_FALSE(DungeonDump_MapLayout(2, nullptr, &out)); });
    out.Finish();
    EXPECT_EQ(std::string(81, '=') + "\r\nMAP LAYOUT 2\r\n", StreamText(out));
}

}  // namespace
