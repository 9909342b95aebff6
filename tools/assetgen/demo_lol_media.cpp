// The demo Lands of Lore media archive gamedata/lol1toc/pc/DEMO.PAK, written
// byte by byte from the file layouts, so that "-m lolx" on the demo folder
// has a palette, a picture and a sound to convert:
//   DEMO.PAL   768 bytes: 256 colours of 6-bit red, green, blue, four ramps
//              of 64 (red, green, blue, grey)
//   TITLE.CPS  a CPS file (literal LCW body) of a 320 x 200 chunky picture
//              in those colours: a sky, hills and a framed stone slab
//   HELLO.VOC  a Creative Voice file of a short 8-bit tone at 11,111 Hz
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assetgen.h"
#include "core/zfile.h"
#include "formats/lcw_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// The first index of each 64-colour ramp.
constexpr int kRed = 0, kGreen = 64, kBlue = 128, kGrey = 192;

void Put16(Bytes& f, uint32_t v) {
    f.push_back(uint8_t(v));
    f.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& f, uint32_t v) {
    Put16(f, v & 0xFFFF);
    Put16(f, v >> 16);
}

Bytes Palette() {
    Bytes p;
    for (int i = 0; i < 256; ++i) {
        const int ramp = i / 64, level = i % 64;
        p.push_back(uint8_t(ramp == 0 || ramp == 3 ? level : 0));
        p.push_back(uint8_t(ramp == 1 || ramp == 3 ? level : 0));
        p.push_back(uint8_t(ramp == 2 || ramp == 3 ? level : 0));
    }
    return p;
}

// The palette index of each pixel, row by row.
Bytes Picture() {
    Bytes px(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int hill = 120 + (x * 7 % 40 < 20 ? x * 7 % 40 : 40 - x * 7 % 40);
            int v = y < hill ? kBlue + 20 + y * 40 / kHeight : kGreen + 16 + (y - hill) * 40 / (kHeight - 100);
            const bool slab = x >= 100 && x < 220 && y >= 50 && y < 150;
            const bool frame = slab && (x < 104 || x >= 216 || y < 54 || y >= 146);
            if (frame)
                v = kRed + 50;
            else if (slab)
                v = kGrey + 24 + ((x / 12 + y / 10) % 2) * 8;
            px[size_t(y) * kWidth + size_t(x)] = uint8_t(v);
        }
    return px;
}

// A Creative Voice file: signature, end-of-text byte, data offset 26,
// version 1.10 and its check word, then one sound block (type 1, 24-bit
// length = samples + 2, time constant, packing 0, the samples) and the
// terminator block.
Bytes Voice() {
    const std::string signature = "Creative Voice File";
    Bytes v(signature.begin(), signature.end());
    v.push_back(0x1A);
    Put16(v, 26);
    Put16(v, 0x010A);
    Put16(v, 0x1129);
    constexpr uint32_t kSamples = 4000;
    v.push_back(1);
    Put16(v, kSamples + 2);
    v.push_back(0);
    v.push_back(0xA6);  // 1,000,000 / (256 - 166) = 11,111 Hz
    v.push_back(0);
    for (uint32_t i = 0; i < kSamples; ++i) v.push_back(uint8_t(128 + (i % 25 < 12 ? 40 : -40)));
    v.push_back(0);
    return v;
}

struct PakEntry {
    const char* name;
    Bytes bytes;
};

// Per entry its u32 offset and NUL-terminated name, then the end offset
// (the file's length), then the entries' bytes.
Bytes Pak(const std::vector<PakEntry>& entries) {
    uint32_t offset = 4;
    for (const PakEntry& e : entries) offset += uint32_t(std::string(e.name).size()) + 5;
    Bytes f;
    for (const PakEntry& e : entries) {
        Put32(f, offset);
        for (const char* c = e.name; *c; ++c) f.push_back(uint8_t(*c));
        f.push_back(0);
        offset += uint32_t(e.bytes.size());
    }
    Put32(f, offset);
    for (const PakEntry& e : entries) f.insert(f.end(), e.bytes.begin(), e.bytes.end());
    return f;
}

}  // namespace

bool GenerateDemoLolMedia(const char* runtimeDir) {
    const Bytes picture = Picture();
    Bytes cps(size_t(LcwPackLiteralSize(uint32_t(picture.size()))));
    const uint32_t packed = LcwPackLiteral(cps.data(), picture.data(), uint32_t(picture.size()), nullptr);
    cps.resize(packed);
    const Bytes pak = Pak({{"DEMO.PAL", Palette()}, {"TITLE.CPS", cps}, {"HELLO.VOC", Voice()}});
    ZFile f;
    bool ok = packed > 0 && f.Write(pak.data(), uint32_t(pak.size()));
    f.Finish();
    ok = ok && f.Save(RuntimePath(runtimeDir, "gamedata/lol1toc/pc/DEMO.PAK").c_str());
    if (!ok) std::fprintf(stderr, "qdl_assetgen: the demo Lands of Lore archive was not written\n");
    return ok;
}
