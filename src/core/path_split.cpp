// Path splitting: see path_split.h.
#include "core/path_split.h"

#include <cstdio>
#include <cstring>

#include "core/zmem.h"

namespace {

struct SplitParts {
    char* directory = nullptr;
    char* base = nullptr;
    char* extension = nullptr;
    char result[512] = {};
    void Release() {
        if (directory) ZReleaseMem(directory);
        if (base) ZReleaseMem(base);
        if (extension) ZReleaseMem(extension);
        directory = base = extension = nullptr;
    }
    ~SplitParts() { Release(); }
};

thread_local SplitParts tParts;

char* Copy(const char* text, size_t from, size_t to) {
    char* out = static_cast<char*>(ZRequestMem(static_cast<int>(to - from + 1), 1));
    if (out) memcpy(out, text + from, to - from);
    return out;
}

// Copies the part into the thread's one result buffer, so a pointer from PathBaseName shows the
// directory after a later PathDirectory call.
const char* Result(const char* part) {
    snprintf(tParts.result, sizeof tParts.result, "%s", part ? part : "");
    return tParts.result;
}

}  // namespace

bool SplitPath(const char* path) {
    // Released before the check, so an invalid path leaves no parts of the previous one and the
    // callers return the empty text.
    tParts.Release();
    if (!ZIsValidPointer(path)) return false;
    size_t len = strlen(path);
    long dot = -1, sep = -1;
    // Both scans stop at index 1, so a leading dot or separator stays in the base name: ".rc" has
    // no extension and "/name" no directory.
    for (size_t i = len; i-- > 1;)
        if (path[i] == '.') {
            dot = static_cast<long>(i);
            break;
        }
    for (size_t i = len; i-- > 1;)
        if (path[i] == '/' || path[i] == '\\') {
            sep = static_cast<long>(i);
            break;
        }
    if (dot >= 0) tParts.extension = Copy(path, static_cast<size_t>(dot) + 1, len);
    if (sep >= 0) tParts.directory = Copy(path, 0, static_cast<size_t>(sep));
    long end = dot >= 0 ? dot : static_cast<long>(len);
    // For "dir/name.txt", sep is 3 and end is 8, giving "name". For "a.b/c", end is 1 and sep is
    // 3, so there is no base. Without a separator, sep + 1 is 0.
    if (end > sep) tParts.base = Copy(path, static_cast<size_t>(sep + 1), static_cast<size_t>(end));
    return true;
}

const char* PathBaseName(const char* path) {
    SplitPath(path);
    return Result(tParts.base);
}

const char* PathExtension(const char* path) {
    SplitPath(path);
    return Result(tParts.extension);
}

const char* PathDirectory(const char* path) {
    SplitPath(path);
    return Result(tParts.directory);
}
