// Script commands of the other games' files: the Westwood packs. "create
// eobpack" starts a pack, "add file" adds a file to it, and "end eob" (after
// "use eob") writes it to the name the pack was created with. The runner
// owns its pack until a new one is created or the runner ends. "extract
// eobpack" is recognised and says it is not available in this build.
#include <cstring>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "formats/pak_archive.h"

void ScriptRunner::ReleasePack()
{
    delete pack;
    pack = nullptr;
}

bool ScriptRunner::CmdCreatePack(ScriptCommand* command)
{
    if (!ZIsValidPointer(command)) return false;
    ReleasePack();
    pack = new WestwoodPak(WestwoodPak::MODE_PAK);
    char name[256];
    std::memcpy(name, command->args[0], sizeof(name));
    name[sizeof(name) - 1] = '\0';
    pack->SetName(UnquoteUnescape(name));
    return true;
}

bool ScriptRunner::CmdAddFile(ScriptCommand* command)
{
    if (!ZIsValidPointer(command) || !ZIsValidPointer(pack)) return true;
    char path[256];
    std::memcpy(path, command->args[0], sizeof(path));
    path[sizeof(path) - 1] = '\0';
    pack->AddFile(Unquote(path, false));
    return true;
}

bool ScriptRunner::WritePack(ScriptRunState&)
{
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

void RegisterOtherGamesScriptCommands(ScriptCommandRegistry& commands)
{
    using Table = ScriptCommandRegistry::TableMember;
    commands.Table(170, "extract", "eobpack", nullptr, Table(nullptr));
    commands.Table(180, "create", "eobpack", nullptr, &ScriptRunner::CmdCreatePack);
    commands.Table(190, "add", "file", nullptr, &ScriptRunner::CmdAddFile);
}
