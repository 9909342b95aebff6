/*
 * Scans the launch words and the ini lines and stores what it recognises in plain settings or
 * engine flags. Unknown words and lines are passed over silently, and a field that nothing names
 * keeps its earlier value. Words are taken left to right, so a later one can override an earlier
 * one.
 */
#include "engine/runtime/vrk_options.h"

#include <cstdio>
#include <cstring>

#include "core/zfile.h"
#include "engine/world/definition_files.h"
#include "engine/world/vrk_engine.h"

namespace {

// Exact, case-sensitive match. A null word matches nothing, so a null entry in argv is skipped.
bool Is(const char* word, const char* a, const char* b = nullptr) {
    return word != nullptr && (std::strcmp(word, a) == 0 || (b != nullptr && std::strcmp(word, b) == 0));
}

}  // namespace

VRKWindowOptions VRK_ReadWindowOptions(int argc, char** argv) {
    VRKWindowOptions o;
    for (int i = 0; argv != nullptr && i < argc; ++i) {
        if (Is(argv[i], "-fullscreen", "-fs")) o.bFullScreen = 1;
        if (Is(argv[i], "-pureserver", "-ps")) o.bPureServer = 1;
        if (Is(argv[i], "-noaudio")) o.bAudioEnabled = 0;
    }
    return o;
}

void VRK_ReadEngineOptions(VRKEngine* engine, int argc, char** argv, char (&iniPath)[kVRKIniPathSize]) {
    if (engine == nullptr || argv == nullptr) return;
    for (int i = 0; i < argc; ++i) {
        const char* w = argv[i];
        // The role words share iClientNumber but not their flags: "-host -client2" leaves bHost
        // and bClient both 1 and the number 1, while "-client2 -host" ends with the same flags and
        // the number -1.
        if (Is(w, "-host")) {
            engine->bHost = 1;
            engine->iClientNumber = -1;
        } else if (Is(w, "-pureserver", "-ps")) {
            engine->bPureServer = 1;
        } else if (Is(w, "-client")) {
            engine->bClient = 1;
            engine->iClientNumber = 0;
        } else if (Is(w, "-client2")) {
            engine->bClient = 1;
            engine->iClientNumber = 1;
        } else if (Is(w, "-cpu")) {
            engine->bCpu = 1;
        } else if (Is(w, "-nonet")) {
            engine->bNoNet = 1;
        } else if (Is(w, "-ini") && i + 1 < argc && argv[i + 1] != nullptr && argv[i + 1][0] != '-') {
            ++i;  // the ini file's name, taken below
        }
    }
    VRK_ReadIniPathOption(argc, argv, iniPath);
}

// With "-ini a -ini b" the path ends as b. With "-ini -host" the path is untouched.
void VRK_ReadIniPathOption(int argc, char** argv, char (&iniPath)[kVRKIniPathSize]) {
    for (int i = 0; argv != nullptr && i < argc; ++i) {
        if (Is(argv[i], "-ini") && i + 1 < argc && argv[i + 1] != nullptr && argv[i + 1][0] != '-') {
            std::snprintf(iniPath, kVRKIniPathSize, "%s", argv[i + 1]);
            ++i;
        }
    }
}

// Each pattern has to match from the start of the line, so at most one key takes effect per call.
// "%63s" stops at white space and leaves room for the terminator in word.
void VRK_ApplyIniLine(const char* line, VRKIniSettings* s) {
    if (line == nullptr || s == nullptr) return;
    int a = 0, b = 0;
    char word[kVRKIniDungeonSize] = {};
    // Both numbers must parse: "screen=640" yields 1 and changes nothing.
    if (std::sscanf(line, "screen=%dx%d", &a, &b) == 2) {
        s->iScreenWidth = a;
        s->iScreenHeight = b;
    }
    if (std::sscanf(line, "dungeon=%63s", word) == 1 && word[0] != '\0')
        std::snprintf(s->szDungeon, sizeof s->szDungeon, "%s", word);
    if (std::sscanf(line, "mode=%63s", word) == 1) {
        if (std::strcmp(word, "beholder") == 0)
            s->iDataSet = kVRKDataSetBeholder;
        else if (std::strcmp(word, "bloodwych") == 0)
            s->iDataSet = kVRKDataSetBloodwych;
        // "master", "chaos", "skullkeep", "lore" and other words: unchanged.
    }
    if (std::sscanf(line, "startx=%d", &a) == 1) s->iStartX = a;
    if (std::sscanf(line, "starty=%d", &a) == 1) s->iStartY = a;
    if (std::sscanf(line, "startm=%d", &a) == 1) s->iStartMap = a;
}

bool VRK_ReadIniFile(const char* path, VRKIniSettings* settings) {
    if (path == nullptr || settings == nullptr) return false;
    ZFile file;
    if (!file.Open(path, true)) return false;
    char line[65];
    while (file.ReadLine(line, sizeof line)) VRK_ApplyIniLine(line, settings);
    return true;
}
