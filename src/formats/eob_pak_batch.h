// The extractor's batch form: every "*.pak" of the Dungeon Master II
// folder "data\dun2\pak" unpacked into its "unpak" folder. Nothing calls it.
#pragma once

// The PAK folder below the base folder.
constexpr const char* kEobBatchPakFolder = "data\\dun2\\pak";
constexpr const char* kEobBatchOutFolder = "unpak";

// Unpacks every "*.pak" of <base>\data\dun2\pak (base null or empty: the
// working folder) into <that folder>\unpak\<archive name>: each archive in
// a folder of its own, so that the entries and header tables of two
// archives never overwrite each other. False when the folder is missing or
// an archive could not be unpacked whole (the others are still unpacked).
bool EobExtractor_UnpackBatch(const char* base);
