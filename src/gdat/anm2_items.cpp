// The four ANM2 animation tables (see anm2_items.h).
#include "gdat/anm2_items.h"

#include <cstring>

namespace {

// Replaces the item's bytes by the n encoded bytes; the sizes follow.
bool TakeEncoded(GDATItem& item, const uint8_t* bytes, uint32_t n) {
    // The buffer is sized before the copy, and on failure nothing is copied and the sizes are not
    // touched.
    if (!item.SetBuffer(n)) return false;
    // n is 0 for a scale table without rows or an attribute table without used slots; the copy is
    // then skipped, so neither pointer matters.
    if (n > 0) std::memcpy(item.data, bytes, n);
    item.size = item.fullSize = n;
    return true;
}

// Keeps the low 8 bits without clamping: -1 becomes 255 and 256 becomes 0.
uint8_t Byte(int value) { return static_cast<uint8_t>(value & 0xFF); }

}  // namespace

// ---- The row tables ------------------------------------------------------

template <int RowBytes, uint32_t Kind>
ANM2RowTable<RowBytes, Kind>::ANM2RowTable(const GDATItem* raw, const char* tag, const uint8_t (&defaults)[RowBytes],
                                           int32_t firstLast)
    : GDATItem(raw ? *raw : GDATItem::Empty()), lastRow(firstLast) {
    if (raw) CopiedFrom(*raw, tag);
    // Every row gets the defaults, also when raw is given, as its bytes are not read into the rows
    // here. A row passed over by the setters is therefore encoded with default values.
    for (auto& row : rows) std::memcpy(row, defaults, RowBytes);
}

template <int RowBytes, uint32_t Kind>
bool ANM2RowTable<RowBytes, Kind>::Encode() {
    // The rows lie one after another in memory, so one copy takes them all. A lastRow of 2 with
    // 4-byte rows gives 12 bytes, and -1 gives none.
    return TakeEncoded(*this, &rows[0][0], static_cast<uint32_t>(RowBytes) * static_cast<uint32_t>(lastRow + 1));
}

// The template's members are defined in this source file, so the three forms in use are
// instantiated here for other sources to link against. A table with a new row size or kind needs
// its own line.
template class ANM2RowTable<8, GDAT_KIND_ANM2_FRAM>;
template class ANM2RowTable<4, GDAT_KIND_ANM2_INFO>;
template class ANM2RowTable<4, GDAT_KIND_ANM2_SCAL>;

// SetImages replaces bytes 0 to 3 and SetScaleRow byte 5, whose default 0 names the first scale
// row.
constexpr uint8_t kFrameDefault[8] = {16, 19, 18, 19, 12, 0, 0, 16};
// 127 is the value ClearSound writes. The 31 in byte 1 stands until SetEndSequence makes it 15,
// which clears bit 4.
constexpr uint8_t kInfoDefault[4] = {127, 31, 0, 16};
constexpr uint8_t kScaleDefault[4] = {0, 0, 0, 0};

// ---- ANM2_FRAM ----------------------------------------------------------

ANM2_FRAM::ANM2_FRAM() : ANM2RowTable(nullptr, "ANM2_FRAM", kFrameDefault, 0) {}

// A null raw is replaced by the empty item, so CopiedFrom runs in either case, while the default
// constructor skips it. The last argument, 0, means that one default row is encoded even if
// nothing was set.
ANM2_FRAM::ANM2_FRAM(const GDATItem* raw)
    : ANM2RowTable(raw ? raw : &GDATItem::Empty(), "ANM2_FRAM", kFrameDefault, 0) {}

bool ANM2_FRAM::SetImages(int row, int a, int b, int c, int d) {
    if (!Use(row)) return false;
    rows[row][0] = Byte(a);
    rows[row][1] = Byte(b);
    rows[row][2] = Byte(c);
    rows[row][3] = Byte(d);
    return true;
}

bool ANM2_FRAM::SetScaleRow(int row, int value) {
    if (!Use(row)) return false;
    rows[row][5] = Byte(value);
    return true;
}

// ---- ANM2_INFO ----------------------------------------------------------

ANM2_INFO::ANM2_INFO() : ANM2RowTable(nullptr, "ANM2_INFO", kInfoDefault, 0) {}

ANM2_INFO::ANM2_INFO(const GDATItem* raw)
    : ANM2RowTable(raw ? raw : &GDATItem::Empty(), "ANM2_INFO", kInfoDefault, 0) {}

bool ANM2_INFO::SetSound(int row, int value) {
    if (!Use(row)) return false;
    rows[row][0] = Byte(value);
    return true;
}

bool ANM2_INFO::ClearSound(int row) { return SetSound(row, 127); }

bool ANM2_INFO::SetEndSequence(int row) {
    if (!Use(row)) return false;
    rows[row][1] = 15;
    return true;
}

bool ANM2_INFO::SetAction(int row) {
    if (!Use(row)) return false;
    // Adds its bit and keeps the rest, so with SetStoppable the byte becomes 0xC0 in either order.
    rows[row][2] |= 0x80;
    return true;
}

bool ANM2_INFO::SetStoppable(int row) {
    if (!Use(row)) return false;
    rows[row][2] |= 0x40;
    return true;
}

bool ANM2_INFO::SetFlags(int row, int value) {
    if (!Use(row)) return false;
    // Overwrites bits set earlier by SetAction or SetStoppable.
    rows[row][2] = Byte(value);
    return true;
}

bool ANM2_INFO::SetByte3(int row, int value) {
    if (!Use(row)) return false;
    rows[row][3] = Byte(value);
    return true;
}

// ---- ANM2_SCAL ----------------------------------------------------------

ANM2_SCAL::ANM2_SCAL() : ANM2RowTable(nullptr, "ANM2_SCAL", kScaleDefault, -1) {}

// Unlike the other two tables this one starts at -1, so the first NewRow writes row 0 and an
// unused table encodes to no bytes.
ANM2_SCAL::ANM2_SCAL(const GDATItem* raw)
    : ANM2RowTable(raw ? raw : &GDATItem::Empty(), "ANM2_SCAL", kScaleDefault, -1) {}

int ANM2_SCAL::NewRow(int a, int b, int c, int d) {
    // When lastRow is 255 this is 256, which SetRow refuses, and the caller gets -1.
    int row = lastRow + 1;
    return SetRow(row, a, b, c, d) ? row : -1;
}

bool ANM2_SCAL::SetRow(int row, int a, int b, int c, int d) {
    // Tested up front because the bytes are written before Use is called.
    if (!ANM2RowValid(row)) return false;
    rows[row][0] = Byte(a);
    rows[row][1] = Byte(c);
    rows[row][2] = Byte(b);
    rows[row][3] = Byte(d);
    return Use(row);
}

// ---- ANM2_ATTR ----------------------------------------------------------

ANM2_ATTR::ANM2_ATTR() {
    // Any negative value marks an unused slot, since 0 is a valid first frame.
    for (int32_t& slot : slots) slot = -1;
}

ANM2_ATTR::ANM2_ATTR(const GDATItem* raw) : GDATItem(raw ? *raw : GDATItem::Empty()) {
    CopiedFrom(raw ? *raw : GDATItem::Empty(), "ANM2_ATTR");
    for (int32_t& slot : slots) slot = -1;
}

bool ANM2_ATTR::Decode() {
    kind = GDAT_KIND_ANM2_ATTR;
    decoded = 1;
    return true;
}

bool ANM2_ATTR::Encode() {
    // Room for all 256 slots at 4 bytes each, so n cannot run past the end.
    uint8_t bytes[4 * kANM2Rows];
    uint32_t n = 0;
    for (int id = 0; id < kANM2Rows; ++id) {
        if (slots[id] < 0) continue;
        // Id 255 is written as 0xFFFF; the others keep their number.
        const uint16_t code = id == 255 ? 0xFFFF : static_cast<uint16_t>(id);
        const uint16_t frame = static_cast<uint16_t>(slots[id] & 0xFFFF);
        // Two little-endian words per used slot, in rising id order: id 3 with frame 10 becomes 3,
        // 0, 10, 0.
        bytes[n++] = static_cast<uint8_t>(code & 0xFF);
        bytes[n++] = static_cast<uint8_t>(code >> 8);
        bytes[n++] = static_cast<uint8_t>(frame & 0xFF);
        bytes[n++] = static_cast<uint8_t>(frame >> 8);
    }
    return TakeEncoded(*this, bytes, n);
}

bool ANM2_ATTR::Export(const char*) { return true; }

bool ANM2_ATTR::SetSlot(int animationId, int firstFrame) {
    if (!ANM2RowValid(animationId)) return false;
    // The frame is not checked against the frame table; a negative one empties the slot again.
    slots[animationId] = firstFrame;
    return true;
}
