// File-system commands. Every path goes through NativePath. None of these
// functions logs; each reports success or failure by its result.
#pragma once

#include <string>
#include <vector>

bool PlatformPathExists(const char* path);
bool PlatformIsDirectory(const char* path);
bool PlatformIsRegularFile(const char* path);

// Creates the folder and every missing parent; '/' and '\' both separate.
// True when the folder exists afterwards.
bool PlatformMakeDirs(const char* path);
bool PlatformRemoveDir(const char* path);
bool PlatformRemoveFile(const char* path);
// Renames; across file systems the file is copied and the source removed.
bool PlatformRename(const char* from, const char* to);
// Like PlatformRename, but an existing target file is replaced first.
bool PlatformMove(const char* from, const char* to);
// Copies a regular file, replacing the target.
bool PlatformCopyFile(const char* from, const char* to);

bool PlatformGetCurrentDir(std::string* out);
bool PlatformSetCurrentDir(const char* path);

// Names of the entries of a folder ("." and ".." left out), in the order the
// platform lists them. False when the folder cannot be read.
bool PlatformListDir(const char* dir, std::vector<std::string>* names);

// Wildcard match without regard to case: '*' any run, '?' one character;
// "*.*" and "*" match every name.
bool PlatformWildcardMatch(const char* pattern, const char* name);

// Runs a command line through the system shell and waits; its exit status,
// or -1 when it could not run.
int PlatformRunCommand(const char* commandLine);
