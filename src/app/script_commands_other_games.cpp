// Script commands of the other games' files: the Eye of the Beholder packs
// ("extract eobpack", "create eobpack", "add file") and the pack written by
// "end eob". Their readers are not in this build: the rows are recognised
// and say so.
#include "app/script_command_registry.h"
#include "app/script_runner.h"

bool ScriptRunner::WritePack(ScriptRunState&) { return false; }

void RegisterOtherGamesScriptCommands(ScriptCommandRegistry& commands)
{
    using Table = ScriptCommandRegistry::TableMember;
    commands.Table(170, "extract", "eobpack", nullptr, Table(nullptr));
    commands.Table(180, "create", "eobpack", nullptr, Table(nullptr));
    commands.Table(190, "add", "file", nullptr, Table(nullptr));
}
