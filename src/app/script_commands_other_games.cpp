// Script commands of the other games' files: the Westwood packs. "create
// eobpack" starts a pack, "add file" adds a file to it, and "end eob" (after
// "use eob") writes it to the name the pack was created with. The runner
// owns its pack until a new one is created or the runner ends. "extract
// eobpack <folder> x <variant>" runs the Eye of the Beholder / Lands of Lore
// extractor on a game folder.
#include <cstring>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "formats/eob_extractor.h"
#include "formats/pak_archive.h"

bool ScriptRunner::CmdExtractPack(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    if (command->args[0][0] == '\0') return true;
    LogPrint("extracting..\n");
    // The second word after the folder (word 5) names the game.
    const char* game = command->args[2];
    int variant = EOB_EXTRACT_EOB;
    if (std::strcmp(game, "aesop") == 0)
        variant = EOB_EXTRACT_AESOP;
    else if (std::strcmp(game, "lol") == 0)
        variant = EOB_EXTRACT_LOL;
    char folder[256];
    std::memcpy(folder, command->args[0], sizeof(folder));
    folder[sizeof(folder) - 1] = '\0';
    return EobExtractor_Run(Unquote(folder, false), variant);
}

void ScriptRunner::ReleasePack() {
    delete pack;
    pack = nullptr;
}

bool ScriptRunner::CmdCreatePack(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    ReleasePack();
    pack = new WestwoodPak(WestwoodPak::MODE_PAK);
    char name[256];
    std::memcpy(name, command->args[0], sizeof(name));
    name[sizeof(name) - 1] = '\0';
    pack->SetName(UnquoteUnescape(name));
    return true;
}

bool ScriptRunner::CmdAddFile(ScriptCommand* command) {
    if (!ZIsValidPointer(command) || !ZIsValidPointer(pack)) return true;
    char path[256];
    std::memcpy(path, command->args[0], sizeof(path));
    path[sizeof(path) - 1] = '\0';
    pack->AddFile(Unquote(path, false));
    return true;
}

bool ScriptRunner::WritePack(ScriptRunState&) {
    if (!ZIsValidPointer(pack)) return false;
    const char* name = pack->GetName();
    if (!name || *name == '\0') {
        LogWarning("end eob: the pack was created without a file name; nothing written.");
        return false;
    }
    ZFile* stream = new ZFile();
    bool ok = pack->Write(stream) && stream->Save(name);
    delete stream;
    if (!ok) LogWarning("end eob: can't write the pack %s.", name);
    return ok;
}

void RegisterOtherGamesScriptCommands(ScriptCommandRegistry& commands) {
    commands.Table(170, "extract", "eobpack", nullptr, &ScriptRunner::CmdExtractPack);
    commands.Table(180, "create", "eobpack", nullptr, &ScriptRunner::CmdCreatePack);
    commands.Table(190, "add", "file", nullptr, &ScriptRunner::CmdAddFile);
}
