// Standard definition tables: names by number, category and dungeon kind,
// Dungeon Master to Dungeon Master II translation, the activation list, the
// animation names, the empty results of missing tables, and the authored
// tables of the runtime folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dungeon/std_tables.h"
#include "support/test_support.h"

namespace {

// The tables that share one column layout. The activation list has other columns, so it is left
// out here and AuthoredTables copies it separately.
const char* const kStdFiles[] = {
    "std_doors.csv",   "std_wactuators.csv", "std_factuators.csv", "std_walls.csv",
    "std_floors.csv",  "std_creatures.csv",  "std_weapons.csv",    "std_clothings.csv",
    "std_potions.csv", "std_containers.csv", "std_miscs.csv",
};

// A set of small tables in qdl/ of a fresh working folder, then loaded.
class StdTablesFixture : public ::testing::Test {
protected:
    // The files must exist before StdTables_Load runs, because lookups answer from the loaded
    // tables. Each test thus starts from this set, whatever an earlier test in the process had
    // loaded.
    void SetUp() override {
        // DM and SK mark the game a row belongs to, and STD-DM and STD-SK hold its name for that
        // game. On a DM row the STD-SK cell is also the link for translation: it is matched
        // against the STANDARD cell of the SK rows.
        const std::string header = "#ID;DM;SK;STD-DM;STD-SK;STANDARD\n";
        // Number 2 appears once per game, so a lookup must check the mark as well as the number.
        // Row 9 links to a name that no SK row has, and row 40 is the target for numbers that have
        // no row at all.
        dir_.Write("qdl/std_weapons.csv", header +
                                              "2;DM;;Torch;Torch SK;\n"
                                              "7;;;Orphan;;\n"       // no game marker
                                              "7;DM;;Firestaff;;\n"  // same number, marked
                                              "2;;SK;;Dm2 Torch;Torch SK\n"
                                              "40;;SK;;Fallback;Unknown Item\n"
                                              "9;DM;;Nameless;Nowhere;\n");
        // Ruster has an empty STD-SK cell, so it has a name but no translation.
        dir_.Write("qdl/std_creatures.csv", header +
                                                "2;DM;;Giggler;Giggler;\n"
                                                "13;;SK;;Giggler;Giggler\n"
                                                "5;DM;;Ruster;;\n");
        dir_.Write("qdl/std_wactuators.csv", header +
                                                 "4;DM;;Item Eater;Eater;\n"
                                                 "30;;SK;;Eater;Eater\n");
        dir_.Write("qdl/std_factuators.csv", header +
                                                 "3;DM;;Party;Party Pad;\n"
                                                 "12;;SK;;Party Pad;Party Pad\n");
        dir_.Write("qdl/std_doors.csv", header + "0;DM;;Grate;;\n1;;SK;;Wooden Door;\n");
        // Keys that only look like a number come first; they name nothing.
        dir_.Write("qdl/std_clothings.csv", header +
                                                "03;DM;;Zero Three;;\n"
                                                "+3;DM;;Plus Three;;\n"
                                                "-0;DM;;Minus Zero;;\n"
                                                "3;DM;;Sandals;;\n"
                                                "-4;DM;;Minus Four;;\n"
                                                "2147483648;DM;;Too Big;;\n"
                                                "-2147483648;DM;;Least;;\n");
        dir_.Write("qdl/std_potions.csv", header + "15;DM;;Water Flask;;\n");
        dir_.Write("qdl/std_containers.csv", header + "0;DM;;Chest;;\n");
        dir_.Write("qdl/std_miscs.csv", header + "9;DM;;Iron Key;;\n");
        // One row for each shape of entry: complete, without an index, without a category, and
        // with a 27-character category that overflows the usual buffer.
        dir_.Write("qdl/DM_ActivationList.csv",
                   "ID;INDEX;CATEGORY\n"
                   "25;2;Weapon\n"
                   "40;;Misc\n"
                   "41;17;\n"
                   "50;3;AVeryLongCategoryWordIndeed\n");
        qdltest::Capture([] { EXPECT_TRUE(StdTables_Load()); });
    }
    // A member, so the folder exists before SetUp writes to it and stays until the test body is
    // done.
    qdltest::TempDir dir_;
};

TEST_F(StdTablesFixture, ItemNamesByNumberCategoryAndKind) {
    struct Case {
        int number, category, kind;
        const char* expected;
    };
    // Kind 1 reads rows marked DM and kind 3 rows marked SK. For {2, 5, 3} the first row numbered
    // 2 is passed over because it is marked DM, and the SK row gives "Dm2 Torch". Whatever has no
    // name gives an empty string, never null.
    const Case cases[] = {
        {2, 5, 1, "Torch"},     {2, 5, 3, "Dm2 Torch"},   // the game column picks the row
        {7, 5, 1, "Firestaff"},                           // a row without "DM" is skipped
        {2, 14, 1, "Torch"},    {2, 15, 3, "Dm2 Torch"},  // missiles and clouds read weapons
        {2, 4, 1, "Giggler"},   {13, 4, 3, "Giggler"},
        {5, 4, 3, ""},          {4, 3, 1, "Item Eater"},
        {0, 0, 1, "Grate"},     {1, 0, 3, "Wooden Door"},
        {3, 6, 1, "Sandals"},   {15, 8, 1, "Water Flask"},
        {0, 9, 1, "Chest"},     {9, 10, 1, "Iron Key"},
        {3, 2, 1, ""},  // floor actuators have no name lookup
        {2, 5, 0, ""},          {2, 5, 2, ""},
        {2, 5, 7, ""},  // other kinds
        {0, 7, 1, ""},          {0, 1, 1, ""},
        {0, 11, 1, ""},         {0, 13, 1, ""},
        {0, -1, 1, ""},         {0, 16, 1, ""},
        {99, 5, 1, ""},         {-2, 5, 1, ""},
        {0, 6, 1, ""},          {-4, 6, 1, "Minus Four"},  // keys match the "%d" text only
        {INT_MAX, 6, 1, ""},    {INT_MIN, 6, 1, "Least"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(StdItemName(c.number, c.category, c.kind), c.expected)
            << c.number << "/" << c.category << "/" << c.kind;
}

// Both calls return the same address, so a later lookup overwrites an earlier result. A caller
// that needs two names at once has to copy the first.
TEST_F(StdTablesFixture, ItemNameBufferIsClearedAndReused) {
    const char* first = StdItemName(2, 5, 1);
    EXPECT_STREQ(first, "Torch");
    const char* second = StdItemName(99, 5, 1);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "");
}

TEST_F(StdTablesFixture, TranslateThroughTheStandardName) {
    struct Case {
        // The selector picks the table: 0 creatures, 1 wall actuators, 2 floor actuators, 3
        // weapons. It is not the category number that StdItemName takes. source and target are
        // game ids, and only 10 to 13 translates here.
        int number, selector, source, target, expected;
    };
    // Weapon 2 shows the whole path: DM row 2 has "Torch SK" in its STD-SK cell, the SK row with
    // "Torch SK" as its STANDARD is number 2, so the result is 2. The result 0 also stands for "no
    // match", so a caller cannot tell it from a real number 0.
    const Case cases[] = {
        {2, 0, 10, 13, 13},                       // creatures: Giggler -> Giggler of Dungeon Master II
        {4, 1, 10, 13, 30},                       // wall actuators
        {3, 2, 10, 13, 12},                       // floor actuators
        {2, 3, 10, 13, 2},                        // weapons: "Torch SK" is the standard of SK row 2
        {5, 0, 10, 13, 0},                        // a Dungeon Master row without a match
        {9, 3, 10, 13, 0},                        // a standard name no SK row carries
        {77, 3, 10, 13, 40},                      // no row: "Unknown Item" finds the SK row of that standard
        {77, 0, 10, 13, 0},                       // ... but only in a table that has one
        {2, 4, 10, 13, 0},   {2, -1, 10, 13, 0},  // selectors without a table
        {2, 0, 13, 10, 0},   {2, 0, 10, 10, 0},  {2, 0, 11, 13, 0},  // other game pairs
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdTranslateId(c.number, c.selector, c.source, c.target), c.expected)
            << c.number << "/" << c.selector << "/" << c.source << "/" << c.target;
}

TEST_F(StdTablesFixture, ActivationEntries) {
    char category[kStdActivationCategoryMin];
    // The marker word shows whether the lookup wrote to the buffer. It is set again before each
    // call, since a successful lookup replaces it.
    std::strcpy(category, "keep");
    EXPECT_EQ(StdActivationLookup(25, category), 2);
    EXPECT_STREQ(category, "Weapon");

    std::strcpy(category, "keep");
    // A missing index cell and a missing entry both return 0; only the category buffer tells them
    // apart.
    EXPECT_EQ(StdActivationLookup(40, category), 0);  // no index cell
    EXPECT_STREQ(category, "Misc");

    std::strcpy(category, "keep");
    EXPECT_EQ(StdActivationLookup(41, category), 17);  // no category cell: buffer untouched
    EXPECT_STREQ(category, "keep");

    std::strcpy(category, "keep");
    EXPECT_EQ(StdActivationLookup(999, category), 0);  // no entry
    EXPECT_STREQ(category, "keep");

    // The category is optional, and passing null must not disturb the index.
    EXPECT_EQ(StdActivationLookup(25, nullptr), 2);  // no buffer: index only
}

// The canary lies directly behind the buffer, so a copy that runs over the end changes one of its
// C characters.
TEST_F(StdTablesFixture, ActivationCategoryCopyIsBounded) {
    struct {
        char buffer[6];
        char canary[8];
    } g;
    std::memset(g.canary, 'C', sizeof(g.canary));
    // Six bytes hold "AVery" and the terminator; the index is returned in full although the word
    // is cut.
    EXPECT_EQ(StdActivationLookup(50, g.buffer, sizeof(g.buffer)), 3);
    EXPECT_STREQ(g.buffer, "AVery");
    // The length is given because the canary has no terminator of its own.
    EXPECT_EQ(std::string(g.canary, 8), "CCCCCCCC");

    struct {
        char buffer[kStdActivationCategoryMin];
        char canary[8];
    } h;
    std::memset(h.canary, 'C', sizeof(h.canary));
    // Without a size argument the function assumes kStdActivationCategoryMin bytes, so a caller
    // who omits it must supply at least that many. Here 15 characters and the terminator fit.
    StdActivationLookup(50, h.buffer);
    EXPECT_EQ(std::string(h.buffer), std::string("AVeryLongCategoryWordIndeed").substr(0, 15));
    EXPECT_EQ(std::string(h.canary, 8), "CCCCCCCC");
}

TEST_F(StdTablesFixture, ALongNameIsCutToTheResultBuffer) {
    const std::string longName(300, 'n');
    dir_.Write("qdl/std_miscs.csv", "#ID;DM;SK;STD-DM;STD-SK;STANDARD\n1;DM;;" + longName + ";;\n");
    // An explicit load reads the files again even though SetUp has already loaded them; otherwise
    // the new row would not be found.
    qdltest::Capture([] { StdTables_Load(); });
    // Of the 300 characters 127 are kept, which with the terminator makes 128 bytes.
    EXPECT_EQ(std::string(StdItemName(1, 10, 1)), longName.substr(0, 127));
}

TEST(StdTables, CategoryDisplayNames) {
    const char* names[] = {"Door",     "Teleporter", "Text",    "Actuator",  "Creature",      "Weapon",
                           "Clothing", "Scroll",     "Potion",  "Container", "Miscellaneous", "u11",
                           "u12",      "u13",        "Missile", "Cloud"};
    // The position in the array is the category number, so 5 is "Weapon" and 14 is "Missile". The
    // two checks below test the first number outside the range on either side.
    for (int c = 0; c < 16; ++c) EXPECT_STREQ(StdCategoryName(c), names[c]) << c;
    EXPECT_STREQ(StdCategoryName(-1), "");
    EXPECT_STREQ(StdCategoryName(16), "");
}

TEST(StdTables, CreatureSoundNames) {
    struct Case {
        int code;
        const char* expected;
    };
    // Gaps in the numbering, such as 8 and 16, give "Unknown", while 255 has a text of its own.
    // The code is compared whole: 397 has the low byte 141 but is not "Knocked", and -1 is not
    // taken for 255.
    const Case cases[] = {
        {0, "Walk"},
        {1, "Turn"},
        {2, "Get Hit ?"},
        {3, "Eat / Drink ?"},
        {4, "Jump"},
        {5, "Swing / Kick"},
        {6, "War Cry ?"},
        {7, "Attack"},
        {11, "Think"},
        {12, "Accept"},
        {13, "Refuse"},
        {14, "Spawn"},
        {17, "Die"},
        {18, "Brow / Yell / Call"},
        {141, "Knocked"},
        {255, "---"},
        {8, "Unknown"},
        {16, "Unknown"},
        {-1, "Unknown"},
        {256, "Unknown"},
        {141 + 256, "Unknown"},  // the whole signed code counts
    };
    for (const Case& c : cases) {
        char out[kDM2AnimNameMin];
        // The function returns the buffer it was given, so a caller can use the call directly as a
        // string.
        EXPECT_EQ(DM2_CreatureSoundName(c.code, out), out);
        EXPECT_STREQ(out, c.expected) << c.code;
    }
}

TEST(StdTables, AnimSequenceNamesUseTheLowByte) {
    struct Case {
        int code;
        const char* expected;
    };
    // Unlike the sound names, only the low byte counts: 0x12F becomes 0x2F, which is 47, -1
    // becomes 255, and 256 becomes 0, "Stand".
    const Case cases[] = {
        {0, "Stand"},
        {3, "Turn Right + Move 2a"},
        {17, "Spawn / Apparition / Still"},
        {19, "Death"},
        {28, "State 1 / Yell Call / Accept"},
        {32, "Think"},
        {47, "??Switch Button??"},
        {0x12F, "??Switch Button??"},
        {255, "---"},
        {-1, "---"},
        {5, "Unknown"},
        {18, "Unknown"},
        {256, "Stand"},
    };
    for (const Case& c : cases) {
        char out[kDM2AnimNameMin];
        EXPECT_EQ(DM2_AnimSequenceName(c.code, out), out);
        EXPECT_STREQ(out, c.expected) << c.code;
    }
}

// A null buffer or a size of 0 leaves no room even for a terminator, so the result is null and
// nothing is written. Callers that pass either must be ready for the null.
TEST(StdTables, AnimNamesRefuseABadBufferAndStayInsideTheirBound) {
    EXPECT_EQ(DM2_CreatureSoundName(141, nullptr), nullptr);
    EXPECT_EQ(DM2_AnimSequenceName(0, nullptr), nullptr);
    char zero[1] = {'z'};
    EXPECT_EQ(DM2_AnimSequenceName(0, zero, 0), nullptr);
    EXPECT_EQ(zero[0], 'z');
    struct {
        char buffer[5];
        char canary[8];
    } g;
    std::memset(g.canary, 'C', sizeof(g.canary));
    // Five bytes take "Stat" and the terminator, cut from "State 1 / Yell Call / Accept".
    EXPECT_EQ(DM2_AnimSequenceName(28, g.buffer, sizeof(g.buffer)), g.buffer);
    EXPECT_STREQ(g.buffer, "Stat");
    EXPECT_EQ(std::string(g.canary, 8), "CCCCCCCC");
}

TEST(StdTables, MissingFolderLeavesEveryLookupEmpty) {
    qdltest::TempDir dir;  // no qdl folder here
    // The tables are shared by the whole process, so this load must also clear whatever earlier
    // tests left in them, or the lookups below would still find names.
    qdltest::Captured loading = qdltest::Capture([] { StdTables_Load(); });
    // There are more failed opens than file names because some files are opened more than once;
    // the weapon table alone is tried four times. A change in how tables are shared between
    // lookups changes both counts, and the 17 in the thread test with them.
    EXPECT_EQ(qdltest::CountOf(loading.err, "Can't open file"), 17u) << loading.err;
    EXPECT_EQ(qdltest::CountOf(loading.err, "qdl/std_weapons.csv"), 4u);
    // A failed load still counts as loaded: later lookups return empty results and do not try the
    // files again, so this capture stays silent.
    qdltest::Captured later = qdltest::Capture([] {
        for (int category = 0; category < 16; ++category) {
            EXPECT_STREQ(StdItemName(0, category, 1), "");
            EXPECT_STREQ(StdItemName(1, category, 3), "");
        }
        for (int selector = 0; selector < 4; ++selector) EXPECT_EQ(StdTranslateId(0, selector, 10, 13), 0);
        char category[kStdActivationCategoryMin] = "keep";
        EXPECT_EQ(StdActivationLookup(25, category), 0);
        EXPECT_STREQ(category, "keep");
    });
    EXPECT_EQ(later.err, "");
}

// The first lookup of a process loads the tables once, even when several
// threads ask at the same moment. Runs in a fresh process of its own.
TEST(StdTablesDeathTest, FirstLookupsLoadOnceAcrossThreads) {
    // This style starts the test program anew for the child, which therefore has no tables loaded
    // yet. A plain fork would inherit those of earlier tests, and no first load would happen.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code. It is 0 only if all eight threads together caused
    // exactly 17 open errors, the number for a single load, and a further lookup caused none. A
    // second load would bring the count to 34.
    EXPECT_EXIT(
        {
            qdltest::TempDir dir;
            std::string err = qdltest::Capture([] {
                                  std::vector<std::thread> threads;
                                  for (int i = 0; i < 8; ++i)
                                      threads.emplace_back([i] {
                                          // Odd threads ask for a name and even ones for a
                                          // translation, so two different entry points compete for
                                          // the first load.
                                          if (i % 2)
                                              StdItemName(i, 5, 1);
                                          else
                                              StdTranslateId(i, 0, 10, 13);
                                      });
                                  // Joining inside the capture makes sure every message is
                                  // collected, and a std::thread destroyed while still joinable
                                  // would end the process.
                                  for (std::thread& t : threads) t.join();
                              }).err;
            int first = int(qdltest::CountOf(err, "Can't open file"));
            std::string again = qdltest::Capture([] { StdActivationLookup(1, nullptr); }).err;
            _exit(first == 17 && again.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The authored tables of the runtime folder, copied into a working folder.
class AuthoredTables : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kStdFiles) dir_.Write(std::string("qdl/") + name, Source(name));
        dir_.Write("qdl/DM_ActivationList.csv", Source("DM_ActivationList.csv"));
        qdltest::Captured cap = qdltest::Capture([] { StdTables_Load(); });
        // Any message during loading, such as a table that cannot be opened, fails here and keeps
        // the test body from running on incomplete tables.
        ASSERT_EQ(cap.err, "");
    }
    // Reads from the source tree by its full prefix, because the tests work in a temporary folder.
    // Binary mode keeps line endings as they are. A file that cannot be opened yields an empty
    // string, not an error.
    static std::string Source(const std::string& name) {
        std::ifstream in(std::string(QDL_SOURCE_DIR) + "/runtime/qdl/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    qdltest::TempDir dir_;
};

TEST_F(AuthoredTables, KnownObjectNames) {
    struct Case {
        int number, category, kind;
        const char* expected;
    };
    // For several tables both ends are checked: creature 26, weapon 45 and potion 20 have names,
    // while 27, 46 and 21 have none. Categories 14 and 15 answer from the weapon table, as in the
    // fixture.
    const Case cases[] = {
        {0, 0, 1, "Iron Grate"},
        {3, 0, 1, "Force Field"},
        {9, 0, 3, "Demon Gate"},
        {1, 3, 1, "Something"},
        {4, 3, 1, "Item Eater"},
        {18, 3, 1, "The End"},
        {127, 3, 1, "Champion Portrait"},
        {0, 4, 1, "Scorpion"},
        {2, 4, 1, "Giggler"},
        {14, 4, 1, "Jawa"},
        {26, 4, 1, "Grey Lord"},
        {0, 4, 3, "Thorn Demon"},
        {13, 4, 3, "Giggler"},
        {23, 4, 3, "Lord Dragoth"},
        {49, 4, 3, "Attack Minion"},
        {87, 4, 3, "Evil Attack Minion"},
        {0, 5, 1, "Eye of Time"},
        {2, 5, 1, "Torch"},
        {8, 5, 1, "Dagger"},
        {45, 5, 1, "The Firestaff Powered"},
        {0, 6, 1, "Cape"},
        {24, 6, 1, "Crown of Nerra"},
        {57, 6, 1, "Halter"},
        {0, 8, 1, "Mon Potion"},
        {15, 8, 1, "Water Flask"},
        {20, 8, 1, "Empty Flask"},
        {0, 9, 1, "Chest"},
        {0, 10, 1, "Compass"},
        {39, 10, 1, "Moonstone"},
        {52, 10, 1, "Bones"},
        {0, 14, 1, "Eye of Time"},
        {0, 15, 1, "Eye of Time"},
        {27, 4, 1, ""},
        {46, 5, 1, ""},
        {21, 8, 1, ""},
        {0, 7, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(StdItemName(c.number, c.category, c.kind), c.expected)
            << c.number << "/" << c.category << "/" << c.kind;
}

TEST_F(AuthoredTables, CreaturesOfTheSameNameTranslate) {
    struct Case {
        int dm, sk;
    };
    // Creature 0 is "Scorpion" in the first game and "Thorn Demon" in the second, so its 0 means
    // that no counterpart was found, not that it maps to creature 0.
    const Case cases[] = {{2, 13}, {8, 73}, {10, 38}, {12, 65}, {0, 0}, {24, 0}};
    for (const Case& c : cases) EXPECT_EQ(StdTranslateId(c.dm, 0, 10, 13), c.sk) << c.dm;
}

TEST_F(AuthoredTables, ActivationListCoversEveryDungeonMasterObject) {
    struct Case {
        int id, index;
        const char* category;
    };
    // Ids run through the categories in blocks, and the index is the distance from the block's
    // first id. Weapons start at 23, so id 25 gives 2 and id 68 gives 45; clothing starts at 69,
    // so 126 gives 57.
    const Case cases[] = {
        {0, 0, "Scroll"},      {1, 0, "Container"}, {2, 0, "Potion"},   {22, 20, "Potion"},
        {23, 0, "Weapon"},     {25, 2, "Weapon"},   {68, 45, "Weapon"}, {69, 0, "Clothing"},
        {126, 57, "Clothing"}, {127, 0, "Misc"},    {179, 52, "Misc"},
    };
    for (const Case& c : cases) {
        char category[kStdActivationCategoryMin] = "";
        EXPECT_EQ(StdActivationLookup(c.id, category), c.index) << c.id;
        EXPECT_STREQ(category, c.category) << c.id;
    }
    char category[kStdActivationCategoryMin] = "none";
    // 180 is the first id after the list: the index is 0 and the buffer keeps its text.
    EXPECT_EQ(StdActivationLookup(180, category), 0);
    EXPECT_STREQ(category, "none");
}

// Every authored std row carries a decimal number and exactly one game mark,
// and no number repeats within a game, so that a lookup cannot pick the
// wrong row.
TEST_F(AuthoredTables, RowsAreWellFormed) {
    for (const char* name : kStdFiles) {
        std::istringstream in(Source(name));
        std::string line;
        // Also catches a missing file, since Source returns an empty string for one.
        ASSERT_TRUE(std::getline(in, line)) << name;
        EXPECT_EQ(line, "#ID;DM;SK;STD-DM;STD-SK;STANDARD") << name;
        std::vector<std::string> seen;
        int rows = 0;
        while (std::getline(in, line)) {
            ++rows;
            std::vector<std::string> cells;
            std::string cell;
            std::istringstream ls(line);
            while (std::getline(ls, cell, ';')) cells.push_back(cell);
            // Splitting yields no cell after a final separator, so "2;DM;;Torch;;" gives five
            // cells, not six. The assertion stops the test before a short row is indexed.
            ASSERT_GE(cells.size(), 4u) << name << ": " << line;
            // Needed beside the digit check, because all_of is true for an empty cell.
            EXPECT_FALSE(cells[0].empty()) << name << ": " << line;
            // Signs are refused too, so "+3" or "-4" could not stand in an authored table,
            // although the lookup itself handles negative keys.
            EXPECT_TRUE(std::all_of(cells[0].begin(), cells[0].end(), ::isdigit)) << name << ": " << line;
            const bool dm = cells[1] == "DM", sk = cells[2] == "SK";
            // Fails both when a row carries no mark and when it carries two.
            EXPECT_NE(dm, sk) << name << ": " << line;
            // The game is part of the key, so number 2 may occur once as "DM:2" and once as
            // "SK:2".
            const std::string key = (dm ? "DM:" : "SK:") + cells[0];
            EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0) << name << ": " << line;
            seen.push_back(key);
            // The name must stand in the column of the row's own game: cell 3 for DM, cell 4 for
            // SK.
            EXPECT_FALSE(cells[dm ? 3 : 4].empty()) << name << ": " << line;
        }
        // A table with nothing but its header line would otherwise pass unnoticed.
        EXPECT_GT(rows, 0) << name;
    }
}

}  // namespace
