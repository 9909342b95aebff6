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

void CopyText(char* dst, size_t size, const char* src) { std::snprintf(dst, size, "%s", src); }

}  // namespace

AppVersionInfo* App_GetVersionInfo(AppVersionInfo* info) {
    if (info == nullptr) return nullptr;
    std::memset(info, 0, sizeof(*info));
    info->coreNumber = kAppCoreNumber;
    CopyText(info->releaseName, sizeof(info->releaseName), kAppReleaseName);
    info->kernelMajor = kAppKernelMajor;
    info->kernelMinor = kAppKernelMinor;
    CopyText(info->buildTag, sizeof(info->buildTag), kAppBuildTag);
    info->buildNumber = kAppBuildNumber;
    CopyText(info->buildDate, sizeof(info->buildDate), kAppBuildDate);
    CopyText(info->author, sizeof(info->author), kAppAuthor);
    for (int i = 0; i < APP_LIB_COUNT; ++i) info->libraryVersions[i] = g_libraryVersions[i].load();
    return info;
}

bool App_SetLibraryVersion(int library, float version) {
    if (library < 0 || library >= APP_LIB_COUNT) return false;
    g_libraryVersions[library].store(version);
    return true;
}

float App_GetLibraryVersion(int library) {
    if (library < 0 || library >= APP_LIB_COUNT) return 0.0f;
    return g_libraryVersions[library].load();
}

bool App_SetDebug() {
    g_debug.store(true);
    return true;
}

bool App_IsDebug() { return g_debug.load(); }
