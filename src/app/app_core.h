// The application core: every start road (the process entry, the Java
// entry) hands it an AppArgs. It probes the optional libraries, reads the
// command line, prints the start report, gates the run mode on the feature
// levels, runs it and releases the option strings.
#pragma once

#include "app/app_args.h"

// The whole start sequence; true.
bool RunApplicationCore(AppArgs* args);
// Gives the map view the engine's overlays: the tile highlight and the party
// of the engine attached to the UI service (done by RunApplicationCore).
void App_InstallMapViewHooks();

// System start-up, then the application run; the modes "cnsl", "qdle" and
// "anm2" come here. True.
bool App_StartSession(AppArgs* args);

// Feature rows the report lists for a built-in kernel minor version.
int App_FeatureRowCount(int kernelMinor);

// The process exit code: 0 unless something the user asked for failed (a
// start-up script that cannot be opened or whose lines failed, a mode that
// does not exist or is not available); App_Main returns it.
void App_SetExitFailure();
int App_ExitCode();
