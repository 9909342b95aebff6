// Probing of optional libraries by the system's short names. A name table maps
// the short names to the shared objects of this platform ("SDL" ->
// "libSDL-1.2.so.0", "lua5.1" -> "liblua5.1.so.0", "glut32" -> "libglut.so.3");
// other names become "lib<name>.so". A name may instead be answered by a
// probe function of the program itself (the sound layer answers "fmod").
#pragma once

// The file name that a short name loads.
const char* PlatformLibraryFileName(const char* name);

// Installs (or, with null, removes) an in-process answer for a short name.
void PlatformSetLibraryProbe(const char* name, bool (*probe)());

// True when the library loads (it then stays loaded for the process life)
// or its registered probe answers true.
bool PlatformLoadLibrary(const char* name);
