// The dungeon report (DungeonDump_*): header, databases, map headers,
// sub-type statistics, records, map layouts with their things and the world
// layouts of a Dungeon Master II dungeon.
#include "dungeon/dungeon_report.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_version.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "dungeon/game_registry.h"
#include "dungeon/map_report.h"
#include "dungeon/std_tables.h"

namespace {

constexpr int kBarLength = 16;
constexpr int kSeparatorLength = 81;
constexpr int kWorldSize = 256;

const char kSquareSymbols[8] = {'W', ' ', 'o', '/', '+', 'T', '?', '~'};

// The report's text, appended straight into the stream's buffer at its
// position in the form ZFilePrintf writes: a line ends with CR LF, and an
// LF inside a name is written as CR LF too. Numbers and names are laid out
// as the report's printf conversions lay them out (see each call). The
// stream's position follows when the writer ends; nothing else may write to
// the stream while it lives. A piece for which the buffer cannot grow is
// left out.
class ReportText {
public:
    explicit ReportText(ZFile* stream)
        : stream_(stream), base_(reinterpret_cast<char*>(stream->Data())), at_(stream->Tell()), size_(stream->Size()) {}
    ~ReportText() { stream_->Seek(static_cast<uint32_t>(at_)); }
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    // Text without a line end, such as a format's literal runs.
    template <size_t N>
    ReportText& Lit(const char (&text)[N]) {
        if (Room(N - 1)) {
            std::memcpy(base_ + at_, text, N - 1);
            at_ += N - 1;
        }
        return *this;
    }
    ReportText& Raw(const char* text, size_t n) {
        if (Room(n)) {
            std::memcpy(base_ + at_, text, n);
            at_ += n;
        }
        return *this;
    }
    ReportText& End() { return Lit("\r\n"); }
    ReportText& Fill(char c, size_t n) {
        if (Room(n)) {
            std::memset(base_ + at_, c, n);
            at_ += n;
        }
        return *this;
    }
    // "%*s" of the first n characters of text: right-aligned in width.
    ReportText& Str(const char* text, size_t n, int width) {
        const size_t pad = static_cast<size_t>(width) > n ? static_cast<size_t>(width) - n : 0;
        if (!Room(pad + 2 * n + kBlock)) return *this;
        char* p = Pad(base_ + at_, ' ', pad);
        for (size_t i = 0; i < n; ++i) {
            if (text[i] == '\n') *p++ = '\r';
            *p++ = text[i];
        }
        at_ = static_cast<size_t>(p - base_);
        return *this;
    }
    // "%s", "%*s" and "%*.*s" (precision < 0: none).
    ReportText& Str(const char* text, int width = 0, int precision = -1) {
        if (!text) text = "(null)";
        const size_t n = precision >= 0 ? strnlen(text, static_cast<size_t>(precision)) : std::strlen(text);
        return Str(text, n, width);
    }
    ReportText& Str(std::string_view text, int width = 0) { return Str(text.data(), text.size(), width); }
    // "%d" and "%u" (zeros 0), or "%0*d" with zeros as the width: the sign,
    // then zeros up to the width, then the digits.
    __attribute__((always_inline)) ReportText& Dec(long long v, int zeros = 0) {
        if (v < 0 || v >= 10000 || zeros > 4) return DecLong(v, zeros);
        // Most numbers: four digits made at once, of which the last count
        // are kept (one four-byte store; the bytes past them are written
        // over by what follows).
        const unsigned x = static_cast<unsigned>(v);
        const size_t digits = x < 10 ? 1 : x < 100 ? 2 : x < 1000 ? 3 : 4;
        const size_t count = static_cast<size_t>(zeros) > digits ? static_cast<size_t>(zeros) : digits;
        if (!Room(4)) return *this;
        const unsigned high = (x / 100) * 2;
        const unsigned low = (x % 100) * 2;
        // The four characters in memory order, the first 4 - count dropped.
        const uint32_t c0 = uint8_t(kPairs[high]), c1 = uint8_t(kPairs[high + 1]);
        const uint32_t c2 = uint8_t(kPairs[low]), c3 = uint8_t(kPairs[low + 1]);
        const unsigned drop = static_cast<unsigned>(8 * (4 - count));
        uint32_t word;
        if constexpr (std::endian::native == std::endian::little)
            word = (c0 | c1 << 8 | c2 << 16 | c3 << 24) >> drop;
        else
            word = (c0 << 24 | c1 << 16 | c2 << 8 | c3) << drop;
        std::memcpy(base_ + at_, &word, 4);
        at_ += count;
        return *this;
    }
    // "%0*x": lower-case hexadecimal digits, zeros up to the width.
    ReportText& Hex(unsigned v, int zeros) {
        size_t count = 1;
        for (unsigned rest = v; rest >= 16; rest >>= 4) ++count;
        const size_t pad = static_cast<size_t>(zeros) > count ? static_cast<size_t>(zeros) - count : 0;
        if (!Room(pad + count + kBlock)) return *this;
        char* p = Pad(base_ + at_, '0', pad);
        for (char* d = p + count; d > p; v >>= 4) *--d = "0123456789abcdef"[v & 15u];
        at_ = static_cast<size_t>(p + count - base_);
        return *this;
    }

private:
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    ReportText& DecLong(long long v, int zeros) __attribute__((noinline)) {
        unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        size_t count = 1;
        for (unsigned long long rest = u; rest >= 10; rest /= 10) ++count;
        const size_t length = count + (v < 0 ? 1 : 0);
        const size_t pad = static_cast<size_t>(zeros) > length ? static_cast<size_t>(zeros) - length : 0;
        if (!Room(pad + length + kBlock)) return *this;
        char* p = base_ + at_;
        if (v < 0) *p++ = '-';
        p = Pad(p, '0', pad);
        // The digits, from the last one back.
        char* d = p + count;
        while (u >= 100) {
            const unsigned pair = static_cast<unsigned>(u % 100) * 2;
            u /= 100;
            *--d = kPairs[pair + 1];
            *--d = kPairs[pair];
        }
        if (u >= 10) {
            *--d = kPairs[u * 2 + 1];
            *--d = kPairs[u * 2];
        } else {
            *--d = static_cast<char>('0' + u);
        }
        at_ = static_cast<size_t>(p + count - base_);
        return *this;
    }
    // Padding is stored a block at a time: a piece that pads asks for a
    // block more room than it writes.
    static constexpr size_t kBlock = 16;
    static char* Pad(char* p, char c, size_t n) {
        if (n > kBlock) return PadLong(p, c, n);
        char block[kBlock];
        std::memset(block, c, kBlock);
        std::memcpy(p, block, kBlock);
        return p + n;
    }
    static char* PadLong(char* p, char c, size_t n) __attribute__((noinline)) {
        std::memset(p, c, n);
        return p + n;
    }
    // Room for n more bytes at the position, with the one spare byte that
    // the stream's own writes keep.
    bool Room(size_t n) { return static_cast<uint64_t>(at_) + n < size_ || Grow(n); }
    bool Grow(size_t n) __attribute__((noinline)) {
        if (n > 0x7FFFFFFFu) return false;
        stream_->Seek(static_cast<uint32_t>(at_));
        if (!stream_->Grow(static_cast<uint32_t>(n))) return false;
        base_ = reinterpret_cast<char*>(stream_->Data());
        size_ = stream_->Size();
        return true;
    }

    ZFile* stream_;
    char* base_;
    size_t at_;
    size_t size_;
};

// One record's bytes; fields past the record's size read as 0.
struct RecordView {
    const uint8_t* bytes;
    int size;

    unsigned Byte(int offset) const { return bytes && offset < size ? bytes[offset] : 0u; }
    unsigned Word(int offset) const { return bytes && offset + 2 <= size ? ReadLE16(bytes + offset) : 0u; }
};

RecordView ViewOf(Dungeon* d, int category, unsigned index) {
    RecordView v{nullptr, 0};
    if (category < 0 || category >= kThingCategories) return v;
    v.bytes = d->GetRecord(category, index);
    v.size = v.bytes ? d->databases[category].recordSize : 0;
    return v;
}

unsigned Bits(unsigned word, int first, int count) { return (word >> first) & ((1u << count) - 1u); }

// The first characters of text, at most limit, as a buffer of limit + 1
// bytes holds them after a copy that cuts to fit.
std::string_view Cut(const char* text, size_t limit) {
    if (!text) text = "(null)";
    return std::string_view(text, strnlen(text, limit));
}

// The object names of one report. A name of numbers 0-255 is looked up once
// (StdItemName) and kept; other numbers are looked up at each use.
class ItemNames {
public:
    explicit ItemNames(int kind) : kind_(kind) {
        pool_.reserve(16384);
        for (auto& row : length_)
            for (int16_t& n : row) n = -1;
    }
    // The name, as a 128-byte buffer holds it, cut to at most limit characters.
    std::string_view Get(int number, int category, size_t limit = kLongest) {
        std::string_view name;
        if (number >= 0 && number < 256 && category >= 0 && category < kThingCategories) {
            int16_t& n = length_[category][number];
            if (n < 0) {
                const std::string_view found = Cut(StdItemName(number, category, kind_), kLongest);
                start_[category][number] = static_cast<uint32_t>(pool_.size());
                pool_.append(found);
                n = static_cast<int16_t>(found.size());
            }
            name = std::string_view(pool_.data() + start_[category][number], static_cast<size_t>(n));
        } else {
            other_.assign(Cut(StdItemName(number, category, kind_), kLongest));
            name = other_;
        }
        return name.substr(0, limit);
    }

private:
    static constexpr size_t kLongest = 127;
    int kind_;
    std::string pool_;
    std::string other_;
    uint32_t start_[kThingCategories][256];
    int16_t length_[kThingCategories][256];
};

// Detail text of one record of a category.
void DetailText(ReportText& out, int category, const RecordView& r, ItemNames& names) {
    const unsigned w = r.Word(2);
    switch (category) {
        case 1:
            // "%02d (%16.16s) | Dest = (m=%d, x=%d, y=%d) | Scope = %d | Rot. = %d | Abs = %d | Snd = %d | U4 = %d | U8
            // = %d"
            out.Dec(0, 2).Lit(" (").Str("Teleporter", 16, 16).Lit(") | Dest = (m=").Dec(int(r.Word(4) >> 8));
            out.Lit(", x=").Dec(int(Bits(w, 0, 5))).Lit(", y=").Dec(int(Bits(w, 5, 5)));
            out.Lit(") | Scope = ").Dec(int(Bits(w, 13, 2))).Lit(" | Rot. = ").Dec(int(Bits(w, 10, 2)));
            out.Lit(" | Abs = ").Dec(int(Bits(w, 12, 1))).Lit(" | Snd = ").Dec(int(Bits(w, 15, 1)));
            out.Lit(" | U4 = ").Dec(int(r.Word(4) & 0xFF)).Lit(" | U8 = ").Dec(0);
            break;
        case 3:
        case 11:
        case 12:
        case 13: {
            // "%02d (%32.32s) | Value = %03d | Dest = (m=%d, x=%d, y=%d)"
            const unsigned w6 = r.Word(6);
            const int type = int(Bits(w, 0, 7));
            out.Dec(type, 2).Lit(" (").Str(names.Get(type, 3, 32), 32).Lit(") | Value = ").Dec(int(Bits(w, 7, 9)), 3);
            out.Lit(" | Dest = (m=").Dec(-1).Lit(", x=").Dec(int(Bits(w6, 6, 5))).Lit(", y=");
            out.Dec(int(Bits(w6, 11, 5))).Lit(")");
            break;
        }
        case 4: {
            // "%02d (%24.24s)"
            const int type = static_cast<int8_t>(r.Byte(4));
            out.Dec(type, 2).Lit(" (").Str(names.Get(type, 4, 24), 24).Lit(")");
            break;
        }
        case 5: {
            // "%02d (%16.16s) | Static = %d | Charges = %02d | Cursed = %d | Poisoned = %d | Broken = %d | Other = %d"
            const int type = int(Bits(w, 0, 7));
            out.Dec(type, 2).Lit(" (").Str(names.Get(type, 5, 16), 16).Lit(") | Static = ").Dec(int(Bits(w, 7, 1)));
            out.Lit(" | Charges = ").Dec(int(Bits(w, 10, 4)), 2).Lit(" | Cursed = ").Dec(int(Bits(w, 8, 1)));
            out.Lit(" | Poisoned = ").Dec(int(Bits(w, 9, 1))).Lit(" | Broken = ").Dec(int(Bits(w, 14, 1)));
            out.Lit(" | Other = ").Dec(int(Bits(w, 15, 1)));
            break;
        }
        case 6: {
            // "%02d (%16.16s) | Static = %d | Cursed = %d | Broken = %d | Other1 = %d | Other2 = %d"
            const int type = int(Bits(w, 0, 7));
            out.Dec(type, 2).Lit(" (").Str(names.Get(type, 6, 16), 16).Lit(") | Static = ").Dec(int(Bits(w, 7, 1)));
            out.Lit(" | Cursed = ").Dec(int(Bits(w, 8, 1))).Lit(" | Broken = ").Dec(int(Bits(w, 14, 1)));
            out.Lit(" | Other1 = ").Dec(int(Bits(w, 9, 5))).Lit(" | Other2 = ").Dec(int(Bits(w, 15, 1)));
            break;
        }
        case 7:
            // "%02d (%16.16s) | Static = %d | Text Number = %03d | Not Open = %d | Unknown = %d | Other = %d"
            out.Dec(0, 2).Lit(" (").Str(names.Get(0, 7, 16), 16).Lit(") | Static = ").Dec(int(Bits(w, 7, 1)));
            out.Lit(" | Text Number = ").Dec(int(Bits(w, 0, 7)), 3).Lit(" | Not Open = ").Dec(int(Bits(w, 13, 1)));
            out.Lit(" | Unknown = ").Dec(int(Bits(w, 14, 2))).Lit(" | Other = ").Dec(int(Bits(w, 8, 5)));
            break;
        case 8: {
            // "%02d (%16.16s) | Static = - | Power = %03d | Other = %d"
            const int type = int(Bits(w, 8, 5));
            out.Dec(type, 2).Lit(" (").Str(names.Get(type, 8, 16), 16).Lit(") | Static = - | Power = ");
            out.Dec(int(Bits(w, 0, 8)), 3).Lit(" | Other = ").Dec(int(Bits(w, 13, 3)));
            break;
        }
        case 9: {
            // "%02d (%16.16s) | Static = - | Possession = %04x | T D D = %04x (%02x %02x) | Other = %04x %04x"
            const int type = DungeonDump_ContainerType(int(r.Byte(4)), int(r.Byte(5)));
            // The words print sign-extended to 32 bits (ThingEnd reads fffffffe).
            const unsigned possession = unsigned(int32_t(int16_t(w)));
            const unsigned w4 = unsigned(int32_t(int16_t(r.Word(4))));
            const unsigned w6 = unsigned(int32_t(int16_t(r.Word(6))));
            out.Dec(type, 2).Lit(" (").Str(names.Get(type, 9, 16), 16).Lit(") | Static = - | Possession = ");
            out.Hex(possession, 4).Lit(" | T D D = ").Hex(unsigned(type), 4).Lit(" (").Hex(r.Byte(4), 2).Lit(" ");
            out.Hex(r.Byte(5), 2).Lit(") | Other = ").Hex(w4, 4).Lit(" ").Hex(w6, 4);
            break;
        }
        case 10: {
            // "%02d (%16.16s) | Static = %d | Capacity = %03d | Other = %d"
            const int type = int(Bits(w, 0, 7));
            out.Dec(type, 2).Lit(" (").Str(names.Get(type, 10, 16), 16).Lit(") | Static = ").Dec(int(Bits(w, 7, 1)));
            out.Lit(" | Capacity = ").Dec(int(Bits(w, 14, 2)), 3).Lit(" | Other = ").Dec(int(Bits(w, 8, 6)));
            break;
        }
        default:
            break;
    }
}

// "[%02d|#id=%04d]@(m=%02d,x=%02d,y=%02d)", the start of a thing's line.
void ThingPlace(ReportText& out, int category, ThingId id, int map, int x, int y) {
    out.Lit("[").Dec(category, 2).Lit("|#id=").Dec(int(ThingIndex(id)), 4).Lit("]@(m=").Dec(map, 2);
    out.Lit(",x=").Dec(x, 2).Lit(",y=").Dec(y, 2).Lit(")");
}

// One thing's line.
void ListThing(ReportText& out, Dungeon* d, ThingId id, int map, int x, int y, int* cumulative, ItemNames& names) {
    const int category = ThingCategory(id);
    if (ThingIndex(id) >= d->databases[category].used) {
        // A reference past what the database holds names no real item.
        ThingPlace(out, category, id, map, x, y);
        out.Lit(" DAMAGED REFERENCE (database holds ").Dec(d->databases[category].used).Lit(")").End();
        return;
    }
    cumulative[category] += 1;
    const int subtype = d->GetThingSubtype(id);
    // The name is cut as a 64-byte buffer holds it.
    const std::string_view item = names.Get(subtype, category, 63);
    ThingPlace(out, category, id, map, x, y);
    out.Lit(" T=").Dec(subtype, 3).Lit(" (");
    if (category == 3 || (category >= 11 && category <= 13)) {
        // "%s: %s" of the side and the name, then "<$(m=%02d, x=%02d, y=%02d>".
        const bool wall = TileSquareType(d->maps[map].tiles[x][y]) == kSquareWall;
        if (wall)
            out.Lit("Wall: ");
        else
            out.Lit("Floor: ");
        const unsigned w6 = ViewOf(d, category, ThingIndex(id)).Word(6);
        out.Str(item).Lit(") <$(m=").Dec(-1, 2).Lit(", x=").Dec(int(Bits(w6, 6, 5)), 2).Lit(", y=");
        out.Dec(int(Bits(w6, 11, 5)), 2).Lit(">").End();
    } else {
        out.Str(item).Lit(") <>").End();
    }
}

bool Usable(Dungeon* dungeon, ZFile* stream) { return ZIsValidPointer(stream) && ZIsValidPointer(dungeon); }

void Separator(ReportText& out, char character) { out.Fill(character, kSeparatorLength).End(); }

void Database(ReportText& out, int category, Dungeon* dungeon, ItemNames& names) {
    const char* categoryName = StdCategoryName(category);
    out.Lit("DUMP OF DATABASE ").Dec(category, 2).Lit(" (").Str(categoryName).Lit(")").End();
    const ThingDatabase& db = dungeon->databases[category];
    for (unsigned i = 0; i < db.used; ++i) {
        const RecordView r = ViewOf(dungeon, category, i);
        if (!r.bytes) break;  // nothing beyond the database's block
        const ThingId next = static_cast<ThingId>(r.Word(0));
        // "[%s #%04d] REF <%s|%s>%s  %s": the next link's category and index.
        out.Lit("[").Str(categoryName).Lit(" #").Dec(int(i), 4).Lit("] REF <");
        if (ThingCategory(next) == 15 && ThingIndex(next) == 1022)
            out.Lit("XX|XXXX>");
        else if (ThingCategory(next) == 15 && ThingIndex(next) == 1023)
            out.Lit("EE|ERSD>");
        else
            out.Dec(ThingCategory(next), 2).Lit("|").Dec(int(ThingIndex(next)), 4).Lit(">");
        if (!IsNullThing(next) && ThingIndex(next) >= dungeon->databases[ThingCategory(next)].used) out.Lit(" DAMAGED");
        out.Lit("  ");
        DetailText(out, category, r, names);
        out.End();
    }
    out.End();
}

}  // namespace

int DungeonDump_ContainerType(int byte4, int byte5) { return ((byte4 * 128) + byte5) >> 5; }

bool DumpSeparator(ZFile* stream, char character) {
    if (!ZIsValidPointer(stream)) return false;
    ReportText out(stream);
    Separator(out, character);
    return true;
}

bool DungeonDump_Header(Dungeon* dungeon, ZFile* stream) {
    if (!Usable(dungeon, stream)) return false;
    const DungeonHeader& h = dungeon->header;
    ZFilePrintf(stream, "Random Seed: %d\n", unsigned(h.randomSeed));
    ZFilePrintf(stream, "Size of Map Data = %d\n", unsigned(h.mapDataSize));
    ZFilePrintf(stream, "Number of Maps : %d\n", unsigned(h.mapCount));
    ZFilePrintf(stream, "One byte : %d\n", unsigned(h.filler));
    ZFilePrintf(stream, "Size of Text Data : %d\n", unsigned(h.textDataSize));
    return true;
}

bool DungeonDump_Database(int category, Dungeon* dungeon, ZFile* stream) {
    if (!Usable(dungeon, stream)) return false;
    if (category < 0 || category >= kThingCategories) return false;
    ItemNames names(dungeon->kind);
    ReportText out(stream);
    Database(out, category, dungeon, names);
    return true;
}

namespace {

// The things of the maps' chains, each chain walked once: for each
// category, the things of that category in the order the layouts list them
// (maps, then rows, then columns, then chain order), with the map they lie
// on. A category's listing of a chain ends at its first damaged reference,
// as a walk for that category alone would.
struct DungeonThings {
    struct Entry {
        uint8_t map;
        uint8_t x;
        uint8_t y;
        ThingId id;
    };
    std::vector<Entry> byCategory[kThingCategories];
    size_t listed[kThingCategories] = {};  // entries the layouts have listed
};

struct CollectContext {
    Dungeon* dungeon;
    DungeonThings* things;
    int map;
    int x;
    int y;
    bool ended[kThingCategories];
    int (*counts)[256];  // the statistics, or null when they leave out the tile
};

bool CollectThing(ThingId id, void* ctx) {
    CollectContext* c = static_cast<CollectContext*>(ctx);
    if (c->counts) MapReport_CountThing(c->dungeon, id, nullptr, c->counts);
    const int category = ThingCategory(id);
    if (c->ended[category]) return true;
    c->things->byCategory[category].push_back(
        DungeonThings::Entry{static_cast<uint8_t>(c->map), static_cast<uint8_t>(c->x), static_cast<uint8_t>(c->y), id});
    if (ThingIndex(id) >= c->dungeon->databases[category].used) c->ended[category] = true;
    return true;
}

// Adds the things of one map (below 256); with counts, the same walk counts
// them by category and sub-type as a map report does.
void CollectMapThings(Dungeon* dungeon, int map, DungeonThings* things, int (*counts)[256]) {
    CollectContext ctx{dungeon, things, map, 0, 0, {}, nullptr};
    // The tiles whose chains hold something, a bit per column in each row
    // (the walk of any other tile visits nothing).
    const ThingId(&firsts)[32][32] = dungeon->maps[map].firstThings;
    uint32_t rows[32] = {};
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) rows[y] |= uint32_t(!IsNullThing(firsts[x][y])) << x;
    for (int y = 0; y < 32; ++y)
        for (uint32_t left = rows[y]; left != 0; left &= left - 1) {
            const int x = std::countr_zero(left);
            const ThingId first = firsts[x][y];
            ctx.x = x;
            ctx.y = y;
            for (bool& e : ctx.ended) e = false;
            ctx.counts = counts && MapReport_CountsTile(dungeon, map, x, y) ? counts : nullptr;
            dungeon->WalkChain(first, CollectThing, &ctx);
        }
}

// The layouts of one dump count the things they list in one array, so that
// each layout shows the count of all the layouts before it.
void ItemsOfType(ReportText& out, int category, int map, Dungeon* dungeon, int* cumulative, DungeonThings& things,
                 ItemNames& names) {
    out.Lit("ITEMS of TYPE ").Dec(category).End();
    const std::vector<DungeonThings::Entry>& list = things.byCategory[category];
    size_t& i = things.listed[category];
    for (; i < list.size() && list[i].map == map; ++i)
        ListThing(out, dungeon, list[i].id, map, list[i].x, list[i].y, cumulative, names);
}

// The layout of a map whose things are collected in things (with those of
// any maps before it whose layouts are written).
bool MapLayout(int map, Dungeon* dungeon, ZFile* stream, int* cumulative, DungeonThings& things, ItemNames& names) {
    if (!ZIsValidPointer(stream)) return false;
    ReportText out(stream);
    Separator(out, '=');
    out.Lit("MAP LAYOUT ").Dec(map).End();
    if (!ZIsValidPointer(dungeon)) return false;
    if (map < 0 || map >= kMaxMaps) return false;
    const MapHeader& mh = dungeon->mapHeaders[map];
    const int width = mh.Width();
    const int height = mh.Height();
    out.Lit("Dimensions (x = ").Dec(width).Lit(" / y = ").Dec(height).Lit(")").End();
    for (int y = 0; y < height; ++y) {
        char row[32];
        for (int x = 0; x < width; ++x) row[x] = kSquareSymbols[TileSquareType(dungeon->maps[map].tiles[x][y])];
        out.Raw(row, static_cast<size_t>(width)).End();
    }
    out.End();
    Separator(out, '.');
    for (int c = 0; c < kThingCategories; ++c) ItemsOfType(out, c, map, dungeon, cumulative, things, names);
    out.Lit("CUMULATIVE ITEMS COUNT:").End();
    for (int c = 0; c < kThingCategories; ++c) {
        // "[DB %02d %16.16s] Count = %04d / %04d"
        out.Lit("[DB ").Dec(c, 2).Lit(" ").Str(StdCategoryName(c), 16, 16).Lit("] Count = ").Dec(cumulative[c], 4);
        out.Lit(" / ").Dec(int(dungeon->header.thingCounts[c]), 4).End();
    }
    out.End();
    Separator(out, '-');
    return true;
}

}  // namespace

bool DungeonDump_ItemsOfType(int category, int map, Dungeon* dungeon, ZFile* stream) {
    if (!Usable(dungeon, stream)) return false;
    if (category < 0 || category >= kThingCategories || map < 0 || map >= kMaxMaps) return false;
    int cumulative[kThingCategories] = {};
    DungeonThings things;
    CollectMapThings(dungeon, map, &things, nullptr);
    ItemNames names(dungeon->kind);
    ReportText out(stream);
    ItemsOfType(out, category, map, dungeon, cumulative, things, names);
    return true;
}

bool DungeonDump_MapLayout(int map, Dungeon* dungeon, ZFile* stream) {
    int cumulative[kThingCategories] = {};
    DungeonThings things;
    const bool valid = ZIsValidPointer(dungeon);
    if (valid && map >= 0 && map < kMaxMaps) CollectMapThings(dungeon, map, &things, nullptr);
    ItemNames names(valid ? dungeon->kind : 0);
    return MapLayout(map, dungeon, stream, cumulative, things, names);
}

bool DungeonDump_WorldLayout(int altitude, Dungeon* dungeon, ZFile* stream) {
    if (!Usable(dungeon, stream)) return false;
    ReportText out(stream);
    out.Lit("WORLD MAP LAYOUT AT ALTITUDE ").Dec(altitude).End();
    static thread_local char grid[kWorldSize][kWorldSize];
    std::memset(grid, '.', sizeof grid);
    bool any = false;
    for (int m = 0; m < dungeon->header.mapCount; ++m) {
        const MapHeader& mh = dungeon->mapHeaders[m];
        if (mh.Level() != altitude) continue;
        any = true;
        for (int x = 0; x < mh.Width(); ++x)
            for (int y = 0; y < mh.Height(); ++y) {
                const int type = TileSquareType(dungeon->maps[m].tiles[x][y]);
                if (type == kSquareExtern) continue;
                const int gx = x + mh.XOffset();
                const int gy = y + mh.YOffset();
                if (gx >= kWorldSize || gy >= kWorldSize) continue;
                grid[gy][gx] = kSquareSymbols[type];
            }
    }
    if (any) {
        for (int y = 0; y < kWorldSize; ++y) out.Raw(grid[y], kWorldSize).End();
    } else {
        out.Lit("No map at this altitude.").End();
    }
    out.End();
    return true;
}

bool DungeonDump_Write(Dungeon* dungeon, const char* path) {
    ZFile* out = new ZFile();
    if (!out) return false;

    // 1, 2.
    AppVersionInfo version;
    App_GetVersionInfo(&version);
    ZFilePrintf(out, "DUNGEON DUMP\n");
    ZFilePrintf(out, "Dump generated by Quandrel (%s) %d.%d.%s (%s) by %s\n", version.releaseName, version.kernelMajor,
                version.kernelMinor, version.buildTag, version.buildDate, version.author);
    if (!ZIsValidPointer(dungeon)) {
        ZFilePrintf(out, "Invalid dungeon (0x%08x)", unsigned(reinterpret_cast<uintptr_t>(dungeon)));
        out->Finish();
        out->Save(path);
        delete out;
        return false;
    }
    const int kind = dungeon->kind;
    const DungeonHeader& h = dungeon->header;

    // 3.
    ZFilePrintf(out, "GENERAL HEADER\n");
    if (kind == 1 || kind == 2 || kind == 3) DungeonDump_Header(dungeon, out);

    // 4.
    for (int i = 0; i < kThingCategories; ++i) {
        const int n = h.thingCounts[i];
        const float ratio = static_cast<float>(n) / 1022.0f;
        const float percent = ratio * 100.0f;
        int filled = static_cast<int>(ratio * 16.0f);
        if (filled > kBarLength) filled = kBarLength;
        char bar[kBarLength + 1];
        for (int k = 0; k < kBarLength; ++k) bar[k] = k < filled ? 'X' : '.';
        bar[kBarLength] = '\0';
        ZFilePrintf(out, "[Database %03d] (%18s) Number of Objects = %04d/1022 (%3.02f%%) [%s] Free = %04d\n", i,
                    ThingCategoryName(i), n, double(percent), bar, 1022 - n);
    }

    ItemNames names(kind);
    DungeonThings things;
    {
        ReportText text(out);

        // 5.
        text.End().Lit("MAPS HEADERS").End();
        for (int m = 0; m < h.mapCount; ++m) {
            const MapHeader& mh = dungeon->mapHeaders[m];
            const unsigned size = mh.SizeWord();
            // "[Map %03d] () Dimensions (x=%d, y=%d) Offset (z=%d, x=%d, y=%d) [XP mod=%d]"
            text.Lit("[Map ").Dec(m, 3).Lit("] () Dimensions (x=").Dec(int((size >> 6) & 0x1F)).Lit(", y=");
            text.Dec(int((size >> 11) & 0x1F)).Lit(") Offset (z=").Dec(mh.Level()).Lit(", x=").Dec(mh.XOffset());
            text.Lit(", y=").Dec(mh.YOffset()).Lit(") [XP mod=").Dec(mh.ExperienceLevel()).Lit("]").End();
        }

        // 6. The sub-type counts of all maps, as a map report counts them,
        // from the walk that collects the things for the layouts.
        int totals[kThingCategories][256] = {};
        for (int m = 0; m < h.mapCount; ++m) CollectMapThings(dungeon, m, &things, totals);
        for (int c = 0; c < kThingCategories; ++c) {
            // The category's name as a 64-byte buffer holds it.
            const std::string_view categoryName = Cut(StdCategoryName(c), 63);
            text.Lit("STATISTICS USAGE OF ").Str(categoryName).End();
            for (int k = 0; k < 256; ++k) {
                // "[%s %03d] Count = %03d (%24s) (Class ]"
                text.Lit("[").Str(categoryName).Lit(" ").Dec(k, 3).Lit("] Count = ").Dec(totals[c][k], 3);
                text.Lit(" (").Str(names.Get(k, c), 24).Lit(") (Class ]").End();
            }
        }

        // 7.
        for (int c = 0; c < kThingCategories; ++c) Database(text, c, dungeon, names);
    }

    // 8, 9.
    {
        int cumulative[kThingCategories] = {};
        for (int m = 0; m < h.mapCount; ++m) MapLayout(m, dungeon, out, cumulative, things, names);
    }

    // 10.
    if (kind == 3)
        for (int a = 0; a < 16; ++a) DungeonDump_WorldLayout(a, dungeon, out);

    // 11. A report that could not be saved is a failure, not a success.
    out->Finish();
    const bool saved = out->Save(path);
    delete out;
    return saved;
}
