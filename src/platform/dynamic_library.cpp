/*
 * Answers whether a library is available by its short name. A registered probe has the first and
 * final say; without one, dlopen tries the files of a fixed table, or a name built from the short
 * one. One mutex guards the probe list, and a probe counts only for loads that start looking after
 * it is registered.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The first file is the one named in log lines; the others are the names
// other releases of the same library carry.
struct NameRow {
    const char* name;
    const char* files[3];
};

const NameRow kNames[] = {
    {"SDL", {"libSDL-1.2.so.0", nullptr, nullptr}},
    {"lua5.1", {"liblua5.1.so.0", "liblua5.1.so", nullptr}},
    {"glut32", {"libglut.so.3", "libglut.so.3.12", "libglut.so"}},
};

struct Probe {
    std::string name;
    bool (*probe)();
};

std::mutex g_mutex;
std::vector<Probe> g_probes;
// Backs the pointer returned for names outside the table, which holds until the same thread asks
// for another such name.
thread_local std::string t_fileName;

}  // namespace

const char* PlatformLibraryFileName(const char* name) {
    if (!name) name = "";
    for (const NameRow& row : kNames)
        if (strcmp(row.name, name) == 0) return row.files[0];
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
            // Updating in place keeps at most one entry per name.
            return;
        }
    }
    if (probe) g_probes.push_back({name, probe});
}

bool PlatformLoadLibrary(const char* name) {
    if (!name || !*name) return false;
    // Copied out under the lock but called after it is released, so a probe may itself register or
    // remove probes without deadlock.
    bool (*probe)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Probe& p : g_probes)
            if (p.name == name) probe = p.probe;
    }
    if (probe) return probe();
    // The handle is deliberately not kept: the library stays loaded.
    for (const NameRow& row : kNames) {
        if (strcmp(row.name, name) != 0) continue;
        for (const char* file : row.files)
            if (file && dlopen(file, RTLD_NOW | RTLD_GLOBAL)) return true;
        // A table name never falls back to the built form: "glut32" does not try "libglut32.so".
        return false;
    }
    return dlopen(PlatformLibraryFileName(name), RTLD_NOW | RTLD_GLOBAL) != nullptr;
}
