// Names of the Dungeon Master II creature animation codes: the sound code
// of an animation frame and the sequence code of a sequence row. The
// creature sequence tables dump and the dungeon reports both name them.
#pragma once

#include <cstddef>

// The name copied into out (at most outSize bytes, terminated); out is
// returned, or null without writing when out is not a valid pointer.
// Codes without a name give "Unknown". The sequence code counts by its low
// byte only.
char* DM2_CreatureSoundName(int code, char* out, size_t outSize);
char* DM2_AnimSequenceName(int code, char* out, size_t outSize);
// The same for buffers of at least kDM2AnimNameMin bytes (every name fits).
constexpr size_t kDM2AnimNameMin = 32;
char* DM2_CreatureSoundName(int code, char* out);
char* DM2_AnimSequenceName(int code, char* out);
