// The dungeon report: golden files of the two-map fixture and of a Dungeon
// Master II dungeon, the database bars, record references and detail texts,
// the cumulative counts of the map layouts, the world layouts, and invalid
// dungeons and streams.
#include <gtest/gtest.h>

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
#include "support/dungeon/golden.h"
#include "support/dungeon/loaded_fixture.h"
#include "support/dungeon/report_tables.h"
#include "support/test_support.h"

namespace {

using qdlfix::SplitLines;
using qdlfix::StreamText;

class DungeonReport : public ::testing::Test {
protected:
    void SetUp() override { qdlfix::LoadReportTables(dir_); }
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
        uint16_t next;
        const char* line;
    };
    auto w = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)}; };
    auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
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
    d->UpdateHeaderCounts();
    const std::string text = Report(d.get());
    const std::vector<std::string> weapons = LinesWith(text, "[DB 05 ");
    ASSERT_EQ(2u, weapons.size());
    EXPECT_EQ("[DB 05           Weapon] Count = 0003 / 0006", weapons[0]);
    EXPECT_EQ("[DB 05           Weapon] Count = 0006 / 0006", weapons[1]);
    const std::vector<std::string> clothing = LinesWith(text, "[06|");
    ASSERT_EQ(1u, clothing.size());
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
        const int m = i % kMaps, x = (i * 7) % 32, y = (i * 13 / 5) % 32;
        switch (i % 5) {
            case 0: weapons.push_back(d->AddWeapon(x, y, m, i % 20)); break;
            case 1: d->AddClothing(x, y, m, i % 30, 0, 0, 0); break;
            case 2: d->AddPotion(x, y, m, i % 20, 3); break;
            case 3: d->AddMisc(x, y, m, i % 20, 0, 0); break;
            default: d->AddTeleporter(x, y, m, 1, 2, 0); break;
        }
    }
    d->UpdateHeaderCounts();
    // Damaged references inside chains: weapons linking to records past the
    // weapons database's used ones.
    const unsigned used = d->databases[5].used;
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
        beyond[0] = weapons[k * 11 + 5] & 0xFF;
        beyond[1] = weapons[k * 11 + 5] >> 8;
    }
    const std::string text = Report(d.get());
    std::vector<std::string> listed[kMaps];
    int map = -1;
    for (const std::string& l : SplitLines(text)) {
        if (l.rfind("MAP LAYOUT ", 0) == 0) map = std::atoi(l.c_str() + 11);
        if (map >= 0 && map < kMaps && l.size() >= 30 && l[0] == '[' && l[3] == '|')
            listed[map].push_back(l.substr(0, 30));
    }
    for (int m = 0; m < kMaps; ++m) {
        const std::vector<std::string> expected = ThingLinesByCategoryWalks(d.get(), m);
        EXPECT_GT(expected.size(), 75u) << m;
        EXPECT_EQ(expected, listed[m]) << "map " << m;
    }
    EXPECT_NE(std::string::npos, text.find("DAMAGED REFERENCE"));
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
    d->kind = 7;
    const std::string text = Report(d.get());
    EXPECT_NE(std::string::npos, text.find("GENERAL HEADER\r\n[Database 000]"));
}

TEST_F(DungeonReport, WorldLayoutPlacesMapsByOffsetAndClipsAtTheGrid) {
    auto d = std::make_unique<DM2Dungeon>();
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
    EXPECT_EQ(title + "Invalid dungeon (0x00000010)", Report(reinterpret_cast<Dungeon*>(0x10), false));
}

// A report whose file cannot be written is not reported as written.
TEST_F(DungeonReport, UnsavableFileIsAFailure) {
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
    EXPECT_EQ(0u, out.Tell());
    qdltest::Capture([&] { EXPECT_FALSE(DungeonDump_MapLayout(2, nullptr, &out)); });
    out.Finish();
    EXPECT_EQ(std::string(81, '=') + "\r\nMAP LAYOUT 2\r\n", StreamText(out));
}

}  // namespace
