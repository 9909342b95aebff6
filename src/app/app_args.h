// The command-line record handed from the entry points to the application
// core, the run modes and the data extractor, and the option parser that
// fills it. The strings of the record are ZMEM blocks owned by the record;
// the application core releases them when the run mode returns.
#pragma once

#include <cstdint>

struct AppArgs {
    unsigned int argc = 0;       // words in argv, the program name included
    char** argv = nullptr;       // word 0 is never read
    bool skipUiLoop = false;     // -soff
    bool debug = false;          // -debug
    char* mode = nullptr;        // -m; none means "cnsl"
    char* inputFile = nullptr;   // -fin
    char* outputDir = nullptr;   // -dout
    char* inputDir = nullptr;    // -din
    char* scriptFile = nullptr;  // -sin
    int versionMajor = 0;        // -v major.minor
    int versionMinor = 0;
    bool dsbFlag = false;           // -dsb
    int exportScale = 1;            // -x1 ... -x9
    uint32_t backgroundColour = 0;  // -bg #RRGGBB
    bool hasBackgroundColour = false;
};

// Gives every field its default, with argc and argv from the caller.
void App_InitArgs(AppArgs* args, unsigned int argc, char** argv);

// Reads argv from word 1 to argc - 1 into the record. False when an option
// that takes a value stands last without it (the options before it stay in
// force); unknown words and null entries are skipped.
bool App_ParseCommandLine(AppArgs* args);

// Replaces *field with a ZMEM copy of value (the old copy is released);
// false when the copy cannot be made.
bool App_SetArgString(char** field, const char* value);

// Releases and clears inputDir, outputDir, mode, inputFile and scriptFile.
void App_ReleaseArgStrings(AppArgs* args);
