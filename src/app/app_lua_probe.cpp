// The Lua probe: loads the Lua 5.1 library at run time and reads the
// runtime's _VERSION, without linking Lua into the program.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "app/app_info.h"
#include "core/sys_services.h"
#include "platform/dynamic_library.h"

namespace {

// The few entry points of the Lua 5.1 C interface the probe calls.
struct LuaState;
typedef LuaState* (*LuaNewStateFn)();
typedef void (*LuaOpenLibsFn)(LuaState*);
typedef void (*LuaGetFieldFn)(LuaState*, int, const char*);
typedef int (*LuaTypeFn)(LuaState*, int);
typedef const char* (*LuaToLStringFn)(LuaState*, int, size_t*);
typedef void (*LuaCloseFn)(LuaState*);

constexpr int kLuaGlobalsIndex = -10002;
constexpr int kLuaTypeString = 4;

const char* const kLuaVersion = "Lua 5.1";
const char* const kLuaRelease = "Lua 5.1.4";

// Reads _VERSION from a fresh state into out (at most 63 characters kept);
// out stays empty when the library's entry points are missing.
void ReadRuntimeVersion(char* out, size_t outSize) {
    out[0] = '\0';
    void* lib = dlopen(PlatformLibraryFileName("lua5.1"), RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return;
    auto newState = reinterpret_cast<LuaNewStateFn>(dlsym(lib, "luaL_newstate"));
    auto openLibs = reinterpret_cast<LuaOpenLibsFn>(dlsym(lib, "luaL_openlibs"));
    auto getField = reinterpret_cast<LuaGetFieldFn>(dlsym(lib, "lua_getfield"));
    auto type = reinterpret_cast<LuaTypeFn>(dlsym(lib, "lua_type"));
    auto toLString = reinterpret_cast<LuaToLStringFn>(dlsym(lib, "lua_tolstring"));
    auto close = reinterpret_cast<LuaCloseFn>(dlsym(lib, "lua_close"));
    if (newState && openLibs && getField && type && toLString && close) {
        LuaState* L = newState();
        if (L != nullptr) {
            openLibs(L);
            getField(L, kLuaGlobalsIndex, "_VERSION");
            if (type(L, -1) == kLuaTypeString) {
                size_t len = 0;
                const char* s = toLString(L, -1, &len);
                if (s != nullptr) {
                    if (len > 63) len = 63;
                    if (len > outSize - 1) len = outSize - 1;
                    std::memcpy(out, s, len);
                    out[len] = '\0';
                }
            }
            close(L);
        }
    }
    // The library stays loaded for the process life, as the probe left it.
}

}  // namespace

float App_ProbeLua(char* text) {
    float builtIn = 0.0f;
    std::sscanf(kLuaVersion + 4, "%f", &builtIn);
    char local[128];
    char* out = text != nullptr ? text : local;
    std::snprintf(out, 128, "%s", kLuaRelease + 4);
    if (!ProbeDynamicLibrary("lua5.1")) return 0.0f;
    char runtime[64];
    ReadRuntimeVersion(runtime, sizeof(runtime));
    size_t used = std::strlen(out);
    if (runtime[0] != '\0')
        std::snprintf(out + used, 128 - used, " - Runtime %s", runtime);
    else
        std::snprintf(out + used, 128 - used, "%s", " - No runtime found.");
    return builtIn;
}
