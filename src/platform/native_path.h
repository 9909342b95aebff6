// The one place where a path of the system becomes an operating-system path.
// Backslashes become slashes; when the exact path does not exist, each
// component is matched against the entries of its folder without regard to
// case (first exact match, else the first case-insensitive match).
#pragma once

#include <string>

std::string NativePath(const char* path);
inline std::string NativePath(const std::string& path) { return NativePath(path.c_str()); }

// The case-blind look-up answers from a listing of each folder, read once
// and trusted while the folder is unchanged. The file-system commands report
// the entries they create or remove (by the path NativePath gave them), so
// that filling a folder does not read it again for every new name.
void NativePathNoteCreated(const std::string& nativePath, bool folder);
void NativePathNoteRemoved(const std::string& nativePath);
// Drops every listing (after the working directory changes).
void NativePathForgetListings();

// Backslashes to slashes only, no file-system look-up.
std::string NativeSeparators(const char* path);
