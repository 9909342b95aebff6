// The definition files: each data set's files fill the tables with the rows
// they hold, in the order and with the log lines of the reading step;
// damaged files load without a crash and without writing outside a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/csv_table.h"
#include "core/zfile.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "support/test_support.h"
#include "world_fixtures.h"

using worldtest::File;

namespace {

// Each test writes files under dir at the relative paths that DefinitionFilePath returns, loads
// them, then reads the tables back through the global getters.
class DefinitionFiles : public ::testing::Test {
protected:
    // The tables outlive a single test. Resetting them on both sides keeps a test from seeing rows
    // an earlier one loaded and from leaving its own to the next.
    void SetUp() override { worldtest::ResetAllDefinitions(); }
    void TearDown() override { worldtest::ResetAllDefinitions(); }
    qdltest::TempDir dir;
};

// A small master data set: one row of every kind, two of some.
const std::vector<std::vector<std::string>> kMasterResources = {
    {"image", "0", "top_band", "master", "TopBand", "Top band", "1", "interface"},
    {"image", "99", "arrow", "master", "Arrow", "Arrow", "1", "interface"},
    {"creature", "2", "-", "master", "Giggler", "Giggler", "0", "creatures"},
    {"creature", "7", "-", "skullkeep", "Rockpile", "Rockpile", "0"},
    {"champion", "5", "-", "master", "portrait", "Chani", "0", "champions"},
    {"doordeco", "1", "bars", "master", "IronBars", "Iron Bars", "1"},
    {"floordeco", "3", "-", "master", "decorations/floors/Moss", "Moss", "1"},
    {"walldeco", "46", "-", "master", "decorations/walls/TorchHolder", "Torch Holder", "1"},
    {"partdeco", "0", "-", "master", "parts/Human", "Human", "1"},
    {"spell", "0", "SFIRBALL", "master", "spells/fireball", "Fireball", "1"},
    {"tileset", "0", "-", "master", "tilesets/stone", "Stone", "1"},
    {"door", "1", "wooden", "master", "doors/Wooden", "Wooden", "1"},
    {"voice", "2", "woman1", "master", "woman1", "Bright voice", "1"},
    {"teleporter", "0", "blue", "master", "teleporters/Blue", "Blue field", "1"},
    {"weapon", "2", "-", "master", "weapons/torch", "Torch", "0", "-", "torch"},
    {"clothing", "8", "-", "master", "clothing/cape", "Cape", "0", "-", "cape"},
    {"scroll", "0", "-", "master", "scrolls/scroll", "Scroll", "0", "-", "scroll"},
    {"potion", "5", "-", "master", "potions/zo", "Zo Potion", "0", "-", "zo_potion"},
    {"chest", "0", "-", "master", "chests/chest", "Chest", "0", "-", "chest"},
    {"misc", "1", "-", "master", "misc/waterskin", "Waterskin", "0", "-", "waterskin"},
    {"generic", "9", "-", "master", "misc/iron_key", "Iron Key", "0", "-", "iron_key"},
    {"Weapon", "3", "-", "master", "weapons/x", "Wrong case", "0", "-", "x"},
    {"shield", "3", "-", "master", "x", "Unknown kind", "0"},
};

// Builds a full champions.csv row of 33 columns, 6 fixed and 27 counted. As each number carries
// its column, an expected value shows where it was read: with base 100, 106 can only be column 6
// and 132 only column 32.
std::vector<std::string> ChampionRow(const std::string& n, const std::string& title, const std::string& voice,
                                     int base) {
    std::vector<std::string> row = {n, "Name", title, "F", "-", voice};
    // The loop starts at 6 because the list above has exactly six entries. Adding or removing one
    // there would shift the numbers away from their columns.
    for (int c = 6; c <= 32; ++c) row.push_back(std::to_string(base + c));  // column c holds base + c
    return row;
}

// The four files refer to each other: the companion files name rows that resources.csv defines,
// such as the item torch, generic 9 and champion 5, and also some that it does not.
void WriteMasterSet(const qdltest::TempDir& dir) {
    dir.Write("vrkdata/master/resources.csv", File(kMasterResources));
    // Column 0 is matched against the item name, which resources.csv spells in lower case, so
    // TORCH checks that case is ignored. The row "nothing" matches no item of the set.
    dir.Write("vrkdata/master/items_actions.csv",
              File({{"TORCH", "-", "swing", "thrust", "parry"}, {"nothing", "-", "a", "b", "c"}}));
    // Rows are found by category word and number, and the text is column 5. The word armour is not
    // among the item kinds of resources.csv.
    dir.Write("vrkdata/master/items_def.csv", File({{"weapon", "2", "-", "-", "-", "A burning torch"},
                                                    {"generic", "9", "-", "-", "-", "An iron key"},
                                                    {"armour", "4", "-", "-", "-", "Lands in category 0"}}));
    // Champion 5 gets its title, voice and stats here. Column 1 holds "Name", yet the tests expect
    // the name Chani from resources.csv to stay.
    dir.Write("vrkdata/master/champions.csv", File({ChampionRow("5", "the Swift", "woman1", 100)}));
}

// Uses two engines to show that the overload taking a set of tables fills just those, even when
// another engine is the current one.
TEST_F(DefinitionFiles, TheTablesGivenAreFilledAndNoOthers) {
    WriteMasterSet(dir);
    VRKEngine current, other;
    // The first engine built stays current when the second is made. The checks on the global
    // getters below depend on this, so the test stops here if it does not hold.
    ASSERT_EQ(VRK_CurrentEngine(), &current);
    qdltest::Capture([&] { LoadDefinitionFiles(other.Definitions(), kVRKDataSetIniDungeon); });
    EXPECT_EQ(other.Definitions().GetRegisteredImageCount(), 2);
    EXPECT_STREQ(other.Definitions().GetImageDef(1)->szKey, "arrow");
    EXPECT_STREQ(other.Definitions().GetCreatureDef(2, 0)->szName, "Giggler");
    EXPECT_NE(other.Definitions().FindItemDefByName("torch"), nullptr);
    // The current engine's tables are checked directly and then through the global functions,
    // which read the current engine. A load that ignored its argument would give 2 images here.
    EXPECT_EQ(current.Definitions().GetRegisteredImageCount(), 0);
    EXPECT_EQ(GetRegisteredImageCount(), 0);
    EXPECT_EQ(FindItemDefByName("torch"), nullptr);
    EXPECT_EQ(GetCreatureDef(2, 0)->szName, nullptr);
}

// Runs one load of the master set and follows every kind of row into its table, then the companion
// files and the fonts.
TEST_F(DefinitionFiles, MasterSetFillsTheTablesAndLogsItsSteps) {
    WriteMasterSet(dir);
    const qdltest::Captured out = qdltest::Capture([] { LoadDefinitionFiles(kVRKDataSetIniDungeon); });
    // The order matters to the result: actions are matched by item name, so resources must have
    // named the items before the actions are read.
    EXPECT_TRUE(qdltest::InOrder(out.out, {"RES/resources def ...\n", "RES/items actions ...\n", "RES/items def ...\n",
                                           "RES/champions def ...\n"}));
    // The creature parts step belongs to the Bloodwych set and must not be logged for this one.
    EXPECT_EQ(out.out.find("RES/creatures parts"), std::string::npos);

    // Image rows in file order, column 1 unused.
    EXPECT_EQ(GetRegisteredImageCount(), 2);
    // The arrow row has 99 in column 1 but is the second image row, so it lands at index 1.
    EXPECT_STREQ(GetImageDef(1)->szKey, "arrow");
    EXPECT_STREQ(GetImageDef(1)->szFolder, "interface");
    EXPECT_STREQ(GetImageDef(1)->szFileName, "Arrow");
    EXPECT_EQ(GetImageDef(1)->iIndex, 1);

    // The second argument picks the set: 0 for master, 1 for skullkeep. The folder is column 7
    // joined to column 4, here "creatures" and "Giggler".
    const VRKCreatureDef* giggler = GetCreatureDef(2, 0);
    EXPECT_STREQ(giggler->szFolder, "creatures/Giggler");
    EXPECT_STREQ(giggler->szLabel, "Giggler");
    EXPECT_STREQ(GetCreatureDef(7, 1)->szFolder, "Rockpile");  // skullkeep set, no column 7
    // Creature 7 was given for skullkeep alone, so the same number under master stays empty.
    EXPECT_EQ(GetCreatureDef(7, 0)->szName, nullptr);

    // Champions keep the parent folder in a field of its own and column 4 in szText, where
    // creatures join the two into one folder.
    const VRKChampionDef* chani = GetChampionDef(5);
    EXPECT_STREQ(chani->szName, "Chani");
    EXPECT_STREQ(chani->szText, "portrait");
    EXPECT_STREQ(chani->szParentFolder, "champions");
    EXPECT_STREQ(chani->szTitle, "the Swift");
    EXPECT_STREQ(chani->szVoiceName, "woman1");
    // Stat columns: 6-8 health, stamina, mana; 9-15 luck .. anti-fire;
    // 16 load; 17-32 the skills.
    EXPECT_FLOAT_EQ(GetChampionDefStat(5, "health"), 106);
    EXPECT_FLOAT_EQ(GetChampionDefStat(5, "mana"), 108);
    EXPECT_FLOAT_EQ(GetChampionDefStat(5, "luck"), 109);
    // Column 15 is the last of the seven attributes that start at luck in column 9, hence 100 +
    // 15.
    EXPECT_FLOAT_EQ(GetChampionDefStat(5, "anti-fire"), 115);
    EXPECT_FLOAT_EQ(GetChampionDefStat(5, "load"), 116);
    EXPECT_FLOAT_EQ(GetChampionDefStat(5, "swing"), 117);
    EXPECT_FLOAT_EQ(GetChampionDefStat(5, "water"), 132);

    EXPECT_STREQ(GetDoorDecoDef(1)->szKey, "bars");
    EXPECT_STREQ(GetFloorDecoDef(3)->szFolder, "decorations/floors/Moss");
    // The row number is the second argument here and in the part, tileset, door and teleporter
    // getters, while GetCreatureDef takes it first. Swapping them compiles without complaint.
    EXPECT_STREQ(GetWallDecoDef(0, 46)->szLabel, "Torch Holder");
    EXPECT_STREQ(GetPartDecoDef(0, 0)->szFolder, "parts/Human");
    // Spells are looked up by the key in column 2, and the result is the row index, so 0 is a hit.
    EXPECT_EQ(FindSpellDefIndex("SFIRBALL"), 0);
    EXPECT_STREQ(GetTilesetDef(0, 0)->szName, "tilesets/stone");
    // The load pass comes from column 6. The row holds 1, which tells a value that was read from
    // the 0 expected for unreadable text in the damaged rows test.
    EXPECT_EQ(GetTilesetDef(0, 0)->iLoadPass, 1);
    EXPECT_STREQ(GetDoorDef(0, 1)->szKey, "wooden");
    // Compares pointers, so the lookup by key must return the table's own row 2.
    EXPECT_EQ(FindVoiceDef("woman1"), GetVoiceDef(2));
    EXPECT_STREQ(GetVoiceDef(2)->szFolder, "woman1");
    EXPECT_STREQ(GetTeleporterDef(0, 0)->szKey, "blue");

    // Item kinds and their categories.
    const struct {
        // The misc and generic kinds share category 10, so their numbers must not clash: the
        // waterskin has 1 and the iron key 9. The other kinds have a category each, from 5 for
        // weapon to 9 for chest.
        int category, n;
        const char* itemName;
    } items[] = {{5, 2, "torch"}, {6, 8, "cape"},       {7, 0, "scroll"},   {8, 5, "zo_potion"},
                 {9, 0, "chest"}, {10, 1, "waterskin"}, {10, 9, "iron_key"}};
    for (const auto& i : items) {
        SCOPED_TRACE(i.itemName);
        const VRKItemDef* def = GetItemDef(i.category, i.n);
        EXPECT_STREQ(def->szItemName, i.itemName);
        EXPECT_EQ(def->iCategory, i.category);
    }
    EXPECT_STREQ(GetItemDef(5, 2)->szFolder, "weapons/torch");
    EXPECT_STREQ(GetItemDef(5, 2)->szLabel, "Torch");
    EXPECT_EQ(GetItemDef(5, 3)->szLabel, nullptr);  // "Weapon" is not a kind word
    // The "Weapon" row also carried the item name x. Finding no such item shows that the row was
    // dropped and not filed under some other category.
    EXPECT_EQ(FindItemDefByName("x"), nullptr);

    // Companion files: actions by item name (any case), texts by category word.
    EXPECT_STREQ(GetItemDef(5, 2)->szActions[0], "swing");
    // Actions start at column 2 of the file, so szActions[2] is column 4.
    EXPECT_STREQ(GetItemDef(5, 2)->szActions[2], "parry");
    EXPECT_STREQ(GetItemDef(5, 2)->szText, "A burning torch");
    EXPECT_STREQ(GetItemDef(10, 9)->szText, "An iron key");
    // An unknown category word here is not skipped as an unknown kind in resources.csv is: its
    // text goes to category 0, at the number the row gives.
    EXPECT_STREQ(GetItemDef(0, 4)->szText, "Lands in category 0");

    // The fixed fonts.
    EXPECT_STREQ(GetFontDef(0)->szFolder, "vrkdata/master/font/large");
    EXPECT_STREQ(GetFontDef(0)->szGlyphPrefix, "char");
    EXPECT_EQ(GetFontDef(0)->iGlyphCount, 41);
    EXPECT_STREQ(GetFontDef(1)->szFolder, "vrkdata/master/runes");
    EXPECT_EQ(GetFontDef(1)->iGlyphCount, 24);
}

// This set mixes folders: resources come from waterdeep, while item actions, item texts and
// champions come from master.
TEST_F(DefinitionFiles, BeholderSetReadsItsResourcesAndTheMasterCompanions) {
    WriteMasterSet(dir);
    // Torch and champion 5 are defined again here because the master companions need rows to land
    // on. Tileset 0 differs from master's, so its name tells which resources file was read.
    dir.Write("vrkdata/waterdeep/resources.csv",
              File({{"tileset", "0", "-", "waterdeep", "tilesets/brick", "Brick", "1"},
                    {"weapon", "2", "-", "master", "weapons/torch", "Torch", "0", "-", "torch"},
                    {"champion", "5", "-", "master", "portrait", "Chani", "0", "champions"}}));
    // This row would match torch as well. Had the Bloodwych folder been used, the first action
    // would be "wrong" instead of "swing".
    dir.Write("vrkdata/bloodwych/items_actions.csv", File({{"torch", "-", "wrong", "set", "read"}}));
    LoadDefinitionFiles(kVRKDataSetBeholder);
    EXPECT_STREQ(GetTilesetDef(0, 0)->szName, "tilesets/brick");
    EXPECT_EQ(GetCreatureDef(2, 0)->szName, nullptr);  // master's resources are not read
    EXPECT_STREQ(GetItemDef(5, 2)->szActions[0], "swing");
    EXPECT_STREQ(GetChampionDef(5)->szTitle, "the Swift");
}

// Bloodwych rows hold a few attributes instead of finished stats, and the set has a fifth step
// that reads how creatures look.
TEST_F(DefinitionFiles, BloodwychSetDerivesChampionStatsAndReadsAppearance) {
    dir.Write("vrkdata/bloodwych/resources.csv",
              File({{"champion", "0", "-", "bloodwych", "portrait", "Blodwyn", "0", "champions"},
                    {"creature", "6", "-", "bloodwych", "Stonemaiden", "Stonemaiden", "0", "creatures"}}));
    // Columns 7 to 13 are the attributes a7 to a13.
    dir.Write("vrkdata/bloodwych/champions.csv", File({{"0", "Blodwyn", "Stonemaiden", "F", "-", "woman1", "1", "20",
                                                        "18", "15", "5", "40", "25", "10", "none"}}));
    // From column 12 on, the columns alternate between kind and colour: torso 12 and 13, arms 14
    // and 15, legs 16 and 17, feet 18 and 19. Head kind and colour are columns 9 and 10.
    dir.Write("vrkdata/bloodwych/creatures/CreaturesTabInfo.csv",
              File({{"tab",  "6", "Maiden", "F",   "Stonemaiden", "-",    "-",      "-",     "Bluish", "Stonemaiden",
                     "Grey", "-", "Corset", "Red", "Sleeve",      "Blue", "Kirtle", "Green", "Boots",  "Brown"}}));
    // Uses the same champion number with the title "wrong", so a load that fell back to the master
    // folder would fail the title check.
    dir.Write("vrkdata/master/champions.csv", File({ChampionRow("0", "wrong", "wrong", 0)}));
    const qdltest::Captured out = qdltest::Capture([] { LoadDefinitionFiles(kVRKDataSetBloodwych); });
    EXPECT_TRUE(qdltest::InOrder(out.out, {"RES/resources def ...\n", "RES/items actions ...\n", "RES/items def ...\n",
                                           "RES/champions def ...\n", "RES/creatures parts ...\n"}));

    EXPECT_STREQ(GetChampionDef(0)->szTitle, "Stonemaiden");
    // The attributes are 20, 18, 15, 5, 40, 25 and 10. Stamina 66 and dexterity 38 appear nowhere
    // in the row, so they must be computed from them. Skills get no value from this short row, so
    // swing is 0.
    const struct {
        const char* stat;
        float value;
    } stats[] = {{"health", 40},     {"stamina", 66},   {"mana", 10},   {"luck", 15},
                 {"strength", 40},   {"dexterity", 38}, {"wisdom", 35}, {"vitality", 45},
                 {"anti-magic", 35}, {"anti-fire", 55}, {"load", 40},   {"swing", 0}};
    for (const auto& s : stats) EXPECT_FLOAT_EQ(GetChampionDefStat(0, s.stat), s.value) << s.stat;

    // The set name is kept as written in column 3, and a bloodwych creature sits in slot 0, the
    // slot that master uses too.
    EXPECT_STREQ(GetCreatureDef(6, 0)->szSetName, "bloodwych");
    const VRKCreatureTabInfo* look = GetCreatureTabInfo(6);
    EXPECT_STREQ(look->szGender, "F");
    EXPECT_STREQ(look->szModel, "Stonemaiden");
    EXPECT_STREQ(look->szSkinColour, "Bluish");
    EXPECT_STREQ(look->szHeadKind, "Stonemaiden");
    EXPECT_STREQ(look->szHeadColour, "Grey");
    EXPECT_STREQ(look->szTorsoColour, "Red");
    EXPECT_STREQ(look->szArmsColour, "Blue");
    EXPECT_STREQ(look->szLegsKind, "Kirtle");
    EXPECT_STREQ(look->szFeetColour, "Brown");
}

// Only a heading line is written and the companion files do not exist. The load must still run
// through its steps and leave the defaults in place.
TEST_F(DefinitionFiles, MissingOrEmptyFilesLeaveTheTablesAsTheResetsMakeThem) {
    dir.Write("vrkdata/master/resources.csv", "KIND;INDEX\n");
    const qdltest::Captured out = qdltest::Capture([] { LoadDefinitionFiles(kVRKDataSetIniDungeon); });
    // The champions line is logged last, so reaching it shows that the absent item files did not
    // end the load early.
    EXPECT_NE(out.out.find("RES/champions def ...\n"), std::string::npos);
    EXPECT_EQ(GetRegisteredImageCount(), 0);
    EXPECT_EQ(GetCreatureDef(0, 0)->szName, nullptr);
    // A reset creature row is not all zeros: its base hit points start at 1.
    EXPECT_EQ(GetCreatureDef(0, 0)->iHitPointsBase, 1);
    EXPECT_EQ(GetItemDef(5, 2)->szItemName, nullptr);
    EXPECT_EQ(GetFontDef(0)->iGlyphCount, 41);  // the fonts need no file
}

// Feeds rows that are too short, not numeric, out of range or too many. Besides the absence of a
// crash, it checks that bad numbers are not bent into a valid row.
TEST_F(DefinitionFiles, DamagedRowsLoadWithoutWritingOutsideATable) {
    // Several numbers do not fit a signed 32-bit int, such as 4000000000 and 99999999999999.
    // Cutting them down to 32 bits could turn them into a row that exists.
    std::vector<std::vector<std::string>> rows = {
        {"creature"},                                 // only the kind
        {"creature", "abc", "-", "master", "Named"},  // not a number: row 0
        {"creature", "128", "-", "master", "X", "X", "0", "creatures"},
        {"creature", "-5", "-", "master", "X", "X", "0", "creatures"},
        {"champion", "99999999999999", "-", "master", "x", "x"},
        {"spell", "128", "SX", "master", "x"},
        {"door", "16", "k", "master", "x", "x"},
        {"walldeco", "4000000000", "-", "master", "x", "x"},
        {"voice", "32", "v"},
        {"floordeco", "64"},
        {"tileset", "1000", "-", "master", "tilesets/far", "Far", "xyz"},
        {"weapon", "300", "-", "master", "x", "x", "0", "-", "x"},
        {"misc", "255", "-", "master", "misc/last", "Last", "0", "-", "last"},
        {"teleporter", "16"},
        {"doordeco", "16"},
        {"partdeco", "128"},
        {"image"},
    };
    // With the bare image row before them these make 301 image rows, more than the 256 the table
    // takes.
    for (int i = 0; i < 300; ++i) rows.push_back({"image", "0", "k" + std::to_string(i), "master", "f"});
    dir.Write("vrkdata/master/resources.csv", File(rows));
    // The first "last" row has no actions, the second has one, and the third row has no columns at
    // all.
    dir.Write("vrkdata/master/items_actions.csv", File({{"last"}, {"last", "-", "one"}, {}}));
    // These rows lack a number, go past the table, go below zero, and name a valid item but stop
    // before the text in column 5.
    dir.Write("vrkdata/master/items_def.csv",
              File({{"misc"}, {"misc", "70000"}, {"misc", "-1", "-", "-", "-", "x"}, {"misc", "255", "-", "-"}}));
    // 2147483648 is one more than the largest signed 32-bit int. Champion 3 is valid but ends
    // after the title, so its stat columns are missing.
    dir.Write("vrkdata/master/champions.csv",
              File({{"24", "x", "t"}, {"-1", "x", "t"}, {"2147483648"}, {"3", "x", "Short row"}}));
    const qdltest::Captured out = qdltest::Capture([] { LoadDefinitionFiles(kVRKDataSetIniDungeon); });
    EXPECT_NE(out.err.find("rows address a row outside their table"), std::string::npos);

    // Filling stops at 256 and later rows are dropped, not written over earlier ones: index 255
    // holds k254 because the bare row pushed each key up by one.
    EXPECT_EQ(GetRegisteredImageCount(), 256);
    EXPECT_STREQ(GetImageDef(255)->szKey, "k254");  // the bare "image" row took row 0
    EXPECT_EQ(GetImageDef(0)->szKey, nullptr);
    // "abc" reads as 0, so Named takes row 0. The rows numbered 128 and -5 carry the name X, and
    // finding Named shows they were not moved to row 0.
    EXPECT_STREQ(GetCreatureDef(0, 0)->szName, "Named");
    EXPECT_EQ(GetCreatureDef(0, 0)->szLabel, nullptr);
    // The tileset row is numbered 1000 yet is expected at row 0, unlike the creature rows above.
    // Its load pass "xyz" reads as 0.
    EXPECT_STREQ(GetTilesetDef(0, 0)->szLabel, "Far");
    EXPECT_EQ(GetTilesetDef(0, 0)->iLoadPass, 0);
    EXPECT_STREQ(GetItemDef(10, 255)->szActions[0], "one");
    EXPECT_EQ(GetItemDef(10, 255)->szActions[1], nullptr);
    EXPECT_EQ(GetItemDef(10, 255)->szText, nullptr);
    EXPECT_STREQ(GetChampionDef(3)->szTitle, "Short row");
    // Missing stat columns give 0 and do not stop the columns that are present from being stored.
    EXPECT_FLOAT_EQ(GetChampionDefStat(3, "health"), 0.0f);
    // Voice 32 is dropped. Had it wrapped round to row 0, its key v would be here.
    EXPECT_EQ(GetVoiceDef(0)->szKey, nullptr);
}

// Bloodwych stats are sums of attributes, so several values at the top of the int range would
// overflow if they were added as int, which is undefined behaviour in C++.
TEST_F(DefinitionFiles, HugeBloodwychAttributesDoNotOverflow) {
    const std::string big = "2147483647";
    CsvTable table;
    ZFile in;
    const std::string text = File({{"1", "x", "t", "M", "-", "v", "1", big, big, big, big, big, big, big}});
    // The table is parsed from memory, so this test needs no file on disk. Finish has to come
    // after the last write and before Parse.
    in.Write(text.data(), uint32_t(text.size()));
    in.Finish();
    ASSERT_TRUE(table.Parse(&in, true));
    EXPECT_EQ(ApplyChampionRows(table, true), 0);
    // The expected values are worked out in double for the same reason: three times 2147483647 is
    // 6442450941, and twice that number plus 10 is 4294967304, both too big for 32 bits.
    EXPECT_FLOAT_EQ(GetChampionDefStat(1, "stamina"), float(2147483647.0 * 3));
    EXPECT_FLOAT_EQ(GetChampionDefStat(1, "anti-magic"), float(2147483647.0 * 2 + 10));
}

// Checks the mapping from data set and file name to path by itself, with no files or tables, so it
// does not use the fixture.
TEST(DefinitionFilePaths, EachDataSetReadsItsOwnFolders) {
    const struct {
        int dataSet;
        const char* file;
        const char* path;
    } cases[] = {
        {-1, "resources.csv", "vrkdata/master/resources.csv"},
        {0, "champions.csv", "vrkdata/master/champions.csv"},
        {3, "resources.csv", "vrkdata/waterdeep/resources.csv"},
        {3, "items_def.csv", "vrkdata/master/items_def.csv"},
        {3, "champions.csv", "vrkdata/master/champions.csv"},
        {5, "resources.csv", "vrkdata/bloodwych/resources.csv"},
        {5, "items_actions.csv", "vrkdata/bloodwych/items_actions.csv"},
        {5, "creatures/CreaturesTabInfo.csv", "vrkdata/bloodwych/creatures/CreaturesTabInfo.csv"},
    };
    for (const auto& c : cases) EXPECT_STREQ(DefinitionFilePath(c.dataSet, c.file), c.path) << c.dataSet << c.file;
    // Data set 3 has no creature appearance file. The answer is null and not a path to a missing
    // file, so a caller must test it before opening.
    EXPECT_EQ(DefinitionFilePath(3, "creatures/CreaturesTabInfo.csv"), nullptr);
    EXPECT_EQ(DefinitionFilePath(-1, "other.csv"), nullptr);
}

}  // namespace
