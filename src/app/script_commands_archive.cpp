// Script commands of the Dungeon Master II graphics archives and program
// file: the archive words ("fastbuild", "create", "end", "merge",
// "unmerge", "flush", "export" gdat2, "set format", "add entry"), the
// program file's tables ("modify ai", "export csv"), the data extractor
// ("execute", "quickextract") and the object work of "use skull_exe" /
// "end skull_exe". The archive reader is not in this build: the rows are
// recognised and say so, and "end gdat2" also switches the mode.
#include "app/script_command_registry.h"
#include "app/script_runner.h"

bool ScriptRunner::EndGdat2(ScriptRunState& run)
{
    // Writing the merge archive comes with the archive builder; the mode
    // switch holds already.
    run.archive.on = false;
    return ScriptCommandRegistry::NotBuilt(run.Word(1), run.Word(2));
}

// ---- Registration --------------------------------------------------------

void RegisterArchiveScriptCommands(ScriptCommandRegistry& commands)
{
    using Table = ScriptCommandRegistry::TableMember;
    using Chain = ScriptCommandRegistry::ChainMember;
    commands.Table(200, "execute", nullptr, nullptr, Table(nullptr));
    commands.Table(220, "quickextract", nullptr, nullptr, Table(nullptr));

    commands.Chain(290, "add", "entry", Chain(nullptr));
    commands.Chain(330, "fastbuild", "gdat2", Chain(nullptr));
    commands.Chain(340, "create", "gdat2", Chain(nullptr));
    commands.Chain(350, "end", "gdat2", &ScriptRunner::EndGdat2);
    commands.Chain(360, "merge", "gdat2", Chain(nullptr));
    commands.Chain(370, "unmerge", "gdat2", Chain(nullptr));
    commands.Chain(380, "flush", "gdat2", Chain(nullptr));
    commands.Chain(390, "set", "format", Chain(nullptr));
    commands.Chain(400, "export", "gdat2", Chain(nullptr));
}
