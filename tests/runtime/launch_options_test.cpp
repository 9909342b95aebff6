// The launch's options: the window words, the engine words with "-ini",
// the vrkg.ini keys, the start position the service takes from the
// dungeon's start word, the data set and the launch, and the creature
// tables the launch reads last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/runtime/vrk_options.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "support/test_support.h"

namespace {

// Owns the words and hands them out the way main gets them. The pointers are taken only after the
// vector is complete, because a short string may keep its text inside itself and would leave a
// stale pointer if it moved. No null follows the last pointer, and word 0 is an ordinary word
// rather than a program name.
struct Argv {
    std::vector<std::string> words;
    std::vector<char*> pointers;
    explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
        for (std::string& s : words) pointers.push_back(s.data());
    }
    int argc() const { return int(pointers.size()); }
    char** argv() { return pointers.data(); }
};

TEST(LaunchOptions, WindowWordsAreReadFromEveryWord) {
    Argv a({"-ps", "x", "-fullscreen", "-noaudio"});
    VRKWindowOptions o = VRK_ReadWindowOptions(a.argc(), a.argv());
    EXPECT_EQ(o.bPureServer, 1);
    EXPECT_EQ(o.bFullScreen, 1);
    EXPECT_EQ(o.bAudioEnabled, 0);
    Argv none({"start", "vrk"});
    o = VRK_ReadWindowOptions(none.argc(), none.argv());
    EXPECT_EQ(o.bPureServer + o.bFullScreen, 0);
    EXPECT_EQ(o.bAudioEnabled, 1);
}

TEST(LaunchOptions, EngineWordsSetTheFlagsAndLaterWordsWin) {
    // A bare -client is client 0 and -client2 is client 1, one less than the word says. A -host
    // after it sets the number back to -1, which is why {-client2, -host} and {-host, -client}
    // differ.
    struct Case {
        std::vector<std::string> words;
        int pureServer, host, client, clientNumber, cpu, noNet;
        const char* ini;
    } cases[] = {
        {{}, 0, 0, 0, -1, 0, 0, "vrkg.ini"},
        {{"-host", "-client"}, 0, 1, 1, 0, 0, 0, "vrkg.ini"},
        {{"-client2", "-host"}, 0, 1, 1, -1, 0, 0, "vrkg.ini"},
        {{"-pureserver", "-cpu", "-nonet", "-client2"}, 1, 0, 1, 1, 1, 1, "vrkg.ini"},
        {{"-ps", "-ini", "my.ini"}, 1, 0, 0, -1, 0, 0, "my.ini"},
        {{"-ini"}, 0, 0, 0, -1, 0, 0, "vrkg.ini"},
        {{"-ini", "-host"}, 0, 1, 0, -1, 0, 0, "vrkg.ini"},  // a word beginning with '-' is no file
        {{"-ini", std::string(200, 'a')}, 0, 0, 0, -1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words[0] + " ...");
        Argv a(c.words);
        VRKEngine engine;
        // Filled with the default first, since the name stays as it is unless a usable word
        // follows -ini.
        char ini[kVRKIniPathSize] = "vrkg.ini";
        VRK_ReadEngineOptions(&engine, a.argc(), a.argv(), ini);
        EXPECT_EQ(engine.bPureServer, c.pureServer);
        EXPECT_EQ(engine.bHost, c.host);
        EXPECT_EQ(engine.bClient, c.client);
        EXPECT_EQ(engine.iClientNumber, c.clientNumber);
        EXPECT_EQ(engine.bCpu, c.cpu);
        EXPECT_EQ(engine.bNoNet, c.noNet);
        // A null ini marks the overlong name: of its 200 characters 127 are kept, which with the
        // closing zero fill 128 bytes.
        if (c.ini != nullptr)
            EXPECT_STREQ(ini, c.ini);
        else
            EXPECT_EQ(std::string(ini), std::string(127, 'a'));
    }
}

TEST(LaunchOptions, IniKeysOnAnyLineTheLaterWins) {
    struct Case {
        std::string text;
        const char* dungeon;
        int dataSet;
    } cases[] = {
        {"dungeon=a.dat\nmode=master\n", "a.dat", -1},
        {"mode=lore\n", "", -1},
        {"mode=bloodwych\nmode=chaos\n", "", 5},
        {"mode=beholder\r\ndungeon=b.dat\r\ndungeon=c.dat\r\n", "c.dat", 3},
        {"mode=nonsense\ndungeon=\n", "", -1},
        // A line longer than 64 bytes comes in 64-byte pieces, each a line.
        {std::string(64, 'x') + "mode=bloodwych\n", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        qdltest::TempDir dir;
        dir.Write("t.ini", c.text);
        // New settings for each file, so nothing carries over from the one before; a data set of
        // -1 is also what they start with, as the missing-file test shows.
        VRKIniSettings s;
        ASSERT_TRUE(VRK_ReadIniFile("t.ini", &s));
        EXPECT_STREQ(s.szDungeon, c.dungeon);
        EXPECT_EQ(s.iDataSet, c.dataSet);
    }
    VRKIniSettings s;
    // These lines are applied one after another to the same settings, so each key has to leave the
    // others alone; the start row is never given and stays at -1.
    VRK_ApplyIniLine("screen=800x600", &s);
    VRK_ApplyIniLine("startx=7", &s);
    VRK_ApplyIniLine("startm=2", &s);
    EXPECT_EQ(s.iScreenWidth, 800);
    EXPECT_EQ(s.iStartX, 7);
    EXPECT_EQ(s.iStartY, -1);
    EXPECT_EQ(s.iStartMap, 2);
    VRK_ApplyIniLine(("dungeon=" + std::string(100, 'd')).c_str(), &s);
    EXPECT_EQ(std::string(s.szDungeon), std::string(63, 'd'));
}

TEST(LaunchOptions, AMissingIniFileIsSaidAndChangesNothing) {
    qdltest::TempDir dir;
    VRKIniSettings s;
    auto out = qdltest::Capture([&] { EXPECT_FALSE(VRK_ReadIniFile("none.ini", &s)); });
    EXPECT_NE((out.out + out.err).find("Can't open file none.ini"), std::string::npos);
    EXPECT_EQ(s.iDataSet, -1);
    EXPECT_STREQ(s.szDungeon, "");
}

TEST(ServiceStart, StartPositionFromTheWordTheDataSetAndTheLaunch) {
    // The word packs x from bit 0, y from bit 5, the heading in quarter turns from bit 10 and the
    // map from bit 12. The third case holds 4, 6, 3 and 1 and starts at (5, 7), each coordinate
    // one more than its field, facing 270 on map 1.
    struct Case {
        uint16_t word;
        int dataSet, startX, startY, startMap;
        int x, y, map;
        float heading;
    } cases[] = {
        {0x0000, 2, -1, -1, -1, 1, 1, 0, 0.0f},
        {0x3000, 2, -1, -1, -1, 1, 1, 3, 0.0f},
        {uint16_t(4 | (6 << 5) | (3 << 10) | (1 << 12)), 2, -1, -1, -1, 5, 7, 1, 270.0f},
        {0x3000, 2, 2, 4, 0, 2, 4, 0, 0.0f},                   // the launch's values replace
        {uint16_t(2 << 10), -1, -1, -1, -1, 9, 5, 0, 180.0f},  // the data set's fixed start
        {0x0000, 1, -1, -1, -1, 23, 19, 4, 0.0f},
        {0x0000, 5, 2, 28, 3, 2, 28, 3, 0.0f},
        {0x0000, 0, 2, -1, -1, 2, 5, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.word << " set " << c.dataSet);
        // A launch value of -1 means not given, and each value replaces its own part alone: with
        // set 0 and startX 2, x comes from the launch while y 5 and map 0 stay.
        const VRKStartPosition s = VRK_ResolveStart(c.word, c.dataSet, c.startX, c.startY, c.startMap);
        EXPECT_EQ(s.iX, c.x);
        EXPECT_EQ(s.iY, c.y);
        EXPECT_EQ(s.iMap, c.map);
        EXPECT_FLOAT_EQ(s.fHeading, c.heading);
    }
}

}  // namespace

namespace {

TEST(CreatureTables, RowsFromTheSecondOnSetHitPointsAndClassAndBadIdsAreSaid) {
    qdltest::TempDir dir;
    dir.Write("vrkdata/master/creatures.csv",
              "DM_ID;PACKAGE;HP_BASE;HP_RAND;MOVE_SPEED;CLASS\n"
              "3;Master;1;1;1;first\n"  // the first data row is never read
              "2;Master;40;12;3;beast\n"
              "128;Master;5;5;5;nowhere\n"
              "-4;Master;5;5;5;nowhere\n"
              "1;Skullkeep;70;8;2;golem\n"
              "0;Other;9;9;9;skipped\n");
    ResetCreatureDefs();
    // Copied as a string after the reset, so the load cannot change it. It also serves as the
    // expected class of (0, 0), which the row with the unknown package must leave as it was.
    const std::string untouched = GetCreatureDef(3, 0)->szClass;
    auto out = qdltest::Capture([] { VRKEngine_LoadCreatureTables(); });
    EXPECT_TRUE(
        qdltest::InOrder(out.out, {"Loading creatures TABLE INFOS ...\n", "Loading creatures SPECIFIC INFO ...\n"}));
    EXPECT_EQ(GetCreatureDef(3, 0)->szClass, untouched);
    EXPECT_EQ(GetCreatureDef(2, 0)->iHitPointsBase, 40);
    EXPECT_EQ(GetCreatureDef(2, 0)->iHitPointsRandom, 12);
    EXPECT_STREQ(GetCreatureDef(2, 0)->szClass, "beast");
    // The second argument is the package: rows of Master go to 0, those of Skullkeep to 1.
    EXPECT_STREQ(GetCreatureDef(1, 1)->szClass, "golem");
    EXPECT_EQ(GetCreatureDef(0, 0)->szClass, untouched);
    const std::string said = out.out + out.err;
    EXPECT_NE(said.find("creature id 128 is outside 0..127"), std::string::npos) << said;
    EXPECT_NE(said.find("creature id -4 is outside 0..127"), std::string::npos) << said;
    // The table is shared by the process, so the loaded values are cleared for the tests that
    // follow.
    ResetCreatureDefs();
}

}  // namespace
