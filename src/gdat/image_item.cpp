// GDATImage, the 16-colour palettes, the shared 16-colour header reader and
// BMP saving of pictures (see image_item.h).
#include "gdat/image_item.h"

#include <algorithm>
#include <cstring>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

// Holds what the picture kinds share: palettes, pixel buffer, header reading and BMP output. A
// decoder first has ReadPictureHeader settle size, offsets and pixel form, then allocates the
// pixels and either calls ReadUncompressedPixels or runs its own command stream from header.start.
// BuildPalette must run before the palette member is used for drawing, as it alone here applies
// the chosen palette set. NewPicture and SavePictureBMP serve the export at the end.
const uint8_t DM2Palette16[16][3] = {
    {0, 0, 0},  {6, 6, 6},   {8, 8, 8},  {6, 2, 0},   {0, 13, 13}, {8, 4, 0},    {0, 8, 0},  {0, 13, 0},
    {15, 0, 0}, {15, 10, 0}, {13, 8, 6}, {15, 15, 0}, {4, 4, 4},   {10, 10, 10}, {0, 0, 15}, {15, 15, 15},
};

// Row 0 repeats entries 9 and 10 of DM2Palette16, so BuildPalette can skip it.
const uint8_t DM2PaletteSets[8][2][3] = {
    {{15, 10, 0}, {13, 8, 6}},  // set 0: the default entries
    {{0, 0, 10}, {0, 0, 8}},   {{10, 0, 10}, {8, 0, 8}},  {{12, 10, 0}, {0, 6, 0}}, {{12, 10, 0}, {8, 6, 0}},
    {{6, 4, 0}, {8, 6, 0}},    {{14, 10, 0}, {14, 8, 0}}, {{8, 0, 0}, {6, 0, 0}},
};

GDATImage::GDATImage() = default;

GDATImage::GDATImage(const GDATItem& raw) : GDATItem(raw) {}

GDATImage::~GDATImage() { FreePixels(); }

bool GDATImage::FromImage(GImage*) { return false; }

// The item's width and height must be set before the call, because fullSize is computed from them.
// When the buffer cannot be had, size, fullSize and kind are not assigned here.
bool GDATImage::StoreEncoded(const std::vector<uint8_t>& bytes, const char* tag, int encodedKind) {
    if (!SetBuffer(static_cast<uint32_t>(bytes.size()))) {
        LogError("%s: can't hold the %u encoded bytes\n", tag, static_cast<unsigned>(bytes.size()));
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), data);
    size = capacity;
    fullSize = width * height;
    kind = encodedKind;
    return true;
}

bool GDATImage::FitsEncoder(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH, const char* tag) {
    if (w <= maxW && h <= maxH) return true;
    LogError("%s: a picture of %u * %u is larger than %u * %u and cannot be written\n", tag, w, h, maxW, maxH);
    return false;
}

bool GDATImage::IsValid() const { return width <= 639 && height <= 639 && ZIsValidPointer(pixels); }

bool GDATImage::SetPaletteSet(int set) {
    paletteSet = set;
    return true;
}

bool GDATImage::SetExportScale(int scale) {
    exportScale = scale;
    return true;
}

bool GDATImage::SetBackgroundColor(unsigned r, unsigned g, unsigned b) {
    background[0] = static_cast<int32_t>(r > 254 ? 255 : r);
    background[1] = static_cast<int32_t>(g > 254 ? 255 : g);
    background[2] = static_cast<int32_t>(b > 254 ? 255 : b);
    hasBackground = 1;
    return true;
}

bool GDATImage::BuildPalette() {
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) palette[i][c] = DM2Palette16[i][c];
    // Any set outside 1 to 7 leaves the default entries 9 and 10 in place, so a wild number never
    // indexes past the table.
    if (paletteSet >= 1 && paletteSet <= 7) {
        for (int e = 0; e < 2; ++e)
            for (int c = 0; c < 3; ++c) palette[9 + e][c] = DM2PaletteSets[paletteSet][e][c];
    }
    return true;
}

bool GDATImage::AllocatePixels(uint32_t w, uint32_t h) {
    // Frees first, which also zeroes width and height, so every failure below leaves an empty
    // picture and no stale size.
    FreePixels();
    // Multiplied in 64 bits because 65536 x 65536 would wrap to 0 in 32. The upper limit is the
    // largest value ZRequestMem's int size can carry.
    uint64_t total = static_cast<uint64_t>(w) * h;
    if (total == 0 || total > 0x7FFFFFFFull) return false;
    pixels = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(total), 1));
    if (!pixels) return false;
    width = w;
    height = h;
    return true;
}

void GDATImage::FreePixels() {
    if (pixels && ZIsValidPointer(pixels)) ZReleaseMem(pixels);
    pixels = nullptr;
    width = height = 0;
}

namespace {

// Bytes 01 40 give 0x0140 = 320 in big-endian order; little-endian needs 40 01 for the same value.
uint16_t Word(const uint8_t* d, int order) {
    return order == PictureOrderBig ? static_cast<uint16_t>(d[0] << 8 | d[1]) : static_cast<uint16_t>(d[1] << 8 | d[0]);
}

// Bits 10-15 as a two's complement number from -32 to 31: 0xFC00 gives 63, hence -1.
int32_t Signed6(uint16_t word) {
    int32_t v = word >> 10;
    return v >= 32 ? v - 64 : v;
}

// The uncompressed form in this order: height word with bits 9-15 reading
// 1000000, byte 4 the pixel depth, byte 5 zero, and bytes 6-9 the sizes
// again: the width and the height as plain size words (the height without
// its 0x8000 flag, as the games' archives hold them), or an exact copy of
// bytes 0-3.
bool ReadUncompressedHeader(const uint8_t* d, uint32_t n, int order, PictureHeader* out) {
    if (n < 10) return false;
    uint16_t h = Word(d + 2, order);
    // A height of 200 is stored here as 0x80C8: bit 15 is the flag and the low 9 bits are the
    // size.
    if ((h & 0xFE00) != 0x8000 || (d[4] != 4 && d[4] != 8) || d[5] != 0) return false;
    uint16_t w = Word(d, order);
    const bool copy = memcmp(d, d + 6, 4) == 0;
    const bool plainSizes = Word(d + 6, order) == (w & 0x3FF) && Word(d + 8, order) == (h & 0x1FF);
    if (!copy && !plainSizes) return false;
    out->width = w & 0x3FF;
    out->height = h & 0x1FF;
    out->xOffset = Signed6(w);
    // The flag takes up the bits that hold the vertical offset in the command form, so only the
    // width word carries an offset.
    out->yOffset = 0;
    out->pixelBits = d[4];
    out->start = 10;
    return true;
}

// IMG1 excludes the limits themselves, the other kinds include them: a width of 320 passes only
// when img1 is false.
bool Fits(uint32_t w, uint32_t h, bool img1) { return img1 ? (w < 320 && h < 240) : (w <= 320 && h <= 240); }

}  // namespace

// Tries the uncompressed form before the plain one, since its flagged height word would otherwise
// be taken for a size with offset bits. Once that form is recognised its sizes decide the answer,
// with no second try as a command stream.
bool ReadPictureHeader(const uint8_t* data, uint32_t n, int order, bool img1, PictureHeader* out) {
    if (!data || n < 4 || !out) return false;
    *out = PictureHeader();
    if (order == PictureOrderGuess) {
        // The uncompressed form's size fields reach 1023 x 511: its sizes
        // must fit the kind's limits as well.
        if (ReadUncompressedHeader(data, n, PictureOrderBig, out) ||
            ReadUncompressedHeader(data, n, PictureOrderLittle, out))
            return Fits(out->width, out->height, img1);
        // The words are compared unmasked, so offset bits make an order fail. For an IMG3 picture,
        // bytes 40 01 C8 00 read big-endian as 16385 wide, which is refused, and little-endian as
        // 320 x 200. Sizes that fit both ways count as big-endian.
        uint32_t w = Word(data, PictureOrderBig), h = Word(data + 2, PictureOrderBig);
        if (!Fits(w, h, img1)) {
            w = Word(data, PictureOrderLittle);
            h = Word(data + 2, PictureOrderLittle);
            if (!Fits(w, h, img1)) return false;
        }
        out->width = w;
        out->height = h;
    } else {
        if (ReadUncompressedHeader(data, n, order, out)) return Fits(out->width, out->height, img1);
        uint16_t w = Word(data, order), h = Word(data + 2, order);
        // A width word of 0x0540 gives width 320 and offset 1.
        out->width = w & 0x3FF;
        out->height = h & 0x3FF;
        out->xOffset = Signed6(w);
        out->yOffset = Signed6(h);
        if (!Fits(out->width, out->height, img1)) return false;
    }
    // IMG1 heights must be below 240, so a full-height picture is stored as 0. The uncompressed
    // form has returned by now and keeps a height of 0.
    if (img1 && out->height == 0) out->height = 240;
    out->start = 4;
    return true;
}

void ReadUncompressedPixels(const uint8_t* data, uint32_t n, const PictureHeader& header, uint8_t* pixels,
                            uint8_t map[16]) {
    // The caller's buffer must hold width x height bytes and be zeroed, as pixels beyond the data
    // are left untouched.
    uint32_t pos = header.start;
    const uint32_t w = header.width, h = header.height;
    if (header.pixelBits == 8) {
        uint64_t total = static_cast<uint64_t>(w) * h;
        for (uint64_t i = 0; i < total && pos < n; ++i) pixels[i] = data[pos++];
        return;
    }
    // Each row starts on a whole byte: 5 pixels take 3 bytes, the last low nibble being padding.
    const uint32_t rowBytes = (w + 1) / 2;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t at = pos + x / 2;
            if (at >= n) break;
            pixels[static_cast<size_t>(y) * w + x] = (x & 1) ? (data[at] & 0x0F) : (data[at] >> 4);
        }
        // Moves a full row even when the data ended inside it, so the colour map is still looked
        // for after the last row.
        pos += rowBytes;
    }
    if (!map) return;
    // Map bytes beyond the data read as 0, which sends their pixels to colour 0.
    for (int i = 0; i < 16; ++i) map[i] = pos + i < n ? data[pos + i] : 0;
    uint64_t total = static_cast<uint64_t>(w) * h;
    for (uint64_t i = 0; i < total; ++i) pixels[i] = map[pixels[i] & 15];
}

bool SavePictureBMP(GImage* image, const char* path) {
    if (!image || !path) return false;
    ZFile out;
    // Encoded into memory first, so a picture that cannot be encoded never touches the path.
    if (!image->Save(&out, GImage::FormatBMP)) {
        LogError("Can't write picture %s\n", path);
        return false;
    }
    return out.Save(path);
}

// The caller owns the returned picture and must delete it.
GImage* NewPicture(uint32_t w, uint32_t h, const char* kind) {
    if (w == 0 || h == 0 || w > GImage::MaxSide || h > GImage::MaxSide) {
        LogError("%s: no picture of %u * %u to draw\n", kind, w, h);
        return nullptr;
    }
    GImage* image = new GImage();
    image->Create(w, h);
    image->Create(w, h);  // a second Create on a valid picture gives black
    if (!image->IsValid()) {
        LogError("%s: can't hold a picture of %u * %u\n", kind, w, h);
        delete image;
        return nullptr;
    }
    return image;
}
