// Path splitting into directory, base name and extension. The extension is
// the text after the last '.' (searched from the end down to index 1), the
// directory the text before the last '/' or '\'; the base name lies between
// them (none when the dot comes before the last separator). The results are
// per thread and overwritten by the next call on that thread.
#pragma once

bool SplitPath(const char* path);
// Each splits the path and returns the part (the empty text when absent),
// at most 511 characters.
const char* PathBaseName(const char* path);
const char* PathExtension(const char* path);
const char* PathDirectory(const char* path);
