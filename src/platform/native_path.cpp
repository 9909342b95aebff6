#include "platform/native_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals comp without regard to case, or "".
std::string FindInsensitive(const std::string& dir, const std::string& comp) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::string();
    std::string found;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, comp.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

std::string NativeSeparators(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string NativePath(const char* path) {
    std::string s = NativeSeparators(path);
    if (s.empty() || Exists(s)) return s;

    std::string result;
    size_t pos = 0;
    if (s[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool resolving = true;
    while (pos <= s.size()) {
        size_t slash = s.find('/', pos);
        if (slash == std::string::npos) slash = s.size();
        std::string comp = s.substr(pos, slash - pos);
        bool last = slash >= s.size();
        if (!comp.empty()) {
            if (!result.empty() && result.back() != '/') result += '/';
            std::string candidate = result + comp;
            if (resolving && comp != "." && comp != ".." && !Exists(candidate)) {
                std::string match = FindInsensitive(result, comp);
                if (match.empty()) {
                    resolving = false;
                } else {
                    candidate = result + match;
                }
            }
            result = candidate;
        }
        if (last) {
            if (!s.empty() && s.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
            break;
        }
        pos = slash + 1;
    }
    return result;
}
