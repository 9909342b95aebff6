// "convert dungeon" source destination sourcekind destinationkind: reads a
// dungeon of one game and writes it converted to another. Dungeon Master
// to Dungeon Master II is built here; Eye of the Beholder and Lands of Lore
// dungeons are read through their registered readers when those are
// linked; any kind to "dsb" writes a Dungeon Strikes Back Lua dungeon and
// its object definitions beside it; every other pair of kinds, and a line
// without its files, is refused with the usage line.
#include <cstdio>
#include <cstring>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "core/log_result.h"
#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/game_ids.h"
#include "dungeon/open_dungeon.h"
#include "formats/dsb_exporter.h"
#include "gdat/log_result.h"

namespace {

bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Writes the converted dungeon to the destination; false (said) when it
// cannot be written whole or saved.
bool SaveConverted(DM2Dungeon* target, const char* destination) {
    ZFile* stream = new ZFile();
    const bool saved = target->Write(stream, false) && stream->Save(destination);
    delete stream;
    return saved;
}

// Reads the source with the reader of the game id; null, said, unless the
// whole file was read.
Dungeon* ReadSource(const char* source, uint32_t gameId) {
    bool complete = false;
    Dungeon* loaded = OpenDungeon(source, gameId, &complete);
    if (loaded && !complete) {
        LogWarning("convert dungeon: %s could not be read whole; nothing converted.", source);
        delete loaded;
        return nullptr;
    }
    if (!loaded) LogWarning("convert dungeon: %s could not be read; nothing converted.", source);
    return loaded;
}

// Dungeon Master, Eye of the Beholder and Lands of Lore dungeons to
// Dungeon Master II; the last two come from the readers their library
// registers.
bool Convert(uint32_t gameId, const char* source, const char* destination) {
    Dungeon* loaded = ReadSource(source, gameId);
    if (!loaded) return false;
    DM2Dungeon* target = new DM2Dungeon();
    if (gameId == kGameDungeonMaster)
        target->ConvertFromDM1(loaded);
    else if (gameId == kGameEyeOfTheBeholder)
        target->ConvertFromEOB(loaded);
    else
        target->ConvertFromLoL(loaded);
    const bool saved = SaveConverted(target, destination);
    delete target;
    delete loaded;
    return saved;
}

// The Lua dungeon, then "<destination>_objects.lua"; the definitions are
// written only after the dungeon was. The source kind selects the names.
bool ExportDsb(const char* from, const char* source, const char* destination) {
    int flavour = kDsbFlavourDM;
    if (Same(from, "dm2"))
        flavour = kDsbFlavourSK;
    else if (Same(from, "eob"))
        flavour = kDsbFlavourEOB;
    else if (Same(from, "lol"))
        flavour = kDsbFlavourLOL;
    if (!DsbExport_ExportDungeon(source, destination, flavour)) return false;
    char objects[300];
    std::snprintf(objects, sizeof(objects), "%s_objects.lua", destination);
    return DsbExport_WriteObjectDefs(objects);
}

void PrintUsage() {
    LogWarning("Usage: convert dungeon <source> <destination> <dm1|eob1|lol> dm2 | <dm1|dm2|eob|lol> dsb");
}

}  // namespace

bool ScriptRunner::ConvertDungeon(ScriptRunState& run) {
    char source[256];
    char destination[256];
    std::snprintf(source, sizeof(source), "%s", run.Word(3));
    std::snprintf(destination, sizeof(destination), "%s", run.Word(4));
    UnquoteUnescape(source);
    UnquoteUnescape(destination);
    const char* from = run.Word(5);
    const char* to = run.Word(6);
    if (source[0] == '\0' || destination[0] == '\0') {
        PrintUsage();
        return false;
    }
    LogColor(1, 11, 1, "Converting dungeon (%s) [%s] -> (%s) [%s]\n", source, from, destination, to);
    LogResetColor();

    if (Same(to, "dsb")) return LogDoneOrFailed(ExportDsb(from, source, destination));
    uint32_t gameId = 0;
    if (Same(from, "dm1"))
        gameId = kGameDungeonMaster;
    else if (Same(from, "eob1"))
        gameId = kGameEyeOfTheBeholder;
    else if (Same(from, "lol"))
        gameId = kGameLandsOfLore;
    if (!Same(to, "dm2") || gameId == 0) {
        LogWarning("convert dungeon: [%s] to [%s] is not a conversion this program makes.", from, to);
        PrintUsage();
        return false;
    }
    return LogDoneOrFailed(Convert(gameId, source, destination));
}

void RegisterConvertScriptCommands(ScriptCommandRegistry& commands) {
    commands.Chain(410, "convert", "dungeon", &ScriptRunner::ConvertDungeon);
}
