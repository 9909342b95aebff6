/*
 * Starts detached threads through a heap-allocated start record that passes from the starter to
 * the new thread, which names itself, frees the record and only then runs the caller's function.
 */
#include "platform/thread.h"

#include <pthread.h>
#include <cstring>
#include <new>

namespace {

struct ThreadStart {
    PlatformThreadProc proc;
    void* parameter;
    char name[16];
};

void* ThreadMain(void* arg) {
    ThreadStart* start = static_cast<ThreadStart*>(arg);
    if (start->name[0]) pthread_setname_np(pthread_self(), start->name);
    PlatformThreadProc proc = start->proc;
    void* parameter = start->parameter;
    // Freed before the call, so a proc that never returns does not keep the record; both fields
    // were copied out first.
    delete start;
    proc(parameter);
    return nullptr;
}

}  // namespace

bool PlatformStartThread(PlatformThreadProc proc, void* parameter, const char* name) {
    if (!proc) return false;
    ThreadStart* start = new (std::nothrow) ThreadStart{proc, parameter, {}};
    if (!start) return false;
    if (name) {
        // The kernel keeps at most 15 characters of a thread name.
        strncpy(start->name, name, sizeof(start->name) - 1);
        start->name[sizeof(start->name) - 1] = 0;
    }
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        delete start;
        return false;
    }
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t id;
    int rc = pthread_create(&id, &attr, ThreadMain, start);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // ThreadMain never ran, so the record is still owned here.
        delete start;
        return false;
    }
    return true;
}
