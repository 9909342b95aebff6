// FileFinder: walks the entries of a folder that match a wildcard pattern
// ("*.pak", "gamedata/*.dat"; "*.*" matches every entry), without regard to
// case. Folders match like files. Walk with SetPattern, CountFiles, First,
// then GetName and Next while HasMore.
#pragma once

#include <string>
#include <vector>

class FileFinder {
public:
    FileFinder();
    explicit FileFinder(const char* pattern);
    virtual ~FileFinder();
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    bool SetPattern(const char* pattern);
    // Counts the matching entries; false when nothing matches.
    bool CountFiles();
    // Starts the walk on the first match; false when nothing matches.
    bool First();
    bool HasMore() const { return index_ < count_ && !done_; }
    // The current entry name (at most 127 characters).
    const char* GetName() const { return name_; }
    // Moves to the next match; at the end sets done and returns false.
    bool Next();
    int Count() const { return count_; }

private:
    bool Search(std::vector<std::string>* matches) const;
    void SetName(const std::string& name);

    int count_ = 0;
    int index_ = 0;
    char* pattern_ = nullptr;
    char name_[128] = {};
    bool done_ = true;
    std::vector<std::string> matches_;
    size_t cursor_ = 0;
};
