#include "platform/dynamic_library.h"

#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct NameRow {
    const char* name;
    const char* file;
};

const NameRow kNames[] = {
    {"SDL", "libSDL-1.2.so.0"},
    {"lua5.1", "liblua5.1.so.0"},
    {"glut32", "libglut.so.3"},
};

struct Probe {
    std::string name;
    bool (*probe)();
};

std::mutex g_mutex;
std::vector<Probe> g_probes;
thread_local std::string t_fileName;

} // namespace

const char* PlatformLibraryFileName(const char* name) {
    if (!name) name = "";
    for (const NameRow& row : kNames)
        if (strcmp(row.name, name) == 0) return row.file;
    t_fileName = std::string("lib") + name + ".so";
    return t_fileName.c_str();
}

void PlatformSetLibraryProbe(const char* name, bool (*probe)()) {
    if (!name) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto it = g_probes.begin(); it != g_probes.end(); ++it) {
        if (it->name == name) {
            if (probe)
                it->probe = probe;
            else
                g_probes.erase(it);
            return;
        }
    }
    if (probe) g_probes.push_back({name, probe});
}

bool PlatformLoadLibrary(const char* name) {
    if (!name || !*name) return false;
    bool (*probe)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Probe& p : g_probes)
            if (p.name == name) probe = p.probe;
    }
    if (probe) return probe();
    // The handle is deliberately not kept: the library stays loaded.
    void* handle = dlopen(PlatformLibraryFileName(name), RTLD_NOW | RTLD_GLOBAL);
    return handle != nullptr;
}
