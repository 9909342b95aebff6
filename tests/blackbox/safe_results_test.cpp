// What the real binary does when a save, a read or a command fails: the file
// that was there stays byte for byte, no empty or partial file appears, the
// reason is said in the system's words, "failed." stands where "done." would,
// repeated lines stay few, and the exit code tells the run failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "support/dungeon/dungeon_builder.h"
#include "support/test_support.h"

namespace {

using qdlfix::Bytes;
using qdlfix::FixMap;
using qdlfix::Fixture;
using qdlfix::ThingOf;
using qdlfix::TileByte;
using qdltest::CountOf;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

// Runs the binary on dungeons built in memory, some of them damaged, and judges it by its exit
// code, its two output streams and the bytes left on disk. A test fills a TempDir, passes script
// text to RunScript and reads the resulting files back. Database sizes are taken straight from a
// dungeon's header: 16 little-endian words from offset 12, so database c is counted at 12 + 2 * c
// and the table ends at 44. Where a test runs several scripts in one folder, a later one may need
// a file the earlier one saved, so their order matters.
constexpr uint16_t kEnd = 0xFFFE;

RunResult RunScript(const TempDir& dir, const std::string& script) {
    dir.Write("s.script", script);
    return RunQuandrel({"-soff", "-sin", "s.script"}, "", dir.Path());
}

// Files under the folder that are empty or look like a save's temporary.
std::vector<std::string> EmptyOrTemporaryFiles(const TempDir& dir) {
    // Collects bare file names without their folders, so that a failed comparison with the empty
    // list prints what was left behind.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        // Folders have to be skipped before the size is asked for, since file_size() may throw on
        // anything that is not a regular file.
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (entry.file_size() == 0 || name.find(".tmp") != std::string::npos) found.push_back(name);
    }
    return found;
}

// Lines the script printed: standard output between the script's start and
// end lines, and standard error without the start-up's library probes.
size_t Lines(const RunResult& r) {
    const size_t from = r.out.find("Running L1 script");
    const size_t to = r.out.find("Ending L1 script");
    // Without both markers there is no script section to count. The size of the whole output is
    // returned instead, normally far above the limits of 20 and 30, so the callers' checks fail
    // rather than pass on a run that never got going.
    if (from == std::string::npos || to == std::string::npos) return r.out.size();
    // Each library probe is taken to add two lines to standard error. For example, 3 line ends in
    // the script section and 5 in standard error with two probes give 3 + 5 - 2 * 2 = 4. The
    // arithmetic is unsigned, so a probe that printed fewer lines could wrap the result to a huge
    // number.
    return CountOf(r.out.substr(from, to - from), "\n") + CountOf(r.err, "\n") -
           2 * CountOf(r.err, "ProbeDynamicLibrary");
}

// Resizes maps 0 to 70 to 32 x 32 each, 71 * 1024 = 72,704 squares in total, which the first case
// below expects the save to refuse.
std::string Modify71Maps() {
    std::string lines;
    for (int m = 0; m < 71; ++m) lines += "modify map m=" + std::to_string(m) + " x=32 y=32\n";
    return lines;
}

// Each case ends in a command that must fail while a file with known content stands at or near its
// target. The content is compared before and after, so both an overwritten and a truncated file
// are caught.
TEST(SafeSaves, AFailedSaveLeavesTheOldFileAndSaysWhy) {
    const Bytes dm1 = qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true);
    const Bytes dm2 = qdlfix::BuildDungeon(qdlfix::SmallDm2Dungeon(), false, true);
    // The built dungeon has to be at least 120 bytes long for this range to be valid. The cut lies
    // behind the 44 bytes that hold the header counts, so the counts are readable but the data
    // after them breaks off.
    const Bytes truncated(dm1.begin(), dm1.begin() + 120);
    const std::string precious = "the good old content\n";
    // The file in "kept" must be one that the loop below writes, because its bytes are read before
    // the run. It is not always the target: for /dev/full it is the dungeon that was loaded.
    struct Case {
        const char* what;
        std::string script;
        const char* kept;  // the file that must stay as it was
        const char* said;  // in standard error
    };
    // The reasons "Is a directory", "Not a directory", "No space left on device" and "Permission
    // denied" are the Linux texts for the error codes. /dev/full can be opened but refuses written
    // data, so that case covers a failure that comes after a successful open.
    const Case cases[] = {
        {"map data too large for the file", "load dng2 output/victim.dat\n" + Modify71Maps() + "save dng2\n",
         "output/victim.dat", "does not fit the file"},
        {"conversion of a damaged file", "convert dungeon short.dat output/keep.dat dm1 dm2\n", "output/keep.dat",
         "could not be read whole"},
        {"dump of a missing file", "dump dungeon missingdir/pcdm_master.dat dm\n", "output/debug_pcdm_master.dump",
         "Can't open file missingdir/pcdm_master.dat"},
        {"a folder as the target", "use dng2 dm2.dat\nend dng2 output\n", "output/keep.dat",
         "Can't save file output: Is a directory"},
        {"a file as a folder of the target", "use dng2 dm2.dat\nend dng2 output/keep.dat/x.dat\n", "output/keep.dat",
         "Can't save file output/keep.dat/x.dat: Not a directory"},
        {"a full device", "load dng2 dm2.dat\nsave dng2 /dev/full\n", "dm2.dat",
         "Can't save file /dev/full: No space left on device"},
        {"a read-only file", "load dng2 dm2.dat\nsave dng2 readonly.dat\n", "readonly.dat",
         "Can't save file readonly.dat: Permission denied"},
        {"a folder as the target of convert", "convert dungeon dm1.dat output dm1 dm2\n", "output/keep.dat",
         "Can't save file output: Is a directory"},
        {"a dump into an output that is a plain file", "dump dungeon dm1.dat dm\n", "plain/output", "Not a directory"},
        {"transcoding a missing file", "transcode_act dungeon none.dat dm output/keep.dat\n", "output/keep.dat",
         "Can't open file none.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the leftovers of one failure from being blamed on the
        // next.
        TempDir dir;
        dir.Write("dm1.dat", dm1);
        dir.Write("dm2.dat", dm2);
        dir.Write("short.dat", truncated);
        dir.Write("output/victim.dat", dm2);
        dir.Write("output/keep.dat", precious);
        dir.Write("output/debug_pcdm_master.dump", precious);
        dir.Write("readonly.dat", dm2);
        // Permission bits do not hold back root, so the read-only case counts on the tests running
        // as an ordinary user.
        ASSERT_EQ(0, chmod((dir.Path() + "/readonly.dat").c_str(), 0444));
        dir.Write("plain/output", precious);
        const std::vector<unsigned char> before = dir.ReadBytes(c.kept);
        // The plain-file case runs in the folder whose "output" is a file.
        RunResult r = std::string(c.kept) == "plain/output"
                          ? (dir.Write("plain/dm1.dat", dm1), dir.Write("plain/s.script", c.script),
                             RunQuandrel({"-soff", "-sin", "s.script"}, "", dir.Path() + "/plain"))
                          : RunScript(dir, c.script);
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_TRUE(dir.ReadBytes(c.kept) == before);
        EXPECT_NE(std::string::npos, r.err.find(c.said)) << r.err;
        // Every file written above has content, so an empty one can only come from the run. The
        // scan starts at the top folder and thus covers "plain" too.
        EXPECT_EQ(std::vector<std::string>{}, EmptyOrTemporaryFiles(dir));
        // An earlier line of the script may rightly end in "done.", so only one directly before
        // the "Ending" line, which belongs to the last command, counts as a false success.
        EXPECT_EQ(std::string::npos, r.out.find("done.\n"
                                                "Ending"))
            << r.out;
    }
}

// Here the target does not exist beforehand, so the test can demand that a failed read creates
// nothing at all. In the load, edit and use cases the later save has nothing valid to write and
// must not produce an out.dat either.
TEST(HonestResults, ReadsThatFailAreNeverDone) {
    struct Case {
        const char* what;
        const char* script;
        const char* notMade;
    };
    const Case cases[] = {
        {"dump of an empty file", "dump dungeon empty.dat dm\n", "output/debug_empty.dump"},
        {"dump of a damaged file", "dump dungeon short.dat dm\n", "output/debug_short.dump"},
        {"load and save of an empty file", "load dng2 empty.dat\nsave dng2 out.dat\n", "out.dat"},
        {"edit of an empty file", "load dng2 empty.dat\nmodify map m=0 x=4 y=4\nsave dng2 out.dat\n", "out.dat"},
        {"use and end of an empty file", "use dng2 empty.dat\nend dng2 out.dat\n", "out.dat"},
        {"convert of a missing file", "convert dungeon none.dat out.dat dm1 dm2\n", "out.dat"},
        {"convert of an empty file", "convert dungeon empty.dat out.dat dm1 dm2\n", "out.dat"},
    };
    const Bytes dm1 = qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("empty.dat", "");
        dir.Write("short.dat", Bytes(dm1.begin(), dm1.begin() + 120));
        RunResult r = RunScript(dir, c.script);
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_FALSE(dir.Exists(c.notMade));
        EXPECT_EQ(std::string::npos, r.out.find("done.\nEnding L1")) << r.out;
        // Only scripts that start with dump or convert are held to the word "failed." on standard
        // output. The load and use cases are judged by the exit code and the absent file alone.
        if (std::string(c.script).find("dump") == 0 || std::string(c.script).find("convert") == 0) {
            EXPECT_NE(std::string::npos, r.out.find("failed.\n")) << r.out;
        }
    }
}

// 255 maps of 2 x 2 squares whose every square starts a chain of two
// weapons that point at each other.
Fixture LoopingMaps() {
    Fixture f;
    // A record's number is its position in the vector, so the first weapon is 0 and links to 1,
    // and the next one links back to 0. Following the chain gives 0, 1, 0, 1 without end.
    f.records[5].push_back({qdlfix::W(ThingOf(5, 1)), qdlfix::W(0x0001)});
    f.records[5].push_back({qdlfix::W(ThingOf(5, 0)), qdlfix::W(0x0002)});
    // 255 maps with 4 squares each give 1020 chain starts, the number the warning in
    // RepeatedLinesAreCounted must name. Changing the map count or size changes that text.
    for (int m = 0; m < 255; ++m) {
        FixMap map;
        map.width = 2;
        map.height = 2;
        map.Fill(TileByte(1));
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y) map.firsts[{x, y}] = ThingOf(5, 0);
        f.maps.push_back(map);
    }
    return f;
}

TEST(HonestResults, RepeatedLinesAreCounted) {
    TempDir dir;
    dir.CopyRuntime();
    dir.Write("loops.dat", qdlfix::BuildDungeon(LoopingMaps(), false, true));
    const Bytes small = qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true);
    dir.Write("short.dat", Bytes(small.begin(), small.begin() + 200));
    RunResult r = RunScript(dir, "convert dungeon loops.dat out.dat dm1 dm2\n");
    // With 1020 looping chains, one line per chain would break this limit many times over. The
    // checks below want one warning with the total, at most three samples of the repeated line and
    // a closing " more)" line for the rest.
    EXPECT_LT(Lines(r), 30u) << r.out << r.err;
    EXPECT_EQ(1u, CountOf(r.err, "WARNING:Damaged dungeon: 1020 chains of things loop back on themselves.")) << r.err;
    EXPECT_LE(CountOf(r.out, "having > 256 items!"), 3u);
    EXPECT_NE(std::string::npos, r.out.find(" more)\n")) << r.out;

    // Reuses the folder, though not the result of the first run. A file cut at 200 bytes makes
    // many reads hit the end, and those lines are held to the same limit of three.
    RunResult cut = RunScript(dir, "dump dungeon short.dat dm\n");
    EXPECT_LE(CountOf(cut.out, "EOF! (+"), 3u) << cut.out;
    EXPECT_LT(Lines(cut), 20u) << cut.out << cut.err;
    EXPECT_NE(std::string::npos, cut.out.find("failed.\n")) << cut.out << cut.err;
}

TEST(HonestResults, DamagedDungeonsWarnOncePerKindAndDumpsMarkDamagedReferences) {
    Fixture f;
    FixMap map;
    map.width = 4;
    map.height = 4;
    map.Fill(TileByte(1));
    // The first word of a record is its link to the next thing, and kEnd closes the chain. This is
    // the only weapon, so the references to 1000 and 999 below both lie beyond a count of 1.
    f.records[5].push_back({qdlfix::W(kEnd), qdlfix::W(0x0001)});
    map.firsts[{0, 0}] = ThingOf(5, 1000);  // a weapon the database does not hold
    map.firsts[{0, 1}] = ThingOf(5, 999);
    // A chest holding itself.
    f.records[9].push_back({qdlfix::W(kEnd), qdlfix::W(ThingOf(9, 0)), qdlfix::W(0), qdlfix::W(0)});
    // The chest's own link ends at once; the loop is in its second word, its contents, which names
    // the chest itself. That makes it a container holding itself and not a looping chain on the
    // square.
    map.firsts[{1, 1}] = ThingOf(9, 0);
    f.maps = {map};
    Bytes bytes = qdlfix::BuildDungeon(f, false, true);
    // The last two bytes of the file are the checksum, so this changes the stored sum and leaves
    // the dungeon data as built. XOR with a nonzero value is sure to alter the byte.
    bytes.back() ^= 0x5A;  // the checksum no longer matches
    TempDir dir;
    dir.Write("damaged.dat", bytes);
    RunResult r = RunScript(dir, "dump dungeon damaged.dat dm\n");
    // Damage that can be reported does not fail the run: the dump is still written and the exit
    // code stays 0, unlike for the cut files above.
    EXPECT_EQ(0, r.exitCode) << r.err;
    for (const char* line : {"WARNING:Damaged dungeon: 2 references to records beyond their database's count.",
                             "WARNING:Damaged dungeon: 1 containers hold themselves.",
                             "WARNING:Damaged dungeon: the checksum does not match the data."})
        EXPECT_EQ(1u, CountOf(r.err, line)) << line << "\n" << r.err;
    const std::string dump = dir.Read("output/debug_damaged.dump");
    EXPECT_NE(std::string::npos, dump.find("[05|#id=1000]@(m=00,x=00,y=00) DAMAGED REFERENCE (database holds 1)"))
        << dump.substr(0, 400) << r.err;
    EXPECT_NE(std::string::npos, dump.find("[05|#id=0999]@(m=00,x=00,y=01) DAMAGED REFERENCE"));
}

TEST(HonestResults, TranscodeActWorksOnTheDemoDungeon) {
    TempDir dir;
    dir.CopyRuntime();
    const Bytes before = dir.ReadBytes("gamedata/dm1/pc/pcdm_master.dat");
    // The second line dumps the file the first one wrote, which proves that the result can be read
    // again and not merely that it exists.
    RunResult r = RunScript(dir,
                            "transcode_act dungeon gamedata/dm1/pc/pcdm_master.dat dm output/tr.dat\n"
                            "dump dungeon output/tr.dat dm\n");
    EXPECT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_TRUE(qdltest::InOrder(
        r.out, {"Transcoding actuators of dungeon gamedata/dm1/pc/pcdm_master.dat ... ", "done.\n", "Making dump"}));
    EXPECT_NE(std::string::npos, r.out.find("Making dump from dungeon output/tr.dat ... done.\n")) << r.out;
    const Bytes after = dir.ReadBytes("output/tr.dat");
    // The lambda below reads header words up to offset 43, so a shorter file has to stop the test
    // here.
    ASSERT_GT(after.size(), 44u);
    // The actuators moved from database 3 to database 11.
    auto count = [](const Bytes& b, int c) { return qdlfix::GetLE16(b, 12 + 2 * size_t(c)); };
    EXPECT_GT(count(before, 3), 0);
    EXPECT_EQ(0, count(after, 3));
    // Equality also shows that database 11 was empty at first and that no actuator was lost. The
    // words compared are at 12 + 6 = 18 and 12 + 22 = 34.
    EXPECT_EQ(count(before, 3), count(after, 11));

    // Once database 11 holds them, a second move is refused cleanly.
    RunResult again = RunScript(dir, "transcode_act dungeon output/tr.dat dm output/tr2.dat\n");
    EXPECT_EQ(1, again.exitCode);
    EXPECT_NE(std::string::npos, again.err.find("database 11 of output/tr.dat already holds things")) << again.err;
    EXPECT_FALSE(dir.Exists("output/tr2.dat"));
}

TEST(HonestResults, EditsThatCannotLandAreRefused) {
    TempDir dir;
    // The item commands work on a loaded dungeon.
    std::string fill = "create dng2 full.dat\nmodify map m=0 x=32 y=32\nsave dng2\nload dng2 full.dat\n";
    // Spreads the items one to a square, row by row: item 33 goes to x=1, y=1, and the last, 1021,
    // to x=29, y=31. Square (31,31) stays free, so the extra item after the loop can only be
    // refused because the database is full.
    for (int i = 0; i < 1022; ++i)
        fill += "add item clothe @(0," + std::to_string(i % 32) + "," + std::to_string(i / 32) + ") id=1\n";
    fill += "add item clothe @(0,31,31) id=1\nsave dng2\n";
    RunResult full = RunScript(dir, fill);
    EXPECT_EQ(1, full.exitCode) << full.out.substr(0, 3000) << full.err.substr(0, 3000);
    EXPECT_EQ(1u, CountOf(full.err, "add item clothe: database 6 is full (1022 things); nothing added.")) << full.err;
    const Bytes saved = dir.ReadBytes("full.dat");
    ASSERT_GT(saved.size(), 44u);
    // The save after the refusal still runs and must hold exactly the items that were accepted.
    // Database 6 is counted at offset 24.
    EXPECT_EQ(1022, qdlfix::GetLE16(saved, 12 + 2 * 6));

    // On a 4 x 3 map x runs from 0 to 3 and y from 0 to 2, so (10,1) and (1,20) are outside. The
    // teleporter stands on a valid square, but its target names map 3 where only map 0 exists.
    RunResult outside = RunScript(dir,
                                  "create dng2 small.dat\nmodify map m=0 x=4 y=3\nsave dng2\nload dng2 small.dat\n"
                                  "add item misc @(0,10,1) id=1\n"
                                  "add item teleporter @(0,1,1) $(3,0,0)\n"
                                  "set tile @(0,1,20)\nsave dng2\n");
    EXPECT_EQ(1, outside.exitCode) << outside.out << outside.err;
    EXPECT_NE(std::string::npos, outside.err.find("add item misc: position @(0,10,1) is outside the dungeon"));
    EXPECT_NE(std::string::npos, outside.err.find("add item teleporter: target map 3 does not exist"));
    EXPECT_NE(std::string::npos, outside.err.find("set tile: position @(0,1,20) is outside the dungeon"));
    const Bytes small = dir.ReadBytes("small.dat");
    ASSERT_GT(small.size(), 44u);
    // All 16 databases must still be empty: a refused command may not leave a record behind, not
    // even the teleporter whose own square was fine.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(0, qdlfix::GetLE16(small, 12 + 2 * size_t(c))) << c;
}

TEST(HonestResults, ModifyMapKeepsTheSquaresOfALoadedMap) {
    TempDir dir;
    // A 6 x 6 room with a door on (2,2) and things on (2,2), (3,3), (1,4).
    dir.Write("dm2.dat", qdlfix::BuildDungeon(qdlfix::SmallDm2Dungeon(), false, true));
    // Cutting the height from 6 to 4 keeps y = 0 to 3. Only the thing on (1,4) falls outside,
    // hence the count of 1 in the warning.
    RunResult r = RunScript(dir, "load dng2 dm2.dat\nmodify map m=0 x=6 y=4 z=2\nsave dng2 out.dat\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("modify map: 1 squares of map 0 with things lie outside the new size"))
        << r.err;
    const Bytes out = dir.ReadBytes("out.dat");
    ASSERT_GT(out.size(), 44u);
    // The map's tiles, column by column, end before its 6 list bytes and the checksum.
    const size_t tiles = out.size() - 2 - 6 - 6 * 4;
    // A tile is one byte with its type in the top three bits, and a column now has 4 tiles, so
    // (x,y) is at tiles + x * 4 + y. The door on (2,2) is thus at tiles + 10. With the old height
    // of 6 as the stride these checks would read the wrong squares.
    EXPECT_EQ(4, out[tiles + 2 * 4 + 2] >> 5) << "the door stays a door";
    EXPECT_EQ(0, out[tiles + 0] >> 5) << "the corner stays a wall";
    EXPECT_EQ(1, out[tiles + 1 * 4 + 1] >> 5) << "the floor stays floor";
    EXPECT_EQ(1, qdlfix::GetLE16(out, 12)) << "the door record is kept";
}

// In the "goto there" case the unknown command lies between the goto and its label; exit code 0
// proves that it was skipped and not just tolerated.
TEST(ExitCodes, ScriptLinesThatFailOrMatchNothing) {
    struct Case {
        const char* script;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {"version\nuser\n", 0, "You are Anonymous"},
        {"version\nfrobnicate now\n", 1, "s.script line 2: Unknown command or variable."},
        {"goto nowhere\nversion\n", 1, "goto: no label _nowhere after the goto in s.script"},
        {"goto there\nfrobnicate\n_there\nuser\n", 0, "You are Anonymous"},
        {"run script missing.script\n", 1, "Can't open file missing.script"},
        {"VERSION\nUSER\n", 0, "You are Anonymous"},
        // No display: the engine cannot open its window; the line fails.
        {"start vrk\n", 1, "Quandrel is unable to start Vekran."},
        // Chain items that could not do their work.
        {"save anm2 a\n", 1, "save anm2: no animation builder (create anm2 first)."},
        {"EXPORT CSV x.csv\n", 1, "export csv: only after use skull_exe."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        RunResult r = RunScript(dir, c.script);
        EXPECT_EQ(c.code, r.exitCode) << r.out << r.err;
        // The streams are joined because answers such as the user line go to standard output while
        // reasons for failure may go to standard error.
        EXPECT_NE(std::string::npos, (r.out + r.err).find(c.said)) << r.out << r.err;
    }
    // Without -soff the console still runs after the script and the run is not failed by it.
    TempDir dir;
    dir.Write("s.script", "frobnicate\n");
    RunResult console = RunQuandrel({"-sin", "s.script"}, "quit\n", dir.Path());
    EXPECT_EQ(0, console.exitCode);
    // A start-up script that cannot be opened fails the run even with the console, unlike a bad
    // line inside a script that was found.
    RunResult missing = RunQuandrel({"-sin", "none.script"}, "quit\n", dir.Path());
    EXPECT_EQ(1, missing.exitCode);
}

}  // namespace
