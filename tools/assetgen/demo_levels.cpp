// Demo levels of the other games' importers, written byte by byte from the
// level file layouts: an Eye of the Beholder maze with its level script in
// a CPS container (gamedata/eob1/am/level1.maz and level1.inf, the files
// "open map eob1" loads) and a Lands of Lore maze with its script file
// (gamedata/lol1toc/pc/level1.cmz.maz and level1.ini, for "open map lol").
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assetgen.h"
#include "core/zfile.h"
#include "formats/lcw_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kSide = 32;

// One plan for both games, a text row per y (rows and columns past the
// plan are wall): '#' wall, '.' floor, '|' door between north and south,
// '-' door between east and west, '>' stairs, 'O' pit, 'T' teleporter,
// 'K' and 'L' floors with the first and second monster (Eye of the
// Beholder), 'C' a floor with a creature group (Lands of Lore).
const char* const kPlan[] = {
    "########################", "#.K....#.......#.......#", "#......#...L...|...T...#", "#......-.......#.......#",
    "#......#.......#########", "####|###########.......#", "#..............-...C...#", "#.####.#######.#.......#",
    "#.#..#.#.....#.#########", "#.#..#.#..O..#.#.......#", "#.#....#.....#.|...>...#", "#.######.....#.#.......#",
    "#......#######.#########", "#..K...........#",         "################",
};
constexpr int kPlanRows = int(sizeof kPlan / sizeof kPlan[0]);

char PlanAt(int x, int y) {
    if (y >= kPlanRows) return '#';
    const std::string row = kPlan[y];
    return x < int(row.size()) ? row[size_t(x)] : '#';
}

void Put16(Bytes& f, uint32_t v) {
    f.push_back(uint8_t(v));
    f.push_back(uint8_t(v >> 8));
}
void PutBe16(Bytes& f, uint32_t v) {
    f.push_back(uint8_t(v >> 8));
    f.push_back(uint8_t(v));
}
void PutBe32(Bytes& f, uint32_t v) {
    PutBe16(f, v >> 16);
    PutBe16(f, v & 0xFFFF);
}
void PutText(Bytes& f, size_t at, const char* text) {
    for (size_t i = 0; text[i] != '\0'; ++i) f[at + i] = uint8_t(text[i]);
}

// The four wall codes (north, east, south, west) of a square.
Bytes EobCodes(char c) {
    switch (c) {
        case '#':
            return {1, 1, 1, 1};
        case '|':
            return {3, 1, 3, 1};
        case '-':
            return {1, 3, 1, 3};
        case '>':
            return {23, 23, 23, 23};
        case 'O':
            return {27, 27, 27, 27};
        case 'T':
            return {52, 52, 52, 52};
        default:
            return {0, 0, 0, 0};
    }
}
Bytes LolCodes(char c) {
    switch (c) {
        case 'C':
            return {68, 68, 0, 0};
        case 'T':
            return {0, 0, 0, 0};  // no teleporter square in this game's rule
        case '>':
            return {0, 23, 0, 0};
        case 'O':
            return {27, 27, 0, 0};
        default:
            return EobCodes(c);
    }
}

Bytes Maze(Bytes (*codes)(char), int bytesPerTile) {
    Bytes f;
    Put16(f, kSide);
    Put16(f, kSide);
    Put16(f, uint32_t(bytesPerTile));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Bytes tile = codes(PlanAt(x, y));
            tile.resize(size_t(bytesPerTile), 0);
            f.insert(f.end(), tile.begin(), tile.end());
        }
    return f;
}

// The level script: names, one monster record per 'K' or 'L' square, no
// decoration commands and an event part that holds only its trigger count
// (0) and the skipped byte.
Bytes EobScript() {
    Bytes f(500, 0);
    PutText(f, 2, "level1.maz");
    PutText(f, 14, "brick");
    PutText(f, 26, "brick.pal");
    PutText(f, 48, "kobold");
    PutText(f, 61, "leech");
    int record = 0;
    for (int y = 0; y < kPlanRows && record < 30; ++y)
        for (int x = 0; x < kSide && record < 30; ++x) {
            const char c = PlanAt(x, y);
            if (c != 'K' && c != 'L') continue;
            uint8_t* r = &f[78 + 14 * size_t(record++)];
            r[0] = 1;
            r[1] = c == 'K' ? 0 : 1;
            const uint16_t at = uint16_t(x | (y << 5));
            r[2] = uint8_t(at);
            r[3] = uint8_t(at >> 8);
        }
    f.push_back(0);
    f.push_back(0);
    return f;
}

// The script file's start with its text chunk: the file name (which holds
// a '.') and the level name.
Bytes LolScript() {
    const std::string strings[] = {"level1.cmz", "KEEP"};
    Bytes text;
    for (const std::string& s : strings) {
        text.insert(text.end(), s.begin(), s.end());
        text.push_back(0);
    }
    const uint32_t n = 4 + uint32_t(text.size());
    Bytes f = {'F', 'O', 'R', 'M'};
    PutBe32(f, 0);
    for (char c : std::string("EMC2ORDR")) f.push_back(uint8_t(c));
    for (int v = 0; v < 4; ++v) PutBe16(f, 0);
    for (char c : std::string("TEXT")) f.push_back(uint8_t(c));
    PutBe32(f, n);
    PutBe16(f, 4);  // the first string
    PutBe16(f, n);  // the end of the table
    f.insert(f.end(), text.begin(), text.end());
    const uint32_t length = uint32_t(f.size());
    for (int k = 0; k < 4; ++k) f[4 + size_t(k)] = uint8_t(length >> (24 - 8 * k));
    return f;
}

bool Save(const std::string& path, const Bytes& bytes) {
    ZFile f;
    if (!bytes.empty() && !f.Write(bytes.data(), uint32_t(bytes.size()))) return false;
    f.Finish();
    return f.Save(path.c_str());
}

}  // namespace

bool GenerateDemoLevels(const char* runtimeDir) {
    bool ok = Save(RuntimePath(runtimeDir, "gamedata/eob1/am/level1.maz"), Maze(EobCodes, 4));
    const Bytes script = EobScript();
    Bytes cps(size_t(LcwPackLiteralSize(uint32_t(script.size()))));
    const uint32_t packed = LcwPackLiteral(cps.data(), script.data(), uint32_t(script.size()), nullptr);
    cps.resize(packed);
    ok = packed > 0 && Save(RuntimePath(runtimeDir, "gamedata/eob1/am/level1.inf"), cps) && ok;
    ok = Save(RuntimePath(runtimeDir, "gamedata/lol1toc/pc/level1.cmz.maz"), Maze(LolCodes, 4)) && ok;
    ok = Save(RuntimePath(runtimeDir, "gamedata/lol1toc/pc/level1.ini"), LolScript()) && ok;
    if (!ok) std::fprintf(stderr, "qdl_assetgen: demo levels of the other games not written\n");
    return ok;
}
