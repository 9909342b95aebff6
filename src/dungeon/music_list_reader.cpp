// MusicListReader: the music list text and the file it names.
#include "dungeon/music_list_reader.h"

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

constexpr int kLineMax = 511;      // a line of up to 510 characters
constexpr size_t kValueMax = 499;  // characters a value may hold
constexpr size_t kClosingTag = 7;  // "</path>" and "</file>"

// When the line (after its indentation) starts with the tag, copies the
// value that follows into value and returns true; a value too short to end
// in its closing tag is refused with a warning and leaves value alone.
bool TakeValue(const char* line, const char* tag, char* value) {
    size_t tagLength = std::strlen(tag);
    if (std::strncmp(line, tag, tagLength) != 0) return false;
    const char* start = line + tagLength;
    size_t length = std::strcspn(start, " \t");
    if (length < kClosingTag) {
        LogWarning("Music list: no closing tag after %s in \"%s\"", tag, line);
        return false;
    }
    length -= kClosingTag;
    if (length > kValueMax) length = kValueMax;
    std::memcpy(value, start, length);
    value[length] = '\0';
    return true;
}

}  // namespace

ListReader::~ListReader() = default;

bool ListReader::Load(ZFile*) { return false; }

MusicListReader::MusicListReader() : size(0), data(nullptr) {}

MusicListReader::~MusicListReader() {
    if (data) ZReleaseMem(data);
}

bool MusicListReader::Load(ZFile* list) {
    if (data) ZReleaseMem(data);
    data = nullptr;
    size = 0;
    if (!ZIsValidPointer(list)) return false;

    char line[kLineMax];
    char path[kValueMax + 1] = "";
    char file[kValueMax + 1] = "";
    while (list->ReadLine(line, kLineMax)) {
        const char* text = line + std::strspn(line, " \t");
        if (std::strncmp(text, "<music>", 7) == 0) continue;
        if (TakeValue(text, "<path>", path)) continue;
        TakeValue(text, "<file>", file);
    }
    if (path[0] == '\0' || file[0] == '\0') return false;

    char name[2 * (kValueMax + 1) + 2];
    std::snprintf(name, sizeof name, "%s\\%s", path, file);
    ZFile* stream = new ZFile();
    if (!stream->Open(name, true)) {
        delete stream;
        return false;
    }
    uint32_t length = stream->Size();
    if (length > 0) {
        data = static_cast<uint8_t*>(ZRequestMem(int(length), 1));
        if (!data) {
            delete stream;
            return false;
        }
        std::memcpy(data, stream->Data(), length);
        size = int(length);
    }
    delete stream;
    return true;
}
