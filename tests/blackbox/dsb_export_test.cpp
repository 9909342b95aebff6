// "convert dungeon ... dsb" run by the real binary: the demo Dungeon Master
// dungeon written as a Dungeon Strikes Back Lua dungeon (maps, party start,
// the object definitions beside it), both files accepted by Lua 5.1's
// compiler, also when the mapping tables hold quotes, backslashes and an
// object name that is no Lua name; a source that cannot be read writes
// nothing; an Eye of the Beholder level exported under its own flavour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/fixtures/eob_level_files.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/test_support.h"

namespace {

using qdlfix::Bytes;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

constexpr const char* kLuac = "/usr/bin/luac5.1";

RunResult RunScript(const TempDir& dir, const std::string& script) {
    dir.Write("s.script", script);
    return RunQuandrel({"-soff", "-sin", "s.script"}, "", dir.Path());
}

// What "luac5.1 -p" says of a file of the folder: empty when it parses.
std::string LuaParseErrors(const TempDir& dir, const std::string& rel) {
    std::FILE* luac = std::fopen(kLuac, "rb");
    if (luac == nullptr) return "luac5.1 is not installed (scripts/install-deps installs lua5.1)";
    std::fclose(luac);
    if (!dir.Exists(rel)) return rel + " was not written";
    const std::string command = std::string(kLuac) + " -p '" + dir.Path() + "/" + rel + "' 2>&1";
    std::string said;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "luac5.1 could not be run";
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    const int status = pclose(pipe);
    if (status != 0 && said.empty()) said = "luac5.1 failed";
    return said;
}

// What the script's lines printed on standard output.
std::string ScriptOutput(const RunResult& r) {
    const size_t from = r.out.find("Running L1 script");
    const size_t to = r.out.find("Ending L1 script");
    if (from == std::string::npos || to == std::string::npos || to < from) return r.out;
    return r.out.substr(from, to - from);
}

std::string WithoutCr(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

TEST(DsbExportBlackBox, TheDemoDungeonBecomesALuaDungeonThatParses) {
    TempDir dir;
    dir.CopyRuntime();
    const Bytes file = dir.ReadBytes("gamedata/dm1/pc/pcdm_master.dat");
    ASSERT_GT(file.size(), 44u);
    RunResult r = RunScript(dir, "convert dungeon gamedata/dm1/pc/pcdm_master.dat out/demo.lua dm1 dsb\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos,
              r.out.find("Converting dungeon (gamedata/dm1/pc/pcdm_master.dat) [dm1] -> (out/demo.lua) [dsb]\n"));
    EXPECT_NE(std::string::npos, ScriptOutput(r).find("done.\n")) << r.out;
    const std::string lua = WithoutCr(dir.Read("out/demo.lua"));
    ASSERT_EQ(0u, lua.find("---LUA DUNGEON FOR DSB 0.43---\n"));

    // One text map per map, read here from the file's own map headers:
    // width + x offset, height + y offset, the experience nibble.
    const int maps = file[4];
    ASSERT_GT(maps, 1);
    ASSERT_GE(file.size(), size_t(44 + 16 * maps));
    std::vector<std::string> expected;
    auto header = [&](int m, int at) { return file[44 + 16 * m + at]; };
    for (int m = 0; m < maps; ++m) {
        const unsigned word = qdlfix::GetLE16(file, 44 + 16 * m + 8);
        const int width = int((word >> 6) & 31) + 1, height = int((word >> 11) & 31) + 1;
        expected.push_back("dsb_text2map(" + std::to_string(m) + ", " + std::to_string(width + header(m, 6)) + ", " +
                           std::to_string(height + header(m, 7)) + ", 100, " + std::to_string(header(m, 13) >> 4) +
                           ", {\n");
    }
    const unsigned start = qdlfix::GetLE16(file, 8);
    const int startMap = int(start >> 12);
    ASSERT_LT(startMap, maps);
    expected.push_back("dsb_spawnburst_begin(");
    expected.push_back("dsb_party_place(" + std::to_string(startMap) + ", " +
                       std::to_string(int(start & 31) + header(startMap, 6)) + ", " +
                       std::to_string(int((start >> 5) & 31) + header(startMap, 7)) + ", " +
                       std::to_string(int((start >> 10) & 3)) + ")\n");
    EXPECT_TRUE(qdltest::InOrder(lua, expected));
    EXPECT_EQ(size_t(maps), qdltest::CountOf(lua, "dsb_text2map("));

    EXPECT_EQ("", LuaParseErrors(dir, "out/demo.lua"));
    EXPECT_EQ("", LuaParseErrors(dir, "out/demo.lua_objects.lua"));
    EXPECT_NE(std::string::npos, dir.Read("out/demo.lua_objects.lua").find("obj."));
}

TEST(DsbExportBlackBox, QuotesAndBackslashesInTheTablesStillParse) {
    TempDir dir;
    dir.CopyRuntime();
    // The builder's dungeon: a creature of type 9, a door of type 1 with
    // ornament 2, weapons of types 2, 16, 17 and 18 on the tiles.
    dir.Write("small.dat", qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true));
    std::string monsters = "#ID;DSB-DM\n";
    for (int i = 0; i < 9; ++i) monsters += std::to_string(i) + ";m" + std::to_string(i) + "\n";
    monsters += "9;say \"boo\" \\\n";
    dir.Write("qdl/DSB_Monsters.csv", monsters);
    dir.Write("qdl/DSB_Door.csv", "#ID;DSB-DM\n0;grate\n1;wood\\\"en\n");
    dir.Write("qdl/DSB_ObjDef.csv",
              "STD_GAME;OBJ_NAME;NAME;TYPE;CLASS\n"
              "SK;sk_bat;Bat \"of\" C:\\bats\\;MONSTER;MON\\\"STER\n"
              "SK;two words;quote\";THING;MISC\n"
              "SK;end;the \\ end;THING;MISC\n");
    RunResult r = RunScript(dir, "convert dungeon small.dat out/s.lua dm1 dsb\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, ScriptOutput(r).find("done.\n")) << r.out;
    const std::string lua = WithoutCr(dir.Read("out/s.lua"));
    EXPECT_NE(std::string::npos, lua.find("\"say \\\"boo\\\" \\\\\"")) << lua;
    EXPECT_NE(std::string::npos, lua.find("\"door_wood\\\\\\\"en")) << lua;
    const std::string objects = WithoutCr(dir.Read("out/s.lua_objects.lua"));
    EXPECT_NE(std::string::npos, objects.find("obj.sk_bat = {\n\tname=\"Bat \\\"of\\\" C:\\\\bats\\\\\",\n"))
        << objects;
    EXPECT_NE(std::string::npos, objects.find("obj[\"two words\"] = {\n")) << objects;
    EXPECT_NE(std::string::npos, objects.find("obj[\"end\"] = {\n")) << objects;
    EXPECT_EQ("", LuaParseErrors(dir, "out/s.lua"));
    EXPECT_EQ("", LuaParseErrors(dir, "out/s.lua_objects.lua"));
}

// One 32 x 32 level with a floor, a door and stairs, and a creature of its
// level script: no table column is the Eye of the Beholder one, so the
// creature is "unknown"; the party stands where the importer puts it.
TEST(DsbExportBlackBox, AnEyeOfTheBeholderLevelIsExported) {
    TempDir dir;
    dir.CopyRuntime();
    eobfix::Maze maze(32, 32);
    maze.Set(10, 15, {0, 0, 0, 0}).Set(5, 6, {0, 0, 0, 0}).Set(6, 6, {3, 1, 3, 1}).Set(7, 6, {23, 1, 1, 1});
    dir.Write("fx/eob/level1.maz", maze.File());
    eobfix::InfBuilder script;
    script.Names("level1", "brick", "brick", "kobold", "leech").Monster(0, 1, 0, 5, 6);
    dir.Write("fx/eob/level1.inf", eobfix::InCps(script.File()));
    RunResult r = RunScript(dir, "convert dungeon fx/eob/level1.maz out/e.lua eob dsb\n");
    EXPECT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_NE(std::string::npos, ScriptOutput(r).find("done.\n")) << r.out;
    const std::string lua = WithoutCr(dir.Read("out/e.lua"));
    std::string row6 = std::string(5, '0') + "111" + std::string(24, '0');
    EXPECT_TRUE(qdltest::InOrder(
        lua, {"---LUA DUNGEON FOR DSB 0.43---\n", "dsb_text2map(0, 32, 32, 100, 0, {\n", "\"" + row6 + "\",\n",
              "} )\n--- SAVE ERROR - making default\ndsb_level_wallset(0, wallset.default)\n",
              "dsb_add_champion(1, \"IAIDO_01\", \"port_iaido\"", "dsb_add_champion(24, \"IAIDO_24\"",
              "ch_exvar = {\n}\n", "dsb_spawnburst_begin(", "dsb_spawn(1, \"doorframe\", 0, 6, 6, 4)\n",
              "dsb_spawn(2, \"unknown\", 0, 5, 6, 0)\nmon_hp(2, 10)\n", "\"stairsup\", 0, 7, 6, 4)\n",
              "dsb_spawnburst_end()\n", "dsb_party_place(0, 10, 15, 1)\n"}))
        << lua.substr(lua.find("ch_exvar"));
    EXPECT_EQ(1u, qdltest::CountOf(lua, "dsb_text2map("));
    EXPECT_EQ(1u, qdltest::CountOf(lua, "mon_hp("));
    EXPECT_EQ("", LuaParseErrors(dir, "out/e.lua"));
    EXPECT_EQ("", LuaParseErrors(dir, "out/e.lua_objects.lua"));
}

// The source word picks the reader: "dm2" a Dungeon Master II file, any
// word other than dm2, eob and lol a Dungeon Master one.
TEST(DsbExportBlackBox, TheSourceKindPicksTheReader) {
    TempDir dir;
    dir.CopyRuntime();
    dir.Write("sk.dat", qdlfix::BuildDungeon(qdlfix::SmallDm2Dungeon(), false, true));
    dir.Write("dm.dat", qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true));
    struct Case {
        const char* line;
        const char* lua;
        const char* text2map;
    };
    const Case cases[] = {
        {"convert dungeon sk.dat out/k.lua dm2 dsb\n", "out/k.lua", "dsb_text2map(0, 9, 10, 100, 0, {\n"},
        {"convert dungeon dm.dat out/c.lua csb dsb\n", "out/c.lua", "dsb_text2map(1, 16, 19, 100, 4, {\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RunResult r = RunScript(dir, c.line);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos, WithoutCr(dir.Read(c.lua)).find(c.text2map)) << dir.Read(c.lua).substr(0, 400);
        EXPECT_EQ("", LuaParseErrors(dir, c.lua));
    }
}

TEST(DsbExportBlackBox, ASourceThatCannotBeReadWritesNothing) {
    TempDir dir;
    dir.CopyRuntime();
    const Bytes whole = qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true);
    dir.Write("short.dat", Bytes(whole.begin(), whole.begin() + 90));
    for (const char* source : {"none.dat", "short.dat"}) {
        SCOPED_TRACE(source);
        RunResult r = RunScript(dir, std::string("convert dungeon ") + source + " out/x.lua dm1 dsb\n");
        EXPECT_NE(0, r.exitCode);
        EXPECT_NE(std::string::npos, ScriptOutput(r).find("failed.\n")) << r.out;
        EXPECT_EQ(std::string::npos, ScriptOutput(r).find("done.\n")) << r.out;
        EXPECT_FALSE(dir.Exists("out/x.lua"));
        EXPECT_FALSE(dir.Exists("out/x.lua_objects.lua"));
    }
}

}  // namespace
