// Where the converters of other games' files write their results: every
// file goes to a temporary file beside its target, which is renamed over
// the target only once it was written whole, so a failed export never
// leaves a half-written picture, sound or data file behind.
#pragma once

#include <cstdint>
#include <string>

class GImage;
class WaveSound;
class ZFile;

// Saves the stream's bytes to the path; false (the target as it was and a
// warning "Can't save <path>") when any step fails.
bool SaveStreamReplacing(ZFile& stream, const char* path);
// The same for n bytes of memory.
bool SaveBytesReplacing(const uint8_t* bytes, uint32_t n, const char* path);
// A picture as a 24-bit BMP file.
bool SavePictureReplacing(GImage& picture, const std::string& path);
// A sound as a WAV file.
bool SaveSoundReplacing(const WaveSound& sound, const std::string& path);
