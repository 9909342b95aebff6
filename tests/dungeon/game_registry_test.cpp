// Game registry: names by id, default dungeon paths and data-file paths, the
// standard dungeon files, the game ids of the game words and the category
// names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dungeon/game_registry.h"
#include "support/test_support.h"

namespace {

// One row of the default path table. The rows are filled by position, so the first three fields
// must keep the argument order of GameDataPath.
struct PathCase {
    uint32_t game, platform, version;
    const char* expected;
};

// For games 10, 11 and 13 the path is folder, platform name, then platform name, prefix and
// version name run together: {10, 3, 2} gives "dm1", "pc" and "pcdm_prison.dat". Games 31 and 34
// name the file by version alone and have their own extensions, "level1.maz" and "level1.cmz".
TEST(GameRegistry, DefaultDungeonPathsOfTheLauncher) {
    const PathCase cases[] = {
        {10, 3, 0, "gamedata\\dm1\\pc\\pcdm_master.dat"},
        {10, 3, 2, "gamedata\\dm1\\pc\\pcdm_prison.dat"},
        {10, 3, 3, "gamedata\\dm1\\pc\\pcdm_chaos.dat"},
        {13, 3, 4, "gamedata\\dm2sk\\pc\\pcsk_skullkeep.dat"},
        {34, 3, 19, "gamedata\\lol1toc\\pc\\level1.cmz"},
        {11, 3, 3, "gamedata\\dm1csb\\pc\\pccsb_chaos.dat"},
        {31, 2, 16, "gamedata\\eob1\\am\\level1.maz"},
        // Unknown platform and version still build a path from the fallbacks.
        {10, 99, 99, "gamedata\\dm1\\system\\systemdm_mapname.dat"},
        {13, 18, 19, "gamedata\\dm2sk\\qdl\\qdlsk_level1.dat"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(std::string(GameDataPath(c.game, c.platform, c.version)), c.expected)
            << c.game << "/" << c.platform << "/" << c.version;
}

// Having a folder name does not imply having a default dungeon: 12, 20, 21, 32, 33, 90, 91, 92 and
// 100 are named in FolderAndPrefixByGameId but give an empty path here. 0, 14 and 4000000000 stand
// for unknown ids, the last one too large for a signed 32-bit value. Platform 19 and version 20
// are the first numbers past their name tables.
TEST(GameRegistry, GamesWithoutADefaultDungeonGiveAnEmptyPath) {
    for (uint32_t game : {12u, 20u, 21u, 32u, 33u, 90u, 91u, 92u, 100u, 0u, 14u, 4000000000u})
        for (uint32_t platform : {0u, 3u, 19u})
            for (uint32_t version : {0u, 4u, 20u}) EXPECT_STREQ(GameDataPath(game, platform, version), "") << game;
    // A following path of a real game is not disturbed by the empty ones.
    EXPECT_STREQ(GameDataPath(10, 0, 1), "gamedata\\dm1\\st\\stdm_kid.dat");
}

// Ids 31, 32 and 33 share the prefix "eob" and differ only by folder, so a prefix alone does not
// identify a game. Ids outside the table, such as 0, 35 and 101, get the placeholder words
// "gamepath" and "prefix" instead of an empty string.
TEST(GameRegistry, FolderAndPrefixByGameId) {
    struct Case {
        uint32_t id;
        const char* folder;
        const char* prefix;
    };
    const Case cases[] = {
        {10, "dm1", "dm"},
        {11, "dm1csb", "csb"},
        {12, "dm1tq", "tq"},
        {13, "dm2sk", "sk"},
        {20, "bw", "bw"},
        {21, "bc", "bc"},
        {31, "eob1", "eob"},
        {32, "eob2ldm", "eob"},
        {33, "eob3amd", "eob"},
        {34, "lol1toc", "lol1toc"},
        {90, "csbwin", "csbwin"},
        {91, "rtc", "rtc"},
        {92, "dsb", "dsb"},
        {100, "log", "log"},
        {0, "gamepath", "prefix"},
        {35, "gamepath", "prefix"},
        {101, "gamepath", "prefix"},
    };
    for (const Case& c : cases) {
        // Both buffers start as "x", so a function that returned the right name without filling
        // the caller's buffer would fail the second check of its pair.
        char folder[kGameFolderNameMin] = "x";
        char prefix[kGamePrefixMin] = "x";
        EXPECT_STREQ(GameFolderName(c.id, folder), c.folder) << c.id;
        EXPECT_STREQ(folder, c.folder) << c.id;
        EXPECT_STREQ(GamePrefix(c.id, prefix), c.prefix) << c.id;
        EXPECT_STREQ(prefix, c.prefix) << c.id;
    }
}

// The position of a name in each array is its id, so a name inserted in the middle would shift
// every id after it.
TEST(GameRegistry, PlatformAndVersionNames) {
    const char* platforms[] = {"st",  "aII", "am",     "pc",     "x68000", "9801", "9821", "fmt", "snes", "tgfx",
                               "mac", "psv", "megacd", "saturn", "csbwin", "rtc",  "dsb",  "log", "qdl"};
    for (uint32_t i = 0; i < 19; ++i) {
        char out[kPlatformNameMin];
        EXPECT_STREQ(PlatformName(i, out), platforms[i]) << i;
        EXPECT_STREQ(out, platforms[i]) << i;
    }
    // With a null buffer the name comes back through the return value only. 19 is the first id
    // past the table, and 0xFFFFFFFF is what -1 becomes as a uint32_t.
    EXPECT_STREQ(PlatformName(19, nullptr), "system");
    EXPECT_STREQ(PlatformName(0xFFFFFFFFu, nullptr), "system");

    // Versions 16 and 19 are both "level1", so a version name cannot be turned back into a single
    // id.
    const char* versions[] = {"master", "kid",    "prison", "chaos",    "skullkeep",   "demo",  "beta",
                              "tq",     "aktuba", "t2",     "t3",       "t4",          "t5",    "t6",
                              "t7",     "nexus",  "level1", "darkmoon", "mythdrannor", "level1"};
    for (uint32_t i = 0; i < 20; ++i) {
        char out[kVersionNameMin];
        EXPECT_STREQ(VersionName(i, out), versions[i]) << i;
        EXPECT_STREQ(out, versions[i]) << i;
    }
    EXPECT_STREQ(VersionName(20, nullptr), "mapname");
}

TEST(GameRegistry, CopiesStayInsideTheDocumentedBufferSizes) {
    // Canaries right after each minimal buffer must survive the longest names.
    struct Guarded {
        // Arrays of char need no alignment padding, so the canary starts at the byte right after
        // the buffer.
        char buffer[kVersionNameMin];
        char canary[8];
    } g;
    std::memset(g.canary, 'C', sizeof(g.canary));
    VersionName(18, g.buffer);  // "mythdrannor" fills the 12 bytes exactly
    EXPECT_STREQ(g.buffer, "mythdrannor");
    // The canary has no terminator, hence the explicit length of 8. Even a lone terminator written
    // one byte too far would replace the first 'C' and break the comparison.
    EXPECT_EQ(std::string(g.canary, 8), "CCCCCCCC");
    struct GuardedPrefix {
        char buffer[kGamePrefixMin];
        char canary[8];
    } p;
    std::memset(p.canary, 'C', sizeof(p.canary));
    GamePrefix(34, p.buffer);  // "lol1toc"
    EXPECT_STREQ(p.buffer, "lol1toc");
    EXPECT_EQ(std::string(p.canary, 8), "CCCCCCCC");
}

// Results returned for a null buffer live in storage that the next such call of the same function
// overwrites: after the call for 13, the pointer obtained for 10 reads "dm2sk" as well. A caller
// that needs two names at once has to copy the first or pass its own buffers.
TEST(GameRegistry, EachFunctionReusesItsOwnResultBuffer) {
    const char* first = GameFolderName(10, nullptr);
    const char* second = GameFolderName(13, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "dm2sk");
    // Other functions keep their own buffers.
    const char* prefix = GamePrefix(31, nullptr);
    // These three results are dropped on purpose. The calls are there to overwrite "eob" or
    // "dm2sk" if any storage were shared; GameDataPath(10, 3, 0) in particular builds a path
    // containing "dm1" and "dm".
    PlatformName(3, nullptr);
    VersionName(4, nullptr);
    GameDataPath(10, 3, 0);
    EXPECT_STREQ(prefix, "eob");
    EXPECT_STREQ(second, "dm2sk");
}

// The first argument is a table index here, not a game id: 0 is "dm1", 3 is "dm2sk", 4 is "eob1"
// and 7 is "lol1toc". A null suffix adds nothing, while an empty one still adds its underscore, as
// in "qdleob_maz_.dat".
TEST(GameRegistry, DataFilePathsByTableIndex) {
    struct Case {
        uint32_t game, platform, kind;
        const char* suffix;
        const char* expected;
    };
    const Case cases[] = {
        {3, 3, 0, nullptr, "gamedata\\dm2sk\\pc\\pcsk_graphics.dat"},
        {0, 3, 1, "x", "gamedata\\dm1\\pc\\pcdm_songlist_x.dat"},
        {0, 3, 2, nullptr, "gamedata\\dm1\\pc\\pcdm_dat.dat"},
        {7, 0, 5, nullptr, "gamedata\\lol1toc\\st\\stlol_inf.dat"},  // index 7 prefix "lol"
        {4, 18, 3, "", "gamedata\\eob1\\qdl\\qdleob_maz_.dat"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GameFilePath(c.game, c.platform, c.kind, c.suffix), c.expected) << c.expected;
}

// 8, 19 and 6 are the first values past the game, platform and kind tables. A refused call returns
// an empty string, never null, and names the function on the error output.
TEST(GameRegistry, DataFilePathRefusesIndexesOutsideItsTables) {
    struct Case {
        uint32_t game, platform, kind;
    };
    const Case cases[] = {{8, 3, 0}, {0, 19, 0}, {0, 3, 6}, {0xFFFFFFFFu, 0, 0}, {0, 0, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        qdltest::Captured cap =
            qdltest::Capture([&] { EXPECT_STREQ(GameFilePath(c.game, c.platform, c.kind, nullptr), ""); });
        EXPECT_NE(cap.err.find("GameFilePath"), std::string::npos) << cap.err;
    }
}

// A suffix that is too long is shortened, not refused, so two suffixes with the same first 30
// characters lead to the same path.
TEST(GameRegistry, DataFilePathCutsALongSuffix) {
    std::string suffix(200, 's');
    std::string path = GameFilePath(0, 3, 0, suffix.c_str());
    // "_" plus at most 30 suffix characters, then the extension.
    EXPECT_EQ(path, "gamedata\\dm1\\pc\\pcdm_graphics_" + std::string(30, 's') + ".dat");
}

// The argument is signed, so the range has to be checked at both ends: -1 as well as 16 gives
// "Invalid".
TEST(GameRegistry, ThingCategoryNames) {
    const char* expected[16] = {
        "Door",       "Teleporter", "Text/Actuator", "Actuator",        "Creature/Object", "Weapon",
        "Clothing",   "Scroll",     "Potion",        "Chest/Container", "Miscellaneous",   "Database11",
        "Database12", "Database13", "Missile",       "Cloud",
    };
    for (int i = 0; i < 16; ++i) EXPECT_STREQ(ThingCategoryName(i), expected[i]) << i;
    EXPECT_STREQ(ThingCategoryName(16), "Invalid");
    EXPECT_STREQ(ThingCategoryName(-1), "Invalid");
}

// These names are not interchangeable with those of GameDataPath: number 3 is "pcdm_chaos.dat" in
// the dm1csb folder, whereas GameDataPath(11, 3, 3) gives "pccsb_chaos.dat" there.
TEST(GameRegistry, StandardDungeonPaths) {
    struct Case {
        int which;
        const char* path;
    };
    const Case cases[] = {
        {1, "gamedata\\dm1\\pc\\pcdm_master.dat"},
        {2, "gamedata\\dm1csb\\pc\\pcdm_prison.dat"},
        {3, "gamedata\\dm1csb\\pc\\pcdm_chaos.dat"},
        {4, "gamedata\\dm2sk\\pc\\pcsk_skullkeep.dat"},
        {0, ""},
        {5, ""},
        {-3, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(StandardDungeonPath(c.which), c.path) << c.which;
    // An unknown number after a known one yields the cleared buffer.
    StandardDungeonPath(4);
    EXPECT_STREQ(StandardDungeonPath(9), "");
}

// A word must match exactly, including its case; anything else falls back to 10. "SK" therefore
// gives 10 and not 13, "eob1" does not match "eob", and "rtc" gives 10 although id 91 carries that
// name as its folder.
TEST(GameRegistry, GameTypeFromName) {
    struct Case {
        const char* word;
        int id;
    };
    const Case cases[] = {
        {"dm", 10}, {"sk", 13}, {"eob", 31},  {"lol", 34}, {"bw", 20},
        {"DM", 10}, {"SK", 10}, {"eob1", 10}, {"", 10},    {"rtc", 10},
    };
    for (const Case& c : cases) EXPECT_EQ(GameTypeFromName(c.word), c.id) << c.word;
    EXPECT_EQ(GameTypeFromName(nullptr), 10);
}

}  // namespace
