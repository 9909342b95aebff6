// The built-in version record and the shared program lookups.
#include "core/app_version.h"

#include <atomic>
#include <cstdio>
#include <cstring>

const char* const kAppReleaseName = "Obsidian";
const char* const kAppBuildTag = "lambda";
const char* const kAppBuildDate = "Sun Oct 28 10:00:53 2018";
const char* const kAppAuthor = "Halvek";

namespace {

std::atomic<float> g_libraryVersions[APP_LIB_COUNT];
std::atomic<bool> g_debug{false};

void CopyText(char* dst, size_t size, const char* src)
{
    std::snprintf(dst, size, "%s", src);
}

} // namespace

AppVersionInfo* App_GetVersionInfo(AppVersionInfo* info)
{
    if (info == nullptr)
        return nullptr;
    std::memset(info, 0, sizeof(*info));
    info->coreNumber = kAppCoreNumber;
    CopyText(info->releaseName, sizeof(info->releaseName), kAppReleaseName);
    info->kernelMajor = kAppKernelMajor;
    info->kernelMinor = kAppKernelMinor;
    CopyText(info->buildTag, sizeof(info->buildTag), kAppBuildTag);
    info->buildNumber = kAppBuildNumber;
    CopyText(info->buildDate, sizeof(info->buildDate), kAppBuildDate);
    CopyText(info->author, sizeof(info->author), kAppAuthor);
    for (int i = 0; i < APP_LIB_COUNT; ++i)
        info->libraryVersions[i] = g_libraryVersions[i].load();
    return info;
}

bool App_SetLibraryVersion(int library, float version)
{
    if (library < 0 || library >= APP_LIB_COUNT)
        return false;
    g_libraryVersions[library].store(version);
    return true;
}

float App_GetLibraryVersion(int library)
{
    if (library < 0 || library >= APP_LIB_COUNT)
        return 0.0f;
    return g_libraryVersions[library].load();
}

bool App_SetDebug()
{
    g_debug.store(true);
    return true;
}

bool App_IsDebug()
{
    return g_debug.load();
}

const char* ThingCategoryName(int category)
{
    static const char* const names[16] = {
        "Door", "Teleporter", "Text/Actuator", "Actuator", "Creature/Object", "Weapon",
        "Clothing", "Scroll", "Potion", "Chest/Container", "Miscellaneous", "Database11",
        "Database12", "Database13", "Missile", "Cloud",
    };
    if (category < 0 || category >= 16)
        return "Invalid";
    return names[category];
}

const char* StandardDungeonPath(int which)
{
    struct Row { const char* folder; const char* prefix; const char* version; };
    static const Row rows[4] = {
        {"dm1", "dm", "master"},
        {"dm1csb", "dm", "prison"},
        {"dm1csb", "dm", "chaos"},
        {"dm2sk", "sk", "skullkeep"},
    };
    static thread_local char buffer[1024];
    std::memset(buffer, 0, sizeof(buffer));
    if (which >= 1 && which <= 4) {
        const Row& r = rows[which - 1];
        std::snprintf(buffer, sizeof(buffer), "%s\\%s\\%s\\%s%s_%s.%s", "gamedata", r.folder, "pc",
                      "pc", r.prefix, r.version, "dat");
    }
    return buffer;
}

int GameTypeFromName(const char* word)
{
    struct Row { const char* word; int id; };
    static const Row rows[] = {{"dm", 10}, {"sk", 13}, {"eob", 31}, {"lol", 34}, {"bw", 20}};
    if (word != nullptr) {
        for (const Row& r : rows) {
            if (std::strcmp(word, r.word) == 0)
                return r.id;
        }
    }
    return 10;
}
