// Script commands of the engine ("start vrk"). The engine is not in this
// build: the row is recognised and says so.
#include "app/script_command_registry.h"
#include "app/script_runner.h"

void RegisterEngineScriptCommands(ScriptCommandRegistry& commands)
{
    commands.Table(30, "start", "vrk", nullptr, ScriptCommandRegistry::TableMember(nullptr));
}
