// GDATPack: reading every archive form, decoding through the item factory
// table and the usage counts of the entry table (see gdat_pack.h).
#include "gdat/gdat_pack.h"

#include <cstring>

#include "core/log.h"
#include "core/log_result.h"
#include "core/zfile.h"
#include "gdat/ent1.h"
#include "gdat/img9_codec.h"
#include "gdat/item_factory.h"
#include "gdat/kind_map.h"
#include "gdat/picture_overlays.h"

namespace {

constexpr int kLittleEndian = 1;
constexpr int kBigEndian = 0;
constexpr uint32_t kCSBwinRecord = 36;

struct FamilyChoice {
    int family;
    int variant;
};

// The default map recipe for an archive. The old families are known by
// their element counts, which only mean something for the old forms: a
// GDAT2 archive of 563 elements is still a GDAT2 archive.
FamilyChoice ChooseFamily(GDATPack::Form form, uint32_t count) {
    // Tested before the form, so an archive of 4630 elements gets this recipe whatever its form;
    // the counts below apply to the two old forms only.
    if (count == 4630) return {3, 2};
    if (form == GDATPack::FormOld || form == GDATPack::FormHeaderless) {
        switch (count) {
            case 563:
                return {1, 1};
            case 575:
                return {1, 2};
            case 749:
                return {2, 2};
            case 713:
            case 748:
                return {1, 3};
            default:
                break;
        }
    }
    return {3, 3};
}

int TagColor(const char* tag) {
    static const struct {
        const char* tag;
        int color;
    } colors[] = {{"ENT1", 13}, {"IMGD", 2},  {"IMG1", 10}, {"IMG3", 10}, {"IMG7", 10}, {"IMG9", 10}, {"MUS1", 14},
                  {"SND1", 11}, {"SND2", 11}, {"SND3", 11}, {"SND5", 11}, {"SND6", 11}, {"RAW1", 8}};
    for (const auto& c : colors)
        if (strcmp(c.tag, tag) == 0) return c.color;
    return 15;
}

// Names the tags whose items DecodeAll hands the pack's kind map; items of other tags are made
// with a null map.
bool TakesKindMap(const char* tag) { return strcmp(tag, "ENT1") == 0 || strcmp(tag, "IMGD") == 0; }

// Reads n values of 2 (or 4) bytes; false at the first that the stream
// does not hold whole.
bool ReadSizes(ZFile* stream, uint32_t n, std::vector<uint32_t>* out) {
    out->reserve(out->size() + n);
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t v = 0;
        if (!stream->ReadU16(&v)) return false;
        out->push_back(v);
    }
    return true;
}

}  // namespace

GDATPack::GDATPack() = default;

// The pack owns both its items and its kind map. Clear leaves the map alone, so the destructor
// deletes it separately and a map set before Read is still there afterwards, unless ReadCSBwin
// replaces it.
GDATPack::~GDATPack() {
    Clear();
    delete kindMap;
}

void GDATPack::Clear() {
    for (GDATItem* item : items) delete item;
    items.clear();
    count = 0;
    usage.clear();
    usageCategory.clear();
    usageIndex.clear();
}

bool GDATPack::SetKindMap(GDATKindMap* map) {
    // Handing in the map already held must not delete it, or kindMap would be left dangling.
    if (map != kindMap) delete kindMap;
    kindMap = map;
    return true;
}

bool GDATPack::Read(ZFile* stream) {
    if (!stream) return false;
    Clear();
    form = FormNone;
    stream->Rewind();
    char head[4] = {};
    if (!stream->Read(head, 4)) return false;
    if (memcmp(head, "CSBg", 4) == 0) return ReadCSBwin(stream);
    stream->Rewind();
    uint16_t magic = 0;
    // The word is read as little-endian whatever the file's order, so the order shows in the
    // value: bytes 01 80 give 0x8001, a little-endian archive, and bytes 80 01 give 0x0180, a
    // big-endian one.
    if (!stream->ReadU16(&magic, kLittleEndian)) return false;
    switch (magic) {
        case 0x8001:
            byteOrder = kLittleEndian;
            return ReadOld(stream, true);
        case 0x0180:
            byteOrder = kBigEndian;
            return ReadOld(stream, true);
        case 0x8004:
        case 0x8005:
            byteOrder = kLittleEndian;
            return ReadGDAT2(stream);
        case 0x0480:  // bytes 80 04: big-endian like 80 05
        case 0x0580:
            byteOrder = kBigEndian;
            return ReadGDAT2(stream);
        default:
            byteOrder = kBigEndian;
            // Without a known magic the two bytes just read are the element count itself, so
            // ReadOld has to read them again.
            stream->Rewind();
            return ReadOld(stream, false);
    }
}

bool GDATPack::ReadOld(ZFile* stream, bool withMagic) {
    form = withMagic ? FormOld : FormHeaderless;
    stream->SetByteOrder(byteOrder);
    uint16_t n = 0;
    if (!stream->ReadU16(&n)) return false;
    // Two tables of n 2-byte sizes take 4 * n bytes, so a count of 563 needs 2252. Any file
    // without a known magic ends up here, and this turns away those whose first word cannot be a
    // count.
    if (!withMagic && 4ull * n > stream->Remaining()) {
        LogError("Graphics file of %u elements: its size tables run past the end of the file\n", n);
        return false;
    }
    std::vector<uint32_t> sizes, fullSizes;
    if (!ReadSizes(stream, n, &sizes) || !ReadSizes(stream, n, &fullSizes)) return false;
    if (withMagic) {
        if (4ull * n > stream->Remaining()) return false;
        // With a magic, another 4 bytes per element lie between the size tables and the first
        // element; they are passed over so that ReadElements starts at the data.
        stream->Skip(static_cast<int32_t>(4 * n));
    }
    return ReadElements(stream, sizes, &fullSizes);
}

bool GDATPack::ReadGDAT2(ZFile* stream) {
    form = FormGDAT2;
    stream->SetByteOrder(byteOrder);
    uint16_t n = 0;
    // A count of 0 has to stop here, because n - 1u below would wrap to 0xFFFFFFFF.
    if (!stream->ReadU16(&n) || n == 0) return false;
    uint32_t first = 0;
    if (!stream->ReadU32(&first)) return false;
    // Only the first element has a 4-byte size; the other n - 1 sizes are 2 bytes each. This form
    // records no second size, so ReadElements gets null and sets fullSize to 0.
    std::vector<uint32_t> sizes{first};
    if (!ReadSizes(stream, n - 1u, &sizes)) return false;
    return ReadElements(stream, sizes, nullptr);
}

bool GDATPack::ReadCSBwin(ZFile* stream) {
    form = FormCSBwin;
    byteOrder = kLittleEndian;
    stream->SetByteOrder(byteOrder);
    uint32_t value = 0, n = 0;
    if (!stream->ReadU32(&value) || !stream->ReadU32(&n)) return false;
    LogPrint("\nCSBWin Graphics File\n");
    LogPrint(" %08d", static_cast<int>(value));
    LogPrint(" %08d", static_cast<int>(n));
    LogPrint("\n");
    // The product is taken in 64 bits because a large n would wrap in 32. Each record is five
    // 4-byte values and a 16-byte name, 36 bytes, so passing this check means the table is wholly
    // in the stream; it also bounds the reserves below by the file's size.
    if (static_cast<uint64_t>(n) * kCSBwinRecord > stream->Remaining()) {
        LogError("CSBwin graphics file of %u items: its item table runs past the end of the file\n", n);
        return false;
    }
    GDATKindMap* map = new GDATKindMap(n);
    // The pack takes ownership here and drops any earlier map. The local pointer stays valid for
    // filling in the kinds and names below.
    SetKindMap(map);
    std::vector<uint32_t> sizes, fullSizes;
    sizes.reserve(n);
    fullSizes.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t v[5] = {};
        for (uint32_t& x : v) stream->ReadU32(&x);
        // One byte longer than the 16 that are read, so a name filling its whole field still ends
        // in a zero.
        char name[17] = {};
        stream->Read(name, 16);
        LogPrint("ID=%05d (%16.16s) %08d %08d %08d %08d %08d\n", static_cast<int>(i), name, static_cast<int>(v[0]),
                 static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]), static_cast<int>(v[4]));
        map->SetKind(i, "CW02");
        map->SetName(i, name);
        // The third value of a record is the stored size and the fourth the full size; the other
        // three are only logged.
        sizes.push_back(v[2]);
        fullSizes.push_back(v[3]);
    }
    return ReadElements(stream, sizes, &fullSizes);
}

// Expects the stream to stand at the first element, with the elements following one another
// without gaps in table order. On failure the elements read so far stay in the pack.
bool GDATPack::ReadElements(ZFile* stream, const std::vector<uint32_t>& sizes, const std::vector<uint32_t>* fullSizes) {
    items.reserve(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        uint32_t n = sizes[i];
        if (n > stream->Remaining()) {
            LogError("GDAT element %d of %u bytes runs past the end of the file (%u bytes left)\n", static_cast<int>(i),
                     n, stream->Remaining());
            return false;
        }
        GDATItem* item = new GDATItem();
        if (n > 0 && (!item->SetBuffer(n) || !stream->Read(item->data, n))) {
            LogError("Can't hold GDAT element %d of %u bytes\n", static_cast<int>(i), n);
            // The item is not in items yet, so Clear would never reach it.
            delete item;
            return false;
        }
        item->size = n;
        item->fullSize = fullSizes ? (*fullSizes)[i] : 0;
        item->byteOrder = byteOrder;
        items.push_back(item);
        // Updated with every element, so count matches items even when a later element fails.
        count = static_cast<uint32_t>(items.size());
    }
    // Bytes left over after the last element make the read return false, although all the elements
    // are loaded.
    return stream->Tell() == stream->Size();
}

// Overrides whatever kind the map gave these elements. DecodeAll calls it as soon as an ENT1 item
// is made, so elements later in its loop pick up the new tag.
void GDATPack::DetectIMG9() {
    if (!kindMap) return;
    for (uint32_t i = 0; i < count; ++i) {
        if (items[i] && LooksLikeIMG9(*items[i])) kindMap->SetKind(i, "IMG9");
    }
}

bool GDATPack::DecodeAll() {
    if (autoKindMap && !kindMap) {
        // Runs only when no map is set, so one given through SetKindMap or built by ReadCSBwin
        // takes precedence.
        FamilyChoice choice = ChooseFamily(form, count);
        kindMap = DefaultKindMap(static_cast<int>(count), choice.family, choice.variant);
    }
    std::vector<std::string> tags(count, "NULL");
    // Captures tags by reference, so elements decoded late by DecodeDeferred are still logged
    // under their own tag.
    auto decodeLogged = [&](uint32_t i) {
        LogPrint("Decoding item ");
        LogColor(1, 15, 0, "%05d/%05d", static_cast<int>(i), static_cast<int>(count));
        LogResetColor();
        LogPrint(" as ");
        LogColor(1, TagColor(tags[i].c_str()), 0, "%s ... ", tags[i].c_str());
        LogResetColor();
        return LogDoneOrFailed(items[i]->Decode());
    };
    // Pictures the overlay chain table names wait for their underlays.
    PictureOverlays overlays;
    for (uint32_t i = 0; i < count; ++i) {
        GDATItem* item = items[i];
        if (!item) continue;
        char tag[8] = "NULL";
        if (kindMap) {
            // Copies at most 7 characters, leaving the last byte of tag zero.
            if (const char* k = kindMap->GetKind(i)) strncpy(tag, k, sizeof tag - 1);
        }
        tags[i] = tag;
        // The new item is built from the plain one, which is deleted only afterwards. When null
        // comes back, the plain item stays in place and its Decode returns false, so it is logged
        // as failed.
        if (GDATItem* made = MakeItemForTag(tag, *item, TakesKindMap(tag) ? kindMap : nullptr)) {
            delete item;
            items[i] = item = made;
            if (strcmp(tag, "ENT1") == 0) DetectIMG9();
        }
        // Set after the replacement, because copying an item does not carry its id over.
        item->SetID(static_cast<int>(i));
        if (item->capacity == 0) continue;
        if (overlays.Defers(i, item)) continue;
        bool ok = decodeLogged(i);
        // Element 0 comes first in the loop, so the overlay data is loaded before Defers is asked
        // about any later element.
        if (ok && i == 0 && strcmp(tag, "ENT1") == 0) overlays.Load(dynamic_cast<ENT1*>(item), items, byteOrder);
    }
    overlays.DecodeDeferred(items, decodeLogged);
    // A failed decode does not stop the loop or change this result; it shows in the log.
    return true;
}

bool GDATPack::BuildUsage() {
    if (count == 0 || items.empty()) return false;
    // Reset before the checks, so a failure from here on leaves counts of 0 and categories and
    // indexes of -1, the mark of an element that no entry names.
    usage.assign(count, 0);
    usageCategory.assign(count, -1);
    usageIndex.assign(count, -1);
    const GDATItem* first = items[0];
    if (!first || !LooksLikeEntryTable(*first)) {
        LogError("Element 0 is not an ENT1 entry table: no usage counted\n");
        return false;
    }
    // Decodes a table of its own from element 0, so the counts can be built without DecodeAll
    // having run.
    ENT1 table(first, nullptr);
    if (!table.Decode()) return false;
    for (uint32_t i = 0; i < table.count; ++i) {
        const GDATEntry& e = table.entries[i];
        if (!EntryNamesElement(e.type, e.value, count)) continue;
        usage[e.value]++;
        // The last entry naming an element wins: one named by three entries gets usage 3 and the
        // category and index of the third.
        usageCategory[e.value] = e.category;
        usageIndex[e.value] = e.index;
    }
    return true;
}
