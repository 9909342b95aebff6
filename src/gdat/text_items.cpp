// Text items TXT2 and TXT3 (see text_items.h).
#include "gdat/text_items.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/item_maker.h"

// Turns the stored bytes of two kinds of text item into separately allocated strings, and for TXT3
// turns the first string back into stored bytes. Decode feeds Split, which cuts at zero bytes and
// has AddString copy each piece into the list that the getters, Export, Encode and the text edits
// work on. A decode replaces the whole list, so pointers taken from it earlier die. Text changes
// stay in the list until Encode writes them to the item's buffer.
const char* const DM2RuneSyllables[24] = {"LO",  "UM",  "ON",  "EE",  "PAL",  "MON",  "YA",   "VI",
                                          "OH",  "FUL", "DES", "ZO",  "VEN",  "EW",   "KATH", "IR",
                                          "BRO", "GOR", "KU",  "ROS", "DAIN", "NETA", "RA",   "SAR"};

namespace {

constexpr uint32_t kExpandedSize = 1024;

// The stored form of the byte at position i, and back (the same formula).
uint8_t Transform(uint8_t byte, uint32_t i) { return static_cast<uint8_t>(~byte - i); }

// No terminator is written here: the string's end rests on byte n of the block being zero when
// ZRequestMem hands it over. Null means no memory was had.
char* NewString(const uint8_t* bytes, uint32_t n) {
    char* s = static_cast<char*>(ZRequestMem(static_cast<int>(n) + 1, 1));
    if (s && n > 0) memcpy(s, bytes, n);
    return s;
}

// Only logs; the text and the caller's result are not affected.
void InterceptCheck(const char* text) {
    if (strcmp(text, "MAGICAL BOX") == 0) LogPrint("Intercept!\n");
}

}  // namespace

// ---- GDATTextItem ----------------------------------------------------------------

GDATTextItem::GDATTextItem(const GDATItem* raw, const char* tag) : GDATItem(raw ? *raw : GDATItem::Empty()) {
    CopiedFrom(raw ? *raw : GDATItem::Empty(), tag);
}

GDATTextItem::~GDATTextItem() { ReleaseStrings(); }

// A size of 10 over a block of 8 gives 8, and an item without data gives 0, so the decoders need
// no null test of their own.
uint32_t GDATTextItem::Length() const { return data ? std::min(size, capacity) : 0; }

void GDATTextItem::ReleaseStrings() {
    for (char* s : strings) ZReleaseMem(s);
    strings.clear();
}

bool GDATTextItem::AddString(const uint8_t* bytes, uint32_t n) {
    // The limit keeps n + 1 within an int for NewString: the largest n let through, 0x7FFFFFFE,
    // asks for 0x7FFFFFFF bytes.
    char* s = n < 0x7FFFFFFFu ? NewString(bytes, n) : nullptr;
    if (!s) {
        LogError("Can't hold a text of %u bytes.\n", n);
        return false;
    }
    strings.push_back(s);
    return true;
}

// For the bytes A 0 B, the zero at 1 yields "A" and moves from to 2; "B" is then the tail. Two
// zeros in a row yield an empty string. After a failure the strings already added stay in the
// list.
bool GDATTextItem::Split(const uint8_t* bytes, uint32_t n, bool keepTail) {
    ReleaseStrings();
    uint32_t from = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (bytes[i] != 0) continue;
        if (!AddString(bytes + from, i - from)) return false;
        from = i + 1;
    }
    if (keepTail && from < n) return AddString(bytes + from, n - from);
    return true;
}

const char* GDATTextItem::GetString(unsigned index) const { return index < strings.size() ? strings[index] : nullptr; }

bool GDATTextItem::Export(const char* baseName) {
    if (!baseName) return false;
    ZFile out;
    for (const char* s : strings) ZFilePrintf(&out, "%s\n", s);
    out.Finish();
    std::string path = std::string(baseName) + ".txt";
    return out.Save(path.c_str());
}

// ---- TXT2 ------------------------------------------------------------------------

TXT2::TXT2(const GDATItem* raw) : GDATTextItem(raw, "TXT2") {}

bool TXT2::Decode() {
    // Cleared first, so a failed split leaves the item marked as not decoded even if it holds some
    // strings.
    decoded = 0;
    if (!Split(data, Length(), false)) return false;
    kind = GDAT_KIND_TXT2;
    decoded = 1;
    return true;
}

// ---- TXT3 ------------------------------------------------------------------------

TXT3::TXT3() : GDATTextItem() {}

TXT3::TXT3(const GDATItem* raw) : GDATTextItem(raw, "TXT3") {}

bool TXT3::Decode() {
    decoded = 0;
    const uint32_t n = Length();
    std::vector<uint8_t> text(n);
    // Works on a copy, leaving data in its stored form. 0x41 at position 3 is stored as 0xBB, and
    // the same formula turns 0xBB at 3 back into 0x41.
    for (uint32_t i = 0; i < n; ++i) text[i] = Transform(data[i], i);
    if (!Split(text.data(), n, true)) return false;
    kind = GDAT_KIND_TXT3;
    decoded = 1;
    return true;
}

bool TXT3::Encode() {
    const char* t = GetString(0);
    if (!t) return false;
    InterceptCheck(t);
    const uint32_t n = static_cast<uint32_t>(strlen(t));
    if (!SetBuffer(n + 1)) return false;
    // Runs to i == n so that the terminator is transformed too: "AB" becomes BE BC FD. Strings
    // after the first are not written.
    for (uint32_t i = 0; i <= n; ++i) data[i] = Transform(static_cast<uint8_t>(i < n ? t[i] : 0), i);
    size = fullSize = n + 1;
    kind = GDAT_KIND_TXT3;
    return true;
}

const char* TXT3::GetExpandedString(unsigned index) const {
    static thread_local char buffer[kExpandedSize];
    const char* s = GetString(index);
    if (!s) return nullptr;
    // Clearing the whole buffer supplies the terminator, since put stops at 1023 characters and
    // never touches the last byte.
    memset(buffer, 0, sizeof buffer);
    uint32_t at = 0;
    auto put = [&](char c) {
        if (at < kExpandedSize - 1) buffer[at++] = c;
    };
    for (; *s && at < kExpandedSize - 1; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c >= '`' && c <= 'w') {
            // The code's distance from the backquote indexes the table: 'a' gives 1, "UM", and 'w'
            // gives 23, the last entry. Thus "{`a}" expands to "LOUM". A syllable that meets the
            // end of the buffer is cut short.
            for (const char* y = DM2RuneSyllables[c - '`']; *y; ++y) put(*y);
        } else if (c != '{' && c != '}') {
            put(static_cast<char>(c));
        }
    }
    return buffer;
}

bool TXT3::SetText(const char* text) {
    if (!text) return false;
    InterceptCheck(text);
    if (!strings.empty()) return true;
    return AddString(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(strlen(text)));
}

bool TXT3::AppendText(const char* text) {
    if (!text || strings.empty()) return false;
    const std::string joined = std::string(strings[0]) + text;
    // The new string is made before the old one is released, so a failure leaves the item
    // unchanged. Since joined is a copy, text may even point into strings[0].
    char* s = NewString(reinterpret_cast<const uint8_t*>(joined.data()), static_cast<uint32_t>(joined.size()));
    if (!s) return false;
    ZReleaseMem(strings[0]);
    strings[0] = s;
    return true;
}

// ---- Factory makers --------------------------------------------------------------

GDATItem* MakeTXT2Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<TXT2>(raw, map); }
GDATItem* MakeTXT3Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<TXT3>(raw, map); }
