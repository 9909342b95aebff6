// GDATKindMap: for every element of an archive, the four-letter kind tag
// ("IMG1", "SND6", "ENT1", "NULL" ...) that picks its item class, with a
// second tag and two free names. Built from the element count for the known
// archives, refined by the entry table while it decodes, filled from the
// item names of a CSBwin graphics file, and kept as a small CSV file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZFile;

struct GDATKindRow {
    uint32_t index = 0;
    char kind[8] = {};
    char second[8] = {};
    std::optional<std::string> name;
    std::optional<std::string> secondName;
};

class GDATKindMap {
public:
    // n rows: row i has index i, both tags "NULL" and no names.
    explicit GDATKindMap(unsigned n = 0);
    void Init(unsigned n);

    // The row's tag, NUL-terminated, in one buffer shared by all maps (per
    // thread) and valid until the next call; null when i is not below count.
    const char* GetKind(unsigned i) const;
    // Copies the first four characters; false when i is not below count.
    bool SetKind(unsigned i, const char* tag);
    // SetKind for first to last inclusive (rows past the end are skipped);
    // false, changing nothing, when last is below first.
    bool SetKindRange(unsigned first, unsigned last, const char* tag);
    // A copy of name as the row's first name (null: none); false when i is
    // not below count.
    bool SetName(unsigned i, const char* name);

    // Every row as "%04d,%4.4s,%4.4s,%s,%s," with CR LF, "???" in both name
    // fields when either name is missing; then finishes the stream.
    bool WriteCsv(ZFile* stream) const;
    // Reads a map in that form after one header line; at most 1,024 rows.
    // True when the stream was read to its end.
    bool LoadCsv(ZFile* stream);

    uint32_t count = 0;
    uint32_t room = 0;
    int32_t family = 0;
    int32_t variant = 0;
    std::vector<GDATKindRow> rows;
};

// A new map of count rows tagged by the recipe of (family, variant); owned
// by the caller.
GDATKindMap* DefaultKindMap(int count, int family, int variant);
