// The Dungeon Master II data extractor: one archive file read, decoded and
// extracted whole into an output folder (run modes "dm1x" and "dm2x", the
// script command "execute" and, through ExtractArchive, "export gdat2").
#pragma once

#include "app/app_args.h"

// True when both are given; otherwise "Bad arguments." and a line naming
// each missing option (-fin, -dout).
bool DM2Extractor_HasArgs(const char* input, const char* output);
// Logs the extractor's lines and extracts -fin into -dout; DM2Extractor_HasArgs
// first. True when the extraction succeeded.
bool DM2Extractor_Run(AppArgs* args);
// Reads the input archive, makes the output folder and its data folder and
// extracts everything with the picture options of the arguments (null: the
// defaults). True when the input was read to its exact end and everything
// was written.
bool DM2Extractor_Extract(AppArgs* args, const char* input, const char* outputDir);
