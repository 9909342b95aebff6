// Objects naming themselves through the name tables of their type, and the
// console picture of an engine map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/csv_table.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_map_dump.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_std_names.h"
#include "engine/world/vrk_world.h"
#include "std_name_of.h"
#include "support/test_support.h"

namespace {

CsvTable* Table(const qdltest::TempDir& dir, const std::string& name, const std::string& text) {
    dir.Write(name, text);
    auto* t = new CsvTable();
    EXPECT_TRUE(t->Load((dir.Path() + "/" + name).c_str(), true));
    return t;
}

struct NameTables {
    ~NameTables() {
        for (int type : {17, 18, 20, 22}) VRK_SetStdNameTable(type, nullptr);
    }
};

TEST(StdNames, WeaponsByStdNameTheOthersByTheirDmCell) {
    qdltest::TempDir dir;
    NameTables cleanup;
    // Each table holds both columns: the type decides which is read.
    const std::string rows = "#ID;DM;STD NAME\n0;dm zero;std zero\n1;;std one\n2;dm two;\n";
    ASSERT_TRUE(VRK_SetStdNameTable(17, Table(dir, "w.csv", rows)));
    ASSERT_TRUE(VRK_SetStdNameTable(18, Table(dir, "c.csv", rows)));
    ASSERT_TRUE(VRK_SetStdNameTable(20, Table(dir, "p.csv", rows)));
    ASSERT_TRUE(VRK_SetStdNameTable(22, Table(dir, "m.csv", rows)));
    EXPECT_FALSE(VRK_SetStdNameTable(19, Table(dir, "s.csv", rows)));  // scrolls have none

    struct Case {
        int type, sub;
        const char* want;
    };
    const Case cases[] = {
        {17, 0, "std zero"}, {17, 1, "std one"}, {17, 2, "2"},  // an empty cell keeps the number
        {18, 0, "dm zero"},  {18, 1, "1"},       {18, 2, "dm two"},
        {20, 2, "dm two"},   {22, 0, "dm zero"}, {22, 3, "3"},  // past the last row
        {22, -1, "-1"},      {19, 0, "0"},       {16, 0, "0"},  // types without a table
    };
    for (const Case& c : cases) EXPECT_EQ(vrkfix::StdNameOf(c.type, c.sub), c.want) << c.type << "/" << c.sub;

    // A table removed: numbers again.
    VRK_SetStdNameTable(17, nullptr);
    EXPECT_EQ(vrkfix::StdNameOf(17, 0), "0");
}

TEST(StdNames, WithoutTablesTheSubTypeNumber) {
    EXPECT_EQ(vrkfix::StdNameOf(17, 12), "12");
    VRKItem item;
    item.iObjectType = 17;
    char small[3];
    item.iDMNativeSubType = 12345;
    EXPECT_STREQ(item.GetStdName(small, sizeof small), "12");  // cut to the buffer
}

// A 3 x 2 map (5 x 4 with the border) holding every square type.
struct DumpWorld {
    VRKEngine engine;
    VRKWorld* world = new VRKWorld();
    DumpWorld() {
        world->Init(2);
        auto* map = new VRKMap(3, 2);
        const int types[4][5] = {{0, 0, 0, 0, 0}, {0, 1, 2, 3, 0}, {0, 4, 5, 6, 7}, {8, 9, 1, 1, 0}};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) map->SetSquareType(x, y, types[y][x]);
        map->SetValid(true);
        world->SetMap(map, 0);
        world->SetMap(new VRKMap(1, 1), 1);
        engine.SetWorld(world);
    }
};

TEST(MapDump, OneGlyphAndColourPerCellThePlayerAndTheKeptColours) {
    DumpWorld w;
    const auto rows = VRK_MapDumpCells(w.world->GetMap(0), 2, 3);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::vector<std::pair<int, int>>> got;
    for (const auto& row : rows) {
        auto& g = got.emplace_back();
        for (const VRKMapDumpCell& c : row) g.push_back({c.glyph, c.colour});
    }
    const std::vector<std::vector<std::pair<int, int>>> want = {
        {{178, 15}, {178, 15}, {178, 15}, {178, 15}, {178, 15}},
        {{178, 15}, {46, 8}, {88, 8}, {240, 12}, {178, 15}},
        // Extern (7) keeps the colour of the cell before it.
        {{178, 15}, {206, 7}, {176, 11}, {177, 14}, {176, 14}},
        // Solid block (8) and unknown types print '?' in the colour before
        // (the row before's last cell); the player's cell is a 1 in 10.
        {{63, 14}, {63, 14}, {1, 10}, {46, 8}, {178, 15}},
    };
    EXPECT_EQ(got, want);
    // The first cell of a map keeps colour 15.
    VRKMap lone(1, 1);
    lone.SetSquareType(0, 0, 7);
    EXPECT_EQ(VRK_MapDumpCells(&lone, -1, -1)[0][0].colour, 15);
}

TEST(MapDump, PrintsTheGlyphsRowByRowOnThePlayersMap) {
    DumpWorld w;
    VRKPlayer player;
    player.iMap = 0;
    player.SetPosition({1.0f, 1.0f, 0.5f});
    std::string out = qdltest::Capture([&] { EXPECT_TRUE(w.engine.DumpMapToConsole(w.world, &player, 1)); }).out;
    const std::string wall = "\u2593";
    const std::string want = wall + wall + wall + wall + wall + "\n" +         //
                             wall + "\u263A" + "X" + "\u2261" + wall + "\n" +  // the player on (1, 1)
                             wall + "\u256C\u2591\u2592\u2591" + "\n" +        //
                             "??.." + wall + "\n";
    EXPECT_EQ(out, want);
    // Without a player the map given; maps outside the world print nothing.
    out = qdltest::Capture([&] { EXPECT_TRUE(w.engine.DumpMapToConsole(w.world, nullptr, 1)); }).out;
    EXPECT_EQ(out, wall + wall + wall + "\n" + wall + wall + wall + "\n" + wall + wall + wall + "\n");
    out = qdltest::Capture([&] {
              EXPECT_FALSE(w.engine.DumpMapToConsole(w.world, nullptr, 2));
              EXPECT_FALSE(w.engine.DumpMapToConsole(w.world, nullptr, -1));
              EXPECT_FALSE(w.engine.DumpMapToConsole(nullptr, nullptr, 0));
          }).out;
    EXPECT_EQ(out, "");
}

}  // namespace
