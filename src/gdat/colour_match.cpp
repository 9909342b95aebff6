// DM2Palette256 and the nearest-colour search (see colour_match.h). Built
// with -ffp-contract=off so the distances are the same on every machine.
#include "gdat/colour_match.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Rows of 16 colours as 0xRRGGBB.
const uint32_t kPaletteRGB[256] = {
    0x000000, 0x0E0801, 0x1C1002, 0x2A1903, 0x382105, 0x462A06, 0x543207, 0x633B09, 0x754911, 0x875819, 0x996621,
    0xA97628, 0xBA8630, 0xCA9638, 0xDBA640, 0xECB748, 0x000000, 0x0A040C, 0x140919, 0x1F0D25, 0x291232, 0x34163E,
    0x3E1B4B, 0x492058, 0x5B266C, 0x6D2D81, 0x7F3396, 0x913AAB, 0xA340C0, 0xB547D5, 0xC74DEA, 0xDA54FF, 0x000000,
    0x00000C, 0x000018, 0x000024, 0x000030, 0x00003C, 0x000048, 0x000055, 0x00006A, 0x00007F, 0x000094, 0x0000AA,
    0x0000BF, 0x0000D4, 0x0000E9, 0x0000FF, 0x000000, 0x050710, 0x0B0F21, 0x111732, 0x171E42, 0x1D2653, 0x232E64,
    0x293675, 0x244F86, 0x1F6897, 0x1A81A8, 0x159ABA, 0x10B3CB, 0x0BCCDC, 0x06E5ED, 0x00FFFF, 0x000000, 0x110F0A,
    0x231F15, 0x352F1F, 0x463F2A, 0x584F34, 0x6A5F3F, 0x7B6F49, 0x8D7F54, 0x9F8F5F, 0xB6AD6C, 0xCDCB79, 0xD9D58C,
    0xE6DF9F, 0xF2E9B2, 0xFFF3C5, 0x000000, 0x080F08, 0x111E11, 0x192D19, 0x223C22, 0x2A4B2A, 0x335A33, 0x3B693B,
    0x447944, 0x538C53, 0x629F62, 0x71B271, 0x81C581, 0x90D890, 0x9FEB9F, 0xAFFFAF, 0x000000, 0x040B04, 0x091609,
    0x0D220D, 0x122D12, 0x163916, 0x205020, 0x166020, 0x0B7020, 0x008020, 0x058A3A, 0x0A9555, 0x10A070, 0x2CB47D,
    0x49C98A, 0x66DE98, 0x000000, 0x000900, 0x001200, 0x001B00, 0x002400, 0x002D00, 0x003600, 0x004800, 0x005A00,
    0x006C00, 0x007E00, 0x009000, 0x00B000, 0x00D000, 0x00E700, 0x00FF00, 0x000000, 0x111100, 0x222200, 0x333300,
    0x444400, 0x555500, 0x666600, 0x777700, 0x888800, 0x999900, 0xAAAA00, 0xBBBB00, 0xCCCC00, 0xDDDD00, 0xEEEE00,
    0xFFFF00, 0x000000, 0x110C00, 0x221800, 0x332500, 0x443100, 0x553E00, 0x664A00, 0x775700, 0x886300, 0x997000,
    0xAA7C00, 0xBB8900, 0xCC9500, 0xDDA200, 0xEEAE00, 0xFFBB00, 0x000000, 0x110900, 0x221200, 0x331B00, 0x442400,
    0x552D00, 0x663600, 0x773F00, 0x884800, 0x995100, 0xAA5A00, 0xBB6300, 0xCC6C00, 0xDD7500, 0xEE7E00, 0xFF8800,
    0x000000, 0x110000, 0x220000, 0x330000, 0x440000, 0x550000, 0x660000, 0x770000, 0x880000, 0x990000, 0xAA0000,
    0xBB0000, 0xCC0000, 0xDD0000, 0xEE0000, 0xFF0000, 0x000000, 0x060300, 0x0D0601, 0x130901, 0x1A0C02, 0x210F03,
    0x2C1404, 0x371905, 0x421E07, 0x4D2308, 0x59290A, 0x643210, 0x6F3B16, 0x7B441C, 0x864D22, 0x925629, 0x000000,
    0x110C09, 0x221812, 0x34241C, 0x453025, 0x563C2E, 0x684838, 0x795441, 0x8A604A, 0x9C6C54, 0xAD785D, 0xBE8466,
    0xD09070, 0xDFA47D, 0xEFB88B, 0xFFCC99, 0x000000, 0x0B0B09, 0x161612, 0x22221B, 0x2D2D24, 0x39392D, 0x444436,
    0x505040, 0x606050, 0x707060, 0x808070, 0x909080, 0xA0A090, 0xB0B0A0, 0xC0C0B0, 0xD0D0C0, 0x000000, 0x0A0A0A,
    0x151515, 0x1F1F1F, 0x2A2A2A, 0x353535, 0x3F3F3F, 0x505050, 0x606060, 0x707070, 0x909090, 0xA0A0A0, 0xB0B0B0,
    0xCACACA, 0xE4E4E4, 0xFFFFFF,
};

struct Palette256 {
    int32_t bgr[256][4];
    double hue[256];
    // The same in the forms the search loop reads: hues truncated as
    // HueDifference truncates them, channels one array each.
    int hueWhole[256];
    int red[256], green[256], blue[256];
    Palette256() {
        for (int i = 0; i < 256; ++i) {
            uint32_t c = kPaletteRGB[i];
            bgr[i][0] = static_cast<int32_t>(c & 0xFF);
            bgr[i][1] = static_cast<int32_t>((c >> 8) & 0xFF);
            bgr[i][2] = static_cast<int32_t>(c >> 16);
            bgr[i][3] = 0;
            hue[i] = ColorHue(bgr[i][2], bgr[i][1], bgr[i][0]);
            hueWhole[i] = static_cast<int>(hue[i]);
            red[i] = bgr[i][2];
            green[i] = bgr[i][1];
            blue[i] = bgr[i][0];
        }
    }
};

const Palette256& Palette() {
    static const Palette256 palette;
    return palette;
}

constexpr int kBuckets = 256;
constexpr int kBucketRoom = 31;

struct CacheBucket {
    int keys[kBucketRoom];
    int indices[kBucketRoom];
    bool used;
    int count;
};

CacheBucket gCache[kBuckets];
bool gCacheReady = false;

// The colour cube in cells of 8 x 8 x 8 colours. An entry can be nearest to
// a colour of a cell only if its least channel sum over the cell is no more
// than the hue factor's largest value (1 + 6 / 60) times the greatest
// channel sum over the cell of some other entry: the distance is the
// channel sum |dr| + 1.2 |dg| + 0.8 |db| times a factor of 1 to 1.1. Each
// cell's candidates are found the first time a colour of it is searched.
constexpr int kCellShift = 3;
constexpr int kCellSide = 1 << kCellShift;
constexpr int kCellsPerAxis = 256 / kCellSide;

struct CellCandidates {
    bool ready = false;
    int count = 0;
    uint8_t entries[256];
};

// Least and greatest of |c - e| over c in lo..hi.
void ChannelSpan(int lo, int hi, int e, int* least, int* most) {
    *least = e < lo ? lo - e : e > hi ? e - hi : 0;
    *most = std::max(std::abs(lo - e), std::abs(hi - e));
}

const CellCandidates& CandidatesOf(int r, int g, int b) {
    static std::unique_ptr<CellCandidates[]> cells(new CellCandidates[kCellsPerAxis * kCellsPerAxis * kCellsPerAxis]);
    const int cr = r >> kCellShift, cg = g >> kCellShift, cb = b >> kCellShift;
    CellCandidates& cell = cells[(cr * kCellsPerAxis + cg) * kCellsPerAxis + cb];
    if (cell.ready) return cell;
    const Palette256& pal = Palette();
    // Channel sums in fifths: 5 |dr| + 6 |dg| + 4 |db|, whole numbers.
    int least[256];
    int bestMost = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        int lr, mr, lg, mg, lb, mb;
        ChannelSpan(cr * kCellSide, cr * kCellSide + kCellSide - 1, pal.red[i], &lr, &mr);
        ChannelSpan(cg * kCellSide, cg * kCellSide + kCellSide - 1, pal.green[i], &lg, &mg);
        ChannelSpan(cb * kCellSide, cb * kCellSide + kCellSide - 1, pal.blue[i], &lb, &mb);
        least[i] = 5 * lr + 6 * lg + 4 * lb;
        bestMost = std::min(bestMost, 5 * mr + 6 * mg + 4 * mb);
    }
    // Room for the rounding of the distances in floating point.
    const double cut = bestMost * 1.1 * (1.0 + 1e-9) + 1e-6;
    cell.count = 0;
    for (int i = 0; i < 256; ++i)
        if (least[i] <= cut) cell.entries[cell.count++] = static_cast<uint8_t>(i);
    cell.ready = true;
    return cell;
}

// The distance with the entry's hue given.
double DistanceWithHue(int r, int g, int b, int index, double entryHue) {
    const int32_t* e = Palette().bgr[index];
    double hd = HueDifference(entryHue, ColorHue(r, g, b));
    return (std::abs(r - e[2]) * 1.0 + std::abs(g - e[1]) * 1.2 + std::abs(b - e[0]) * 0.8) * (hd / 180.0 * 3.0 + 1.0);
}

}  // namespace

const int32_t DM2Palette256[256][4] = {
#define QDL_E(i)                                                                                         \
    {                                                                                                    \
        static_cast<int32_t>(kPaletteRGB[i] & 0xFF), static_cast<int32_t>((kPaletteRGB[i] >> 8) & 0xFF), \
            static_cast<int32_t>(kPaletteRGB[i] >> 16), 0                                                \
    }
#define QDL_R(k)                                                                                                \
    QDL_E(k), QDL_E(k + 1), QDL_E(k + 2), QDL_E(k + 3), QDL_E(k + 4), QDL_E(k + 5), QDL_E(k + 6), QDL_E(k + 7), \
        QDL_E(k + 8), QDL_E(k + 9), QDL_E(k + 10), QDL_E(k + 11), QDL_E(k + 12), QDL_E(k + 13), QDL_E(k + 14),  \
        QDL_E(k + 15)
    QDL_R(0),   QDL_R(16),  QDL_R(32),  QDL_R(48),  QDL_R(64),  QDL_R(80),  QDL_R(96),  QDL_R(112),
    QDL_R(128), QDL_R(144), QDL_R(160), QDL_R(176), QDL_R(192), QDL_R(208), QDL_R(224), QDL_R(240),
#undef QDL_R
#undef QDL_E
};

int32_t DM2PaletteComponent(int index, int c) {
    unsigned i = static_cast<unsigned>(index) & 0xFF;
    unsigned k = static_cast<unsigned>(c) & 3;
    return DM2Palette256[i][k];
}

int ColorBrightness(int r, int g, int b) { return (r + g + b) / 3; }

int PackRGB(int r, int g, int b) { return r << 16 | g << 8 | b; }

double ColorHue(double r, double g, double b) { return std::atan2(std::sqrt(3.0) * (g - b), 2.0 * (r - g - b)); }

double HueDifference(double a, double b) {
    long ia = static_cast<long>(a);
    long ib = static_cast<long>(b);
    long d = std::labs(ia - ib) % 360;
    return static_cast<double>(d > 180 ? 360 - d : d);
}

double ColorDistance(int r, int g, int b, int index) {
    int i = index & 0xFF;
    return DistanceWithHue(r, g, b, i, Palette().hue[i]);
}

int FindNearestColor(uint8_t r, uint8_t g, uint8_t b) {
    if (!gCacheReady) {
        ColorCache_Reset();
        gCacheReady = true;
    }
    int bucket = ColorBrightness(r, g, b);
    int key = PackRGB(r, g, b);
    int cached = ColorCache_Find(bucket, key);
    if (cached >= 0) return cached;
    const Palette256& pal = Palette();
    // The colour's hue is the same against every entry: one arc tangent,
    // the entries' hues made once. Hues from atan2 lie in -pi..pi, so whole
    // hues differ by 0..6 and the fold of HueDifference never applies.
    const int colourHue = static_cast<int>(ColorHue(r, g, b));
    // Only the entries that can be nearest anywhere in the colour's cell
    // are measured, in index order, as ColorDistance measures them; the
    // first smallest below 765 is taken, as a pass over all would take it.
    const CellCandidates& cell = CandidatesOf(r, g, b);
    double best = 765.0;
    int result = -1;
    for (int k = 0; k < cell.count; ++k) {
        const int i = cell.entries[k];
        const double d =
            (std::abs(r - pal.red[i]) * 1.0 + std::abs(g - pal.green[i]) * 1.2 + std::abs(b - pal.blue[i]) * 0.8) *
            (static_cast<double>(std::abs(pal.hueWhole[i] - colourHue)) / 180.0 * 3.0 + 1.0);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    ColorCache_Add(bucket, key, result);
    return result;
}

void ColorCache_Reset() {
    for (CacheBucket& bucket : gCache) {
        for (int j = 0; j < kBucketRoom; ++j) {
            bucket.keys[j] = -1;
            bucket.indices[j] = 0;
        }
        bucket.used = false;
        bucket.count = 0;
    }
    gCacheReady = true;
}

bool ColorCache_IsUsed(int bucket) { return bucket >= 0 && bucket < kBuckets && gCache[bucket].used; }

int ColorCache_Find(int bucket, int key) {
    if (!ColorCache_IsUsed(bucket)) return -1;
    const CacheBucket& b = gCache[bucket];
    for (int j = 0; j < b.count; ++j)
        if (b.keys[j] == key) return b.indices[j];
    return -1;
}

void ColorCache_Add(int bucket, int key, int index) {
    if (bucket < 0 || bucket >= kBuckets) return;
    CacheBucket& b = gCache[bucket];
    for (int j = 0; j < b.count; ++j)
        if (b.keys[j] == key) return;
    if (b.count >= kBucketRoom) return;
    b.keys[b.count] = key;
    b.indices[b.count] = index;
    ++b.count;
    b.used = true;
}
