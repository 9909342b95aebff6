// "convert dungeon" source destination sourcekind destinationkind: reads a
// dungeon of one game and writes it converted to another. Dungeon Master
// to Dungeon Master II is built here; Eye of the Beholder and Lands of Lore
// dungeons are read through their registered readers when those are
// linked; every other pair of kinds only prints the conversion line.
#include <cstdio>
#include <cstring>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/game_ids.h"
#include "dungeon/open_dungeon.h"

namespace {

bool Same(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// Writes the converted dungeon to the destination.
void SaveConverted(DM2Dungeon* target, const char* destination)
{
    ZFile* stream = new ZFile();
    target->Write(stream, false);
    stream->Save(destination);
    delete stream;
}

// Eye of the Beholder (31) and Lands of Lore (34) dungeons come from the
// readers their library registers; without one nothing is converted.
void ConvertRegistered(uint32_t gameId, const char* source, const char* destination)
{
    Dungeon* loaded = OpenDungeon(source, gameId);
    if (!loaded) return;
    DM2Dungeon* target = new DM2Dungeon();
    if (gameId == kGameEyeOfTheBeholder) target->ConvertFromEOB(loaded);
    else target->ConvertFromLoL(loaded);
    SaveConverted(target, destination);
    delete target;
    delete loaded;
}

} // namespace

bool ScriptRunner::ConvertDungeon(ScriptRunState& run)
{
    char source[256];
    char destination[256];
    std::snprintf(source, sizeof(source), "%s", run.Word(3));
    std::snprintf(destination, sizeof(destination), "%s", run.Word(4));
    UnquoteUnescape(source);
    UnquoteUnescape(destination);
    const char* from = run.Word(5);
    const char* to = run.Word(6);
    LogColor(1, 11, 1, "Converting dungeon (%s) [%s] -> (%s) [%s]\n", source, from, destination, to);

    if (!Same(to, "dm2")) return true;
    if (Same(from, "dm1")) {
        // A source that cannot be opened is reported; the empty dungeon
        // it leaves is converted and written all the same.
        ZFile* stream = new ZFile();
        stream->Open(source, true);
        DM1Dungeon* loaded = new DM1Dungeon();
        loaded->Read(stream, false);
        delete stream;
        DM2Dungeon* target = new DM2Dungeon();
        target->ConvertFromDM1(loaded);
        SaveConverted(target, destination);
        delete target;
        delete loaded;
    } else if (Same(from, "eob1")) {
        ConvertRegistered(31, source, destination);
    } else if (Same(from, "lol")) {
        ConvertRegistered(34, source, destination);
    }
    return true;
}

void RegisterConvertScriptCommands(ScriptCommandRegistry& commands)
{
    commands.Chain(410, "convert", "dungeon", &ScriptRunner::ConvertDungeon);
}
