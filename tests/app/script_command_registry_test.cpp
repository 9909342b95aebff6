// The command table and chain the topic files register: the interpreter's
// matching order (first table row wins, so "add item teleporter" must come
// before "add item"; chain items run in order), one place per row, and
// rows registered in any order coming out in place order; a row without a
// handler says its command is not in this build and fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "support/test_support.h"

namespace {

// The first test flattens the rows of the shared registry into strings with Words and compares
// whole lists, so a missing, extra or moved command fails it. The second fills a registry of its
// own, which keeps its made-up rows out of the shared one, and sends two of them through Call.
// Words leaves out a null second or third word, but the first must not be null, since a
// std::string cannot be built from a null pointer.
std::string Words(const char* a, const char* b, const char* c = nullptr) {
    std::string s = a;
    if (b) s += std::string(" ") + b;
    if (c) s += std::string(" ") + c;
    return s;
}

TEST(ScriptCommandRegistry, TheInterpretersRowsInTheirOrder) {
    const std::vector<std::string> table = {
        "run script",
        "goto",
        "start vrk",
        "version",
        "user",
        "breakpoint",
        "convert dungeon",
        "transcode_act dungeon",
        "modify header",
        "select map",
        "set tile",
        "add item teleporter",
        "add item clothe",
        "add item misc",
        "add item",
        "remove item",
        "extract eobpack",
        "create eobpack",
        "add file",
        "execute",
        "dump dungeon",
        "quickextract",
    };
    // "convert dungeon" stands both here and in the table, so a change to one entry leaves the
    // other in place.
    const std::vector<std::string> chain = {
        "script",        "open map",      "use skull_exe", "use dng2",          "use gdat2",    "use img9",        "use anm2",
        "use eob",       "use quandrel",  "end skull_exe",     "end dng2",     "end anm2",        "end eob",
        "end quandrel",  "set variable",  "quickload dungeon", "create anm2",  "save anm2",       "template anm2",
        "add scale",     "add frame",     "add animation",     "modify ai",    "export csv",      "create dng2",
        "load dng2",     "save dng2",     "set map",           "modify map",   "add entry",       "file create",
        "file append",   "file end",      "fastbuild gdat2",   "create gdat2", "end gdat2",       "merge gdat2",
        "unmerge gdat2", "flush gdat2",   "set format",        "export gdat2", "convert dungeon",
    };
    const ScriptCommandRegistry& commands = ScriptCommands();
    std::vector<std::string> gotTable, gotChain;
    // Table and chain have separate sets because their places are counted apart: the same number
    // may occur once in each.
    std::set<int> tablePlaces, chainPlaces;
    for (const auto& row : commands.TableRows()) {
        gotTable.push_back(Words(row.word1, row.word2, row.word3));
        // insert reports false in second when the place is already in the set. The registry itself
        // accepts a repeated place, as the next test shows, so this check is what keeps the real
        // rows distinct.
        EXPECT_TRUE(tablePlaces.insert(row.place).second) << "table place " << row.place << " twice";
    }
    for (const auto& item : commands.ChainItems()) {
        gotChain.push_back(Words(item.word1, item.word2));
        EXPECT_TRUE(chainPlaces.insert(item.place).second) << "chain place " << item.place << " twice";
    }
    EXPECT_EQ(gotTable, table);
    EXPECT_EQ(gotChain, chain);
}

int g_called = 0;
// A handler in the free function form; the count tells whether Call really reached it, and true is
// the result Call must pass on.
bool CountCall(ScriptRunner&, ScriptCommand*) {
    ++g_called;
    return true;
}

TEST(ScriptCommandRegistry, RowsComeOutInPlaceOrderAndARowWithoutHandlerSaysItIsNotBuilt) {
    ScriptCommandRegistry r;
    // Places 30, 10, 20 and 30 are registered in that order and come out as 10, 20, 30, 30, which
    // is a, b, c, d.
    r.Table(30, "c", nullptr, nullptr, &CountCall);
    // A handler is either a ScriptRunner member or a free function. A bare nullptr converts to
    // both kinds of pointer, so the cast says which is meant.
    r.Table(10, "a", nullptr, nullptr, ScriptCommandRegistry::TableMember(nullptr));
    r.Table(20, "b", nullptr, nullptr, &ScriptRunner::CmdVersion);
    r.Table(30, "d", nullptr, nullptr, &CountCall);  // same place: after the earlier one
    std::vector<std::string> words;
    for (const auto& row : r.TableRows()) words.push_back(row.word1);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c", "d"}));

    ScriptRunner runner;
    ScriptCommand command;
    g_called = 0;
    // The typed word is "A" while the row has "a" and no second word, so the "A b" expected in the
    // message must come from the command, not from the row.
    std::snprintf(command.word1, sizeof command.word1, "A");
    std::snprintf(command.word2, sizeof command.word2, "b");
    bool called = true;
    const qdltest::Captured said =
        qdltest::Capture([&] { called = ScriptCommandRegistry::Call(r.TableRows()[0], runner, &command); });
    EXPECT_FALSE(called);
    EXPECT_EQ(qdltest::CountOf(said.err, "A b: not available in this build."), 1u) << said.err;
    // Row 2 is "c", the earlier of the two at place 30. A count of 1 afterwards shows that its
    // handler ran once and that the refused call did not reach it.
    EXPECT_TRUE(ScriptCommandRegistry::Call(r.TableRows()[2], runner, &command));
    EXPECT_EQ(g_called, 1);
}

}  // namespace
