// GDATItem: archive element / whole file in memory (see gdat_item.h).
#include "gdat/gdat_item.h"

#include <cstring>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

// Gives null both for a count of 0 and for one above 0x7FFFFFFF, which would turn negative in the
// cast to the int that ZRequestMem takes.
uint8_t* NewBlock(uint32_t n) {
    if (n == 0 || n > 0x7FFFFFFFu) return nullptr;
    return static_cast<uint8_t*>(ZRequestMem(static_cast<int>(n), 1));
}

}  // namespace

GDATItem::GDATItem() = default;

GDATItem::GDATItem(const GDATItem& source)
    : kind(source.kind), size(source.size), fullSize(source.fullSize), byteOrder(source.byteOrder) {
    // The initializers have already copied size, while capacity is set only here. If no block can
    // be had, capacity stays 0 and the next line cuts size to 0 too; a source of size 100 and
    // capacity 40 gives size 40. fullSize is kept as it was.
    TakeBytes(source.data, source.data ? source.capacity : 0);
    if (size > capacity) size = capacity;
}

GDATItem::GDATItem(const char* path) {
    ZFile file;
    if (!file.Open(path, true)) return;
    TakeBytes(file.Data(), file.Size());
    size = fullSize = capacity;
}

GDATItem::GDATItem(ZFile* stream) {
    if (!stream) return;
    uint32_t from = stream->Tell();
    uint32_t n = stream->Remaining();
    if (n > 0) TakeBytes(stream->Data() + from, n);
    stream->Seek(stream->Size());
    size = fullSize = capacity;
}

GDATItem::GDATItem(int n) {
    if (n > 0) {
        data = NewBlock(static_cast<uint32_t>(n));
        if (data) capacity = static_cast<uint32_t>(n);
    }
}

GDATItem::GDATItem(const void* bytes, uint32_t n) {
    TakeBytes(static_cast<const uint8_t*>(bytes), bytes ? n : 0);
    size = fullSize = capacity;
}

GDATItem::~GDATItem() {
    if (data) ZReleaseMem(data);
}

// Overwrites data without releasing it, so it suits only constructors, where data is still null.
// capacity is set last, so a failed request leaves an empty item.
void GDATItem::TakeBytes(const uint8_t* bytes, uint32_t n) {
    if (n == 0) return;
    data = NewBlock(n);
    if (!data) return;
    memcpy(data, bytes, n);
    capacity = n;
}

bool GDATItem::Decode() {
    decoded = 0;
    return false;
}

bool GDATItem::Encode() { return false; }

bool GDATItem::Export(const char*) { return false; }

bool GDATItem::SetID(int n) {
    id = n;
    return true;
}

// The new block is requested before the old one is released, which is what keeps the old bytes on
// failure. size and fullSize are left alone, so the caller sets them, as GDATPack::ReadElements
// does.
bool GDATItem::SetBuffer(uint32_t n) {
    uint8_t* block = nullptr;
    if (n > 0) {
        block = NewBlock(n);
        if (!block) return false;
    }
    if (data) ZReleaseMem(data);
    data = block;
    capacity = n;
    return true;
}

bool GDATItem::WriteRaw(const char* path) const {
    ZFile out;
    if (capacity > 0 && data) out.Write(data, capacity);
    out.Finish();
    return out.Save(path);
}

bool GDATItem::IsImage() const { return kind >= 7 && kind <= 15; }

const GDATItem& GDATItem::Empty() {
    static const GDATItem empty;
    return empty;
}

bool GDATItem::CopiedFrom(const GDATItem& source, const char* tag) const {
    // An empty source counts as copied, since there was nothing to hold.
    if (!source.data || source.capacity == 0 || (data && capacity == source.capacity)) return true;
    LogError("Can't create %s from copy.\n", tag);
    return false;
}
