// The engine's launch options: the window words that VRKController_Main
// reads, the engine words of the main launch, and the vrkg.ini file.
#pragma once
#include <cstdint>

class VRKEngine;

// Window options ("-fullscreen"/"-fs", "-pureserver"/"-ps", "-noaudio");
// every word is read, argv[0] included.
struct VRKWindowOptions {
    uint8_t bFullScreen = 0;
    uint8_t bPureServer = 0;
    uint8_t bAudioEnabled = 1;
};
VRKWindowOptions VRK_ReadWindowOptions(int argc, char** argv);

// Engine options of the main launch: "-host", "-pureserver"/"-ps",
// "-client", "-client2", "-cpu", "-nonet" set the engine's flags (later words
// win); "-ini <file>" replaces iniPath (at most 127 characters) when the next
// word exists and does not begin with '-'.
constexpr int kVRKIniPathSize = 128;
void VRK_ReadEngineOptions(VRKEngine* engine, int argc, char** argv, char (&iniPath)[kVRKIniPathSize]);
// Only the "-ini <file>" option: the ini file the launch will read.
void VRK_ReadIniPathOption(int argc, char** argv, char (&iniPath)[kVRKIniPathSize]);

// What vrkg.ini gives the launch.
constexpr int kVRKIniDungeonSize = 64;
struct VRKIniSettings {
    char szDungeon[kVRKIniDungeonSize] = {};  // empty: none
    int32_t iDataSet = -1;
    int32_t iStartX = -1, iStartY = -1, iStartMap = -1;  // read, replaced by the launch
    int32_t iScreenWidth = 0, iScreenHeight = 0;         // read, not used
};
// Reads the file line by line (64-byte pieces, CR dropped) into settings;
// a missing file says "Can't open file %s" and leaves settings as they are.
// False when the file could not be opened.
bool VRK_ReadIniFile(const char* path, VRKIniSettings* settings);
// One line of the ini file tried against every key.
void VRK_ApplyIniLine(const char* line, VRKIniSettings* settings);
