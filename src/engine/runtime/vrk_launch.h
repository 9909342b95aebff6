// The engine's entry and launch: VRKController_Main reads the window
// options, opens the window (unless pure server), starts the launch thread
// and gives the calling thread to the window's main loop (or holds it, as
// a pure server) while the engine runs; the launch shows the splash and
// the entrance, creates the engine, reads the engine options, vrkg.ini and
// the data set's definition files, starts the engine service and the run
// loops, installs the game screen, and loads the sound and creature tables.
#pragma once

class VRKEngine;

// VRKController_Main's answer when the engine window cannot open (no
// display, or no window in this program); "Quandrel is unable to start
// Vekran." was printed and nothing was started.
constexpr int kVRKWindowNotAvailable = -1;
// Its answer when the dungeon of the launch cannot be read: the file and
// the reason were printed, nothing was started and no window opened.
constexpr int kVRKDungeonNotReadable = -2;

// Never returns while the engine runs: the pure server holds the calling
// thread; otherwise the window's main loop runs on it, and a closed window
// logs "Ending VRK." and ends the process with code 0. argv must stay valid
// for the process's life.
int VRKController_Main(int argc, char** argv);
void VRKController_SetMdlMode();

// The running engine: the current engine (VRK_CurrentEngine), null before
// the launch made it.
VRKEngine* VRK_GetEngine();
// Makes the engine current: the one the input and the other engine parts
// act on (the launch's own; tests install theirs).
void VRK_SetEngine(VRKEngine* engine);

// A holder of four engine pointers; slot 0 holds the launch's engine. The
// launch's engine keeps it (VRKRuntimeState::xRegistry).
class VRKEngineRegistry {
public:
    virtual ~VRKEngineRegistry() = default;
    bool SetEngine(VRKEngine* engine, int slot);
    VRKEngine* GetFirstEngine() const { return axEngines[0]; }

private:
    VRKEngine* axEngines[4] = {};
};

// The creature tables of the data set "master": creatures.csv (hit points
// and class of the Master and Skullkeep rows) and each creature's own
// key;value table with its attack sound. Paths are relative to the working
// folder.
void VRKEngine_LoadCreatureTables();
