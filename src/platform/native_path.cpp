#include "platform/native_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <mutex>
#include <unordered_map>

namespace {

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

std::string Lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

// What a folder looked like when its names were read: any change to its
// entries moves its modification or change time (by a clock tick), and
// often its size or link count.
struct FolderStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    timespec ctime{};
    off_t size = 0;
    nlink_t links = 0;

    bool operator==(const FolderStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && links == o.links && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

void FillStamp(const struct stat& st, FolderStamp* stamp);

bool StampOf(const std::string& dir, FolderStamp* stamp) {
    struct stat st;
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    FillStamp(st, stamp);
    return true;
}

void FillStamp(const struct stat& st, FolderStamp* stamp) {
    stamp->dev = st.st_dev;
    stamp->ino = st.st_ino;
    stamp->mtime = st.st_mtim;
    stamp->ctime = st.st_ctim;
    stamp->size = st.st_size;
    stamp->links = st.st_nlink;
}

// The names of one folder by their lower-case form, each the first entry of
// that form in listing order.
struct FolderListing {
    FolderStamp stamp;
    std::unordered_map<std::string, std::string> byLowered;
};

// Folder listings by the folder's path as NativePath builds it ("" for the
// working directory, otherwise ending in '/'). A listing is trusted while
// the folder's stamp is unchanged; the file-system commands report what
// they create so that filling a folder does not read it again per file.
class ListingCache {
public:
    // The entry of dir whose name equals comp without regard to case, or "".
    // known: the folder's stamp when the caller has just taken it.
    // The file-system calls run outside the lock; it guards only the map.
    std::string Find(const std::string& dir, const std::string& comp, const FolderStamp* known = nullptr) {
        FolderStamp now;
        if (known)
            now = *known;
        else if (!StampOf(dir, &now))
            return std::string();
        const std::string key = Lowered(comp);
        bool trusted = false;
        std::string offered;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = listings_.find(dir);
            if (it != listings_.end() && it->second.stamp == now) {
                trusted = true;
                auto name = it->second.byLowered.find(key);
                if (name != it->second.byLowered.end()) offered = name->second;
            }
        }
        if (trusted) {
            if (offered.empty()) return std::string();
            // A name removed behind the listing's back is not answered.
            if (Exists(dir + offered)) return offered;
        }
        FolderListing listing = Read(dir, now);
        auto name = listing.byLowered.find(key);
        std::string found = name == listing.byLowered.end() ? std::string() : name->second;
        std::lock_guard<std::mutex> lock(mutex_);
        Store(dir, std::move(listing));
        return found;
    }

    void NoteCreated(const std::string& path, bool folder) {
        std::string dir, name;
        if (!Split(path, &dir, &name)) return;
        bool listed;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            listed = listings_.find(dir) != listings_.end();
        }
        FolderStamp stamp;
        const bool stamped = listed && StampOf(dir, &stamp);
        // A folder just made holds nothing.
        FolderListing empty;
        const bool made = folder && StampOf(path + "/", &empty.stamp);
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = listings_.find(dir);
        if (it != listings_.end()) {
            if (stamped) {
                it->second.stamp = stamp;
                it->second.byLowered.emplace(Lowered(name), name);
            } else {
                listings_.erase(it);
            }
        }
        if (made) Store(path + "/", std::move(empty));
    }

    void NoteRemoved(const std::string& path) {
        std::string dir, name;
        if (!Split(path, &dir, &name)) return;
        std::lock_guard<std::mutex> lock(mutex_);
        listings_.erase(dir);
        listings_.erase(path + "/");
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        listings_.clear();
    }

private:
    static constexpr size_t kMaxFolders = 16384;

    static bool Split(const std::string& path, std::string* dir, std::string* name) {
        size_t slash = path.find_last_of('/');
        *dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        *name = slash == std::string::npos ? path : path.substr(slash + 1);
        return !name->empty();
    }

    static FolderListing Read(const std::string& dir, const FolderStamp& stamp) {
        FolderListing listing;
        listing.stamp = stamp;
        if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
            while (dirent* e = readdir(d)) listing.byLowered.emplace(Lowered(e->d_name), e->d_name);
            closedir(d);
        }
        return listing;
    }

    // Called with the lock held.
    FolderListing& Store(const std::string& dir, FolderListing&& listing) {
        if (listings_.size() >= kMaxFolders && listings_.find(dir) == listings_.end()) listings_.clear();
        FolderListing& slot = listings_[dir];
        slot = std::move(listing);
        return slot;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, FolderListing> listings_;
};

ListingCache& Listings() {
    static ListingCache cache;
    return cache;
}

}  // namespace

void NativePathNoteCreated(const std::string& nativePath, bool folder) {
    Listings().NoteCreated(nativePath, folder);
}

void NativePathNoteRemoved(const std::string& nativePath) { Listings().NoteRemoved(nativePath); }

void NativePathForgetListings() { Listings().Clear(); }

std::string NativeSeparators(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// A path whose components are all plain names ('/'-separated, none empty,
// "." or ".."), so that its folder part is its own resolved form.
bool PlainPath(const std::string& s) {
    size_t start = s[0] == '/' ? 1 : 0;
    while (start <= s.size()) {
        size_t slash = s.find('/', start);
        if (slash == std::string::npos) slash = s.size();
        const size_t n = slash - start;
        if (n == 0 || (n == 1 && s[start] == '.') || (n == 2 && s[start] == '.' && s[start + 1] == '.')) return false;
        start = slash + 1;
    }
    return true;
}

std::string NativePath(const char* path) {
    std::string s = NativeSeparators(path);
    if (s.empty() || Exists(s)) return s;

    // The usual case of a new name in a folder that exists as written: only
    // the last component is looked up.
    const size_t lastSlash = s.find_last_of('/');
    if (lastSlash != std::string::npos && lastSlash > 0 && PlainPath(s)) {
        const std::string dir = s.substr(0, lastSlash + 1);
        struct stat st;
        if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            FolderStamp stamp;
            FillStamp(st, &stamp);
            const std::string comp = s.substr(lastSlash + 1);
            const std::string match = Listings().Find(dir, comp, &stamp);
            return dir + (match.empty() ? comp : match);
        }
    }

    std::string result;
    size_t pos = 0;
    if (s[0] == '/') {
        result.push_back('/');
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
                std::string match = Listings().Find(result, comp);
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
