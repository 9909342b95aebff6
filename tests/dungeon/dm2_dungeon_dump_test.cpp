// DM2Dungeon::DumpToFile: the golden dump of a Dungeon Master II dungeon and
// the database bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dungeon/dm2_dungeon.h"
#include "support/dungeon/golden.h"
#include "support/dungeon/loaded_fixture.h"
#include "support/dungeon/report_tables.h"
#include "support/test_support.h"

namespace {

// The dump is written to a relative path and read back through `dir`, so the temporary directory
// has to exist before the dungeon is loaded and dumped.
TEST(Dm2DungeonDump, FixtureMatchesGolden) {
    qdltest::TempDir dir;
    qdlfix::LoadReportTables(dir);
    auto d = qdlfix::LoadDm2(qdlfix::Dm2ReportFixture());
    EXPECT_TRUE(d->DumpToFile("output/dm2.dump"));
    qdlfix::ExpectMatchesGolden(dir.Read("output/dm2.dump"), "dm2_dump.txt");
}

TEST(Dm2DungeonDump, DatabaseBarsStayWithinSixteenCharacters) {
    struct Case {
        uint16_t count;
        const char* tail;
    };
    // The bar has 16 cells for 1022 records: 511 is exactly half and fills 8. 65535, the largest
    // value a 16-bit count holds, gives 65535 / 1022 = 6412.43%, which is printed as it is while
    // the bar stops at 16 cells.
    const Case cases[] = {
        {0, "Number of Objects = 0000/1022 (0.00%) [................]"},
        {511, "Number of Objects = 0511/1022 (50.00%) [XXXXXXXX........]"},
        {1022, "Number of Objects = 1022/1022 (100.00%) [XXXXXXXXXXXXXXXX]"},
        {65535, "Number of Objects = 65535/1022 (6412.43%) [XXXXXXXXXXXXXXXX]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        qdltest::TempDir dir;
        auto d = std::make_unique<DM2Dungeon>();
        // Just the header count is set, with no records allocated, so the line under test must
        // follow the header.
        d->header.thingCounts[9] = c.count;
        EXPECT_TRUE(d->DumpToFile("out.dump"));
        const std::string text = dir.Read("out.dump");
        const std::string line = std::string("[Database 009] (         Chest/Container) ") + c.tail + "\r\n";
        EXPECT_NE(std::string::npos, text.find(line)) << text.substr(0, 2000);
    }
}

TEST(Dm2DungeonDump, UnsavableFileIsAFailure) {
    qdltest::TempDir dir;
    // A plain file named like the folder makes the path below it impossible to create.
    dir.Write("blocker", "a file where a folder should be");
    auto d = std::make_unique<DM2Dungeon>();
    bool ok = true;
    qdltest::Capture([&] { ok = d->DumpToFile("blocker/dm2.dump"); });
    EXPECT_FALSE(ok);
}

}  // namespace
