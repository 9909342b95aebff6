// Every command of the real binary says how its work ended: the archive,
// animation and program-file words end with "done." or "failed." (and the
// reason), damaged dungeons are refused by the editor's loads as by the
// dumps, a level reader looks for the next level without a word but
// reports a level file of the wrong size, the help's SCRIPT word runs a
// script, repeated errors are counted, bytes of a damaged file reach the
// log escaped, and the command line of quandrel and of the demo generator
// name what is missing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/fixtures/eob_level_files.h"
#include "support/test_support.h"

namespace {

using eobfix::InCps;
using eobfix::InfBuilder;
using eobfix::Maze;
using qdltest::CountOf;
using qdltest::InOrder;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

RunResult RunScript(const TempDir& dir, const std::string& script) { return qdltest::RunScriptIn(dir, script); }

// The archive words, the animation words and the program-file words on the
// demo files of the runtime folder: each case's lines, what stdout shows in
// order, and the exit code of the -soff run.
TEST(TruthfulCommands, ArchiveAnimationAndProgramWordsEndWithDoneOrFailed) {
    struct Case {
        const char* what;
        const char* lines;
        std::vector<std::string> out;
        int exitCode;
        const char* absent;  // never in the output
    };
    const Case cases[] = {
        {"a merge archive made, merged, flushed and written",
         "create gdat2 output/m.dat\nmerge gdat2 gamedata/dm2sk/pc/graphics.dat\nflush gdat2 category 7\nend gdat2\n",
         {"Creating archive output/m.dat ... done.\n", "Merging gamedata/dm2sk/pc/graphics.dat ... done.\n",
          "Flushing category 7 ... done.\n", "Writing archive output/m.dat ... done.\n"},
         0,
         nullptr},
        {"a merge of a missing file", "create gdat2 output/m.dat\nmerge gdat2 none.dat\nend gdat2\n",
         {"Merging none.dat ... ", "failed.\n", "Writing archive output/m.dat ... ", "failed.\n"}, 1, nullptr},
        {"merge and flush without create gdat2", "merge gdat2 gamedata/dm2sk/pc/graphics.dat\nflush gdat2 category 3\n",
         {"failed.\n", "failed.\n"}, 1, "... done."},
        {"end gdat2 without an archive", "end gdat2\n",
         {"Archive mode off; no archive was started with create gdat2, none written ... done.\n"}, 0, nullptr},
        {"unmerge without its words", "unmerge gdat2\n", {"failed.\n"}, 1, "Unmerging"},
        {"unmerge of category 15",
         "unmerge gdat2 gamedata/dm2sk/pc/graphics.dat output/u.dat cat15\n",
         {"Unmerging output/u.dat from gamedata/dm2sk/pc/graphics.dat CAT = 15 TYPE = -1\n", "done.\n"},
         0,
         nullptr},
        {"unmerge of a missing archive", "unmerge gdat2 none.dat output/u.dat cat15\n", {"failed.\n"}, 1, "... done."},
        {"a fastbuild", "fastbuild gdat2 b.script output/b.dat\n", {"Building output/b.dat from b.script ... done.\n"}, 0,
         nullptr},
        {"a fastbuild with a failing line", "fastbuild gdat2 bad.script output/b.dat\n",
         {"Building output/b.dat from bad.script ... ", "failed.\n"}, 1, nullptr},
        {"a fastbuild without its script", "fastbuild gdat2 none.script output/b.dat\n", {"failed.\n"}, 1, "... done."},
        {"an export", "export gdat2 gamedata/dm2sk/pc/graphics.dat output/x\n",
         {"Exporting gamedata/dm2sk/pc/graphics.dat into output/x ... done.\n"}, 0, nullptr},
        {"an export of a missing archive", "export gdat2 none.dat output/x\n",
         {"Exporting none.dat into output/x ... failed.\n"}, 1, nullptr},
        {"the animation words",
         "create anm2\ntemplate anm2 static\nsave anm2 a\n",
         {"Creating animation tables ... done.\n", "Animation template static ... done.\n",
          "Saving animation tables a ... done.\n"},
         0,
         nullptr},
        {"an unknown template and a save without a builder", "save anm2 a\ncreate anm2\ntemplate anm2 moving\n",
         {"Saving animation tables a ... ", "failed.\n", "Animation template moving ... ", "failed.\n"}, 1, nullptr},
        {"the program file read, exported and written",
         "use skull_exe gamedata/dm2sk/pc/skull.exe\nexport csv spell output/s.csv\nend skull_exe output/new.exe\n",
         {"Loading program file gamedata/dm2sk/pc/skull.exe ... done.\n",
          "Exporting the spell table to output/s.csv ... done.\n", "Writing program file output/new.exe ... done.\n"},
         0,
         nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.CopyRuntime();
        dir.Write("b.script", "add entry category 1 index 0 type b16 internal 0 0 0 value 5\n");
        dir.Write("bad.script", "add entry category 1 index 0 type image internal 0 0 0 value nothere\n");
        RunResult r = RunScript(dir, c.lines);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.out << r.err;
        EXPECT_TRUE(InOrder(r.out, c.out)) << c.what << "\n" << r.err;
        if (c.absent) {
            EXPECT_EQ((r.out + r.err).find(c.absent), std::string::npos) << c.what << "\n" << r.out;
        }
    }
}

TEST(TruthfulCommands, UnmergeWithoutItsWordsGivesItsUsage) {
    TempDir dir;
    RunResult r = RunScript(dir, "unmerge gdat2\nunmerge gdat2 in.dat\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(CountOf(r.err, "WARNING:Usage: unmerge gdat2 <source> <output> [static|dynamic] [catN|cat?|text]\n"), 2u)
        << r.err;
    EXPECT_EQ(r.out.find("Unmerging  from"), std::string::npos) << r.out;
}

// Dungeon files that cannot be read whole: "open map" and a scripted
// "quickload dungeon" refuse them as "dump dungeon" does. No editor view
// is made, so no map report replaces the good one.
TEST(TruthfulCommands, DamagedDungeonsOpenNoEditorAndWriteNoReport) {
    struct Case {
        const char* what;
        const char* file;
        size_t keep;  // bytes of the demo file kept; 0: an empty file
        const char* console;
        const char* script;
    };
    const Case cases[] = {
        {"dm1 cut short", "gamedata/dm1/pc/pcdm_master.dat", 300, "open map dm1\nquit\n", nullptr},
        {"dm1 empty", "gamedata/dm1/pc/pcdm_master.dat", 0, "open map dm1\nquit\n", nullptr},
        {"dm2 cut short", "gamedata/dm2sk/pc/pcsk_skullkeep.dat", 100, "open map dm2\nquit\n", nullptr},
        {"a scripted quickload", "gamedata/dm1/pc/pcdm_master.dat", 300, nullptr,
         "use quandrel\nquickload dungeon gamedata/dm1/pc/pcdm_master.dat dm\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.CopyRuntime();
        const std::vector<unsigned char> whole = dir.ReadBytes(c.file);
        ASSERT_GT(whole.size(), c.keep);
        dir.Write(c.file, std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(c.keep)));
        dir.Write("output/pcdm_master.rep", "the good report");
        dir.Write("output/pcsk_skullkeep.rep", "the good report");
        RunResult r = c.console ? RunQuandrel({}, c.console, dir.Path()) : RunScript(dir, c.script);
        if (c.script) {
            EXPECT_EQ(r.exitCode, 1) << c.what;
        }
        const std::string warning = std::string(c.file) + " could not be read whole; nothing is made from it.";
        EXPECT_NE(r.err.find(warning), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_TRUE(InOrder(r.out, {"Quick loading ", "failed.\n"})) << c.what;
        EXPECT_EQ(r.out.find("Report done."), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_EQ(dir.Read("output/pcdm_master.rep"), "the good report") << c.what;
        EXPECT_EQ(dir.Read("output/pcsk_skullkeep.rep"), "the good report") << c.what;
    }
}

TEST(TruthfulCommands, OpenMapWithoutAKnownNameSaysSo) {
    TempDir dir;
    dir.CopyRuntime();
    RunResult r = RunQuandrel({}, "open map\nopen map zork\nquit\n", dir.Path());
    EXPECT_NE(r.err.find("WARNING:open map: a dungeon name is needed (dm1, csb, dm2, eob1, eob2, lol); no dungeon"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("WARNING:open map: \"zork\" is no dungeon name (dm1, csb, dm2, eob1, eob2, lol); no dungeon"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("Quick loading"), std::string::npos);
    // In a -soff script the line fails.
    r = RunScript(dir, "open map zork\n");
    EXPECT_EQ(r.exitCode, 1);
}

// "modify ai" names an unknown field, flag, attack or spell and refuses a
// value that is no number or does not fit its field, with the range; a
// refused line changes nothing, not even the current creature.
TEST(TruthfulCommands, ModifyAiRefusesUnknownNamesAndValuesThatDoNotFit) {
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"modify ai 5 nosuchfield 3", "\"nosuchfield\" is no creature field (hp, armor, str, poison, binchar00"},
        {"modify ai 5 binchar36 9", "\"binchar36\" is no creature field"},
        {"modify ai 5 flag nosuchflag true", "\"nosuchflag\" is no flag name (ghost, flying, invisible,"},
        {"modify ai 5 attack bite", "\"bite\" is no attack name (attack1, attack2, push, knock, steal)"},
        {"modify ai 5 spell nova", "\"nova\" is no spell name (fireball,"},
        {"modify ai 5 hp abc", "hp takes a number up to 65535 (below 1 stores 1); \"abc\" is refused"},
        {"modify ai 5 hp 99999", "hp takes a number up to 65535 (below 1 stores 1); \"99999\" is refused"},
        {"modify ai 5 armor 256", "armor takes a number up to 255 (below 10 stores 10); \"256\" is refused"},
        {"modify ai 5 str 300", "str takes a number from 0 to 255; \"300\" is refused"},
        {"modify ai 5 poison -1", "poison takes a number from 0 to 255; \"-1\" is refused"},
        {"modify ai 5 binchar03 0x1G", "binchar03 takes a number from 0 to 255; \"0x1G\" is refused"},
    };
    TempDir dir;
    dir.CopyRuntime();
    const std::vector<unsigned char> program = dir.ReadBytes("gamedata/dm2sk/pc/skull.exe");
    for (const Case& c : cases) {
        RunResult r = RunScript(dir, std::string("use skull_exe gamedata/dm2sk/pc/skull.exe\n") + c.line +
                                         "\nend skull_exe output/new.exe\n");
        EXPECT_EQ(r.exitCode, 1) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(std::string("WARNING:modify ai: ") + c.said), std::string::npos) << c.line << "\n"
                                                                                               << r.err;
        EXPECT_NE(r.err.find("nothing changed."), std::string::npos) << c.line;
        EXPECT_EQ(dir.ReadBytes("output/new.exe"), program) << c.line;
    }

    // The floors stay; a refused "++" leaves the current creature where it was.
    RunResult r = RunScript(dir,
                            "use skull_exe gamedata/dm2sk/pc/skull.exe\nmodify ai 3 hp -7\nmodify ai 4 hp 0\n"
                            "modify ai 6 armor 3\nmodify ai 3 str 1\nmodify ai ++ str abc\nmodify ai .. str 9\n"
                            "end skull_exe output/new.exe\n");
    const std::vector<unsigned char> edited = dir.ReadBytes("output/new.exe");
    ASSERT_EQ(edited.size(), program.size()) << r.err;
    auto at = [](int creature, int byte) { return static_cast<size_t>(468856 + 36 * creature + byte); };
    EXPECT_EQ(edited[at(3, 4)], 1);
    EXPECT_EQ(edited[at(3, 5)], 0);
    EXPECT_EQ(edited[at(4, 4)], 1);
    EXPECT_EQ(edited[at(6, 2)], 10);
    EXPECT_EQ(edited[at(3, 6)], 9);
    EXPECT_EQ(edited[at(4, 6)], program[at(4, 6)]);
}

TEST(TruthfulCommands, ExportCsvOfAnUnknownTableWritesTheCreaturesAndSaysSo) {
    TempDir dir;
    dir.CopyRuntime();
    RunResult r = RunScript(dir, "use skull_exe gamedata/dm2sk/pc/skull.exe\nexport csv nosuchtable output/t.csv\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.Read("output/t.csv").rfind("AI NAME;", 0), 0u);
    EXPECT_NE(r.err.find("WARNING:export csv: \"nosuchtable\" is no table name (ai, rune, spell); the creature table "
                         "was written."),
              std::string::npos)
        << r.err;
}

// After a failed "use skull_exe" every later line on the program file
// fails with one line that names the cause.
TEST(TruthfulCommands, WithoutAProgramFileEachLineNamesTheCause) {
    TempDir dir;
    dir.CopyRuntime();
    RunResult r = RunScript(dir,
                            "use skull_exe skull.exe\nmodify ai 5 hp 120\nmodify ai ** flag flying true\n"
                            "export csv ai output/ai.csv\nend skull_exe output/new.exe\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(CountOf(r.err, "ERROR:modify ai: no program file is in use; nothing changed.\n"), 2u) << r.err;
    EXPECT_EQ(CountOf(r.err, "no program file is in use"), 4u) << r.err;
    EXPECT_EQ(r.err.find("creature record"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.Exists("output/ai.csv"));
    EXPECT_FALSE(dir.Exists("output/new.exe"));
}

// The README's example on the runtime folder's stand-in program file.
TEST(TruthfulCommands, TheReadmeProgramFileExampleRuns) {
    TempDir dir;
    dir.CopyRuntime();
    RunResult r = RunScript(dir,
                            "use skull_exe gamedata/dm2sk/pc/skull.exe\nmodify ai 5 hp 120\n"
                            "modify ai ** flag flying true\nexport csv ai output/ai.csv\n"
                            "export csv spell output/spells.csv\nend skull_exe skull_new.exe\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("Can't"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("failed."), std::string::npos) << r.out;
    const std::vector<unsigned char> program = dir.ReadBytes("gamedata/dm2sk/pc/skull.exe");
    EXPECT_EQ(program.size(), 485154u);
    const std::vector<unsigned char> edited = dir.ReadBytes("skull_new.exe");
    ASSERT_EQ(edited.size(), program.size());
    EXPECT_EQ(edited[468856 + 36 * 5 + 4], 120);
    // 62 creature rows and 34 spell rows under their headers.
    EXPECT_EQ(CountOf(dir.Read("output/ai.csv"), "\n"), 63u);
    const std::string spells = dir.Read("output/spells.csv");
    EXPECT_EQ(CountOf(spells, "\n"), 35u);
    EXPECT_NE(spells.find("16;Fireball;___;FUL;IR;___;"), std::string::npos) << spells;
}

TEST(TruthfulCommands, AnArchiveBuildSaysWhereItsCreatureEntriesAreListed) {
    TempDir dir;
    dir.CopyRuntime();
    dir.Write("b.script", "modify ai 3 hp 40\n");
    RunResult r = RunScript(dir, "fastbuild gdat2 b.script output/b.dat\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CountOf(r.out, "add entry category 25 "), 9144u);
    EXPECT_TRUE(InOrder(r.out, {"add entry category 25 index 253 type b16 internal 35",
                                "9144 creature entries of this build are listed in output/dump_last.script.\n",
                                "Building output/b.dat from b.script ... done.\n"}));
}

// The Eye of the Beholder and Lands of Lore readers: the level after the
// last is looked for without a word, a missing first level is reported,
// and a level file longer or shorter than its format says so.
TEST(TruthfulCommands, LevelReadersProbeQuietlyAndReportWrongSizes) {
    TempDir dir;
    Maze maze(32, 32);
    maze.Set(1, 1, {0, 0, 0, 0});
    dir.Write("ok/level1.maz", maze.File());
    RunResult r = RunScript(dir, "dump dungeon ok/level1.maz eob\nconvert dungeon ok/level1.maz out/e.dat eob1 dm2\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("level2.maz"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("level1.maz"), std::string::npos) << r.err;

    dir.Write("lol/level1.cmz.maz", maze.File());
    dir.Write("lol/level1.ini", eobfix::LolScript({"level1.cmz", "KEEP"}));
    r = RunScript(dir, "dump dungeon lol/level1.cmz.maz lol\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("level2.cmz.maz"), std::string::npos) << r.err;

    r = RunScript(dir, "dump dungeon none/level1.maz eob\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Can't open file none/level1.maz"), std::string::npos) << r.err;

    for (size_t size : {4103u, 204102u, 4101u}) {
        std::vector<unsigned char> file = maze.File();
        file.resize(size, 0);
        dir.Write("odd/level1.maz", file);
        r = RunScript(dir, "dump dungeon odd/level1.maz eob\n");
        const bool longer = size > 4102;
        if (longer) {
            EXPECT_NE(r.err.find("Maze file odd/level1.maz does not have the size of its format: " +
                                 std::to_string(size) + " bytes, where a header and 32 x 32 tiles of 4 bytes make "
                                                        "4102"),
                      std::string::npos)
                << size << "\n"
                << r.err;
        } else {
            EXPECT_NE(r.err.find("Maze file odd/level1.maz is truncated"), std::string::npos) << r.err;
        }
    }
}

// A level script with 20 bad decoration commands and an ESC sequence in
// its maze name: the error is counted, the name is logged escaped.
TEST(TruthfulCommands, RepeatedErrorsAreCountedAndFileBytesLoggedEscaped) {
    TempDir dir;
    dir.Write("lv/level1.maz", Maze(32, 32).File());
    InfBuilder script;
    script.Names("\x1b[31mred", "brick", "pal", "kobold", "leech");
    for (int i = 0; i < 20; ++i) script.Decoration({0x42});
    dir.Write("lv/level1.inf", InCps(script.File()));
    RunResult r = RunScript(dir, "dump dungeon lv/level1.maz eob\n");
    EXPECT_EQ(CountOf(r.err, "ERROR:Bad decoration command"), 3u) << r.err;
    EXPECT_NE(r.out.find("... (17 more)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MAZE = \\x1B[31mred\n"), std::string::npos) << r.out;
    EXPECT_EQ((r.out + r.err).find('\x1b'), std::string::npos);
}

// The Lua export writes the clothing table's copy only into a "test"
// folder that is there, and says nothing without one.
TEST(TruthfulCommands, TheClothingCopyGoesSilentlyIntoAnExistingTestFolder) {
    for (bool folder : {false, true}) {
        TempDir dir;
        dir.CopyRuntime();
        if (folder) dir.Write("test/keep", "");
        RunResult r = RunScript(dir, "convert dungeon gamedata/dm1/pc/pcdm_master.dat out/d.lua dm1 dsb\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("DSB_Clothes"), std::string::npos) << r.err;
        EXPECT_EQ(dir.Exists("test/DSB_Clothes.csv"), folder);
        EXPECT_EQ(dir.Exists("test"), folder);
    }
}

// The help's "SCRIPT <scriptname>" runs the named script, at the console
// and in a script, as "run script" does.
TEST(TruthfulCommands, TheHelpsScriptWordRunsAScript) {
    TempDir dir;
    dir.CopyRuntime();
    dir.Write("d.script", "version\n");
    dir.Write("bad.script", "nosuchcommand\n");
    RunResult r = RunQuandrel({}, "script d.script\nSCRIPT d.script\nscript\nquit\n", dir.Path());
    EXPECT_EQ(r.out.find("Unknown command or variable."), std::string::npos) << r.out;
    EXPECT_EQ(CountOf(r.out, "Running L2 script d.script ..."), 2u) << r.out;
    EXPECT_NE(r.err.find("WARNING:Usage: script <scriptname>"), std::string::npos) << r.err;
    r = RunScript(dir, "script d.script\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = RunScript(dir, "script bad.script\n");
    EXPECT_EQ(r.exitCode, 1);
}

TEST(TruthfulCommands, TheExtractorNamesTheMissingOption) {
    TempDir dir;
    dir.CopyRuntime();
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"-m", "dm2x", "-fin", "gamedata/dm2sk/pc/graphics.dat"}, "-dout <folder>"},
        {{"-m", "dm2x", "-dout", "output/x"}, "-fin <file>"},
    };
    for (const Case& c : cases) {
        RunResult r = RunQuandrel(c.args, "", dir.Path());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(InOrder(r.err, {"ERROR:Bad arguments.\n", c.named})) << r.err;
    }
}

// The demo generator takes an argument that starts with '-' as an option:
// it prints its usage and writes nothing.
TEST(TruthfulCommands, TheDemoGeneratorTakesNoOptionForAFolder) {
    TempDir dir;
    struct Case {
        const char* arg;
        int exitCode;
    };
    for (const Case& c : {Case{"--help", 0}, Case{"-x", 2}}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(QDL_ASSETGEN, QDL_ASSETGEN, c.arg, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.arg;
        EXPECT_FALSE(dir.Exists(c.arg)) << c.arg;
    }
}

}  // namespace
