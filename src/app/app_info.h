// Process-wide facts about the program: the library probes' results, the
// feature table with its support levels, the console prompt and the user
// name. The version record itself, the debug flag and the shared lookups
// live in core/app_version.h so that lower libraries can read them.
#pragma once

#include "core/app_version.h"

constexpr int APP_FEATURE_COUNT = 19;

// Feature numbers.
enum AppFeature {
    APP_FEATURE_SCRIPT = 0,
    APP_FEATURE_EXTRACTOR = 1,
    APP_FEATURE_CONSOLE = 2,
    APP_FEATURE_MAP_EDITOR = 3,
    APP_FEATURE_NETWORK = 4,
    APP_FEATURE_DM = 5,
    APP_FEATURE_CSB = 6,
    APP_FEATURE_TQ = 7,
    APP_FEATURE_SKULLKEEP = 8,
    APP_FEATURE_EOB1 = 9,
    APP_FEATURE_EOB2 = 10,
    APP_FEATURE_EOB3_MYTH = 11,
    APP_FEATURE_EOB3_THRONE = 12,
    APP_FEATURE_RTC = 13,
    APP_FEATURE_DSB = 14,
    APP_FEATURE_GRIMROCK = 15,
    APP_FEATURE_GAME_ENGINE = 16,
    APP_FEATURE_MULTI_PLAYER = 17,
    APP_FEATURE_MDL_MODE = 18
};

// Support levels; a feature is usable when its level is above 1.
enum AppSupportLevel {
    APP_LEVEL_NOT_SUPPORTED = 0,
    APP_LEVEL_DISABLED = 1,
    APP_LEVEL_PARTIAL = 2,
    APP_LEVEL_SUPPORTED = 3
};

// Once per process: user name "Anonymous", feature levels cleared, the
// optional libraries probed (fmod, SDL, OpenGL, Lua), the extension object
// created. Later calls do nothing. True.
bool App_InitInfo();

// "****", or the probed version text of a present library ("%2.2f" for
// FMOD and SDL, the probe texts for OpenGL and Lua); OpenAL always "****".
// Per-thread buffer, valid until the next call.
const char* App_LibraryVersionText(int library);
bool App_HasLibrary(int library);
// Names of libraries 0-4, features 0-18 and levels 0-3; "" out of range.
const char* App_LibraryName(int library);
const char* App_FeatureName(int feature);
const char* App_SupportLevelName(int level);

// The level of feature 0-18 (0 out of range).
int App_GetFeatureLevel(int feature);
// Sets feature 0-18 to level 0-3; false (nothing set) out of range.
bool App_SetFeatureLevel(int feature, int level);
// A level other than 0 becomes 1; false out of range.
bool App_DisableFeature(int feature);
// The default levels for the running version major.minor.
bool App_SetDefaultFeatureLevels(int major, int minor);

const char* App_Prompt();
const char* App_UserName();

// The probe texts (128-byte buffers) the report shows for OpenGL and Lua.
const char* App_OpenGLText();
const char* App_LuaText();

// A small extension hook object; nothing activates it.
class AppExtension {
public:
    virtual ~AppExtension();
    bool IsActive() const;

private:
    unsigned char active = 0;
};
bool App_ExtensionActive();

// Probes Lua 5.1: fills text (at least 128 bytes) and returns 5.1, or 0
// when the library is absent (text "5.1.4").
float App_ProbeLua(char* text);
