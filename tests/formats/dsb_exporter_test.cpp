// The Dungeon Strikes Back Lua export on dungeons built here from the file
// layout, with small mapping tables written by the test: the text maps with
// their offsets, the spawned objects in their order with names, places,
// ids, hit points, disabled teleporters and their exvars; names by flavour
// and "unknown" where a table has none; the object definitions; and the
// entry that opens, writes and saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "dungeon/dungeon.h"
#include "dungeon/game_ids.h"
#include "dungeon/open_dungeon.h"
#include "formats/dsb_exporter.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/test_support.h"

namespace {

using qdlfix::B;
using qdlfix::FixMap;
using qdlfix::Fixture;
using qdlfix::kEnd;
using qdlfix::ThingOf;
using qdlfix::TileByte;
using qdlfix::W;
using qdltest::Capture;
using qdltest::TempDir;

// A mapping table whose row i holds "<prefix><i>_dm", "..._csb", "..._sk";
// the rows in `holes` have no cells.
std::string Table(const std::string& prefix, int rows, std::vector<int> holes = {}, bool absolute = false) {
    // The ABSOLUTE column is written only for the door ornament table; the other tables have just
    // an id and three name columns.
    std::string t = absolute ? "#ID;DSB-DM;DSB-CSB;DSB-SK;ABSOLUTE\n" : "#ID;DSB-DM;DSB-CSB;DSB-SK\n";
    for (int i = 0; i < rows; ++i) {
        bool hole = false;
        for (int h : holes) hole = hole || h == i;
        const std::string n = prefix + std::to_string(i);
        // A hole keeps its row and its number, so the rows after it do not shift. Table("w", 6,
        // {1}) gives "1;;;" for row 1 and "4;w4_dm;w4_csb;w4_sk" for row 4.
        t += std::to_string(i) + (hole ? ";;;" : ";" + n + "_dm;" + n + "_csb;" + n + "_sk");
        // Row 7 alone is absolute. Its ornament gives the whole door name, door_g7_dm, whereas
        // ornament 3 is appended to the name of the door type, as in door_d1_dm_g3_dm.
        if (absolute) t += i == 7 ? ";yes" : ";no";
        t += "\n";
    }
    return t;
}

// The row counts cover the types that ObjectsDungeon uses, such as monster 2, potion 6 and misc 5.
// The one gap is weapon 1, which lies in that dungeon and must come out as "unknown".
void WriteTables(const TempDir& dir) {
    dir.Write("qdl/DSB_Monsters.csv", Table("m", 4));
    dir.Write("qdl/DSB_Weapons.csv", Table("w", 6, {1}));
    dir.Write("qdl/DSB_Clothes.csv", Table("c", 4));
    dir.Write("qdl/DSB_Potions.csv", Table("p", 8));
    dir.Write("qdl/DSB_Misc.csv", Table("x", 6));
    dir.Write("qdl/DSB_Door.csv", Table("d", 3));
    dir.Write("qdl/DSB_DoorGFX.csv", Table("g", 8, {}, true));
}

// Map 0 (6 x 5 at offsets 1, 2): three doors (plain with a button, door
// type 1 with a listed ornament, an ornament that names the whole door), a
// group of three creatures with a weapon, a pile of items, a weapon a row
// above. Map 1 (4 x 4 at offsets 5, 6): stairs up and down, a closed hazy
// teleporter to map 0 (2, 3), an open one without a record.
Fixture ObjectsDungeon() {
    Fixture f;
    // The party starts on map 1 at (2, 3), facing 3. With that map's offsets 5 and 6 the script
    // must place it at (7, 9).
    f.start = qdlfix::StartWord(1, 2, 3, 3);
    FixMap a;
    a.width = 6;
    a.height = 5;
    a.xOffset = 1;
    a.yOffset = 2;
    // Bit 0 of a door record picks one of these two types. The ornament number starts at bit 1 and
    // counts from 1 into the doors list, so ornament 2 means entry 7, and 0 means no ornament.
    a.doorType1 = 0;
    a.doorType2 = 1;
    a.Room();
    a.doors = {3, 7};
    a.tiles[1][1] = TileByte(4);
    a.tiles[3][1] = TileByte(4);
    a.tiles[4][3] = TileByte(4);
    f.records[0].push_back({W(kEnd), W(0x0040)});             // type 0, button
    f.records[0].push_back({W(kEnd), W(0x0001 | (1 << 1))});  // type 1, ornament 1 (list: 3)
    f.records[0].push_back({W(kEnd), W(2 << 1)});             // type 0, ornament 2 (list: 7)
    // Keys are (x, y) inside the map, without the offsets. The second argument of ThingOf is an
    // index into the records of that category, so the order of the push_back calls decides which
    // record a square gets.
    a.firsts[{1, 1}] = ThingOf(0, 0);
    a.firsts[{3, 1}] = ThingOf(0, 1);
    a.firsts[{4, 3}] = ThingOf(0, 2);
    // (2, 2): three creatures of type 2, then a weapon of type 1 at position 3.
    f.records[4].push_back({W(ThingOf(5, 1, 3)), W(kEnd), B(2), B(0), W(11), W(12), W(13), W(14), W(2 << 5)});
    a.firsts[{2, 2}] = ThingOf(4, 0);
    // This is weapon record 0. Swapping it with the next push would swap the two weapons, since
    // the group above already links to index 1.
    f.records[5].push_back({W(kEnd), W(4)});  // (4, 1) weapon type 4
    f.records[5].push_back({W(kEnd), W(1)});
    a.firsts[{4, 1}] = ThingOf(5, 0);
    // (1, 3): misc 0 @1, potion 6 @2, clothing 2 @0, misc 1 @3, misc 5 @0.
    f.records[10].push_back({W(ThingOf(8, 0, 2)), W(0)});
    f.records[8].push_back({W(ThingOf(6, 0, 0)), W(uint16_t((6 << 8) | 0xFF))});
    f.records[6].push_back({W(ThingOf(10, 1, 3)), W(2)});
    // Bit 7 is set beside type 1. The name must still come from row 1, so the type has to be
    // masked out of the word.
    f.records[10].push_back({W(ThingOf(10, 2, 0)), W(1 | (1 << 7))});
    f.records[10].push_back({W(kEnd), W(5)});
    a.firsts[{1, 3}] = ThingOf(10, 0, 1);

    FixMap b;
    b.width = 4;
    b.height = 4;
    b.xOffset = 5;
    b.yOffset = 6;
    b.Room();
    // On stairs 0x4 means up. On the teleporters below, 0x4 means haze and 0x8 means open, so (1,
    // 2) becomes a disabled teleporter plus a bluehaze, and (2, 2) a single enabled teleporter.
    b.tiles[1][1] = TileByte(3, 0x4);
    b.tiles[2][1] = TileByte(3, 0x0);
    b.tiles[1][2] = TileByte(5, 0x4);
    b.tiles[2][2] = TileByte(5, 0x8);
    // The target word packs x 2 in the low five bits and y 3 from bit 5 up. The target lies on map
    // 0, whose offsets 1 and 2 turn it into x = 3, y = 5 in the exvar.
    f.records[1].push_back({W(kEnd), W(uint16_t(2 | (3 << 5))), W(0 << 8)});
    b.firsts[{1, 2}] = ThingOf(1, 0);
    f.maps = {a, b};
    return f;
}

// The caller owns the returned dungeon. A failed open only records a test failure here and can
// hand back null, so the tests assert on the pointer before they use it.
Dungeon* Open(const TempDir& dir, const Fixture& f) {
    dir.Write("d.dat", qdlfix::BuildDungeon(f, false, true));
    bool complete = false;
    Dungeon* d = nullptr;
    Capture([&] { d = OpenDungeon("d.dat", kGameDungeonMaster, &complete); });
    EXPECT_TRUE(complete);
    return d;
}

// The script, with CR LF turned into LF.
// What was printed goes into *said when given.
std::string Export(Dungeon* d, int flavour, bool* ok = nullptr, std::string* said = nullptr) {
    DsbLuaExporter exporter;
    EXPECT_TRUE(exporter.SetDungeon(d));
    ZFile stream;
    bool written = false;
    // The result is not checked here, only handed to *ok. A test that leaves ok out notices a
    // failed export by its text alone.
    qdltest::Captured printed = Capture([&] { written = exporter.WriteDungeon(&stream, flavour); });
    if (ok) *ok = written;
    if (said) *said = printed.out + printed.err;
    stream.Finish();
    std::string text(reinterpret_cast<const char*>(stream.Data()), stream.Size());
    std::string out;
    // Tests that check the real line ends read the stream or the written file directly instead of
    // calling this helper.
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// Returns the text from the start of `from` up to, but not including, `to`. A missing marker gives
// an empty string, so the comparison in the test fails readably and substr does not get npos as
// its start, which would throw.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find(from);
    const size_t b = text.find(to, a == std::string::npos ? 0 : a);
    if (a == std::string::npos || b == std::string::npos) return "";
    return text.substr(a, b - a);
}

TEST(DsbExport, TextMapsCarryTheOffsetsAndTheWalkableSquares) {
    TempDir dir;
    WriteTables(dir);
    Fixture f;
    FixMap m;
    m.width = 32;
    m.height = 32;
    // The offsets enlarge the printed map: 32 + 2 gives 34 columns and 32 + 1 gives 33 rows, the
    // sizes expected in dsb_text2map. The experience value 3 is the last number of that call.
    m.xOffset = 2;
    m.yOffset = 1;
    m.experience = 3;
    // The fill has to come first, because the next lines overwrite the start of row 0 and the last
    // corner.
    m.Fill(TileByte(1));
    for (int type = 0; type < 8; ++type) m.tiles[type][0] = TileByte(type);
    m.tiles[31][31] = TileByte(0);
    f.maps = {m};
    // Square (5, 6) plus the offsets 2 and 1 gives the (7, 7) in dsb_party_place.
    f.start = qdlfix::StartWord(0, 5, 6, 3);
    std::unique_ptr<Dungeon> d(Open(dir, f));
    ASSERT_NE(nullptr, d);
    const std::string lua = Export(d.get(), kDsbFlavourDM);

    EXPECT_TRUE(
        qdltest::InOrder(lua, {"---LUA DUNGEON FOR DSB 0.43---\n--[[ Autogenerated by Quandrel 0.99.lambda.\n"
                               " Trying to edit this file by hand may give you\n particularly bad results.\n]]\n",
                               "dsb_text2map(0, 34, 33, 100, 3, {\n"}));
    // The y offset of 1 becomes one full row of zeros on top, and the x offset of 2 becomes the
    // "00" that starts each row below it.
    std::string rows = "\"" + std::string(34, '0') + "\",\n";
    // Wall, floor, pit, stairs, door, teleporter are 1 to 5; trick wall and extern are not walkable.
    rows += "\"00" + std::string("01111100") + std::string(24, '1') + "\",\n";
    // These are 30 plain floor rows. With the offset row, the row of mixed tiles and the last row
    // they make 33.
    for (int y = 1; y < 31; ++y) rows += "\"00" + std::string(32, '1') + "\",\n";
    rows += "\"00" + std::string(31, '1') +
            "0\"} )\n--- SAVE ERROR - making default\n"
            "dsb_level_wallset(0, wallset.default)\n";
    // On failure the first 1600 characters are enough to show the header and the map, since 33
    // rows of 38 characters come to about 1254.
    EXPECT_NE(std::string::npos, lua.find("{\n" + rows)) << lua.substr(0, 1600);

    EXPECT_EQ(24u, qdltest::CountOf(lua, "dsb_add_champion("));
    EXPECT_NE(
        std::string::npos,
        lua.find("dsb_add_champion(7, \"IAIDO_07\", \"port_iaido\", \"IAIDO\", \"RUYITO CHIBURI\", 500, 600, 150, "
                 "500, 500, 500, 500, 500, 500, 500, 1, 1, 1, 1)\n"));
    // The door, stairs and teleporter of row 0 spawn; a teleporter without a
    // record has no exvars.
    EXPECT_TRUE(qdltest::InOrder(lua, {"dsb_add_champion(24,", "ch_exvar = {\n}\n", "dsb_spawnburst_begin(3)\n",
                                       "dsb_disable(3)\nexvar = {\n}\ndsb_spawnburst_end()\nEDITOR_FLAGS = 255\n"
                                       "dsb_party_place(0, 7, 7, 3)\n"}));
    // 28 is the length of that last line with its newline, so the check fails if anything follows
    // the placing of the party.
    EXPECT_EQ(lua.size(), lua.find("dsb_party_place(0, 7, 7, 3)\n") + 28);
}

TEST(DsbExport, ObjectsAreSpawnedGroupByGroupWithTheirNamesPlacesAndIds) {
    TempDir dir;
    WriteTables(dir);
    std::unique_ptr<Dungeon> d(Open(dir, ObjectsDungeon()));
    ASSERT_NE(nullptr, d);
    const std::string lua = Export(d.get(), kDsbFlavourDM);
    // The count 22 stands before the first spawn and equals the last id. Ids run by kind: frames 1
    // to 3, doors 4 to 6, the button 7, creatures 8 to 10, then weapons, clothing, potion, misc,
    // stairs and teleporters. Places are the square plus the map offsets, so door (1, 1) on map 0
    // stands at (2, 3). Weapon 11 precedes 12 because squares are walked row by row: (4, 1) comes
    // before (2, 2). Teleporter 22 has no record, hence the single exvar entry.
    EXPECT_EQ(
        "dsb_spawnburst_begin(22)\n"
        "dsb_spawn(1, \"doorframe\", 0, 2, 3, 4)\n"
        "dsb_spawn(2, \"doorframe\", 0, 4, 3, 4)\n"
        "dsb_spawn(3, \"doorframe\", 0, 5, 5, 4)\n"
        "dsb_spawn(4, \"door_d0_dm\", 0, 2, 3, 4)\n"
        "dsb_spawn(5, \"door_d1_dm_g3_dm\", 0, 4, 3, 4)\n"
        "dsb_spawn(6, \"door_g7_dm\", 0, 5, 5, 4)\n"
        "dsb_spawn(7, \"doorbutton\", 0, 2, 3, 4)\n"
        "dsb_spawn(8, \"m2_dm\", 0, 3, 4, 0)\nmon_hp(8, 11)\n"
        "dsb_spawn(9, \"m2_dm\", 0, 3, 4, 1)\nmon_hp(9, 12)\n"
        "dsb_spawn(10, \"m2_dm\", 0, 3, 4, 2)\nmon_hp(10, 13)\n"
        "dsb_spawn(11, \"w4_dm\", 0, 5, 3, 0)\n"
        "dsb_spawn(12, \"unknown\", 0, 3, 4, 3)\n"
        "dsb_spawn(13, \"c2_dm\", 0, 2, 5, 0)\n"
        "dsb_spawn(14, \"p6_dm\", 0, 2, 5, 2)\n"
        "dsb_spawn(15, \"x0_dm_n\", 0, 2, 5, 1)\n"
        "dsb_spawn(16, \"x1_dm\", 0, 2, 5, 3)\n"
        "dsb_spawn(17, \"x5_dm\", 0, 2, 5, 0)\n"
        "dsb_spawn(18, \"stairsup\", 1, 6, 7, 4)\n"
        "dsb_spawn(19, \"stairsdown\", 1, 7, 7, 4)\n"
        "dsb_spawn(20, \"teleporter\", 1, 6, 8, 4)\ndsb_disable(20)\n"
        "dsb_spawn(21, \"bluehaze\", 1, 6, 8, 4)\n"
        "dsb_spawn(22, \"teleporter\", 1, 7, 8, 4)\n"
        "exvar = {\n"
        "[20] = { lev = 0,\nx = 3,\ny = 5,\nopby_party = true,\n },\n"
        "}\ndsb_spawnburst_end()\n",
        Between(lua, "dsb_spawnburst_begin", "EDITOR_FLAGS"));
    EXPECT_NE(std::string::npos, lua.find("dsb_party_place(1, 7, 9, 3)\n"));

    // A second export numbers from 1 again.
    const std::string again = Export(d.get(), kDsbFlavourDM);
    // Ids come from a counter shared between spawn objects, so equal texts need the export to
    // reset it. They also show that the first run did not change what is exported from the
    // dungeon.
    EXPECT_EQ(lua, again);
}

TEST(DsbExport, TheFlavourPicksTheColumnAndOtherFlavoursNameNothing) {
    TempDir dir;
    WriteTables(dir);
    std::unique_ptr<Dungeon> d(Open(dir, ObjectsDungeon()));
    ASSERT_NE(nullptr, d);
    struct Case {
        int flavour;
        // Each string is the text right after "dsb_spawn", so id and name are checked together.
        // The ids hold for every case because the number of objects does not depend on the names.
        std::vector<std::string> spawns;
    };
    // The tables have no column for the last three flavours. Door 5 then becomes
    // door_unknown_unknown, one part for the type and one for the ornament, while door 6 keeps a
    // single part because its ornament still counts as absolute. The "_n" suffix is gone there
    // too: object 15 is plain "unknown".
    const Case cases[] = {
        {kDsbFlavourCSB,
         {"(4, \"door_d0_csb\"", "(5, \"door_d1_csb_g3_csb\"", "(6, \"door_g7_csb\"", "(8, \"m2_csb\"",
          "(15, \"x0_csb_n\"", "(17, \"x5_csb\""}},
        // Under the Dungeon Master II names type 5, not type 0, carries "_n".
        {kDsbFlavourSK,
         {"(4, \"door_d0_sk\"", "(8, \"m2_sk\"", "(14, \"p6_sk\"", "(15, \"x0_sk\"", "(17, \"x5_sk_n\""}},
        {kDsbFlavourEOB,
         {"(4, \"door_unknown\"", "(5, \"door_unknown_unknown\"", "(6, \"door_unknown\"", "(8, \"unknown\"",
          "(11, \"unknown\"", "(15, \"unknown\"", "(17, \"unknown\""}},
        {kDsbFlavourLOL, {"(8, \"unknown\"", "(13, \"unknown\"", "(15, \"unknown\""}},
        {9, {"(4, \"door_unknown\"", "(15, \"unknown\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavour);
        const std::string lua = Export(d.get(), c.flavour);
        for (const std::string& s : c.spawns)
            EXPECT_NE(std::string::npos, lua.find("dsb_spawn" + s)) << s << "\n" << lua;
        // Door frames and teleporter targets take nothing from the tables, so they stay the same
        // under each flavour.
        EXPECT_NE(std::string::npos, lua.find("dsb_spawn(1, \"doorframe\""));
        EXPECT_NE(std::string::npos, lua.find("[20] = { lev = 0,"));
    }
}

TEST(DsbExport, MissingTablesNameEverythingUnknownAndTheClothingTableIsCopied) {
    TempDir dir;
    // No table exists yet when the dungeon is opened. Tables written later in this test still
    // reach the copy, so the export must read them when it runs, not rely on the opening.
    std::unique_ptr<Dungeon> d(Open(dir, ObjectsDungeon()));
    ASSERT_NE(nullptr, d);
    bool ok = false;
    const std::string lua = Export(d.get(), kDsbFlavourDM, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(std::string::npos, lua.find("dsb_spawn(4, \"door_unknown\""));
    // Under this flavour misc type 0 gets its "_n" even when the name itself is unknown.
    EXPECT_NE(std::string::npos, lua.find("dsb_spawn(15, \"unknown_n\""));
    EXPECT_FALSE(dir.Exists("test/DSB_Clothes.csv"));

    // No "test" folder: no copy, no folder made, not a word about it.
    WriteTables(dir);
    std::string said;
    const std::string withTables = Export(d.get(), kDsbFlavourDM, &ok, &said);
    EXPECT_TRUE(ok);
    EXPECT_NE(std::string::npos, withTables.find("dsb_party_place("));
    EXPECT_EQ(std::string::npos, said.find("DSB_Clothes")) << said;
    EXPECT_FALSE(dir.Exists("test"));
    // With the folder, the clothing table is written back into it.
    dir.Write("test/keep.txt", "");
    Export(d.get(), kDsbFlavourDM, &ok, &said);
    // The copied row ends in a semicolon that the source row does not have, so the copy is written
    // from the parsed table, not byte for byte.
    EXPECT_NE(std::string::npos, dir.Read("test/DSB_Clothes.csv").find("c2_dm;c2_csb;c2_sk;")) << said;

    // A "test" that is a file: the copy is not written, the export goes on.
    TempDir other;
    WriteTables(other);
    // With a plain file in the folder's place, test/DSB_Clothes.csv cannot be opened. The export
    // must still succeed and leave this file's content alone.
    other.Write("test", "a file, not a folder");
    std::unique_ptr<Dungeon> d2(Open(other, ObjectsDungeon()));
    ASSERT_NE(nullptr, d2);
    const std::string lua2 = Export(d2.get(), kDsbFlavourDM, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(std::string::npos, lua2.find("dsb_party_place("));
    EXPECT_EQ("a file, not a folder", other.Read("test"));
}

TEST(DsbExport, NamesAreEscapedIntoTheirLuaStrings) {
    TempDir dir;
    WriteTables(dir);
    dir.Write("qdl/DSB_Monsters.csv", "#ID;DSB-DM\n0;a\n1;b\n2;say \"hi\\\" \\\n");
    std::unique_ptr<Dungeon> d(Open(dir, ObjectsDungeon()));
    ASSERT_NE(nullptr, d);
    const std::string lua = Export(d.get(), kDsbFlavourDM);
    EXPECT_NE(std::string::npos, lua.find("dsb_spawn(8, \"say \\\"hi\\\\\\\" \\\\\", 0, 3, 4, 0)\n")) << lua;

    struct Case {
        const char* text;
        const char* escaped;
        bool identifier;
    };
    // The flag is false for a leading digit, a reserved word such as end, an empty text, and any
    // text with a space, quote, backslash or control character. The tab becomes \009 with all
    // three digits, since Lua reads up to three and a shorter form could absorb a digit that
    // follows.
    const Case cases[] = {
        {"torch", "torch", true},
        {"_x9", "_x9", true},
        {"9lives", "9lives", false},
        {"end", "end", false},
        {"", "", false},
        {"a b", "a b", false},
        {"q\"uote", "q\\\"uote", false},
        {"back\\slash", "back\\\\slash", false},
        {"line\nbreak\t", "line\\nbreak\\009", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.escaped, DsbLuaEscape(c.text));
        EXPECT_EQ(c.identifier, DsbIsLuaIdentifier(c.text));
    }
}

TEST(DsbExport, SpawnObjectsKeepAtMost64ExvarsAndA63CharacterName) {
    // The id counter outlives a single test, so ids 1 and 2 below hold only after this reset. Both
    // classes draw from the same counter.
    DsbSpawnObject::ResetIds();
    DsbSpawnObject first;
    DsbMonster second;
    EXPECT_EQ(1u, first.GetId());
    EXPECT_EQ(2u, second.GetId());
    EXPECT_STREQ("unknown", first.GetName());
    EXPECT_FALSE(first.AddExvar(nullptr));
    // The object takes over the exvars it is given. A key may repeat, since all 64 are named k.
    for (int i = 0; i < 64; ++i) EXPECT_TRUE(first.AddExvar(new DsbExvar("k", "1")));
    EXPECT_FALSE(first.AddExvar(new DsbExvar("k", "1")));  // deleted, not leaked
    EXPECT_EQ(64, first.GetExvarCount());
    first.SetName(std::string(80, 'n').c_str());
    EXPECT_EQ(std::string(63, 'n'), first.GetName());

    ZFile stream;
    second.SetLocation(3, 4, 5, 2);
    second.SetHitPoints(77);
    second.SetEnabled(false);
    // The lines have a fixed order: spawn, disable, hit points. The expected text keeps its CR LF
    // because it is taken straight from the stream.
    EXPECT_TRUE(second.WriteSpawn(&stream));
    EXPECT_TRUE(second.WriteExvars(&stream));  // none: nothing
    stream.Finish();
    EXPECT_EQ("dsb_spawn(2, \"unknown\", 3, 4, 5, 2)\r\ndsb_disable(2)\r\nmon_hp(2, 77)\r\n",
              std::string(reinterpret_cast<const char*>(stream.Data()), stream.Size()));

    // An exporter that was given no dungeon refuses to write, and null does not count as a
    // dungeon.
    DsbLuaExporter none;
    ZFile out;
    EXPECT_FALSE(none.WriteDungeon(&out, 0));
    EXPECT_FALSE(none.SetDungeon(nullptr));
}

TEST(DsbExport, ObjectDefinitionsComeFromTheSkRows) {
    TempDir dir;
    // Only the rows marked SK are exported, so torch must be absent from the text. "odd name" is
    // no Lua identifier and therefore needs the bracket form.
    dir.Write("qdl/DSB_ObjDef.csv",
              "STD_GAME;OBJ_NAME;NAME;TYPE;CLASS\n"
              "SK;sk_bat;Tower \"Bat\";MONSTER;MONSTER\n"
              "DM;torch;Torch;THING;MISC\n"
              "SK;odd name;C:\\x;THING;MISC\n");
    bool ok = false;
    // Nothing in the test creates the out folder, so the write has to do it.
    Capture([&] { ok = DsbExport_WriteObjectDefs("out/o.lua"); });
    EXPECT_TRUE(ok);
    std::string text;
    for (char c : dir.Read("out/o.lua"))
        if (c != '\r') text += c;
    // Only the MONSTER row gets hp and act_rate. They come after mass, which therefore ends in a
    // comma there and in none where it is the last field.
    EXPECT_EQ(
        "obj.sk_bat = {\n\tname=\"Tower \\\"Bat\\\"\",\n\ttype=\"MONSTER\",\n\tclass=\"MONSTER\",\n"
        "\ticon=gfx.icons[198],\n\tdungeon=gfx.bones,\n\tmass=1,\n\thp=1,\n\tact_rate=10\n}\n\n"
        "obj[\"odd name\"] = {\n\tname=\"C:\\\\x\",\n\ttype=\"THING\",\n\tclass=\"MISC\",\n"
        "\ticon=gfx.icons[198],\n\tdungeon=gfx.bones,\n\tmass=1\n}\n\n",
        text);
}

TEST(DsbExport, TheEntryOpensWritesAndSavesOrWritesNothing) {
    TempDir dir;
    WriteTables(dir);
    dir.Write("d.dat", qdlfix::BuildDungeon(ObjectsDungeon(), false, true));
    const qdlfix::Bytes whole = qdlfix::BuildDungeon(ObjectsDungeon(), false, true);
    // The built file must stay longer than 100 bytes, or the end iterator would run past the
    // vector.
    dir.Write("short.dat", qdlfix::Bytes(whole.begin(), whole.begin() + 100));
    bool ok = false;
    Capture([&] { ok = DsbExport_ExportDungeon("d.dat", "out/d.lua", kDsbFlavourDM); });
    EXPECT_TRUE(ok);
    EXPECT_NE(std::string::npos, dir.Read("out/d.lua").find("dsb_spawn(8, \"m2_dm\", 0, 3, 4, 0)\r\n"));

    // A missing source and a cut one must both fail without leaving an output file, and the error
    // text must name the source.
    for (const char* source : {"none.dat", "short.dat"}) {
        SCOPED_TRACE(source);
        qdltest::Captured said = Capture([&] { ok = DsbExport_ExportDungeon(source, "out/x.lua", kDsbFlavourDM); });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(dir.Exists("out/x.lua"));
        EXPECT_NE(std::string::npos, said.err.find(source)) << said.err;
    }
}

}  // namespace
