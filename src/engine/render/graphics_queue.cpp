// The graphics queue over a MessageQueue, guarded by one lock.
#include "engine/render/graphics_queue.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/log.h"
#include "core/message_queue.h"
#include "core/zmem.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_render_state.h"

namespace {

using QueueState = VRKGraphicsQueueState;

// The queue is a member of the render state, so every function here works on the same lock, flag
// and counters.
QueueState& State() { return VRK_Render().xGraphicsQueue; }

// Also takes a half-built request whose path could not be copied. The path is freed first, because
// the request that points to it goes next.
void Release(GraphicsRequest* request) {
    if (request->path != nullptr) ZReleaseMem(request->path);
    request->path = nullptr;
    request->pathLength = 0;
    ZReleaseMem(request);
}

}  // namespace

// Requests still waiting are freed without being loaded; Pop returning null ends the loop.
VRKGraphicsQueueState::~VRKGraphicsQueueState() {
    while (void* request = requests.Pop()) Release(static_cast<GraphicsRequest*>(request));
}

bool GraphicsQueue_Add(const char* path, int id, int reserved, int priority, bool mask) {
    if (path == nullptr) return false;
    auto* request = static_cast<GraphicsRequest*>(ZRequestMem(1, static_cast<int>(sizeof(GraphicsRequest))));
    if (request == nullptr) return false;
    // The request needs its own copy, as the load may run long after the caller's string is gone.
    request->path = ZStrDup(path);
    if (request->path == nullptr) {
        Release(request);
        return false;
    }
    request->pathLength = static_cast<int>(std::strlen(path)) + 1;
    request->textureId = id;
    request->reserved = reserved;
    request->priority = priority;
    request->mask = mask ? 1 : 0;
    // Traced before the capacity test, so refused requests appear in the trace too.
    LogPrefixedNull("GraphicsQueue", 1, 7, 0, "GraphicsQueue : add (%s) -> %d (%d/P=%d) (m=%d)\n", path, id, reserved,
                    priority, request->mask);
    QueueState& q = State();
    std::unique_lock<std::mutex> guard(q.lock);
    // Counting and pushing under one lock keep two adding threads from both taking the last place.
    if (q.requests.Count() >= MessageQueue::kCapacity || !q.requests.Push(request)) {
        // The numbers are copied so that the warning can be written after the lock is released,
        // without holding up other threads.
        int refused = ++q.refused;
        int waiting = q.requests.Count();
        guard.unlock();
        if (refused == 1)
            LogWarning("GraphicsQueue : %d requests wait, (%s) -> %d refused; later refusals are only counted", waiting,
                       path, id);
        // The queue did not take the request, so it is still owned here.
        Release(request);
        return false;
    }
    // Set under the same lock as the push; Load stops at once while this flag is false.
    q.pending = true;
    ++q.added;
    return true;
}

// The lock is held to pop and to count but not during the file load, so other threads can add
// meanwhile. It is taken again after each load, in separate scopes, because std::mutex must not be
// locked twice by one thread.
int GraphicsQueue_Load(int n) {
    QueueState& q = State();
    int done = 0;
    for (int i = 0; i < n; ++i) {
        GraphicsRequest* request = nullptr;
        {
            std::lock_guard<std::mutex> guard(q.lock);
            if (!q.pending) break;
            request = static_cast<GraphicsRequest*>(q.requests.Pop());
            // Recorded before the load starts, so the path stays even if the load fails.
            if (request != nullptr && request->path != nullptr)
                std::snprintf(q.lastLoaded, sizeof q.lastLoaded, "%s", request->path);
        }
        if (request != nullptr) {
            if (request->path != nullptr) {
                bool ok = LoadTextureFile(request->path, request->textureId, request->mask != 0);
                LogPrefixedNull("GraphicsQueue", 1, 7, 0, "GraphicsQueue : load (%s) -> %d (%d/P=%d) => %i\n",
                                request->path, request->textureId, request->reserved, request->priority, ok ? 1 : 0);
                // Counts requests carried out, whether or not the file loaded; the loaded counter
                // follows the same rule.
                ++done;
            }
            std::lock_guard<std::mutex> guard(q.lock);
            if (request->path != nullptr) ++q.loaded;
            Release(request);
        }
        // The emptiness test and the clearing share the lock with Add, so
        // that a request added meanwhile keeps the flag set.
        std::lock_guard<std::mutex> guard(q.lock);
        if (q.requests.Count() == 0) {
            q.pending = false;
            break;
        }
    }
    return done;
}

// The count is taken once. With three waiting and a fourth added during the first load, three are
// carried out and the fourth stays queued.
int GraphicsQueue_LoadAll() { return GraphicsQueue_Load(GraphicsQueue_Count()); }

int GraphicsQueue_Count() {
    QueueState& q = State();
    std::lock_guard<std::mutex> guard(q.lock);
    return q.requests.Count();
}

bool GraphicsQueue_IsPending() {
    QueueState& q = State();
    std::lock_guard<std::mutex> guard(q.lock);
    return q.pending;
}

int GraphicsQueue_AddedCount() {
    QueueState& q = State();
    std::lock_guard<std::mutex> guard(q.lock);
    return q.added;
}

int GraphicsQueue_LoadedCount() {
    QueueState& q = State();
    std::lock_guard<std::mutex> guard(q.lock);
    return q.loaded;
}

int GraphicsQueue_RefusedCount() {
    QueueState& q = State();
    std::lock_guard<std::mutex> guard(q.lock);
    return q.refused;
}

void GraphicsQueue_LastLoadedPath(char* out, int size) {
    if (out == nullptr || size <= 0) return;
    QueueState& q = State();
    std::lock_guard<std::mutex> guard(q.lock);
    // snprintf cuts a long path to fit and always ends it with a zero; copying under the lock
    // prevents a mix of two paths.
    std::snprintf(out, static_cast<size_t>(size), "%s", q.lastLoaded);
}
