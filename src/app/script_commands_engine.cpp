// Script commands of the engine: "start vrk" hands the line's words to the
// engine entry, so "start vrk -ps -noaudio" runs the pure server and
// "start vrk" the engine window, as the run mode does. Without a display
// the engine says it cannot start and the command fails; so it does when
// the dungeon cannot be read.
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "engine/runtime/vrk_launch.h"

namespace {

bool CmdStartEngine(ScriptRunner&, ScriptCommand* command) {
    if (command == nullptr) return false;
    // The words live for the process: the engine reads them while it runs
    // and never returns to this line.
    constexpr int kWords = 9;
    char** argv = new (std::nothrow) char*[kWords + 1]();
    if (argv == nullptr) return false;
    int argc = 0;
    const char* words[kWords] = {command->word1, command->word2};
    for (int i = 0; i < 7; ++i) words[2 + i] = command->args[i];
    for (const char* w : words) {
        if (w == nullptr || w[0] == '\0') continue;
        argv[argc++] = strdup(w);
    }
    const int result = VRKController_Main(argc, argv);
    for (int i = 0; i < argc; ++i) free(argv[i]);
    delete[] argv;
    return result != kVRKWindowNotAvailable && result != kVRKDungeonNotReadable;
}

}  // namespace

void RegisterEngineScriptCommands(ScriptCommandRegistry& commands) {
    commands.Table(30, "start", "vrk", nullptr, &CmdStartEngine);
}
