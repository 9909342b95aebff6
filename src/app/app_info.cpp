// Library probe results, feature levels, prompt and user name.
#include "app/app_info.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "host/server_audio.h"
#include "host/server_gfx_probe.h"

namespace {

// Keeps what the program knows about itself: which optional libraries are present, how well the
// features are supported, and the texts for both. App_InitInfo probes the libraries once and
// stores their versions; App_SetDefaultFeatureLevels reads those versions to rate the features, so
// it has to run later. The name lookups draw on one string table through CopyName.
const char* const kNames[28] = {
    "FMOD",
    "OpenAL",
    "OpenGL",
    "SDL",
    "Lua",
    "SYS\tScript",
    "SYS\tExtractor",
    "SYS\tConsole",
    "SYS\tMap Editor",
    "SYS\tNetwork",
    "DM\tDungeon Master format",
    "DM/CSB\tChaos Strikes Back",
    "DM/TQ\tTheron Quest",
    "DM/SK\tSkullkeep",
    "EOB\tEye of the Beholder",
    "EOB\tLegend of Darkmoon",
    "EOB\tMyth Drannor",
    "EOB\tThrone of Chaos",
    "RTC\tReturn to Chaos",
    "DSB\tDungeon Strikes Back",
    "LOG\tLegend of Grimrock",
    "VRK\tGame Engine",
    "VRK\tMulti Player",
    "VRK\tMDL Mode",
    "not supported",
    "disabled",
    "partial support",
    "supported",
};

bool g_initialised = false;
char g_userName[64];
char g_openGLText[128];
char g_luaText[128];
std::atomic<int> g_featureLevels[APP_FEATURE_COUNT];
AppExtension* g_extension = nullptr;

// The table holds libraries at 0-4, features at 5-23 and levels at 24-27, so an inserted row
// shifts the offsets 5 and 24 in the callers. One buffer per thread serves all three lookups: the
// next name asked for on the same thread overwrites the last.
const char* CopyName(int index) {
    static thread_local char buffer[32];
    buffer[0] = '\0';
    if (index >= 0 && index < 28) std::snprintf(buffer, sizeof(buffer), "%s", kNames[index]);
    return buffer;
}

}  // namespace

AppExtension::~AppExtension() = default;

bool AppExtension::IsActive() const { return false; }

bool App_InitInfo() {
    // Two start roads may reach this at once (two Java-started runs).
    static std::mutex initLock;
    // A second caller waits here until the first has finished probing, then finds the flag set;
    // the flag is therefore set last.
    std::lock_guard<std::mutex> hold(initLock);
    if (g_initialised) return true;
    std::snprintf(g_userName, sizeof(g_userName), "%s", "Anonymous");
    for (int i = 0; i < APP_FEATURE_COUNT - 1; ++i) g_featureLevels[i] = 0;
    App_SetLibraryVersion(APP_LIB_FMOD, ServerAudio_ProbeFmod());
    App_SetLibraryVersion(APP_LIB_SDL, ServerGFX_ProbeSDL());
    App_SetLibraryVersion(APP_LIB_OPENGL, ServerGFX_ProbeOpenGL(g_openGLText));
    App_SetLibraryVersion(APP_LIB_LUA, App_ProbeLua(g_luaText));
    g_extension = new AppExtension();
    g_initialised = true;
    return true;
}

const char* App_LibraryVersionText(int library) {
    static thread_local char buffer[80];
    std::snprintf(buffer, sizeof(buffer), "%s", "****");
    float v = App_GetLibraryVersion(library);
    if (v > 0.0f) {
        switch (library) {
            case APP_LIB_FMOD:
            case APP_LIB_SDL:
                std::snprintf(buffer, sizeof(buffer), "%2.2f", v);
                break;
            case APP_LIB_OPENGL:
                // The probe text can hold 127 characters but this buffer only 79, so a longer text
                // is cut.
                std::snprintf(buffer, sizeof(buffer), "%.79s", g_openGLText);
                break;
            case APP_LIB_LUA:
                std::snprintf(buffer, sizeof(buffer), "%.79s", g_luaText);
                break;
            default:
                break;
        }
    }
    return buffer;
}

bool App_HasLibrary(int library) {
    if (library < 0 || library >= APP_LIB_COUNT) return false;
    return App_GetLibraryVersion(library) > 0.0f;
}

const char* App_LibraryName(int library) { return CopyName(library >= 0 && library < APP_LIB_COUNT ? library : -1); }

const char* App_FeatureName(int feature) {
    return CopyName(feature >= 0 && feature < APP_FEATURE_COUNT ? feature + 5 : -1);
}

const char* App_SupportLevelName(int level) { return CopyName(level >= 0 && level <= 3 ? level + 24 : -1); }

int App_GetFeatureLevel(int feature) {
    if (feature < 0 || feature >= APP_FEATURE_COUNT) return 0;
    return g_featureLevels[feature];
}

bool App_SetFeatureLevel(int feature, int level) {
    if (feature < 0 || feature >= APP_FEATURE_COUNT || level < 0 || level > 3) return false;
    g_featureLevels[feature] = level;
    return true;
}

bool App_DisableFeature(int feature) {
    if (feature < 0 || feature >= APP_FEATURE_COUNT) return false;
    // Level 0 stays 0, so an unsupported feature is not later shown as merely disabled.
    if (g_featureLevels[feature] != APP_LEVEL_NOT_SUPPORTED) g_featureLevels[feature] = APP_LEVEL_DISABLED;
    return true;
}

bool App_SetDefaultFeatureLevels(int major, int minor) {
    // Version 0.94 becomes 94. Anything from 1.0 up is held at 99, above every threshold in
    // kSteps, so no feature is switched off for its version; the wide type keeps the
    // multiplication from overflowing.
    long long wide = static_cast<long long>(major) * 100 + minor;
    int v = wide > 99 ? 99 : (wide < -1000000 ? -1000000 : static_cast<int>(wide));

    // Feature 4, the network, is in neither list: its level stays as it was set before, and the
    // next step depends on it.
    static const int kSupported[] = {0, 1, 2, 3, 5, 6, 8, 16, 17, 18};
    static const int kPartial[] = {7, 9, 10, 11, 12, 13, 14, 15};
    for (int f : kSupported) g_featureLevels[f] = APP_LEVEL_SUPPORTED;
    for (int f : kPartial) g_featureLevels[f] = APP_LEVEL_PARTIAL;

    // Has to follow the lists, which have just set 17 and 18 to supported. With the network still
    // at the 0 from App_InitInfo, both drop to 0.
    int network = g_featureLevels[APP_FEATURE_NETWORK];
    if (network == APP_LEVEL_NOT_SUPPORTED || network == APP_LEVEL_DISABLED) {
        g_featureLevels[APP_FEATURE_MULTI_PLAYER] = network;
        g_featureLevels[APP_FEATURE_MDL_MODE] = network;
    }
    // A missing library means level 0, whatever the steps above chose.
    if (!(App_GetLibraryVersion(APP_LIB_OPENGL) > 0.0f)) {
        g_featureLevels[APP_FEATURE_GAME_ENGINE] = 0;
        g_featureLevels[APP_FEATURE_MULTI_PLAYER] = 0;
        g_featureLevels[APP_FEATURE_MDL_MODE] = 0;
    }
    if (!(App_GetLibraryVersion(APP_LIB_SDL) > 0.0f)) g_featureLevels[APP_FEATURE_MAP_EDITOR] = 0;

    // Features newer than the running version are switched off.
    struct Step {
        int below;
        int features[4];
        int count;
    };
    // Each row applies on its own, so an older version collects several: 94 is below 97, 96 and
    // 95, which disables 18, 17 and 16, but not below 94, so 13 to 15 stay.
    static const Step kSteps[] = {
        {97, {18}, 1},   {96, {17}, 1},      {95, {16}, 1},      {94, {13, 14, 15}, 3}, {93, {12, 11, 10, 9}, 4},
        {92, {7, 8}, 2}, {91, {3, 5, 6}, 3}, {90, {0, 1, 2}, 3},
    };
    for (const Step& s : kSteps) {
        if (v < s.below) {
            for (int k = 0; k < s.count; ++k) App_DisableFeature(s.features[k]);
        }
    }
    return true;
}

const char* App_Prompt() { return "VRK:>"; }

// Empty until App_InitInfo has run.
const char* App_UserName() { return g_userName; }

const char* App_OpenGLText() { return g_openGLText; }

const char* App_LuaText() { return g_luaText; }

bool App_ExtensionActive() { return g_extension != nullptr && g_extension->IsActive(); }
