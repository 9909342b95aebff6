// The interpreter's command table and built-in chain, filled by the topic
// files (script_commands_*.cpp): each topic file has one registration
// function that adds its rows, one line per command.
//
// Every row carries its place. The table is tried in place order and the
// first matching row wins; the chain runs every matching item in place
// order. Which file registers a row therefore changes neither what a line
// matches nor the order of the output. Table places and chain places are
// separate; a new row takes a free place between its neighbours.
//
// A handler is a member of ScriptRunner or a free function of its topic
// file; a row without a handler is a command that is recognised but whose
// subsystem is not in this build: the line says so and fails.
#pragma once

#include <vector>

class ScriptRunner;
struct ScriptCommand;
struct ScriptRunState;

class ScriptCommandRegistry {
public:
    using TableMember = bool (ScriptRunner::*)(ScriptCommand* command);
    using TableFunction = bool (*)(ScriptRunner& runner, ScriptCommand* command);
    using ChainMember = bool (ScriptRunner::*)(ScriptRunState& run);
    using ChainFunction = bool (*)(ScriptRunner& runner, ScriptRunState& run);

    struct TableRow {
        int place;
        const char* word1;
        const char* word2;  // null: any second word
        const char* word3;  // null: any third word
        TableMember member;
        TableFunction function;
    };
    struct ChainItem {
        int place;
        const char* word1;
        const char* word2;
        ChainMember member;
        ChainFunction function;
    };

    // A table row: words 1 and 2, and word 3 (the first argument word).
    void Table(int place, const char* word1, const char* word2, const char* word3, TableMember handler);
    void Table(int place, const char* word1, const char* word2, const char* word3, TableFunction handler);
    // A chain item: words 1 and 2.
    void Chain(int place, const char* word1, const char* word2, ChainMember handler);
    void Chain(int place, const char* word1, const char* word2, ChainFunction handler);

    // The rows in place order.
    const std::vector<TableRow>& TableRows() const { return table_; }
    const std::vector<ChainItem>& ChainItems() const { return chain_; }

    // Runs a row's handler; a row without one says "<words>: not available
    // in this build." and gives false.
    static bool Call(const TableRow& row, ScriptRunner& runner, ScriptCommand* command);
    static bool Call(const ChainItem& item, ScriptRunner& runner, ScriptRunState& run);

    // The line matched a command whose work is not built: said, and false.
    static bool NotBuilt(const char* word1, const char* word2);

private:
    std::vector<TableRow> table_;
    std::vector<ChainItem> chain_;
};

// The interpreter's rows, registered by every topic file on first use.
const ScriptCommandRegistry& ScriptCommands();

// One per topic file.
void RegisterCoreScriptCommands(ScriptCommandRegistry& commands);
void RegisterDungeonScriptCommands(ScriptCommandRegistry& commands);
void RegisterConvertScriptCommands(ScriptCommandRegistry& commands);
void RegisterEditorScriptCommands(ScriptCommandRegistry& commands);
void RegisterArchiveScriptCommands(ScriptCommandRegistry& commands);
void RegisterAnimationScriptCommands(ScriptCommandRegistry& commands);
void RegisterCreatureScriptCommands(ScriptCommandRegistry& commands);
void RegisterOtherGamesScriptCommands(ScriptCommandRegistry& commands);
void RegisterEngineScriptCommands(ScriptCommandRegistry& commands);
