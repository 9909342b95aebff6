// Launch pieces beside the standard launch that nothing in the program
// reaches: the Eye of the Beholder launch behind its switch (which starts
// off and nothing sets), the loader of the Dungeon Strikes Back name tables
// that objects name themselves by, and the window's main loop on a thread
// of its own.
#pragma once

// The Eye of the Beholder launch switch (starts off). While it is set the
// launch thread runs VRKController_LaunchEob in place of the standard
// launch.
bool VRK_EobLaunchSwitch();
void VRK_SetEobLaunchSwitch(bool on);

// The Eye of the Beholder launch: its copyright, introduction and entrance
// screens with their pictures, musics and timed fades, then the engine on
// data set 0 with the options "-host", "-client" and "-cpu" and the ini
// file "vrkg.eob.ini" (whose keys change no data set), the tileset base
// name "sewer", the run loops and the game screen.
//
// Open points settled here: the service starts at (2, 4) on map 0, the
// standard launch's start; the scene's two musics are
// "vrkdata/eob/musics/copyright.wav" (slot 1) and
// "vrkdata/eob/musics/intro.wav" (slot 5), its speech
// "vrkdata/eob/sounds/intro_speech.wav" (slot 4).
void VRKController_LaunchEob(int argc, char** argv);
constexpr const char* kEobIniPath = "vrkg.eob.ini";

// Loads "qdl\DSB_Weapons.csv", "qdl\DSB_Misc.csv", "qdl\DSB_Potions.csv"
// and "qdl\DSB_Clothes.csv" (header rows) as the name tables of object
// types 17, 22, 20 and 18 (VRK_SetStdNameTable); a table that does not load
// leaves that type without names.
void VRKController_LoadDsbNameTables();

// Starts the window's main loop (the window hooks' mainLoop) on the thread
// "VRK_MainLoop"; false when there is no main loop to run.
bool VRK_StartMainLoopThread();
