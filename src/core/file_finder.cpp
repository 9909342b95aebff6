// FileFinder: see file_finder.h.
#include "core/file_finder.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/zmem.h"
#include "platform/file_system.h"

// Lists the entries of a folder whose names match a wildcard and steps through them one at a time.
// CountFiles lists the folder to set count_, and First lists it again, storing the sorted names
// that Next walks. HasMore compares index_ with count_, which starts at zero, so CountFiles has to
// run before a walk that relies on HasMore.
FileFinder::FileFinder() { SetPattern("*.*"); }

FileFinder::FileFinder(const char* pattern) {
    if (!SetPattern(pattern)) SetPattern("*.*");
}

FileFinder::~FileFinder() {
    if (pattern_) ZReleaseMem(pattern_);
}

bool FileFinder::SetPattern(const char* pattern) {
    if (!ZIsValidPointer(pattern)) return false;
    char* copy = ZStrDup(pattern);
    if (!copy) return false;
    // The old pattern goes only once the copy exists, so a refused or failed call leaves the
    // former pattern in use.
    if (pattern_) ZReleaseMem(pattern_);
    pattern_ = copy;
    return true;
}

// Lists the folder part of the pattern and keeps the names matching its last
// component, sorted without regard to case so that walks are repeatable.
bool FileFinder::Search(std::vector<std::string>* matches) const {
    matches->clear();
    if (!pattern_) return false;
    std::string pattern(pattern_);
    size_t sep = pattern.find_last_of("/\\");
    std::string dir = sep == std::string::npos ? std::string(".")
                      : sep == 0               ? std::string(1, pattern[0])
                                               : pattern.substr(0, sep);
    std::string wild = sep == std::string::npos ? pattern : pattern.substr(sep + 1);
    if (wild.empty()) return false;
    std::vector<std::string> names;
    if (!PlatformListDir(dir.c_str(), &names)) return false;
    for (const std::string& n : names)
        if (PlatformWildcardMatch(wild.c_str(), n.c_str())) matches->push_back(n);
    std::sort(matches->begin(), matches->end(), [](const std::string& a, const std::string& b) {
        int c = strcasecmp(a.c_str(), b.c_str());
        // Names that differ only in case are ordered by exact comparison, which keeps their order
        // fixed.
        return c != 0 ? c < 0 : a < b;
    });
    return !matches->empty();
}

void FileFinder::SetName(const std::string& name) { snprintf(name_, sizeof name_, "%s", name.c_str()); }

bool FileFinder::CountFiles() {
    done_ = false;
    std::vector<std::string> matches;
    Search(&matches);
    count_ = static_cast<int>(matches.size());
    return count_ > 0;
}

bool FileFinder::First() {
    index_ = 0;
    done_ = false;
    cursor_ = 0;
    if (!Search(&matches_)) {
        name_[0] = '\0';
        return false;
    }
    SetName(matches_[0]);
    return true;
}

bool FileFinder::Next() {
    // Adding to cursor_ rather than subtracting from the size keeps the test right for an empty
    // list, where size() - 1 would wrap.
    if (cursor_ + 1 >= matches_.size()) {
        done_ = true;
        return false;
    }
    ++cursor_;
    SetName(matches_[cursor_]);
    ++index_;
    return true;
}
