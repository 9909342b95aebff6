// The one place where a path of the system becomes an operating-system path.
// Backslashes become slashes; when the exact path does not exist, each
// component is matched against the entries of its folder without regard to
// case (first exact match, else the first case-insensitive match).
#pragma once

#include <string>

std::string NativePath(const char* path);
inline std::string NativePath(const std::string& path) { return NativePath(path.c_str()); }

// Backslashes to slashes only, no file-system look-up.
std::string NativeSeparators(const char* path);
