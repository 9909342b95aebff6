// The graphics queue: image loads asked for now and carried out later, in
// the order asked, on the thread that owns the GL context. Any thread may
// add; the counters and the last-loaded path are kept under the queue's
// lock. The queue lives from program start to exit.
#pragma once

#include <cstdint>

struct GraphicsRequest {
    char* path = nullptr;  // ZMEM copy, owned by the request
    int pathLength = 0;    // including the terminating zero
    int textureId = 0;
    int reserved = 0;
    int priority = 0;  // kept and traced, never used for ordering
    uint8_t mask = 0;
};

// Queues a load of path into the texture id as its image or (mask) its
// mask. False when nothing was queued: no path, no memory, or 8192
// requests already waiting (the first such refusal is warned about, later
// ones are counted).
bool GraphicsQueue_Add(const char* path, int id, int reserved, int priority, bool mask);
// Carries out up to n waiting requests with LoadTextureFile; returns how
// many. 0 at once when nothing was added since the queue last emptied.
int GraphicsQueue_Load(int n);
// Every request waiting when called; returns how many were carried out.
int GraphicsQueue_LoadAll();
// Requests still waiting.
int GraphicsQueue_Count();

bool GraphicsQueue_IsPending();
int GraphicsQueue_AddedCount();
int GraphicsQueue_LoadedCount();
int GraphicsQueue_RefusedCount();
// Copies the path of the last request carried out ("" before the first)
// into out, at most size - 1 characters.
void GraphicsQueue_LastLoadedPath(char* out, int size);
