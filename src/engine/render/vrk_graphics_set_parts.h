// The pieces the graphics-set loaders share (vrk_graphics_set.cpp and
// vrk_row_loaders.cpp): bounded path building, id blocks with their
// refusal past 8191, and the picture and sound steps of a row.
#pragma once

#include "core/zfile.h"

namespace vrkgfx {

constexpr int kLastTextureId = 8191;

// The text, or "" for a missing one.
inline const char* Str(const char* text) { return text ? text : ""; }

// printf into out (kVRKGraphicsPathMax bytes). False, with a log line, when
// the path does not fit; out is then empty.
bool BuildPath(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The first id after `last` from which count ids are clear of the
// reserved ranges.
int BlockAfter(int last, int count);

// Takes a block of count ids for a row: *base is its first id and the
// counter moves to its last. False, leaving the counter, when the block
// would pass 8191: the first such row of a load is named in a warning, the
// others are counted.
bool TakeRowBlock(int count, const char* kind, int row, int* base);
// The same refusal for a row whose ids a loader planned itself.
bool FitsBelowLimit(int lastId, const char* kind, int row);
// Starts a load's refusal count; the end prints how many were only counted.
void StartRefusals();
void EndRefusals();

// Queues the path into the id as its image or (mask) its mask.
void QueueOne(const char* path, int id, bool mask);
// Queues "<dir><file>" as the image into imageId and, unless maskId is -1,
// as the mask into maskId.
void QueuePicture(const char* dir, const char* file, int imageId, int maskId);
// Loads "<dir><file>" into the next sound slot of the engine audio; the
// slot, whether or not the file loaded. *loaded tells which when given.
int LoadSound(const char* dir, const char* file, bool* loaded = nullptr);

// A loader's first line: the text in the colour.
void Heading(int colour, const char* text);

}  // namespace vrkgfx
