// The program's own facts that every library may print: the built-in
// version record with the probed library versions and the debug flag. The
// application shell fills the library versions at start-up; the dungeon,
// archive and editor code only read.
#pragma once

#include <cstdint>

// Library slots of the version record, in report order.
enum AppLibrary {
    APP_LIB_FMOD = 0,
    APP_LIB_OPENAL = 1,
    APP_LIB_OPENGL = 2,
    APP_LIB_SDL = 3,
    APP_LIB_LUA = 4,
    APP_LIB_COUNT = 5
};

// The built-in version record, filled by value.
struct AppVersionInfo {
    int coreNumber;
    char releaseName[32];
    int kernelMajor;
    int kernelMinor;
    char buildTag[16];
    int buildNumber;
    char buildDate[32];
    char author[32];
    float libraryVersions[APP_LIB_COUNT];  // 0 = absent
};

// Built-in values of the record.
constexpr int kAppCoreNumber = 11;
constexpr int kAppKernelMajor = 0;
constexpr int kAppKernelMinor = 99;
constexpr int kAppBuildNumber = 30;
extern const char* const kAppReleaseName;
extern const char* const kAppBuildTag;
extern const char* const kAppBuildDate;
extern const char* const kAppAuthor;

// Fills the record with the built-in values and the probed library
// versions; returns the same pointer (null for a null record).
AppVersionInfo* App_GetVersionInfo(AppVersionInfo* info);

// Probed library versions (0 = absent). Out-of-range slots read 0 and are
// not written.
bool App_SetLibraryVersion(int library, float version);
float App_GetLibraryVersion(int library);

// The application debug flag (-debug).
bool App_SetDebug();
bool App_IsDebug();
