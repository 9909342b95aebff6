// File-system commands. Every path goes through NativePath. None of these
// functions logs; each reports success or failure by its result.
#pragma once

#include <cstdint>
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

// Writes a whole file so that a failure leaves what was there before: the
// bytes go to a new file beside the target (an operating-system path),
// which replaces the target only once all of them are written and flushed.
// A device or other special file at the path is written in place, as it
// cannot be replaced; a folder or a file without write permission is
// refused. Returns 0 or the error number of the step that failed.
int PlatformSaveFile(const std::string& path, const uint8_t* data, uint32_t n);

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
