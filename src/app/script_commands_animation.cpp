// Script commands of the creature animation builder ("create", "save",
// "template" anm2, "add scale", "add frame", "add animation"). The builder
// is not in this build: the rows are recognised and say so.
#include "app/script_command_registry.h"
#include "app/script_runner.h"

void RegisterAnimationScriptCommands(ScriptCommandRegistry& commands)
{
    using Chain = ScriptCommandRegistry::ChainMember;
    commands.Chain(160, "create", "anm2", Chain(nullptr));
    commands.Chain(170, "save", "anm2", Chain(nullptr));
    commands.Chain(180, "template", "anm2", Chain(nullptr));
    commands.Chain(190, "add", "scale", Chain(nullptr));
    commands.Chain(200, "add", "frame", Chain(nullptr));
    commands.Chain(210, "add", "animation", Chain(nullptr));
}
