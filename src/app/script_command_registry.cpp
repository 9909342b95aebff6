// Rows kept sorted by place as they are added; the interpreter's rows are
// registered once, by the topic files, on first use.
#include "app/script_command_registry.h"

#include <algorithm>
#include <mutex>

#include "app/script_runner.h"
#include "core/log.h"

namespace {

// Keeps the vector sorted by place at each insertion, which the binary search relies on.
// upper_bound finds the first row with a greater place, so rows of equal place stay in
// registration order: adding 170 to 160, 170, 180 puts it just before 180.
template <typename Row>
void Insert(std::vector<Row>& rows, const Row& row) {
    auto at =
        std::upper_bound(rows.begin(), rows.end(), row.place, [](int place, const Row& r) { return place < r.place; });
    rows.insert(at, row);
}

}  // namespace

// The type of the handler picks the overload, and the other handler field stays null. A bare
// nullptr fits both overloads and does not compile, so a row without a handler needs a typed null.
// The words are kept as pointers and must outlive the registry, as string literals do.
void ScriptCommandRegistry::Table(int place, const char* word1, const char* word2, const char* word3,
                                  TableMember handler) {
    Insert(table_, TableRow{place, word1, word2, word3, handler, nullptr});
}

void ScriptCommandRegistry::Table(int place, const char* word1, const char* word2, const char* word3,
                                  TableFunction handler) {
    Insert(table_, TableRow{place, word1, word2, word3, nullptr, handler});
}

void ScriptCommandRegistry::Chain(int place, const char* word1, const char* word2, ChainMember handler) {
    Insert(chain_, ChainItem{place, word1, word2, handler, nullptr});
}

void ScriptCommandRegistry::Chain(int place, const char* word1, const char* word2, ChainFunction handler) {
    Insert(chain_, ChainItem{place, word1, word2, nullptr, handler});
}

bool ScriptCommandRegistry::Call(const TableRow& row, ScriptRunner& runner, ScriptCommand* command) {
    if (row.member != nullptr) return (runner.*row.member)(command);
    if (row.function != nullptr) return row.function(runner, command);
    // The warning takes its words from the command, because a row's word2 may be null to match any
    // second word.
    return NotBuilt(command->word1, command->word2);
}

bool ScriptCommandRegistry::Call(const ChainItem& item, ScriptRunner& runner, ScriptRunState& run) {
    if (item.member != nullptr) return (runner.*item.member)(run);
    if (item.function != nullptr) return item.function(runner, run);
    return NotBuilt(run.Word(1), run.Word(2));
}

bool ScriptCommandRegistry::NotBuilt(const char* word1, const char* word2) {
    LogWarning("%s %s: not available in this build.", word1, word2);
    return false;
}

const ScriptCommandRegistry& ScriptCommands() {
    static ScriptCommandRegistry commands;
    static std::once_flag once;
    // call_once lets one thread fill the tables while others wait. Afterwards only a const
    // reference is handed out, so readers need no lock.
    std::call_once(once, [] {
        RegisterCoreScriptCommands(commands);
        RegisterDungeonScriptCommands(commands);
        RegisterConvertScriptCommands(commands);
        RegisterEditorScriptCommands(commands);
        RegisterArchiveScriptCommands(commands);
        RegisterAnimationScriptCommands(commands);
        RegisterCreatureScriptCommands(commands);
        RegisterOtherGamesScriptCommands(commands);
        RegisterEngineScriptCommands(commands);
    });
    return commands;
}
