// Script commands of the map editor: "open map" with a game word, the
// window of "use quandrel" and "quickload dungeon".
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_quickload.h"
#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/app_version.h"
#include "core/log.h"
#include "core/zfile.h"
#include "dungeon/game_registry.h"
#include "gdat/log_result.h"
#include "host/server_ui.h"

namespace {

// Pairs the word given to "open map" with a complete script line. The line carries its own
// newline, because OpenMap writes it to the script stream unchanged.
struct OpenMapRow {
    const char* game;
    const char* line;
};

// The fourth word of each line is the game name that QuickloadDungeon looks up, so "csb" loads its
// file under the game name "dm".
const OpenMapRow kOpenMapRows[] = {
    {"dm1", "quickload dungeon gamedata/dm1/pc/pcdm_master.dat dm\n"},
    {"csb", "quickload dungeon gamedata/dm1/pc/pcdm_chaos.dat dm\n"},
    {"dm2", "quickload dungeon gamedata/dm2sk/pc/pcsk_skullkeep.dat sk\n"},
    {"eob1", "quickload dungeon gamedata/eob1/am/level1.maz eob\n"},
    {"eob2", "quickload dungeon gamedata/eob2ldm/am/level1.maz eob\n"},
    {"lol", "quickload dungeon gamedata/lol1toc/pc/level1.cmz.maz lol\n"},
};

}  // namespace

// Builds a short script in memory and runs it on a second ScriptRunner, so the dungeon is loaded
// through QuickloadDungeon.
bool ScriptRunner::OpenMap(ScriptRunState& run) {
    // A null value becomes an empty string, which strcmp can take and which matches no row.
    const char* game = run.value != nullptr ? run.value : "";
    const OpenMapRow* found = nullptr;
    for (const OpenMapRow& row : kOpenMapRows)
        if (std::strcmp(game, row.game) == 0) found = &row;
    if (!found) {
        // The window still opens; no dungeon is loaded into it.
        std::string names;
        for (const OpenMapRow& row : kOpenMapRows) names += std::string(names.empty() ? "" : ", ") + row.game;
        if (game[0] == '\0')
            LogWarning("open map: a dungeon name is needed (%s); no dungeon loaded.", names.c_str());
        else
            LogWarning("open map: \"%s\" is no dungeon name (%s); no dungeon loaded.", game, names.c_str());
    }
    // "use quandrel" has to come first: QuickloadDungeon refuses to load while run.quandrelMode is
    // false.
    ZFile* script = new ZFile();
    ZFilePrintf(script, "use quandrel\n");
    if (found) ZFilePrintf(script, "%s", found->line);
    ZFilePrintf(script, "end quandrel\n");
    script->Finish();

    ScriptRunner* runner = new ScriptRunner();
    runner->SetFlag(RUNNER_QUANDREL_MODE, true);
    runner->RunStream(script);
    // An unknown game word gives false even when the window lines ran without failure.
    const bool ok = found && runner->FailedLines() == 0 && runner->UnknownLines() == 0;
    delete runner;
    delete script;
    return ok;
}

bool ScriptRunner::OpenQuandrelWindow(ScriptRunState&) {
    // Only the first window of the process takes its size; the mode is set
    // on the UI loop's thread, which receives the window's events.
    return ServerUI_InitVideo(600, 400, 16, false);
}

bool ScriptRunner::QuickloadDungeon(ScriptRunState& run) {
    if (!run.quandrelMode) {
        LogWarning("quickload dungeon: only after \"use quandrel\"; nothing loaded.");
        return false;
    }
    char path[64];
    // At most 63 characters of the path are kept; a longer one is cut, and a null value gives an
    // empty path.
    std::snprintf(path, sizeof(path), "%s", run.value != nullptr ? run.value : "");
    const int gameId = GameTypeFromName(run.Word(4));
    LogColor(1, 11, 0, "Quick loading %s as dungeon.\n", path);
    LogResetColor();
    return LogDoneOrFailed(App_QuickLoadDungeon(path, static_cast<uint32_t>(gameId)));
}

// Both handlers take the ScriptRunState, so they register through Chain; Table is used for
// handlers that take a ScriptCommand.
void RegisterEditorScriptCommands(ScriptCommandRegistry& commands) {
    commands.Chain(10, "open", "map", &ScriptRunner::OpenMap);
    commands.Chain(150, "quickload", "dungeon", &ScriptRunner::QuickloadDungeon);
}
