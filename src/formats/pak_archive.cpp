// WestwoodPak: PAK archives read, built, listed and unpacked (see
// pak_archive.h).
#include "formats/pak_archive.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/log_result.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "formats/aesop_directory.h"
#include "gdat/gdat_item.h"

namespace {

// Turns a PAK directory into a list of entries, and builds, lists and unpacks archives from that
// list. Load hands the stream to ReadPak, which collects names and offsets first, then judges the
// offsets, and only then cuts out sizes and items, since a size depends on the next sound offset.
// AddFile appends to the same list, and Write works out new offsets from the bytes held instead of
// reusing the stored ones. An entry with a damage text gets no item, and Extract reports it as
// failed.
uint32_t U32At(const uint8_t* b, uint32_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void PutU32(ZFile* s, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    s->Write(b, 4);
}

// The name and extension of a path: the text after its last separator.
const char* BaseName(const char* path) {
    // "dir/A.CMZ" gives "A.CMZ"; a path ending in a separator gives "", which AddFile refuses.
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\') base = p + 1;
    }
    return base;
}

// Cuts the name to kPakNameMax characters, so out must have room for one more byte, the NUL.
void CopyName(char* out, const char* text, size_t n) {
    if (n > static_cast<size_t>(kPakNameMax)) n = kPakNameMax;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

WestwoodPak::WestwoodPak(int32_t mode) : mode_(mode) {}

WestwoodPak::~WestwoodPak() {
    if (outputName_) ZReleaseMem(outputName_);
    outputName_ = nullptr;
}

bool WestwoodPak::SetName(const char* path) {
    if (!ZIsValidPointer(path)) return false;
    // Copied before the old name is released, so a failed allocation keeps the old name and path
    // may even point into it.
    char* copy = ZStrDup(path);
    if (!copy) return false;
    if (outputName_) ZReleaseMem(outputName_);
    outputName_ = copy;
    return true;
}

// Null for an index out of range, which gives the accessors below their null or 0 and lets AddFile
// look up lastIndex_ while it is -1.
const WestwoodPak::Entry* WestwoodPak::At(int i) const {
    return i >= 0 && i < EntryCount() ? &entries_[static_cast<size_t>(i)] : nullptr;
}

const char* WestwoodPak::EntryName(int i) const { return At(i) ? At(i)->name : nullptr; }
uint32_t WestwoodPak::EntryOffset(int i) const { return At(i) ? At(i)->offset : 0; }
uint32_t WestwoodPak::EntrySize(int i) const { return At(i) ? At(i)->size : 0; }
const GDATItem* WestwoodPak::EntryItem(int i) const { return At(i) ? At(i)->item.get() : nullptr; }
const char* WestwoodPak::EntryDamage(int i) const { return At(i) ? At(i)->damage.c_str() : nullptr; }

bool WestwoodPak::Load(ZFile* stream) {
    if (!ZIsValidPointer(stream)) return false;
    stream->Rewind();
    if (mode_ == MODE_AESOP) return AesopDirectoryDump(stream->Data(), stream->Size());
    return ReadPak(stream->Data(), stream->Size());
}

namespace {

bool PrintableName(const uint8_t* name, uint32_t length) {
    for (uint32_t k = 0; k < length; ++k)
        if (name[k] < 0x20 || name[k] > 0x7E) return false;
    return true;
}

}  // namespace

bool WestwoodPak::ReadPak(const uint8_t* bytes, uint32_t n) {
    entries_.clear();
    lastIndex_ = -1;
    if (!bytes || n < 4) {
        LogWarning("PAK: the file is too short for a directory.");
        return false;
    }
    const uint32_t first = U32At(bytes, 0);
    // The first offset doubles as the directory's length, and its own four bytes are the least
    // that can be.
    if (first < 4 || first > n) {
        LogWarning("PAK: the directory's length %u does not fit the file of %u bytes.", first, n);
        return false;
    }
    // The directory: per entry its offset (the first at 0, each later one
    // after the previous name) and its name. It normally ends where the
    // first offset points; when that offset lies inside the directory, the
    // names are read on to an empty name or to an offset equal to the
    // file's length (the end offset).
    uint32_t pos = 4;
    uint32_t current = first;
    uint32_t endOffset = 0;
    // A first offset of 4 leaves no room for a name: any name there means
    // the offset lies inside the directory.
    bool readOn = first <= pos, ended = false;
    // For entries "A" and "BC" the first offset is 17: pos goes from 4 to 10 to 17 and the loop
    // ends, leaving the end offset in current. Once readOn is set, only the breaks inside end the
    // loop.
    while (readOn || pos < first) {
        if (EntryCount() >= kPakMaxEntries) {
            LogWarning("PAK: an archive holds at most %d entries; the rest of the directory is ignored.",
                       kPakMaxEntries);
            break;
        }
        uint32_t end = pos;
        while (end < n && bytes[end] != 0) ++end;
        if (end >= n || end == pos) break;  // no terminated name, or the empty name
        // Past the first offset the bytes may be entry data rather than names, so an unprintable
        // one ends the directory.
        if (readOn && !PrintableName(bytes + pos, end - pos)) break;
        Entry e;
        e.offset = current;
        CopyName(e.name, reinterpret_cast<const char*>(bytes + pos), end - pos);
        entries_.push_back(std::move(e));
        pos = end + 1;
        // n is at least 4 here, so the subtraction can't wrap.
        if (pos > n - 4) {  // no next offset: the last entry runs to the end
            endOffset = n;
            ended = true;
            pos = n;
            break;
        }
        const uint32_t next = U32At(bytes, pos);
        pos += 4;
        // Passing the first offset in the middle of an entry shows that it points inside the
        // directory; from here on it no longer limits the reading.
        if (!readOn && pos > first) readOn = true;
        if (readOn && (next == 0 || next == n)) {
            endOffset = n;
            ended = true;
            break;
        }
        current = next;
    }
    // An end offset of 0 stands for the file's length.
    if (!ended) endOffset = current == 0 ? n : current;
    const uint32_t directoryEnd = readOn ? pos : first;
    if (readOn && EntryCount() > 0)
        LogWarning("PAK: the first offset %u lies inside the directory of %u bytes; the names were read on to its end.",
                   first, directoryEnd);

    // Offsets that cannot be an entry's own mark it damaged; the others
    // run to the next sound offset (or the end offset).
    int64_t lastSound = -1;
    for (int i = 0; i < EntryCount(); ++i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        char why[160] = "";
        if (e.offset < directoryEnd)
            std::snprintf(why, sizeof why, "its offset %u lies inside the directory, which ends at %u", e.offset,
                          directoryEnd);
        else if (e.offset > n)
            std::snprintf(why, sizeof why, "its offset %u lies past the end of the file of %u bytes", e.offset, n);
        else if (lastSound >= 0 && e.offset < lastSound)
            std::snprintf(why, sizeof why, "its offset %u lies below the previous entry's offset %u", e.offset,
                          static_cast<uint32_t>(lastSound));
        if (why[0]) {
            e.damage = why;
            // Skipping the update of lastSound keeps a bad offset from condemning the ones after
            // it. With offsets 50, 900 and 80 in a file of 500 bytes, 900 is damaged, 80 is
            // compared with 50 and is sound, and the first entry gets 30 bytes.
            continue;
        }
        lastSound = e.offset;
    }
    // An end offset below the last sound entry would make that entry's size wrap around.
    const bool endSound = endOffset <= n && static_cast<int64_t>(endOffset) >= lastSound;
    if (lastSound >= 0 && !endSound)
        LogWarning("PAK: the end offset %u does not fit the file of %u bytes; the last entry runs to the file's end.",
                   endOffset, n);
    for (int i = 0; i < EntryCount(); ++i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        if (!e.damage.empty()) continue;
        uint32_t to = endSound ? endOffset : n;
        int nextSound = i + 1;
        while (nextSound < EntryCount() && !entries_[static_cast<size_t>(nextSound)].damage.empty()) ++nextSound;
        if (nextSound < EntryCount()) to = entries_[static_cast<size_t>(nextSound)].offset;
        if (nextSound > i + 1)
            LogWarning(
                "PAK: entry %d (%s) runs to %s, as the offsets between are damaged; it may hold their bytes "
                "too.",
                i, e.name, nextSound < EntryCount() ? entries_[static_cast<size_t>(nextSound)].name : "the end");
        // Can't go below zero: sound offsets never decrease, and the end used is not below the
        // last of them. Two equal offsets give an empty entry.
        e.size = to - e.offset;
        e.item = std::make_unique<GDATItem>(bytes + e.offset, e.size);
    }
    lastIndex_ = EntryCount() - 1;
    // True even when no name was read or entries are damaged; EntryDamage tells which ones are.
    return true;
}

bool WestwoodPak::Write(ZFile* stream) const {
    if (!ZIsValidPointer(stream)) return false;
    // The item's capacity counts, not the entry's size, so the offsets and the bodies written
    // below agree. An entry without data is written with a length of 0.
    auto held = [](const Entry& e) -> uint32_t { return e.item && e.item->data ? e.item->capacity : 0; };
    uint64_t total = 4;
    for (const Entry& e : entries_) {
        // The 5 is the name's NUL plus one offset; the initial 4 is the one extra offset, as the
        // directory closes with an end offset. "A" and "BC" take 4 + 6 + 7 = 17 bytes.
        if (e.name[0] != '\0') total += std::strlen(e.name) + 5 + static_cast<uint64_t>(held(e));
    }
    // Offsets are stored in 32 bits. Checked before the rewind, so a refused archive leaves the
    // stream untouched.
    if (total > 0xFFFFFFFFull) {
        LogWarning("PAK: the archive would exceed 4 GiB; not written.");
        return false;
    }
    stream->Rewind();
    uint64_t offset = 4;
    for (const Entry& e : entries_) {
        if (e.name[0] != '\0') offset += std::strlen(e.name) + 5;
    }
    for (const Entry& e : entries_) {
        // An empty name would end the directory for ReadPak, so each loop here leaves such entries
        // out, body included.
        if (e.name[0] == '\0') continue;
        PutU32(stream, static_cast<uint32_t>(offset));
        char upper[kPakNameMax + 1];
        size_t len = std::strlen(e.name);
        for (size_t i = 0; i <= len; ++i)
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(e.name[i])));
        stream->Write(upper, static_cast<uint32_t>(len + 1));
        offset += held(e);
    }
    // The end offset, equal to the archive's total length; ReadPak takes the last entry's size
    // from it.
    PutU32(stream, static_cast<uint32_t>(offset));
    for (const Entry& e : entries_) {
        if (e.name[0] != '\0' && held(e) > 0) stream->Write(e.item->data, held(e));
    }
    stream->Finish();
    return true;
}

bool WestwoodPak::AddFile(const char* path) {
    if (!ZIsValidPointer(path)) return false;
    if (EntryCount() >= kPakMaxEntries) {
        LogWarning("PAK: an archive holds at most %d entries; %s is not added.", kPakMaxEntries, path);
        return false;
    }
    ZFile file;
    if (!file.Open(path, true)) return false;
    const char* base = BaseName(path);
    if (*base == '\0') return false;
    Entry e;
    CopyName(e.name, base, std::strlen(base));
    e.item = std::make_unique<GDATItem>(file.Data(), file.Size());
    // An empty file is a valid entry; missing data is a failure only when there were bytes to
    // hold.
    if (file.Size() > 0 && !e.item->data) {
        LogWarning("PAK: no memory for the %u bytes of %s; not added.", file.Size(), path);
        return false;
    }
    e.size = file.Size();
    e.added = true;
    // Places the new entry right behind the previous one for EntryOffset and the header list;
    // Write ignores this value.
    if (const Entry* previous = At(lastIndex_)) e.offset = previous->offset + previous->size;
    entries_.push_back(std::move(e));
    lastIndex_ = EntryCount() - 1;
    return true;
}

bool WestwoodPak::IsUnsafeName(const char* name) {
    if (!name || *name == '\0') return true;
    // Extract appends the name directly to its prefix, so a separator or ".." could lead to
    // another folder. Even "A..B" is refused.
    return std::strstr(name, "..") || std::strchr(name, '/') || std::strchr(name, '\\');
}

bool WestwoodPak::Extract(const char* prefix) const {
    if (entries_.empty() || !ZIsValidPointer(prefix)) return false;
    ZFile header;
    for (int i = 0; i < EntryCount(); ++i) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        if (e.name[0] != '\0') ZFilePrintf(&header, "%05d,%s,%u\n", i, e.name, e.offset);
    }
    header.Finish();
    // A failed header doesn't stop the unpacking, but it does make the final result false.
    bool ok = header.Save((std::string(prefix) + "_header.csv").c_str());
    if (!ok) LogWarning("PAK: can't write %s_header.csv.", prefix);
    for (const Entry& e : entries_) {
        // The reason goes on the line before the entry's "failed.".
        if (!e.damage.empty())
            LogWarning("PAK: entry %d (%s) is damaged: %s; nothing is unpacked for it.",
                       static_cast<int>(&e - entries_.data()), e.name, e.damage.c_str());
        LogPrint("Unpacking ");
        LogColor(1, 8, 0, "%s", e.name);
        LogPrint(" ... ");
        bool done = false;
        if (e.damage.empty() && e.item && !IsUnsafeName(e.name)) {
            // No separator is added: "out/" gives "out/A.CMZ", while "out" gives "outA.CMZ".
            const std::string target = std::string(prefix) + e.name;
            done = e.item->WriteRaw(target.c_str());
            if (done && e.item->decoded) e.item->Export((target + ".decomp").c_str());
        }
        // The call stands left of && so that each entry gets its done or failed line even after an
        // earlier failure.
        ok = LogDoneOrFailed(done) && ok;
    }
    return ok;
}

bool WestwoodPak::List(ZFile* stream) const {
    // Without a valid stream the list goes to the log instead, so null is an accepted argument.
    const bool toStream = ZIsValidPointer(stream);
    for (const Entry& e : entries_) {
        std::string line = std::string(e.name) + "," + std::to_string(e.size);
        if (e.deleted) line += ",deleted";
        if (e.added) line += ",added";
        if (toStream)
            ZFilePrintf(stream, "%s\n", line.c_str());
        else
            LogColor(1, 8, 0, "%s\n", line.c_str());
    }
    if (toStream)
        stream->Finish();
    else
        LogResetColor();
    return true;
}

int WestwoodPak::Find(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < EntryCount(); ++i) {
        // Case counts, and the first of several equal names wins. Write stores names in upper
        // case, so "a.cmz" must be looked up as "A.CMZ" once the archive is read back.
        if (std::strcmp(entries_[static_cast<size_t>(i)].name, name) == 0) return i;
    }
    return -1;
}

bool WestwoodPak::MarkDeleted(const char* name) {
    const int i = Find(name);
    if (i < 0) return false;
    // The entry stays in the list, so the indexes of the others don't shift; List shows the mark.
    entries_[static_cast<size_t>(i)].deleted = true;
    return true;
}
