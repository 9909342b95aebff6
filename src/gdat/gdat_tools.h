// Archive tools built on the builder: the unmerge that copies one category
// or one entry type of an archive into a new archive file.
#pragma once

// Reads the source archive and writes to the output path a new archive of
// the source's entries of that category, or of that type (-1: any; callers
// give at most one of the two), each with its element; with both -1, the
// source's unreferenced elements. The flag is not used. False, writing
// nothing, when the source cannot be read whole; false when the merge or
// the save fails.
bool GDATTool_Unmerge(const char* source, const char* output, int category, int type, bool flag);
