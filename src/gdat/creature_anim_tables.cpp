// Creature sequence tables and their dump (see creature_anim_tables.h).
#include "gdat/creature_anim_tables.h"

#include <string>

#include "core/byte_reader.h"
#include "core/dm2_anim_names.h"
#include "core/zfile.h"

namespace {

// Finds three size-prefixed tables in one element and prints their rows as text. Decode records
// only where each table begins and how many whole rows are present. Export reads the rows straight
// from the item's data through those offsets, so Decode has to run first: until then the counts
// are zero and the dump holds headings only.
uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

CreatureAnimTables::CreatureAnimTables() = default;

CreatureAnimTables::CreatureAnimTables(const GDATItem* raw) : GDATItem(raw ? *raw : GDATItem::Empty()) {
    CopiedFrom(raw ? *raw : GDATItem::Empty(), "CreatureAnimTables");
}

bool CreatureAnimTables::Decode() {
    static const uint32_t kRowBytes[3] = {6, 4, 2};
    // A null data pointer counts as an empty element, which gives three tables of no rows.
    const uint32_t n = data ? capacity : 0;
    ByteReader reader;
    reader.Attach(data, n);
    for (int t = 0; t < 3; ++t) {
        // Fewer than 4 bytes left cannot hold a size, so this table stays empty and the reader
        // moves to the end, which leaves the later tables empty too.
        uint32_t bytes = 0;
        if (reader.Remaining() >= 4)
            bytes = reader.ReadU32(1);
        else
            reader.Skip(reader.Remaining());
        offset[t] = reader.Tell();
        const uint32_t present = bytes < reader.Remaining() ? bytes : reader.Remaining();
        // With 14 bytes present, table 1 has 14 / 6 = 2 rows and the 2 spare bytes are not read;
        // the seek below still passes all 14.
        rowCount[t] = present / kRowBytes[t];
        // Past the table; a size beyond the element ends at its end.
        reader.Seek(bytes < reader.Remaining() ? reader.Tell() + bytes : n);
    }
    kind = GDAT_KIND_CREATURE_TABLES;
    decoded = 1;
    return true;
}

bool CreatureAnimTables::Encode() { return true; }

bool CreatureAnimTables::Export(const char* baseName) {
    if (!baseName) return false;
    ZFile out;
    char name[kDM2AnimNameMin];

    ZFilePrintf(&out, "Table 1\n");
    ZFilePrintf(&out, "Elements : %d\n", static_cast<int>(rowCount[0]));
    for (uint32_t p = 0; p < rowCount[0]; ++p) {
        const uint8_t* row = data + offset[0] + 6 * p;
        const unsigned a = U16At(row), b = U16At(row + 2), c = U16At(row + 4);
        if (a & 0x8000) ZFilePrintf(&out, "\n");
        ZFilePrintf(&out, "1] %03X (%02d): %04x %04x %04x / %05d %05d o=%03d, snd=%03d (%s)\n", p, p, a, b, c, a, b,
                    c & 0xFF, c >> 8, DM2_CreatureSoundName(static_cast<int>(c >> 8), name));
    }

    ZFilePrintf(&out, "Table 2\n");
    ZFilePrintf(&out, "Elements : %d\n", static_cast<int>(rowCount[1]));
    for (uint32_t p = 0; p < rowCount[1]; ++p) {
        const uint8_t* row = data + offset[1] + 4 * p;
        // Read as signed so that FFFF compares equal to -1 below; the print masks it back to four
        // hex digits.
        const int a = static_cast<int16_t>(U16At(row));
        const unsigned b = U16At(row + 2);
        ZFilePrintf(&out, "2] %03X (%02d): %04x %04x / %05d %05d // seq:%s\n", p, p, a & 0xFFFF, b, a, b,
                    DM2_AnimSequenceName(a, name));
        if (a == -1) ZFilePrintf(&out, "\n");
    }

    ZFilePrintf(&out, "Table 3\n");
    ZFilePrintf(&out, "Elements : %d\n", static_cast<int>(rowCount[2]));
    for (uint32_t p = 0; p < rowCount[2]; ++p) {
        const unsigned v = U16At(data + offset[2] + 2 * p);
        ZFilePrintf(&out, "3] %02X (%02d): %04x %05d\n", p, p, v, v);
    }

    out.Finish();
    return out.Save((std::string(baseName) + ".txt").c_str());
}
