// "open map", "use quandrel" and "quickload dungeon" of the real binary
// without a display, on the demo dungeons of the runtime folder: the
// console road of "open map dm1" and a dump, the game words, and the
// quandrel mode that quick loading needs.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

using qdltest::InOrder;
using qdltest::RunQuandrel;
using qdltest::TempDir;

TEST(OpenMap, ConsoleOpensDm1ThenDumpsAndEndsCleanly) {
    TempDir dir;
    dir.CopyRuntime();
    auto r = RunQuandrel({}, "open map dm1\ndump dungeon gamedata/dm1/pc/pcdm_master.dat dm\nquit\n", dir.Path());
    const std::string all = r.out + r.err;
    EXPECT_EQ(r.exitCode, 0) << all;
    EXPECT_TRUE(InOrder(
        r.out, {"VRK:>Ready Master.", "Quick loading gamedata/dm1/pc/pcdm_master.dat as dungeon.\n",
                "Making dump from dungeon gamedata/dm1/pc/pcdm_master.dat ... done.", "Cleaning up ... ", "done.\n"}));
    // Without a display the window is refused and the run goes on.
    EXPECT_NE(all.find("GFX Service can't start."), std::string::npos) << all;
    EXPECT_TRUE(dir.Exists("output/debug_pcdm_master.dump"));
    const std::string dump = dir.Read("output/debug_pcdm_master.dump");
    EXPECT_FALSE(dump.empty());
    // The quick load's redraw drew the editor once: the map report exists.
    ASSERT_TRUE(dir.Exists("output/pcdm_master.rep")) << all;
    EXPECT_FALSE(dir.Read("output/pcdm_master.rep").empty());
    EXPECT_EQ(qdltest::CountOf(r.out, "Quick loading"), 1u);
}

TEST(OpenMap, GameWordsChooseTheStandardDungeons) {
    struct Case {
        const char* game;
        const char* line;  // null: nothing is loaded
    };
    const Case cases[] = {
        {"dm2", "Quick loading gamedata/dm2sk/pc/pcsk_skullkeep.dat as dungeon."},
        {"csb", "Quick loading gamedata/dm1/pc/pcdm_chaos.dat as dungeon."},
        {"eob1", "Quick loading gamedata/eob1/am/level1.maz as dungeon."},
        {"lol", "Quick loading gamedata/lol1toc/pc/level1.cmz.maz as dungeon."},
        {"zork", nullptr},
        {"DM1", nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.CopyRuntime();
        auto r = RunQuandrel({}, std::string("open map ") + c.game + "\nquit\n", dir.Path());
        EXPECT_EQ(r.exitCode, 0) << c.game << "\n" << r.out << r.err;
        if (c.line != nullptr)
            EXPECT_NE(r.out.find(c.line), std::string::npos) << c.game << "\n" << r.out;
        else
            EXPECT_EQ(r.out.find("Quick loading"), std::string::npos) << c.game << "\n" << r.out;
        // A game without a file, or no game, never ends the session.
        EXPECT_NE(r.out.find("Cleaning up ... "), std::string::npos) << c.game;
    }
}

TEST(OpenMap, QuickloadNeedsQuandrelMode) {
    TempDir dir;
    dir.CopyRuntime();
    // At the console the mode is off: nothing is loaded.
    auto typed = RunQuandrel({}, "quickload dungeon gamedata/dm1/pc/pcdm_master.dat dm\nquit\n", dir.Path());
    EXPECT_EQ(typed.out.find("Quick loading"), std::string::npos) << typed.out;

    // In a script after "use quandrel" it loads; after "end quandrel" not.
    dir.Write("q.script",
              "use quandrel\n"
              "quickload dungeon gamedata/dm2sk/pc/pcsk_skullkeep.dat sk\n"
              "end quandrel\n"
              "quickload dungeon gamedata/dm1/pc/pcdm_master.dat dm\n");
    auto scripted = RunQuandrel({"-soff", "-sin", "q.script"}, "", dir.Path());
    // The refused quickload is a failed line of the -soff run.
    EXPECT_EQ(scripted.exitCode, 1) << scripted.out << scripted.err;
    EXPECT_NE(scripted.err.find("quickload dungeon: only after \"use quandrel\""), std::string::npos);
    EXPECT_EQ(qdltest::CountOf(scripted.out, "Quick loading"), 1u) << scripted.out;
    EXPECT_NE(scripted.out.find("Quick loading gamedata/dm2sk/pc/pcsk_skullkeep.dat as dungeon."), std::string::npos);
}

TEST(OpenMap, MissingFileAndOverlongPathAreRefused) {
    TempDir dir;
    dir.CopyRuntime();
    const std::string longPath = "gamedata/" + std::string(100, 'x') + ".dat";
    dir.Write("q.script", "use quandrel\nquickload dungeon nothing/here.dat dm\nquickload dungeon " + longPath +
                              " sk\nquickload dungeon gamedata/dm1/pc/pcdm_master.dat dm\n");
    auto r = RunQuandrel({"-soff", "-sin", "q.script"}, "", dir.Path());
    // The two refused loads are failed lines of the -soff run.
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("Can't open file nothing/here.dat"), std::string::npos) << r.err;
    // At most 63 characters of the path are kept.
    EXPECT_NE(r.out.find("Quick loading " + longPath.substr(0, 63) + " as dungeon.\n"), std::string::npos) << r.out;
    EXPECT_TRUE(InOrder(r.out, {"Quick loading nothing/here.dat as dungeon.\n", "failed.\n", "Quick loading gamedata/x",
                                "failed.\n", "Quick loading gamedata/dm1/pc/pcdm_master.dat as dungeon.\n", "done.\n"}));
}

}  // namespace
