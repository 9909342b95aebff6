// Game registry: ids, short names and gamedata paths of the games.
#include "dungeon/game_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/zmem.h"

namespace {

// Turns numeric ids into short names and joins those names into data file paths, all from fixed
// tables. Two numberings exist side by side: game ids are sparse and searched for in kGames, while
// GameFilePath takes dense indexes into tables of its own. The text lookups give a placeholder for
// an unknown id, never null, so their results can be formatted directly. Name functions pass
// through Publish, and path builders format into their own per-thread buffers.
struct GameEntry {
    uint32_t id;
    const char* folder;
    const char* prefix;
};

constexpr GameEntry kGames[] = {
    {10, "dm1", "dm"},      {11, "dm1csb", "csb"},      {12, "dm1tq", "tq"},      {13, "dm2sk", "sk"},
    {20, "bw", "bw"},       {21, "bc", "bc"},           {31, "eob1", "eob"},      {32, "eob2ldm", "eob"},
    {33, "eob3amd", "eob"}, {34, "lol1toc", "lol1toc"}, {90, "csbwin", "csbwin"}, {91, "rtc", "rtc"},
    {92, "dsb", "dsb"},     {100, "log", "log"},
};

// A platform's id is its position here ("pc" is 3), so a new name belongs at the end; inserting
// one would renumber those after it.
constexpr const char* kPlatformNames[] = {
    "st",  "aII", "am",     "pc",     "x68000", "9801", "9821", "fmt", "snes", "tgfx",
    "mac", "psv", "megacd", "saturn", "csbwin", "rtc",  "dsb",  "log", "qdl",
};
constexpr uint32_t kPlatformCount = sizeof(kPlatformNames) / sizeof(kPlatformNames[0]);

// Position is the id here too. "level1" stands at both 16 and 19, so a name does not lead back to
// a single id.
constexpr const char* kVersionNames[] = {
    "master", "kid", "prison", "chaos", "skullkeep", "demo",  "beta",   "tq",       "aktuba",      "t2",
    "t3",     "t4",  "t5",     "t6",    "t7",        "nexus", "level1", "darkmoon", "mythdrannor", "level1",
};
constexpr uint32_t kVersionCount = sizeof(kVersionNames) / sizeof(kVersionNames[0]);

// Tables by index (not by game id) of the data-file path builder.
constexpr const char* kRootFolder = "gamedata";
// Runs parallel to kIndexPrefixes. Only this table's length is used as the bound, so both must
// grow together.
constexpr const char* kIndexFolders[] = {"dm1", "dm1csb", "dm1tq", "dm2sk", "eob1", "eob2ldm", "eob3amd", "lol1toc"};
// The last entry is "lol", whereas kGames gives game id 34 the prefix "lol1toc"; the two tables
// are not interchangeable.
constexpr const char* kIndexPrefixes[] = {"dm", "csb", "tq", "sk", "eob", "eob", "eob", "lol"};
constexpr uint32_t kIndexGameCount = sizeof(kIndexFolders) / sizeof(kIndexFolders[0]);
constexpr const char* kFileKinds[] = {"graphics", "songlist", "dat", "maz", "cmz", "inf"};
constexpr uint32_t kFileKindCount = sizeof(kFileKinds) / sizeof(kFileKinds[0]);
// Chosen by fixed position: 0 is "dat", 1 "maz", 2 "cmz".
constexpr const char* kExtensions[] = {"dat", "maz", "cmz", "inf"};

const GameEntry* FindGame(uint32_t id) {
    for (const GameEntry& g : kGames)
        if (g.id == id) return &g;
    return nullptr;
}

const char* FolderText(uint32_t id) {
    const GameEntry* g = FindGame(id);
    return g ? g->folder : "gamepath";
}
const char* PrefixText(uint32_t id) {
    const GameEntry* g = FindGame(id);
    return g ? g->prefix : "prefix";
}
// The id is unsigned, so a negative number passed in turns into a huge one and fails this single
// test.
const char* PlatformText(uint32_t id) { return id < kPlatformCount ? kPlatformNames[id] : "system"; }
const char* VersionText(uint32_t id) { return id < kVersionCount ? kVersionNames[id] : "mapname"; }

// Clears the function's result buffer, stores text, copies it into out.
const char* Publish(char* result, size_t resultSize, const char* text, char* out, size_t outSize) {
    std::memset(result, 0, resultSize);
    std::snprintf(result, resultSize, "%s", text);
    // The caller's buffer may be shorter than the text: it gets what fits.
    if (out != nullptr && outSize > 0) {
        // The outSize > 0 test above keeps outSize - 1 from wrapping round. The prefix "lol1toc"
        // has 7 characters and just fills the 8 bytes of kGamePrefixMin with its NUL.
        const size_t n = std::min(std::strlen(result), outSize - 1);
        std::memcpy(out, result, n);
        out[n] = '\0';
    }
    return result;
}

}  // namespace

const char* GameFolderName(uint32_t gameId, char* out) {
    thread_local char result[256];
    // The copy assumes that out has room for kGameFolderNameMin bytes; the real size of the
    // caller's buffer is not known here.
    return Publish(result, sizeof(result), FolderText(gameId), out, kGameFolderNameMin);
}

const char* GamePrefix(uint32_t gameId, char* out) {
    thread_local char result[256];
    return Publish(result, sizeof(result), PrefixText(gameId), out, kGamePrefixMin);
}

const char* PlatformName(uint32_t platformId, char* out) {
    thread_local char result[256];
    return Publish(result, sizeof(result), PlatformText(platformId), out, kPlatformNameMin);
}

const char* VersionName(uint32_t versionId, char* out) {
    thread_local char result[256];
    return Publish(result, sizeof(result), VersionText(versionId), out, kVersionNameMin);
}

const char* GameDataPath(uint32_t gameId, uint32_t platformId, uint32_t versionId) {
    thread_local char result[128];
    std::memset(result, 0, sizeof(result));
    // The names come straight from the tables, so the name functions' own
    // results stay as their callers left them.
    const char* folder = FolderText(gameId);
    const char* prefix = PrefixText(gameId);
    const char* platform = PlatformText(platformId);
    const char* version = VersionText(versionId);
    // The platform appears twice, as folder and as start of the file name: ids 13, 3 and 4 give
    // gamedata\dm2sk\pc\pcsk_skullkeep.dat. The other branch uses neither prefix nor platform in
    // the file name: 31, 3 and 16 give gamedata\eob1\pc\level1.maz. Other ids return the cleared
    // buffer.
    if (gameId == kGameDungeonMaster || gameId == kGameChaosStrikesBack || gameId == kGameDungeonMaster2) {
        std::snprintf(result, sizeof(result), "%s\\%s\\%s\\%s%s_%s.%s", kRootFolder, folder, platform, platform, prefix,
                      version, kExtensions[0]);
    } else if (gameId == kGameEyeOfTheBeholder || gameId == kGameLandsOfLore) {
        std::snprintf(result, sizeof(result), "%s\\%s\\%s\\%s.%s", kRootFolder, folder, platform, version,
                      gameId == kGameEyeOfTheBeholder ? kExtensions[1] : kExtensions[2]);
    }
    return result;
}

const char* GameFilePath(uint32_t gameIndex, uint32_t platformId, uint32_t kindIndex, const char* suffix) {
    thread_local char result[128];
    char suffixText[32] = "";
    // Copied before result is cleared, so a suffix that points into this function's previous
    // result is still read intact. Without a suffix the text stays empty and the underscore goes
    // with it.
    if (ZIsValidPointer(suffix)) std::snprintf(suffixText, sizeof(suffixText), "_%s", suffix);
    std::memset(result, 0, sizeof(result));
    // All three values index tables directly below, so this check must stay ahead of them.
    if (gameIndex >= kIndexGameCount || platformId >= kPlatformCount || kindIndex >= kFileKindCount) {
        LogError("GameFilePath: index out of range (game %u, platform %u, kind %u)", gameIndex, platformId, kindIndex);
        return result;
    }
    const char* platform = kPlatformNames[platformId];
    // Index 3, platform 3, kind 1 and suffix "a" give gamedata\dm2sk\pc\pcsk_songlist_a.dat. The
    // kind changes only the name; the extension is "dat" for every kind.
    std::snprintf(result, sizeof(result), "%s\\%s\\%s\\%s%s_%s%s.%s", kRootFolder, kIndexFolders[gameIndex], platform,
                  platform, kIndexPrefixes[gameIndex], kFileKinds[kindIndex], suffixText, kExtensions[0]);
    return result;
}

const char* ThingCategoryName(int category) {
    static const char* const names[16] = {
        "Door",       "Teleporter", "Text/Actuator", "Actuator",        "Creature/Object", "Weapon",
        "Clothing",   "Scroll",     "Potion",        "Chest/Container", "Miscellaneous",   "Database11",
        "Database12", "Database13", "Missile",       "Cloud",
    };
    // Both ends are tested because category is signed. The names are string literals, so the
    // returned pointer stays valid, unlike the buffers above.
    if (category < 0 || category >= 16) return "Invalid";
    return names[category];
}

const char* StandardDungeonPath(int which) {
    struct Row {
        const char* folder;
        const char* prefix;
        const char* version;
    };
    // Both dm1csb rows use the prefix "dm", not the "csb" of kGames: number 2 gives
    // pcdm_prison.dat, while GameDataPath for id 11 with the same platform and version gives
    // pccsb_prison.dat.
    static const Row rows[4] = {
        {"dm1", "dm", "master"},
        {"dm1csb", "dm", "prison"},
        {"dm1csb", "dm", "chaos"},
        {"dm2sk", "sk", "skullkeep"},
    };
    static thread_local char buffer[1024];
    // Cleared first, so a number outside 1 to 4 returns an empty text and not the path of the call
    // before.
    std::memset(buffer, 0, sizeof(buffer));
    if (which >= 1 && which <= 4) {
        const Row& r = rows[which - 1];
        std::snprintf(buffer, sizeof(buffer), "%s\\%s\\%s\\%s%s_%s.%s", "gamedata", r.folder, "pc", "pc", r.prefix,
                      r.version, "dat");
    }
    return buffer;
}

int GameTypeFromName(const char* word) {
    struct Row {
        const char* word;
        uint32_t id;
    };
    static const Row rows[] = {{"dm", kGameDungeonMaster},
                               {"sk", kGameDungeonMaster2},
                               {"eob", kGameEyeOfTheBeholder},
                               {"lol", kGameLandsOfLore},
                               {"bw", kGameBloodwych}};
    if (word != nullptr) {
        for (const Row& r : rows) {
            // The match is exact and case-sensitive: "SK" is not found and falls through to the
            // default game.
            if (std::strcmp(word, r.word) == 0) return int(r.id);
        }
    }
    return int(kGameDungeonMaster);
}
