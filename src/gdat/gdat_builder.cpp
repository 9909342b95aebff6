// GDAT: the archive builder and the GDAT2 writer (see gdat_builder.h).
#include "gdat/gdat_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/app_version.h"
#include "core/gimage.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/ent1.h"
#include "gdat/gdat_pack.h"
#include "gdat/img3_codec.h"
#include "gdat/img9_codec.h"
#include "gdat/log_result.h"
#include "gdat/sound_items.h"

namespace {

// Assembles an archive from numbered elements of raw bytes and an ENT1 table whose entries name
// them, and writes the result as one GDAT2 stream. Init, Grow or a load provides the element
// slots; the add methods then encode their input, take a free number, store a copy of the bytes
// and append the entry. Merging brings in another archive through the same calls. Finalize has to
// come after the last change and before Write or Save, because it encodes the table into element 0
// and settles the element count, while Write just puts out the elements as they stand.
GDATDateSource g_dateSource = nullptr;

SysDate Today() {
    if (g_dateSource) return g_dateSource();
    SysDate date;
    SysGetDate(&date);
    return date;
}

// Entry types whose value is always an element number.
bool IsElementType(unsigned type) {
    // Narrower than EntryNamesElement, which also accepts types 4, 6, 9, 13 and 14; the value of
    // those can be a plain number as well.
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 7:
        case 8:
            return true;
        default:
            return false;
    }
}

bool IsKeyByte(int v) { return v >= 0 && v <= 255; }

// The entry of a key given as ints; false, with an error line, when a byte
// is out of range.
bool MakeEntry(int category, int index, int type, int e1, int e2, int e3, unsigned value, GDATEntry* out) {
    // The ranges are tested before the casts: a category of 256 would otherwise become 0 and
    // address another resource. On failure the output is left untouched.
    if (!IsKeyByte(category) || !IsKeyByte(index) || !IsKeyByte(type) || !IsKeyByte(e1) || !IsKeyByte(e2) ||
        !IsKeyByte(e3) || value > 0xFFFF) {
        LogError(" GDAT: entry (%d,%d,%d,%d,%d,%d) = %u is out of range (key bytes 0-255, values 0-65535)", category,
                 index, type, e1, e2, e3, value);
        return false;
    }
    out->category = static_cast<uint8_t>(category);
    out->index = static_cast<uint8_t>(index);
    out->type = static_cast<uint8_t>(type);
    out->e1 = static_cast<uint8_t>(e1);
    out->e2 = static_cast<uint8_t>(e2);
    out->e3 = static_cast<uint8_t>(e3);
    out->value = static_cast<uint16_t>(value);
    return true;
}

GDATEntry* FindKey(ENT1* table, const GDATEntry& key) {
    return table ? table->Find(key.category, key.index, key.type, key.e1, key.e2, key.e3) : nullptr;
}

int ClampCapacity(int n) { return std::min(std::max(n, 0), GDAT::MaxCapacity); }

// The archive header is little-endian, unlike the entry table: 0x8005 is stored as 05 80. Bits
// above the lowest 16 are dropped, so the caller checks the range.
void PutLE16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// How the builder turns a picture into a 16-colour item: each step
// replaces its colours by one colour, makes it the colour key and reserves
// a colour-map slot for it.
struct Recolour {
    // Only the first fromCount rows are used; the others are zero and must not be read as black.
    uint8_t from[4][3];
    int fromCount;
    uint8_t to[3];
    unsigned slot;
};

constexpr Recolour kItemPicture[] = {{{{186, 134, 48}}, 1, {81, 81, 81}, 12}};
// Two steps, so two separate colours are kept apart: the first goes to slot 9, the second to slot
// 10.
constexpr Recolour kDoorPicture[] = {{{{134, 89, 24}}, 1, {11, 204, 220}, 9}, {{{154, 101, 32}}, 1, {32, 80, 32}, 10}};
constexpr Recolour kCreaturePicture[] = {
    {{{186, 134, 48}, {154, 101, 32}, {153, 102, 33}, {135, 88, 25}}, 4, {32, 81, 32}, 9}};
constexpr Recolour kOtherPicture[] = {
    {{{186, 134, 48}, {154, 101, 32}, {153, 102, 33}, {135, 88, 25}}, 4, {32, 81, 32}, 10}};

template <size_t N>
void ApplyRecolour(const Recolour (&steps)[N], GImage* image, IMG3* item) {
    // Works on the caller's image, not on a copy, and has to run before FromImage so that the item
    // is made from the replaced colours with the slots already reserved.
    for (const Recolour& step : steps) {
        for (int k = 0; k < step.fromCount; ++k)
            image->ReplaceColor(step.from[k][0], step.from[k][1], step.from[k][2], step.to[0], step.to[1], step.to[2]);
        image->SetColorKey(step.to[0], step.to[1], step.to[2]);
        item->ReserveColor(step.to[0], step.to[1], step.to[2], step.slot);
    }
}

}  // namespace

void GDAT_SetDateSource(GDATDateSource source) { g_dateSource = source; }

GDAT::GDAT() { NewEntryTable(EntryRoom); }

GDAT::~GDAT() {
    ReleaseElements();
    delete entries;
}

void GDAT::ReleaseElements() {
    // The loop variable is a reference to the slot, so that the slot itself becomes null. The
    // sizes are not cleared here; Init resets them after this call.
    for (uint8_t*& p : elements) {
        if (p) ZReleaseMem(p);
        p = nullptr;
    }
}

void GDAT::NewEntryTable(int room) {
    delete entries;
    entries = new ENT1();
    entries->SetRoom(room);
}

bool GDAT::Init(int n) {
    // Must come first: assigning null over the old pointers would lose their blocks.
    ReleaseElements();
    capacity = ClampCapacity(n);
    sizes.assign(static_cast<size_t>(capacity), 0);
    elements.assign(static_cast<size_t>(capacity), nullptr);
    usage.clear();
    // Numbers 0 to 2 are not handed out by FindFreeID, so the last number starts at 3, the first
    // it can return.
    lastID = 3;
    count = std::min(count, capacity);
    NewEntryTable(EntryRoom);
    return true;
}

bool GDAT::Grow(int n) {
    n = ClampCapacity(n);
    // Never shrinks, and keeps the stored elements. A request above MaxCapacity is cut to it and
    // still returns true, so the id checks of the storing methods remain necessary.
    if (n <= capacity) return true;
    capacity = n;
    sizes.resize(static_cast<size_t>(n), 0);
    elements.resize(static_cast<size_t>(n), nullptr);
    return true;
}

// The platform picks the formats of later additions: SND3 and usually IMG3 for PlatformPC9821,
// SND6 and usually IMG9 otherwise. Elements already stored are not converted.
bool GDAT::SetPlatform(int value) {
    if (value != PlatformPCDOS && value != PlatformPC9821) return false;
    platform = value;
    return true;
}

bool GDAT::Load(ZFile* stream) {
    if (!stream) return false;
    GDATPack pack;
    pack.SetAutoKindMap(true);
    bool whole = pack.Read(stream);
    if (!whole) LogError(" GDAT: the archive is not whole: only the elements read in full are loaded");
    // LoadFromPack stands first so that it runs for a partial archive too. A false result can
    // therefore still leave the readable elements loaded.
    return LoadFromPack(&pack) && whole;
}

bool GDAT::LoadFromPack(GDATPack* pack) {
    if (!pack || pack->count == 0 || pack->items.empty()) return false;
    const GDATItem* table = pack->items[0];
    // Tested before Init, so an archive without a usable table leaves the current contents alone.
    if (!table || !LooksLikeEntryTable(*table)) {
        LogError(" GDAT: element 0 of the archive is not an ENT1 entry table: nothing loaded");
        return false;
    }
    const uint32_t n = static_cast<uint32_t>(pack->items.size());
    if (n > static_cast<uint32_t>(MaxCapacity))
        LogWarning(" GDAT: the archive has %u elements; those from %d on are not loaded", n, MaxCapacity);
    Init(std::max<int>(LoadCapacity, static_cast<int>(std::min<uint32_t>(n, MaxCapacity))));
    count = 0;  // the loaded archive's own
    for (uint32_t i = 0; i < n && i < static_cast<uint32_t>(capacity); ++i) {
        const GDATItem* item = pack->items[i];
        // A missing element leaves a gap, and those after it keep their numbers, which the entries
        // depend on.
        if (!item || !item->data || item->capacity == 0) continue;
        StoreElement(static_cast<int>(i), item->data, std::min(item->size, item->capacity));
    }
    delete entries;
    // The table copies the item's bytes, so it does not depend on the pack, and the null map means
    // that no kinds are refined.
    entries = new ENT1(table, nullptr);
    entries->Decode();
    // Decode leaves room equal to the count; without spare room the next Append would fail.
    entries->Reserve(EntryRoom);
    return true;
}

int GDAT::FindFreeID() {
    // Element 0 is the entry table and element 2 the version text, so the search starts at 3. The
    // number is not reserved: a second call before anything is stored returns the same one.
    // Callers treat 0 as none free.
    for (int i = 3; i < capacity; ++i)
        if (sizes[i] == 0 && !elements[i]) return i;
    LogPrint("No free ID? What do I do?\n");
    return 0;
}

bool GDAT::StoreElement(int id, const void* bytes, uint32_t size) {
    if (!bytes || size == 0 || id < 0 || id >= capacity) return false;
    // The copy is made before the old block is released, so a failed request keeps the old
    // element, and the bytes may even lie inside the element being replaced.
    uint8_t* copy = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(size), 1));
    if (!copy) {
        LogError(" GDAT: can't hold element %d of %u bytes", id, size);
        return false;
    }
    memcpy(copy, bytes, size);
    // Right after a load has set count to 0, storing element 0 gives lastID 3 and count 4; storing
    // element 9 later gives lastID 9 and count 10.
    if (id >= count) {
        lastID = std::max(lastID, id);
        count = lastID + 1;
    }
    if (elements[id]) ZReleaseMem(elements[id]);
    elements[id] = copy;
    sizes[id] = size;
    return true;
}

// Leaves count and lastID alone; Finalize works them out again from the slots in use.
void GDAT::DropElement(int id) {
    if (id < 0 || id >= capacity) return;
    if (elements[id]) ZReleaseMem(elements[id]);
    elements[id] = nullptr;
    sizes[id] = 0;
}

bool GDAT::AddElement(int id, const void* bytes, int size) {
    LogFileOnly("GDAT(%p)::AddElement(%d,%p,%d)\n", static_cast<void*>(this), id, bytes, size);
    if (!bytes || size <= 0 || id < 0 || id >= capacity) return false;
    // Element 0 is exempt because Write gives it a 32-bit size field; the other elements have 16
    // bits.
    if (id > 0 && static_cast<uint32_t>(size) > MaxElementSize) {
        LogError(" GDAT: element %d of %d bytes is refused: an archive element holds at most %u bytes", id, size,
                 MaxElementSize);
        return false;
    }
    return StoreElement(id, bytes, static_cast<uint32_t>(size));
}

bool GDAT::SetVersionText(const char* text, bool force) {
    if (!text) return false;
    // Without force an existing text stays, so a loaded archive keeps its own when Finalize calls
    // this.
    if (!force && (capacity <= 2 || sizes[2] != 0 || elements[2])) return false;
    // The terminating zero is stored too: "abc" takes 4 bytes.
    return AddElement(2, text, static_cast<int>(strlen(text) + 1));
}

bool GDAT::StoreWithEntry(int id, const void* bytes, int size, const GDATEntry& entry) {
    if (id <= 0) return false;  // 0 is FindFreeID's "none free"
    if (!AddElement(id, bytes, size)) return false;
    if (!entries || !entries->Append(entry)) {
        LogError(" GDAT: the entry table is full (%d entries): element %d not added", entries ? entries->room : 0, id);
        // Without this the bytes would stay behind with no entry naming them, and their number
        // would remain taken.
        DropElement(id);
        return false;
    }
    return true;
}

bool GDAT::AddDataNeutral(const void* bytes, int size, int category, int index, int type, int e1, int e2, int e3) {
    LogFileOnly("GDAT(%p)::AddDataNeutral(%p,%d,%d,%d,%d,%d,%d,%d)\n", static_cast<void*>(this), bytes, size, category,
                index, type, e1, e2, e3);
    GDATEntry entry;
    // The key is checked before anything is stored, so a bad key leaves no element behind.
    if (!bytes || size <= 0 || !MakeEntry(category, index, type, e1, e2, e3, 0, &entry)) return false;
    int id = FindFreeID();
    entry.value = static_cast<uint16_t>(id);
    return StoreWithEntry(id, bytes, size, entry);
}

bool GDAT::AddOrReplaceDataNeutral(const void* bytes, int size, int category, int index, int type, int e1, int e2,
                                   int e3) {
    LogFileOnly("GDAT(%p)::AddOrReplaceDataNeutral(%p,%d,%d,%d,%d,%d,%d,%d)\n", static_cast<void*>(this), bytes, size,
                category, index, type, e1, e2, e3);
    // Null bytes mean nothing to do and count as success. MergeEntry depends on this for source
    // entries whose element is empty.
    if (!bytes) return true;
    GDATEntry key;
    if (!MakeEntry(category, index, type, e1, e2, e3, 0, &key)) return false;
    if (!FindKey(entries, key)) return AddDataNeutral(bytes, size, category, index, type, e1, e2, e3);
    // The new bytes get a new number and the old element is not overwritten, because other entries
    // may name it too.
    int id = FindFreeID();
    if (id <= 0 || !AddElement(id, bytes, size)) return false;
    // The key was found above and AddElement does not touch the table, so this second search
    // cannot return null.
    FindKey(entries, key)->value = static_cast<uint16_t>(id);
    return true;
}

bool GDAT::AddOrReplaceEntry(unsigned value, int category, int index, int type, int e1, int e2, int e3) {
    LogFileOnly("GDAT(%p)::AddOrReplaceEntry(%d,%d,%d,%d,%d,%d,%d)\n", static_cast<void*>(this),
                static_cast<int>(value), category, index, type, e1, e2, e3);
    GDATEntry entry;
    if (!entries || !MakeEntry(category, index, type, e1, e2, e3, value, &entry)) return false;
    // Only the value changes here; the bytes of an element that the old value named stay where
    // they are.
    if (GDATEntry* found = FindKey(entries, entry)) {
        found->value = entry.value;
        return true;
    }
    if (!entries->Append(entry)) {
        LogError(" GDAT: the entry table is full (%d entries)", entries->room);
        return false;
    }
    return true;
}

bool GDAT::AddSound(const WaveSound* sound, int category, int index, int e1, int e2, int e3) {
    GDATEntry entry;
    if (!sound || !MakeEntry(category, index, 2, e1, e2, e3, 0, &entry)) return false;
    // The number is taken before the encoding, so a full archive fails without doing that work.
    // Nothing is stored in between, so the number is still free when StoreWithEntry uses it.
    int id = FindFreeID();
    if (id <= 0) return false;
    GDATRecordedSound* item = nullptr;
    bool ok = false;
    if (platform == PlatformPC9821) {
        SND3* snd = new SND3();
        ok = snd->FromWave(sound, 6000);
        LogColor(1, 8, 0, "Encoding sound SND3 (%d)... ", static_cast<int>(snd->sampleCount));
        item = snd;
    } else {
        SND6* snd = new SND6();
        ok = snd->FromWave(sound, 11127);
        LogColor(1, 7, 0, "Encoding sound SND6 (%d)... ", static_cast<int>(snd->sampleCount));
        item = snd;
    }
    LogResetColor();
    ok = ok && item->Encode();
    entry.value = static_cast<uint16_t>(id);
    // StoreWithEntry copies the bytes, so the item can be deleted below whether or not this
    // succeeds.
    ok = ok && StoreWithEntry(id, item->data, static_cast<int>(std::min(item->size, item->capacity)), entry);
    LogDoneOrFailed(ok);
    delete item;
    return ok;
}

bool GDAT::AddImage(GImage* image, int category, int index, int e1, int e2, int e3, bool preferIMG9) {
    GDATEntry entry;
    if (!image || !MakeEntry(category, index, 1, e1, e2, e3, 0, &entry)) return false;
    int id = FindFreeID();
    if (id <= 0) return false;
    // Both ranges include their ends: category 17 with e1 24 is an item picture, e1 35 is not.
    // Such pictures become IMG3 on either platform, even when preferIMG9 is set.
    const bool itemPicture = category >= 16 && category <= 21 && e1 >= 24 && e1 <= 34;
    GDATImage* item = nullptr;
    if (itemPicture || (!preferIMG9 && platform == PlatformPC9821)) {
        IMG3* img3 = new IMG3();
        if (itemPicture)
            ApplyRecolour(kItemPicture, image, img3);
        else if (category == 11 || category == 14)
            ApplyRecolour(kDoorPicture, image, img3);
        else if (category == 15)
            ApplyRecolour(kCreaturePicture, image, img3);
        else
            ApplyRecolour(kOtherPicture, image, img3);
        LogColor(1, 7, 1, "Encoding image %d * %d (16c)... ", static_cast<int>(image->width),
                 static_cast<int>(image->height));
        item = img3;
    } else {
        item = new IMG9();
        LogColor(1, 7, 0, "Encoding image %d * %d ... ", static_cast<int>(image->width),
                 static_cast<int>(image->height));
    }
    LogResetColor();
    // Comes after the recolouring, which changes both the image and the item's reserved slots.
    // Encode is skipped when FromImage fails.
    bool ok = item->FromImage(image) && item->Encode();
    entry.value = static_cast<uint16_t>(id);
    ok = ok && StoreWithEntry(id, item->data, static_cast<int>(std::min(item->size, item->capacity)), entry);
    LogDoneOrFailed(ok);
    delete item;
    return ok;
}

bool GDAT::AddMusic(const void* bytes, int size, int index) {
    GDATEntry entry;
    // The key is fixed apart from the index: music 7 is stored under category 4, index 7, type 3,
    // with e2 set to 2.
    if (!bytes || size <= 0 || !MakeEntry(4, index, 3, 0, 2, 0, 0, &entry)) return false;
    int id = FindFreeID();
    entry.value = static_cast<uint16_t>(id);
    return StoreWithEntry(id, bytes, size, entry);
}

bool GDAT::Finalize() {
    LogFileOnly("GDAT::Finalize()\n");
    AppVersionInfo version;
    App_GetVersionInfo(&version);
    const SysDate date = Today();
    char text[256];
    snprintf(text, sizeof text, "Quandrel Utility v%d.%02d%s v%s%s%02d.DAT %02d/%02d/%04d by %s", version.kernelMajor,
             version.kernelMinor, version.buildTag, "PC", "E", 1, date.month, date.day, date.year, version.author);
    // Not forced, so a text that is already present wins over the one built here.
    SetVersionText(text, false);
    if (capacity == 0) return false;
    if (!entries) NewEntryTable(EntryRoom);
    // Sorting and trimming come before Encode, so removed entries do not reach the bytes. Pointers
    // to entries obtained earlier may now show a different entry.
    entries->SortAndTrim();
    entries->Encode();
    AddElement(0, entries->data, static_cast<int>(entries->size));
    // Searches down from the top for the last slot in use: if that is 41, lastID is 41 and count
    // 42. Empty slots below it are kept, since closing a gap would renumber elements that entries
    // name.
    int i = capacity - 1;
    while (i > 0 && !elements[i] && sizes[i] == 0) --i;
    lastID = std::max(i, 0);
    count = lastID + 1;
    return true;
}

std::vector<uint32_t> GDAT::CountReferences() const {
    std::vector<uint32_t> refs(static_cast<size_t>(std::max(count, 0)), 0);
    if (!entries) return refs;
    for (uint32_t i = 0; i < entries->count; ++i) {
        const GDATEntry& e = entries->entries[i];
        // NamesElement is true only for values below count, which keeps the index inside refs.
        if (NamesElement(e)) refs[e.value]++;
    }
    return refs;
}

bool GDAT::BuildUsage() {
    if (!entries) return false;
    usage.assign(static_cast<size_t>(std::max(count, 0)), 0);
    const std::vector<uint32_t> refs = CountReferences();
    // usage holds 16-bit counts: 70000 references would wrap to 4464, so they are cut to 65000 and
    // cannot be mistaken for few or none.
    for (size_t i = 0; i < refs.size(); ++i) usage[i] = static_cast<uint16_t>(std::min<uint32_t>(refs[i], 65000));
    int beyond = 0;
    for (uint32_t i = 0; i < entries->count; ++i) {
        const GDATEntry& e = entries->entries[i];
        if (!IsElementType(e.type) || e.value < count) continue;
        // Only the first such entry is shown in full and the rest are counted: five of them give
        // one line of detail and "4 more". The entries themselves are not changed.
        if (beyond++ == 0) LogError(" %d > %d (cat = %d | type = %d)", e.value, count, e.category, e.type);
    }
    if (beyond > 1) LogError(" ... %d more entries name elements at or beyond %d", beyond - 1, count);
    return true;
}

bool GDAT::Write(ZFile* stream) {
    LogFileOnly("GDAT::Write(%p)\n", static_cast<void*>(stream));
    if (!stream) return false;
    if (capacity == 0 || count <= 0) {
        LogError(" GDAT: nothing to write: the archive has no elements");
        return false;
    }
    // The sum has 64 bits so that it cannot wrap before it is compared with the limit below.
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        // Tested again here because loading goes through StoreElement, which does not apply the
        // limit of AddElement.
        if (i > 0 && sizes[i] > MaxElementSize) {
            LogError(" GDAT: element %d of %u bytes does not fit the archive's 16-bit size field: not written", i,
                     sizes[i]);
            return false;
        }
        total += sizes[i];
    }
    if (total > 0xFFFFFFF0ull) {
        LogError(" GDAT: %llu bytes of elements are too many for one archive", static_cast<unsigned long long>(total));
        return false;
    }
    // Two bytes of signature, two of count, four for the size of element 0 and two for each other
    // size: three elements need 2 + 2 + 4 + 4 = 12 bytes.
    std::vector<uint8_t> header(6 + 2 * static_cast<size_t>(count));
    PutLE16(&header[0], 0x8005);
    PutLE16(&header[2], static_cast<uint32_t>(count));
    // Low half first: a size of 70000 is written as 4464 and then 1.
    PutLE16(&header[4], sizes[0] & 0xFFFF);
    PutLE16(&header[6], sizes[0] >> 16);
    for (int i = 1; i < count; ++i) PutLE16(&header[6 + 2 * static_cast<size_t>(i)], sizes[i]);
    bool ok = stream->Write(header.data(), static_cast<uint32_t>(header.size()));
    ok = ok && stream->Grow(static_cast<uint32_t>(total));
    for (int i = 0; ok && i < count; ++i) {
        LogFileOnly("GDAT2: Writing Element %d / %d\n", i, count);
        // An empty element adds no bytes; its zero size in the header keeps the numbering of the
        // later ones intact.
        if (elements[i] && sizes[i] > 0) ok = stream->Write(elements[i], sizes[i]);
    }
    stream->Finish();
    if (!ok) LogError(" GDAT: the archive could not be written in memory");
    return ok;
}

bool GDAT::Save(const char* path) {
    if (!path) return false;
    ZFile out;
    // The whole archive is built in memory first, so a failed Write does not touch the file on
    // disk.
    if (!Write(&out)) return false;
    if (!out.Save(path)) {
        LogError(" GDAT: can't save the archive to %s", path);
        return false;
    }
    return true;
}

GDATEntryInfo* GDAT::GetEntry(GDATEntryInfo* out, int category, int index, int type, int e1, int e2, int e3) {
    // The result is reset before the search, and out is returned even without a match, so callers
    // must look at found and not at the pointer.
    if (!out) return nullptr;
    *out = GDATEntryInfo();
    if (!entries || !IsKeyByte(category) || !IsKeyByte(index) || !IsKeyByte(type) || !IsKeyByte(e1) || !IsKeyByte(e2) ||
        !IsKeyByte(e3))
        return out;
    const GDATEntry* e =
        entries->Find(static_cast<uint8_t>(category), static_cast<uint8_t>(index), static_cast<uint8_t>(type),
                      static_cast<uint8_t>(e1), static_cast<uint8_t>(e2), static_cast<uint8_t>(e3));
    if (!e) return out;
    out->found = 1;
    // Lowest byte first: category 15, index 3, type 1 and e1 8 give 0x0801030F. In rest, e2 0, e3
    // 0 and value 42 give 0x002A0000.
    out->key = e->category | e->index << 8 | e->type << 16 | static_cast<uint32_t>(e->e1) << 24;
    out->rest = e->e2 | e->e3 << 8 | static_cast<uint32_t>(e->value) << 16;
    if (NamesElement(*e)) {
        out->size = sizes[e->value];
        // Points into the archive's own block, so it goes stale once that element is replaced,
        // dropped or released.
        out->data = elements[e->value];
    }
    return out;
}

const uint8_t* GDAT::ElementBytes(int id) const { return id >= 0 && id < capacity ? elements[id] : nullptr; }

uint32_t GDAT::ElementSize(int id) const { return id >= 0 && id < capacity ? sizes[id] : 0; }

bool GDAT::NamesElement(const GDATEntry& e) const {
    if (!EntryNamesElement(e.type, e.value, static_cast<unsigned>(count)) || e.value >= capacity) return false;
    // For the types that can also hold plain numbers, 0 is taken as a number: type 4 with value 0
    // names no element, type 1 with value 0 does.
    return IsElementType(e.type) || e.value > 0;
}

bool GDAT::EntryCarriesElement(const GDATEntry& e) const {
    // True even if the element is empty or out of range. MergeEntry then adds nothing, where
    // copying the bare number would make the entry name an unrelated element of the receiving
    // archive.
    if (IsElementType(e.type)) return true;
    return NamesElement(e) && elements[e.value] && sizes[e.value] > 0;
}

bool GDAT::MergeEntry(GDAT* source, const GDATEntry& e) {
    if (!source->EntryCarriesElement(e))
        return AddOrReplaceEntry(e.value, e.category, e.index, e.type, e.e1, e.e2, e.e3);
    // The bytes get a number of this archive, so source element 42 may become 310 here. Two source
    // entries that share an element each get their own copy.
    return AddOrReplaceDataNeutral(source->ElementBytes(e.value), static_cast<int>(source->ElementSize(e.value)),
                                   e.category, e.index, e.type, e.e1, e.e2, e.e3);
}

void GDAT::CopyElementsOf(GDAT* source, bool everything) {
    // Taken before the first copy, so it describes the entries this archive had on its own. With
    // everything set it is not needed, because the copy overwrites by number.
    const std::vector<uint32_t> mine = everything ? std::vector<uint32_t>() : CountReferences();
    int skipped = 0, firstSkipped = -1;
    const int n = std::min(source->capacity, capacity);
    for (int i = 0; i < n; ++i) {
        if (!source->elements[i] || source->sizes[i] == 0) continue;
        if (!everything) {
            // Elements that source entries name are left to MergeEntry, which renumbers them. This
            // needs BuildUsage to have run on the source; with an empty usage list each element
            // would look unreferenced.
            if (static_cast<size_t>(i) < source->usage.size() && source->usage[i] != 0) continue;
            if (static_cast<size_t>(i) < mine.size() && mine[i] != 0) {
                if (skipped++ == 0) firstSkipped = i;
                continue;
            }
        }
        AddElement(i, source->elements[i], static_cast<int>(source->sizes[i]));
    }
    if (skipped > 0)
        LogWarning(
            " GDAT merge: %d unreferenced source element(s) not copied (first %d): their numbers hold "
            "elements of this archive's entries",
            skipped, firstSkipped);
}

bool GDAT::AddMerge(const char* path, bool replace) {
    LogPrint("Merging ");
    LogColor(1, 14, 0, "%s", path ? path : "");
    LogResetColor();
    LogPrint(" ... ");
    LogFileOnly("GDAT::AddMerge(%s,%d)\n", path ? path : "", replace ? 1 : 0);
    ZFile file;
    if (!path || !file.Open(path, true)) {
        LogDoneOrFailed(false);
        return false;
    }
    GDATPack pack;
    pack.SetAutoKindMap(true);
    bool ok = pack.Read(&file);
    if (!ok) LogError(" GDAT: %s is not a whole graphics archive: not merged", path);
    GDAT that;
    // Unlike Load, a pack that was not read whole is refused, as the short circuit skips both the
    // load and the merge.
    ok = ok && that.LoadFromPack(&pack) && AddMerge(&that, replace);
    LogDoneOrFailed(ok);
    return ok;
}

bool GDAT::AddMerge(GDAT* source, bool replace) {
    LogFileOnly("GDAT::AddMerge(%p,%d)\n", static_cast<void*>(source), replace ? 1 : 0);
    if (!source || !source->entries) return false;
    // Room is made first, since an element number at or above capacity is refused by AddElement.
    Grow(std::max(MergeCapacity, source->count));
    source->BuildUsage();
    CopyElementsOf(source, replace);
    if (replace) {
        delete entries;
        entries = new ENT1();
        entries->SetRoom(std::max<int>(MergeEntryRoom, source->entries->count));
        // Values are copied unchanged, which is right only because CopyElementsOf has just stored
        // the source elements under their own numbers.
        for (uint32_t i = 0; i < source->entries->count; ++i) entries->Append(source->entries->entries[i]);
        return true;
    }
    bool ok = true;
    // MergeEntry stands before ok in the condition, so one failed entry does not stop the others;
    // the result is false if any of them failed.
    for (uint32_t i = 0; i < source->entries->count; ++i) ok = MergeEntry(source, source->entries->entries[i]) && ok;
    return ok;
}

bool GDAT::MergeCategoryType(GDAT* source, int category, int type) {
    if (!source || !source->entries) return false;
    Grow(std::max(MergeCapacity, source->count));
    source->BuildUsage();
    // With both filters at -1 no entries are merged, only elements that no source entry names.
    if (category == -1 && type == -1) {
        CopyElementsOf(source, false);
        return true;
    }
    bool ok = true;
    for (uint32_t i = 0; i < source->entries->count; ++i) {
        const GDATEntry& e = source->entries->entries[i];
        // -1 matches anything: category 15 with type -1 merges the entries of that category
        // whatever their type.
        if ((category == -1 || e.category == category) && (type == -1 || e.type == type))
            ok = MergeEntry(source, e) && ok;
    }
    return ok;
}

bool GDAT::RemoveCategory(int category) {
    if (!entries) return false;
    for (uint32_t i = 0; i < entries->count; ++i) {
        GDATEntry& e = entries->entries[i];
        if (e.category != category) continue;
        // The entry is only marked; it keeps its place and still counts until SortAndTrim, called
        // by Finalize, drops it.
        e.category = 255;
        e.e1 = e.e2 = e.e3 = 0;
        // With the value cleared the entry no longer refers to its old element, whose bytes
        // nevertheless stay stored.
        e.value = 0;
    }
    return true;
}
