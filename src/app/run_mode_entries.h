// Entries through which the run-mode dispatch reaches the subsystems that
// serve the modes. An entry whose subsystem is not part of this build logs
// that the mode is not available and returns; each subsystem wires its own
// entry when it joins the build.
#pragma once

#include "app/app_args.h"

// "cnsl", "qdle", "anm2": the application run, after the system start-up.
bool AppMode_RunApplication(AppArgs* args);
// "dm1x", "dm2x": the Dungeon Master II data extractor.
bool AppMode_DataExtractor(AppArgs* args);
// "eobx" (variant 0), "lolx" (variant 2): the Eye of the Beholder / Lands
// of Lore extractor on the input folder.
bool AppMode_EobExtractor(AppArgs* args, int variant);
// "vrkg": the engine on this thread; "mrdl" (mdlMode) sets the engine's MDL
// mode flag first. The engine receives the raw command line.
bool AppMode_Engine(AppArgs* args, bool mdlMode);
