// GDATKindMap: element kind tags of an archive (see kind_map.h).
#include "gdat/kind_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/zfile.h"

namespace {

// Keeps a kind tag for each archive element and fills the rows from built-in ranges or from CSV
// text. DefaultKindMap starts with rows tagged NULL, picks a recipe by family, variant and in some
// cases element count, and Apply sends its ranges through SetKindRange and SetKind to SetTag.
// WriteCsv and LoadCsv carry the same rows through a stream. The accessors are bounded by count,
// while room is the number of allocated rows, so the two can differ after LoadCsv.
constexpr uint32_t kCsvRows = 1024;
constexpr int kCsvLine = 1022;

void SetTag(char* field, const char* tag) {
    // Clearing all 8 bytes and copying at most 4 keeps the tag NUL-terminated, whatever the length
    // of the input; a null tag leaves the field empty.
    memset(field, 0, 8);
    for (int i = 0; tag && i < 4 && tag[i]; ++i) field[i] = tag[i];
}

// Ranges of a default map recipe, applied in order; last = first for one row.
struct KindRange {
    unsigned first;
    unsigned last;
    const char* tag;
};

const KindRange kRecipeA[] = {
    {0, 532, "IMG1"},   {538, 538, "IMG1"}, {548, 548, "IMG1"}, {533, 537, "SND1"}, {539, 547, "SND1"},
    {549, 555, "SND1"}, {556, 556, "TXT1"}, {557, 557, "FNT1"}, {558, 558, "I558"}, {559, 559, "I559"},
    {560, 560, "I560"}, {561, 561, "I561"}, {562, 562, "I562"},
};
// Differs from recipe A in its sound tag and in the extra range 563 to 574, which ends at the last
// row of a 575-element map.
const KindRange kRecipeB[] = {
    {0, 532, "IMG1"},   {538, 538, "IMG1"}, {548, 548, "IMG1"}, {533, 537, "SND2"}, {539, 547, "SND2"},
    {549, 555, "SND2"}, {563, 574, "SND2"}, {556, 556, "TXT1"}, {557, 557, "FNT1"}, {558, 558, "I558"},
    {559, 559, "I559"}, {560, 560, "I560"}, {561, 561, "I561"}, {562, 562, "I562"},
};
// Elements in no range, such as 697, 698 and 727, keep the tag NULL from Init.
const KindRange kRecipeC[] = {
    {0, 670, "IMG1"},   {676, 676, "IMG1"}, {686, 686, "IMG1"}, {728, 734, "IMG1"}, {738, 744, "IMG1"},
    {671, 675, "SND2"}, {677, 685, "SND2"}, {687, 693, "SND2"}, {701, 712, "SND2"}, {694, 694, "TXT2"},
    {699, 700, "TXT2"}, {735, 737, "TXT2"}, {745, 747, "TXT2"}, {695, 695, "FNT1"}, {696, 696, "RAW1"},
    {713, 726, "RAW2"}, {748, 748, "RAW2"},
};
// Order matters here: element 694 is tagged TXT1 first and ends as TXT2.
const KindRange kRecipeD[] = {
    {0, 11, "IMG3"},    {13, 20, "IMG3"},   {22, 23, "IMG3"},   {25, 79, "IMG3"},   {86, 125, "IMG3"},
    {246, 670, "IMG3"}, {671, 675, "SND3"}, {677, 685, "SND3"}, {687, 693, "SND3"}, {701, 712, "SND3"},
    {694, 694, "TXT1"}, {695, 695, "FNT1"}, {696, 696, "RAW1"}, {728, 734, "IMG3"}, {738, 744, "IMG3"},
    {694, 694, "TXT2"}, {699, 700, "TXT2"}, {735, 737, "TXT2"}, {745, 747, "TXT2"},
};

template <size_t N>
void Apply(GDATKindMap* map, const KindRange (&ranges)[N]) {
    for (const KindRange& r : ranges) map->SetKindRange(r.first, r.last, r.tag);
}

// The fields of one CSV line, cut at commas; a missing field is absent.
std::vector<std::string> SplitFields(const char* line) {
    std::vector<std::string> fields;
    std::string current;
    for (const char* p = line; *p; ++p) {
        // Line ends cut fields too, so ",\r\n" after the last name adds two empty fields; LoadCsv
        // looks at the first five only.
        if (*p == ',' || *p == '\n' || *p == '\r') {
            fields.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty()) fields.push_back(current);
    return fields;
}

}  // namespace

GDATKindMap::GDATKindMap(unsigned n) { Init(n); }

void GDATKindMap::Init(unsigned n) {
    rows.assign(n, GDATKindRow());
    for (unsigned i = 0; i < n; ++i) {
        rows[i].index = i;
        SetTag(rows[i].kind, "NULL");
        SetTag(rows[i].second, "NULL");
    }
    count = room = n;
}

const char* GDATKindMap::GetKind(unsigned i) const {
    static thread_local char buffer[8];
    if (i >= count) return nullptr;
    memcpy(buffer, rows[i].kind, 8);
    buffer[7] = '\0';
    return buffer;
}

bool GDATKindMap::SetKind(unsigned i, const char* tag) {
    if (i >= count) return false;
    SetTag(rows[i].kind, tag);
    return true;
}

bool GDATKindMap::SetKindRange(unsigned first, unsigned last, const char* tag) {
    if (last < first) return false;
    // Stopping at count lets a recipe written for a larger archive be applied to a smaller map.
    for (unsigned i = first; i <= last && i < count; ++i) SetKind(i, tag);
    return true;
}

bool GDATKindMap::SetName(unsigned i, const char* name) {
    if (i >= count) return false;
    if (name)
        rows[i].name = std::string(name);
    else
        rows[i].name.reset();
    return true;
}

// No header line is written here, while LoadCsv drops the first line it reads, so a stream meant
// for loading again needs its header before this call.
bool GDATKindMap::WriteCsv(ZFile* stream) const {
    if (!stream) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const GDATKindRow& r = rows[i];
        bool named = r.name && r.secondName;
        ZFilePrintf(stream, "%04d,%4.4s,%4.4s,%s,%s,\n", static_cast<int>(r.index), r.kind, r.second,
                    named ? r.name->c_str() : "???", named ? r.secondName->c_str() : "???");
    }
    stream->Finish();
    return true;
}

bool GDATKindMap::LoadCsv(ZFile* stream) {
    rows.assign(kCsvRows, GDATKindRow());
    // A row keeps "xxxx" when its line has no tag field, and so do the rows beyond count.
    for (GDATKindRow& r : rows) {
        SetTag(r.kind, "xxxx");
        SetTag(r.second, "xxxx");
    }
    room = kCsvRows;
    count = 0;
    family = variant = 0;
    if (!stream) return false;
    char line[kCsvLine + 1];
    if (!stream->ReadLine(line, sizeof line)) return false;
    while (!stream->AtEnd() && count < kCsvRows) {
        if (!stream->ReadLine(line, sizeof line)) break;
        std::vector<std::string> f = SplitFields(line);
        GDATKindRow& r = rows[count++];
        r.index = f.size() > 0 ? static_cast<uint32_t>(strtoul(f[0].c_str(), nullptr, 10)) : 0;
        if (f.size() > 1) SetTag(r.kind, f[1].c_str());
        if (f.size() > 2) SetTag(r.second, f[2].c_str());
        if (f.size() > 3) r.name = f[3];
        if (f.size() > 4) r.secondName = f[4];
    }
    // With more than 1,024 rows the loop stops before the end of the stream, so the result is
    // false although the first rows are kept.
    return stream->AtEnd();
}

GDATKindMap* DefaultKindMap(int count, int family, int variant) {
    GDATKindMap* map = new GDATKindMap(count > 0 ? static_cast<unsigned>(count) : 0);
    // The branches are tried in order, and two of them also need an exact element count: family 1,
    // variant 2 takes recipe B with 575 elements and C with 749. With no match, as for family 2,
    // variant 2 and 575 elements, every row stays NULL.
    bool oldFamily = family == 1 || family == 2;
    if (oldFamily && variant == 1) {
        Apply(map, kRecipeA);
    } else if (family == 1 && variant == 2 && count == 575) {
        Apply(map, kRecipeB);
    } else if (oldFamily && variant == 2 && count == 749) {
        Apply(map, kRecipeC);
    } else if (family == 1 && variant == 3) {
        Apply(map, kRecipeD);
    } else if (family == 3) {
        LogPrint("Autodetect pack as DM2 gdat.\n");
        // RAW1 is laid over all rows first, so the tags for elements 0 and 1 have to be set after
        // it or they would be overwritten.
        if (count > 0) map->SetKindRange(0, static_cast<unsigned>(count - 1), "RAW1");
        map->SetKind(0, "ENT1");
        if (variant == 2) map->SetKind(1, "IMGD");
    }
    map->family = family;
    map->variant = variant;
    return map;
}
