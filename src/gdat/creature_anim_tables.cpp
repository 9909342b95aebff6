// CreatureAnimTables (see creature_anim_tables.h).
#include "gdat/creature_anim_tables.h"

#include <algorithm>
#include <string>

#include "core/byte_reader.h"
#include "core/zfile.h"

namespace {

constexpr uint32_t kRowSize[3] = {6, 4, 2};
CreatureAnimTables::NameFunction g_soundName = nullptr;
CreatureAnimTables::NameFunction g_sequenceName = nullptr;

const char* NameOf(CreatureAnimTables::NameFunction name, int code, char* out, size_t size) {
    if (!name) return "?";
    const char* text = name(code, out, size);
    return text ? text : "?";
}

} // namespace

CreatureAnimTables::CreatureAnimTables(const GDATItem& raw) : GDATItem(raw) {}

void CreatureAnimTables::SetNameFunctions(NameFunction soundName, NameFunction sequenceName) {
    g_soundName = soundName;
    g_sequenceName = sequenceName;
}

bool CreatureAnimTables::Decode() {
    ByteReader reader;
    const uint32_t n = std::min(size, capacity);
    reader.Attach(data, n);
    for (int t = 0; t < 3; ++t) {
        const uint32_t bytes = reader.Remaining() >= 4 ? reader.ReadU32(1) : 0;
        offsets[t] = reader.Tell();
        // Only the rows the element holds whole.
        rows[t] = std::min(bytes, reader.Remaining()) / kRowSize[t];
        if (bytes > reader.Remaining()) reader.Seek(n);
        else reader.Skip(bytes);
    }
    kind = GDAT_KIND_CREATURE_TABLES;
    decoded = 1;
    return true;
}

bool CreatureAnimTables::Export(const char* baseName) {
    if (!baseName) return false;
    auto word = [&](uint32_t at) { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); };
    char name[64];
    ZFile out;
    ZFilePrintf(&out, "Table 1\n");
    ZFilePrintf(&out, "Elements : %d\n", static_cast<int>(rows[0]));
    for (uint32_t p = 0; p < rows[0]; ++p) {
        const uint32_t at = offsets[0] + 6 * p;
        const unsigned a = word(at), b = word(at + 2), c = word(at + 4);
        if (a & 0x8000) ZFilePrintf(&out, "\n");
        ZFilePrintf(&out, "1] %03X (%02d): %04x %04x %04x / %05d %05d o=%03d, snd=%03d (%s)\n", p, p, a, b, c, a, b,
                    c & 255, c >> 8, NameOf(g_soundName, static_cast<int>(c >> 8), name, sizeof name));
    }
    ZFilePrintf(&out, "Table 2\n");
    ZFilePrintf(&out, "Elements : %d\n", static_cast<int>(rows[1]));
    for (uint32_t p = 0; p < rows[1]; ++p) {
        const uint32_t at = offsets[1] + 4 * p;
        const int a = static_cast<int16_t>(word(at));
        const unsigned b = word(at + 2);
        ZFilePrintf(&out, "2] %03X (%02d): %04x %04x / %05d %05d // seq:%s\n", p, p, static_cast<unsigned>(a) & 0xFFFF,
                    b, a, b, NameOf(g_sequenceName, a, name, sizeof name));
        if (a == -1) ZFilePrintf(&out, "\n");
    }
    ZFilePrintf(&out, "Table 3\n");
    ZFilePrintf(&out, "Elements : %d\n", static_cast<int>(rows[2]));
    for (uint32_t p = 0; p < rows[2]; ++p) {
        const unsigned v = word(offsets[2] + 2 * p);
        ZFilePrintf(&out, "3] %02X (%02d): %04x %05d\n", p, p, v, v);
    }
    out.Finish();
    return out.Save((std::string(baseName) + ".txt").c_str());
}
