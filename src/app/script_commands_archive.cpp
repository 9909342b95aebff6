// Script commands of the Dungeon Master II graphics archives and program
// file: the archive words ("fastbuild", "create", "end", "merge",
// "unmerge", "flush", "export" gdat2, "set format", "add entry"), the
// program file's tables ("modify ai", "export csv"), the data extractor
// ("execute", "quickextract") and the object work of "use skull_exe" /
// "end skull_exe". Rows whose work is not in this build are recognised and
// say so.
#include <cstring>
#include <string>

#include "app/app_args.h"
#include "app/dm2_extractor.h"
#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "core/zmem.h"

// "execute dm2x -fin FILE -dout DIR": the data extractor on words 3 to 6.
bool ScriptRunner::CmdExecute(ScriptCommand* command)
{
    if (!ZIsValidPointer(command)) return false;
    LogColor(1, 15, 0, "DM2 Data Extractor.\n");
    LogResetColor();
    char* words[9] = {};
    for (int i = 0; i < 8; ++i) words[i + 1] = command->args[i];
    AppArgs args;
    App_InitArgs(&args, 5, words);
    App_ParseCommandLine(&args);
    LogPrint("Input file = %s\n", args.inputFile ? args.inputFile : "");
    LogPrint("Output dir = %s\n", args.outputDir ? args.outputDir : "");
    bool ok = false;
    if (args.inputFile && args.outputDir && std::strcmp(command->word2, "dm2x") == 0) {
        ok = DM2Extractor_Extract(&args, args.inputFile, args.outputDir);
    } else {
        LogError("Bad arguments.\n");
    }
    App_ReleaseArgStrings(&args);
    return ok;
}

// "export gdat2 FILE FOLDER": the archive extracted into the folder; the
// run ends here with the result.
bool ScriptRunner::ExportGdat2(ScriptRunState& run)
{
    std::string file = run.Word(3), folder = run.Word(4);
    bool ok = false;
    if (std::strcmp(run.Word(5), "html") == 0) {
        ok = ScriptCommandRegistry::NotBuilt("export gdat2", "html");
    } else if (file.empty() || folder.empty()) {
        LogError("export gdat2: an archive file and an output folder are needed.\n");
    } else {
        ZSetMaxAlloc(64000000);
        ok = DM2Extractor_Extract(nullptr, file.c_str(), folder.c_str());
        ZSetMaxAlloc(-1);
    }
    run.endRun = true;
    run.endResult = ok;
    return ok;
}

bool ScriptRunner::EndGdat2(ScriptRunState& run)
{
    // Writing the merge archive comes with the archive builder; the mode
    // switch holds already.
    run.archive.on = false;
    return ScriptCommandRegistry::NotBuilt(run.Word(1), run.Word(2));
}

// ---- Object work of the mode words and the end of a run -------------------

bool ScriptRunner::LoadProgramImage(ScriptRunState&) { return false; }
bool ScriptRunner::SaveProgramImage(ScriptRunState&) { return false; }
bool ScriptRunner::DumpCreatureTables(ScriptRunState&) { return false; }

// ---- Registration --------------------------------------------------------

void RegisterArchiveScriptCommands(ScriptCommandRegistry& commands)
{
    using Table = ScriptCommandRegistry::TableMember;
    using Chain = ScriptCommandRegistry::ChainMember;
    commands.Table(200, "execute", nullptr, nullptr, &ScriptRunner::CmdExecute);
    commands.Table(220, "quickextract", nullptr, nullptr, Table(nullptr));

    commands.Chain(220, "modify", "ai", Chain(nullptr));
    commands.Chain(230, "export", "csv", Chain(nullptr));
    commands.Chain(290, "add", "entry", Chain(nullptr));
    commands.Chain(330, "fastbuild", "gdat2", Chain(nullptr));
    commands.Chain(340, "create", "gdat2", Chain(nullptr));
    commands.Chain(350, "end", "gdat2", &ScriptRunner::EndGdat2);
    commands.Chain(360, "merge", "gdat2", Chain(nullptr));
    commands.Chain(370, "unmerge", "gdat2", Chain(nullptr));
    commands.Chain(380, "flush", "gdat2", Chain(nullptr));
    commands.Chain(390, "set", "format", Chain(nullptr));
    commands.Chain(400, "export", "gdat2", &ScriptRunner::ExportGdat2);
}
