#include "platform/file_system.h"

#include "platform/native_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <atomic>
#include <cctype>

namespace {

bool StatOf(const char* path, struct stat* st) {
    if (!path || !*path) return false;
    return stat(NativePath(path).c_str(), st) == 0;
}

}  // namespace

bool PlatformPathExists(const char* path) {
    struct stat st;
    return StatOf(path, &st);
}

bool PlatformIsDirectory(const char* path) {
    struct stat st;
    return StatOf(path, &st) && S_ISDIR(st.st_mode);
}

bool PlatformIsRegularFile(const char* path) {
    struct stat st;
    return StatOf(path, &st) && S_ISREG(st.st_mode);
}

bool PlatformMakeDirs(const char* path) {
    if (!path || !*path) return false;
    // The path as it resolves: existing folders of another case are reused,
    // the missing part keeps its spelling.
    const std::string native = NativePath(NativeSeparators(path));
    struct stat st;
    // The usual case: the parent exists and the folder does not.
    if (mkdir(native.c_str(), 0777) == 0) {
        size_t end = native.size();
        while (end > 1 && native[end - 1] == '/') --end;
        NativePathNoteCreated(native.substr(0, end), true);
        return true;
    }
    if (errno == EEXIST) return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    // Where each component of it ends.
    std::vector<size_t> ends;
    for (size_t i = 0; i < native.size(); ++i)
        if (native[i] != '/' && (i + 1 == native.size() || native[i + 1] == '/')) ends.push_back(i + 1);
    // The deepest prefix that exists must be a folder; every one below it
    // is made in turn.
    size_t k = ends.size();
    for (; k > 0; --k) {
        if (stat(native.substr(0, ends[k - 1]).c_str(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode)) return false;
        break;
    }
    for (; k < ends.size(); ++k) {
        const std::string made = native.substr(0, ends[k]);
        if (mkdir(made.c_str(), 0777) == 0)
            NativePathNoteCreated(made, true);
        else if (errno != EEXIST)
            return false;
    }
    return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PlatformRemoveDir(const char* path) {
    if (!path || !*path) return false;
    std::string p = NativePath(path);
    if (rmdir(p.c_str()) != 0) return false;
    NativePathNoteRemoved(p);
    return true;
}

bool PlatformRemoveFile(const char* path) {
    if (!path || !*path) return false;
    std::string p = NativePath(path);
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (unlink(p.c_str()) != 0) return false;
    NativePathNoteRemoved(p);
    return true;
}

bool PlatformCopyFile(const char* from, const char* to) {
    if (!from || !*from || !to || !*to) return false;
    std::string src = NativePath(from);
    std::string dst = NativePath(to);
    struct stat st;
    if (stat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        ssize_t done = 0;
        while (done < n) {
            ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    close(in);
    if (close(out) != 0) ok = false;
    if (ok) {
        NativePathNoteCreated(dst, false);
    } else {
        unlink(dst.c_str());
        NativePathNoteRemoved(dst);
    }
    return ok;
}

bool PlatformRename(const char* from, const char* to) {
    if (!from || !*from || !to || !*to) return false;
    std::string src = NativePath(from);
    std::string dst = NativePath(to);
    if (rename(src.c_str(), dst.c_str()) == 0) {
        NativePathNoteRemoved(src);
        NativePathNoteCreated(dst, false);
        return true;
    }
    if (errno != EXDEV) return false;
    // Another file system: copy, then remove the source. Folders are not
    // carried across.
    if (!PlatformCopyFile(src.c_str(), dst.c_str())) return false;
    if (unlink(src.c_str()) != 0) {
        unlink(dst.c_str());
        NativePathNoteRemoved(dst);
        return false;
    }
    NativePathNoteRemoved(src);
    return true;
}

bool PlatformMove(const char* from, const char* to) {
    if (!from || !*from || !to || !*to) return false;
    if (!PlatformPathExists(from)) return false;
    // rename() replaces an existing file target already; the copy path of
    // PlatformRename truncates it.
    return PlatformRename(from, to);
}

bool PlatformGetCurrentDir(std::string* out) {
    if (!out) return false;
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) {
        out->clear();
        return false;
    }
    *out = buf;
    return true;
}

bool PlatformSetCurrentDir(const char* path) {
    if (!path || !*path) return false;
    if (chdir(NativePath(path).c_str()) != 0) return false;
    NativePathForgetListings();
    return true;
}

bool PlatformListDir(const char* dir, std::vector<std::string>* names) {
    if (!names) return false;
    names->clear();
    std::string d = (dir && *dir) ? NativePath(dir) : std::string(".");
    DIR* h = opendir(d.c_str());
    if (!h) return false;
    while (dirent* e = readdir(h)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        names->push_back(e->d_name);
    }
    closedir(h);
    return true;
}

bool PlatformWildcardMatch(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    if (strcmp(pattern, "*.*") == 0 || strcmp(pattern, "*") == 0) return true;
    // Iterative match with one backtrack point for the last '*'.
    const char* p = pattern;
    const char* n = name;
    const char* star = nullptr;
    const char* mark = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            mark = n;
        } else if (*p == '?' ||
                   (*p && tolower(static_cast<unsigned char>(*p)) == tolower(static_cast<unsigned char>(*n)))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

int PlatformRunCommand(const char* commandLine) {
    if (!commandLine || !*commandLine) return -1;
    fflush(nullptr);
    int rc = system(commandLine);
    if (rc == -1) return -1;
    if (WIFEXITED(rc)) return WEXITSTATUS(rc);
    return -1;
}

namespace {

// Writes all n bytes to fd; 0 or the error number.
int WriteAll(int fd, const uint8_t* data, uint32_t n) {
    uint32_t done = 0;
    while (done < n) {
        ssize_t w = write(fd, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (w == 0) return EIO;
        done += static_cast<uint32_t>(w);
    }
    return 0;
}

}  // namespace

int PlatformSaveFile(const std::string& path, const uint8_t* data, uint32_t n) {
    // A new name: no old file to lose, so the target is made here,
    // exclusively, and written in place; a failed write removes what it made.
    // Any entry at the name (a file, a folder, a link, even a dangling one)
    // makes the exclusive creation fail, and the save goes on as below.
    {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            int error = WriteAll(fd, data, n);
            if (close(fd) != 0 && error == 0) error = errno;
            if (error != 0) {
                unlink(path.c_str());
                return error;
            }
            NativePathNoteCreated(path, false);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    std::string target = path;
    struct stat st;
    bool exists = lstat(target.c_str(), &st) == 0;
    const bool nameIsFree = !exists && errno == ENOENT;
    if (exists && S_ISLNK(st.st_mode)) {
        // Replace the file the link points at, not the link.
        char* resolved = realpath(target.c_str(), nullptr);
        if (resolved) {
            target = resolved;
            free(resolved);
        }
        exists = stat(target.c_str(), &st) == 0;
    }
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    if (exists && !S_ISREG(st.st_mode)) {
        int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        int error = WriteAll(fd, data, n);
        if (close(fd) != 0 && error == 0) error = errno;
        return error;
    }
    if (exists) {
        if (access(target.c_str(), W_OK) != 0) return errno;
        // Even where the system would let us (as root), a file without any
        // write permission is not replaced.
        if ((st.st_mode & 0222) == 0) return EACCES;
    }
    // The entry went away meanwhile: start again as for a new name.
    if (nameIsFree) return PlatformSaveFile(path, data, n);
    static std::atomic<unsigned> counter{0};
    char suffix[48];
    snprintf(suffix, sizeof suffix, ".%d-%u.tmp", static_cast<int>(getpid()), counter.fetch_add(1));
    const std::string temporary = target + suffix;
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = exists && fchmod(fd, st.st_mode & 07777) != 0 ? errno : 0;
    if (error == 0) error = WriteAll(fd, data, n);
    // When a file is replaced, the new bytes must be on the disk before the
    // rename drops the old ones; a new file replaces nothing, so its bytes
    // are not waited for.
    if (error == 0 && exists && fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        NativePathNoteRemoved(temporary);
    } else {
        NativePathNoteCreated(target, false);
    }
    return error;
}
