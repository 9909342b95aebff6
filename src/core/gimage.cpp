// GImage storage and drawing operations; loading and saving dispatch to the
// picture formats by number.
#include "core/gimage.h"

#include <cmath>
#include <cstring>

#include "core/gformat_bmp.h"
#include "core/gformat_png.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

// Largest block a picture may ask the memory manager for (its size argument is an int).
constexpr uint64_t kMaxPixelBytes = 0x7FFFFFFF;

// Turns a computed channel value into a byte. The range tests come before the cast because
// converting a floating value that does not fit the byte is undefined in C++. 127.9 gives 127 and
// 300 gives 255.
uint8_t SaturateChannel(double v) {
    if (!(v > 0.0)) return 0;  // negatives and NaN
    if (v >= 255.0) return 255;
    return static_cast<uint8_t>(v);  // truncation toward zero
}

// Writes a 0x00RRGGBB colour in the R, G, B order of memory: 0x00FF8000 becomes the bytes FF, 80,
// 00. The top eight bits are dropped.
void StoreColor(uint8_t* p, uint32_t c) {
    p[0] = static_cast<uint8_t>(c >> 16);
    p[1] = static_cast<uint8_t>(c >> 8);
    p[2] = static_cast<uint8_t>(c);
}

// The shift falls from 16 to 0 as index rises, so Channel(0x00FF8000, 1) shifts by 8 and gives
// 0x80.
uint8_t Channel(uint32_t c, int index) {  // index 0 red, 1 green, 2 blue
    return static_cast<uint8_t>(c >> (16 - 8 * index));
}

// Writes byte by byte so that the raw dump's header is little-endian whatever the machine's own
// order.
void PutU32LE(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

uint32_t PackColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Clamping before the shifts keeps a large component out of its neighbour's bits: a green of
    // 300 would otherwise add to red.
    if (r > 254) r = 255;
    if (g > 254) g = 255;
    if (b > 254) b = 255;
    if (a > 254) a = 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

GImage::GImage() = default;

GImage::GImage(const GImage* source) {
    // Leaving here keeps the member defaults, so a copy of an unusable source is an empty picture
    // that is not valid.
    if (!ZIsValidPointer(source) || !source->valid || !source->pixels) return;
    if (Create(source->width, source->height))
        std::memcpy(pixels, source->pixels, static_cast<size_t>(width) * height * 3);
}

GImage::GImage(const GImage* source, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    // The size is the absolute difference, but copying still starts at (x0, y0) and runs right and
    // down. With x0 = 10 and x1 = 4 the picture is 6 wide and takes columns 10 to 15.
    uint32_t w = x1 > x0 ? x1 - x0 : x0 - x1;
    uint32_t h = y1 > y0 ? y1 - y0 : y0 - y1;
    if (!Create(w, h)) return;
    // Tested after Create, so an unusable source still yields a valid white picture of the
    // requested size.
    if (!ZIsValidPointer(source) || !source->valid || !source->pixels) return;
    for (uint32_t i = 0; i < h; i++) {
        uint64_t sy = static_cast<uint64_t>(y0) + i;
        if (sy >= source->height) break;
        if (x0 >= source->width) break;
        uint32_t count = w;
        // Copies only the columns the source has: with a source 100 wide, x0 = 90 and w = 20,
        // count becomes 10 and the right half of each row stays white.
        if (static_cast<uint64_t>(x0) + count > source->width) count = source->width - x0;
        std::memcpy(pixels + static_cast<size_t>(i) * w * 3,
                    source->pixels + (static_cast<size_t>(sy) * source->width + x0) * 3,
                    static_cast<size_t>(count) * 3);
    }
}

GImage::GImage(const char* path, int format) {
    ZFile file;
    if (!file.Open(path, true) || !Load(&file, format))
        LogPrefixedNull("GImage::GImage", 1, 12, 0, "Failed loading filename %s as image\n", path ? path : "");
}

GImage::~GImage() {
    Free();
    width = 0;
    height = 0;
}

// Drops the pixels but leaves width and height as they were, so valid and pixels, not the size,
// tell whether there is a picture. Clearing the pointer makes repeated calls harmless.
bool GImage::Free() {
    if (pixels) ZReleaseMem(pixels);
    pixels = nullptr;
    valid = false;
    return true;
}

bool GImage::Create(uint32_t w, uint32_t h) {
    // Has to be read before Free clears valid. It decides both the side limit and the white fill
    // below; Load frees the picture first, so loaded pictures are created as fresh ones.
    const bool wasValid = valid;
    Free();
    width = w;
    height = h;
    if (w == 0 || h == 0) return false;
    // Computed in 64 bits because a valid picture being re-created skips the side limit: 40000 *
    // 40000 * 3 is 4,800,000,000, which would wrap to 505,032,704 in 32 bits and pass the size
    // test.
    const uint64_t bytes = static_cast<uint64_t>(w) * h * 3;
    if ((!wasValid && (w > MaxSide || h > MaxSide)) || bytes > kMaxPixelBytes) {
        LogError("Memory looks corrupted on Gimage %p : dims are : %d * %d\n", static_cast<void*>(this),
                 static_cast<int>(w), static_cast<int>(h));
        return false;
    }
    pixels = static_cast<uint8_t*>(ZRequestMem(1, static_cast<int>(bytes)));
    if (!ZIsValidPointer(pixels)) {
        pixels = nullptr;
        return false;
    }
    // A fresh picture is white; re-creating a valid one gives black pixels.
    if (!wasValid) std::memset(pixels, 255, bytes);
    valid = true;
    return true;
}

bool GImage::SetColorKey(uint32_t r, uint32_t g, uint32_t b) {
    // Alpha 0 gives the key the same 0x00RRGGBB form as the drawing colours.
    colorKey = PackColor(r, g, b, 0);
    colorKeySet = true;
    return true;
}

// Looks at the bytes through Data() without reading or seeking, so the loader that follows still
// finds the signature unread. The minimum of four bytes covers the longer of the two tests.
bool GImage::DetectFormat(ZFile* stream, int format) const {
    if (!ZIsValidPointer(stream)) return false;
    const uint8_t* data = stream->Data();
    if (!ZIsValidPointer(data) || stream->Size() < 4) return false;
    if (format == FormatPNG) return data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
    if (format == FormatBMP) return data[0] == 'B' && data[1] == 'M';
    return false;
}

bool GImage::Load(ZFile* stream, int format) {
    // The old picture goes before any check, so each failure below leaves the image not valid.
    Free();
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(stream->Data())) return false;
    if (format == FormatDetect) {
        if (DetectFormat(stream, FormatPNG))
            format = FormatPNG;
        else if (DetectFormat(stream, FormatBMP))
            format = FormatBMP;
        else
            return false;
    }
    bool ok = false;
    if (format == FormatBMP)
        ok = GFormatBMP::Load(stream, this);
    else if (format == FormatPNG)
        ok = GFormatPNG::Load(stream, this);
    // Also covers format numbers with no loader, for which ok was never set.
    if (!ok) Free();
    return ok;
}

bool GImage::Save(ZFile* stream, int format) {
    if (!valid || !pixels || !ZIsValidPointer(stream)) return false;
    bool ok;
    if (format == FormatBMP) {
        ok = GFormatBMP::Save(stream, this);
    } else if (format == FormatPNG) {
        ok = GFormatPNG::Save(stream, this);
    } else if (format >= 3 && format <= 5) {
        ok = false;
    } else {
        // Raw dump: width, height, then the pixels as they lie in memory.
        uint8_t header[8];
        // The dump has no signature, only eight bytes of size before the pixels: a 2 x 1 picture
        // takes 8 + 6 = 14 bytes.
        PutU32LE(header, width);
        PutU32LE(header + 4, height);
        ok = stream->Write(header, 8) &&
             stream->Write(pixels, static_cast<uint32_t>(static_cast<uint64_t>(width) * height * 3));
    }
    // Runs after a failed save as well as a good one; only the early return above skips it.
    stream->Finish();
    return ok;
}

// Left and top need no clipping because unsigned coordinates cannot be negative. On true, x0 < x1
// <= width and y0 < y1 <= height, which is what lets the callers' loops index pixels without
// further tests. In a picture 100 wide, 90 to 120 becomes columns 90 to 99. Reversed corners count
// as an empty rectangle.
bool GImage::ClipRect(uint32_t x0, uint32_t y0, uint32_t& x1, uint32_t& y1) const {
    if (x1 > width) x1 = width;
    if (y1 > height) y1 = height;
    return x0 < x1 && y0 < y1;
}

bool GImage::FillRaw(uint32_t c) {
    if (!valid || !pixels) return false;
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; i++) {
        // The reverse of StoreColor: 0x00112233 is stored as 33, 22, 11.
        pixels[i * 3] = static_cast<uint8_t>(c);
        pixels[i * 3 + 1] = static_cast<uint8_t>(c >> 8);
        pixels[i * 3 + 2] = static_cast<uint8_t>(c >> 16);
    }
    return true;
}

bool GImage::Fill(uint32_t c) {
    if (!valid || !pixels) return false;
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; i++) StoreColor(pixels + i * 3, c);
    return true;
}

bool GImage::FillRect(uint32_t c, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    if (!valid || !pixels) return false;
    // An empty or wholly outside rectangle is a success with nothing to draw; false is kept for a
    // picture that is not valid.
    if (!ClipRect(x0, y0, x1, y1)) return true;
    for (uint32_t y = y0; y < y1; y++)
        for (uint32_t x = x0; x < x1; x++) StoreColor(pixels + (static_cast<size_t>(y) * width + x) * 3, c);
    return true;
}

bool GImage::TintRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t c, float f) {
    if (!valid || !pixels) return false;
    if (!ClipRect(x0, y0, x1, y1)) return true;
    float scale[3];
    // One factor per channel, worked out once for the rectangle. With c = 0x00FF8000 and f = 1,
    // red is kept, a green of 200 becomes 100 (200 * 128 / 255, truncated) and blue becomes 0.
    for (int k = 0; k < 3; k++) scale[k] = f * (Channel(c, k) / 255.0f);
    for (uint32_t y = y0; y < y1; y++) {
        uint8_t* p = pixels + (static_cast<size_t>(y) * width + x0) * 3;
        for (uint32_t x = x0; x < x1; x++, p += 3)
            for (int k = 0; k < 3; k++) p[k] = SaturateChannel(p[k] * scale[k]);
    }
    return true;
}

bool GImage::AddRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t c, float f) {
    if (!valid || !pixels) return false;
    if (!ClipRect(x0, y0, x1, y1)) return true;
    double add[3];
    for (int k = 0; k < 3; k++) {
        float product = Channel(c, k) * f;
        // The amount is truncated before it is added, so a green of 0x80 with f = 0.1 adds 12, not
        // 12.8. A negative f darkens. NaN fails the comparison and counts as 255.
        add[k] = product < 255.0f ? std::trunc(static_cast<double>(product)) : 255.0;
    }
    for (uint32_t y = y0; y < y1; y++) {
        uint8_t* p = pixels + (static_cast<size_t>(y) * width + x0) * 3;
        for (uint32_t x = x0; x < x1; x++, p += 3)
            for (int k = 0; k < 3; k++) p[k] = SaturateChannel(p[k] + add[k]);
    }
    return true;
}

bool GImage::MultiplyRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, float f) {
    if (!valid || !pixels) return false;
    if (!ClipRect(x0, y0, x1, y1)) return true;
    for (uint32_t y = y0; y < y1; y++) {
        uint8_t* p = pixels + (static_cast<size_t>(y) * width + x0) * 3;
        // A factor above 1 brightens until the channel stops at 255, and a negative one gives 0.
        // Fractions are dropped: 101 * 0.5 becomes 50.
        for (uint32_t x = x0; x < x1; x++, p += 3)
            for (int k = 0; k < 3; k++) p[k] = SaturateChannel(p[k] * f);
    }
    return true;
}

bool GImage::SetPixel(uint32_t x, uint32_t y, uint32_t c) {
    // x needs its own test: a column past the right edge would still fall inside the block, on a
    // pixel of the next row.
    if (!valid || !pixels || x >= width || y >= height) return false;
    StoreColor(pixels + (static_cast<size_t>(y) * width + x) * 3, c);
    return true;
}

uint8_t GImage::GetRed(uint32_t x, uint32_t y) const {
    // The 0 given here looks the same as a channel that really is 0, so callers who must tell them
    // apart have to check validity and position themselves.
    if (!valid || !pixels || x >= width || y >= height) return 0;
    return pixels[(static_cast<size_t>(y) * width + x) * 3];
}

uint8_t GImage::GetGreen(uint32_t x, uint32_t y) const {
    if (!valid || !pixels || x >= width || y >= height) return 0;
    return pixels[(static_cast<size_t>(y) * width + x) * 3 + 1];
}

uint8_t GImage::GetBlue(uint32_t x, uint32_t y) const {
    if (!valid || !pixels || x >= width || y >= height) return 0;
    return pixels[(static_cast<size_t>(y) * width + x) * 3 + 2];
}

bool GImage::SwapRedBlue() {
    if (!valid || !pixels) return false;
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; i++) {
        uint8_t t = pixels[i * 3];
        pixels[i * 3] = pixels[i * 3 + 2];
        pixels[i * 3 + 2] = t;
    }
    return true;
}

bool GImage::ReplaceColor(uint8_t r, uint8_t g, uint8_t b, uint8_t r2, uint8_t g2, uint8_t b2) {
    if (!valid || !pixels) return false;
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; i++) {
        uint8_t* p = pixels + i * 3;
        // Only an exact match of all three channels counts. Each pixel is visited once, so a new
        // colour is not replaced again.
        if (p[0] == r && p[1] == g && p[2] == b) {
            p[0] = r2;
            p[1] = g2;
            p[2] = b2;
        }
    }
    return true;
}

// Draws horizontal and vertical lines with both ends included, unlike the half-open rectangles.
// Equal end points take the vertical branch and set one pixel. The start must not lie beyond the
// end, or the loop runs zero times. Slanted lines draw nothing and still answer true.
bool GImage::DrawLine(uint32_t c, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    if (!valid || !pixels) return false;
    if (y0 == y1 && x0 != x1) {
        if (y0 >= height) return true;
        // Stops at the last column. The subtraction cannot wrap, because Create and Scale refuse a
        // side of 0.
        uint32_t end = x1 < width - 1 ? x1 : width - 1;
        for (uint32_t x = x0; x <= end; x++) StoreColor(pixels + (static_cast<size_t>(y0) * width + x) * 3, c);
    } else if (x0 == x1) {
        if (x0 >= width) return true;
        uint32_t end = y1 < height - 1 ? y1 : height - 1;
        for (uint32_t y = y0; y <= end; y++) StoreColor(pixels + (static_cast<size_t>(y) * width + x0) * 3, c);
    }
    return true;
}

bool GImage::MirrorHorizontal() {
    if (!valid || !pixels) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    uint8_t* row = static_cast<uint8_t*>(ZRequestMem(1, static_cast<int>(rowBytes)));
    if (!ZIsValidPointer(row)) return false;
    for (uint32_t y = 0; y < height; y++) {
        uint8_t* line = pixels + y * rowBytes;
        // The row is read from a copy because writing in place would overwrite pixels that the
        // other half still needs.
        std::memcpy(row, line, rowBytes);
        for (uint32_t x = 0; x < width; x++) std::memcpy(line + x * 3, row + (width - 1 - x) * 3, 3);
    }
    ZReleaseMem(row);
    return true;
}

bool GImage::MirrorHorizontalRegion(uint32_t, uint32_t, uint32_t, uint32_t) { return MirrorHorizontal(); }

bool GImage::MirrorVertical() { return false; }

bool GImage::MirrorVerticalRegion(uint32_t, uint32_t, uint32_t, uint32_t) { return false; }

// Turns a square picture clockwise: the pixel at (x, y) moves to column width - 1 - y of row x.
// The rows A B and C D become C A and D B. Other shapes are refused, since width and height stay
// unchanged here. Reading from a copy keeps pixels from being overwritten before they have moved.
bool GImage::Rotate90() {
    if (!valid || !pixels || width != height) return false;
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    uint8_t* copy = static_cast<uint8_t*>(ZRequestMem(1, static_cast<int>(bytes)));
    if (!ZIsValidPointer(copy)) return false;
    std::memcpy(copy, pixels, bytes);
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
            std::memcpy(pixels + (static_cast<size_t>(x) * width + (width - 1 - y)) * 3,
                        copy + (static_cast<size_t>(y) * width + x) * 3, 3);
    ZReleaseMem(copy);
    return true;
}

bool GImage::Blit(const GImage* source, uint32_t x, uint32_t y) {
    if (!valid || !pixels) return false;
    if (!ZIsValidPointer(source) || !ZIsValidPointer(source->pixels)) return false;
    // A position beyond the right or bottom edge is a success with nothing to copy.
    if (x >= width || y >= height) return true;
    uint32_t count = source->width;
    // Cuts the row at the right edge: a source 10 wide placed at x = 95 in a picture 100 wide
    // copies 5 pixels. Without this the copy would run on into the next row. The sum is 64-bit so
    // that it cannot wrap.
    if (static_cast<uint64_t>(x) + count > width) count = width - x;
    for (uint32_t i = 0; i < source->height && static_cast<uint64_t>(y) + i < height; i++)
        std::memcpy(pixels + (static_cast<size_t>(y + i) * width + x) * 3,
                    source->pixels + static_cast<size_t>(i) * source->width * 3, static_cast<size_t>(count) * 3);
    return true;
}

bool GImage::BlitMaskedRows(const GImage* source, const GImage* mask, bool flip, uint32_t x, uint32_t y, bool blend) {
    if (!valid || !pixels) return false;
    // Without a mask this is a plain copy, and flip and blend have no effect.
    if (!ZIsValidPointer(mask)) return Blit(source, x, y);
    if (!ZIsValidPointer(source) || !ZIsValidPointer(source->pixels)) return false;
    // The mask is read at the source's positions, so it must be exactly that size.
    if (!ZIsValidPointer(mask->pixels) || mask->width != source->width || mask->height != source->height) return false;
    if (x >= width || y >= height) return true;
    uint32_t count = source->width;
    if (static_cast<uint64_t>(x) + count > width) count = width - x;
    for (uint32_t i = 0; i < source->height && static_cast<uint64_t>(y) + i < height; i++) {
        // Source and mask are flipped together, so each mask value stays with its pixel. When the
        // bottom edge cuts a flipped picture, the source's top rows are the ones lost.
        const uint32_t srcRow = flip ? source->height - 1 - i : i;
        const uint8_t* s = source->pixels + static_cast<size_t>(srcRow) * source->width * 3;
        const uint8_t* m = mask->pixels + static_cast<size_t>(srcRow) * mask->width * 3;
        uint8_t* d = pixels + (static_cast<size_t>(y + i) * width + x) * 3;
        // Runs over bytes, not pixels, so each colour channel is weighted by the same channel of
        // the mask.
        for (size_t k = 0; k < static_cast<size_t>(count) * 3; k++) {
            if (blend) {
                // The mask mixes source over picture: 0 keeps the picture and 255 takes the
                // source. With d = 100, s = 200 and m = 128 the result is 150.
                const float alpha = m[k] / 255.0f;
                const float v = d[k] * (1.0f - alpha) + s[k] * alpha;
                d[k] = v >= 255.0f ? 255 : static_cast<uint8_t>(v);
            } else {
                // Here the old pixel plays no part: the source is darkened by the mask, so s = 200
                // with m = 128 gives 100, and a mask of 0 writes black.
                d[k] = static_cast<uint8_t>(s[k] * m[k] / 255);
            }
        }
    }
    return true;
}

bool GImage::BlitMasked(const GImage* source, const GImage* mask, uint32_t x, uint32_t y, bool blend) {
    return BlitMaskedRows(source, mask, false, x, y, blend);
}

bool GImage::BlitMaskedFlip(const GImage* source, const GImage* mask, bool flipVertically, bool, uint32_t x, uint32_t y,
                            bool blend) {
    return BlitMaskedRows(source, mask, flipVertically, x, y, blend);
}

// Resizes by picking the nearest earlier source pixel, with no smoothing. Factors 1 and 0 leave
// the picture as it is and answer true, whatever flag says.
bool GImage::Scale(float factor, bool flag) {
    if (!valid || !pixels) return false;
    if (factor == 1.0f || factor == 0.0f) return true;
    if (!(factor > 0.0f) || flag) return false;  // negative or NaN
    const double nw = std::trunc(static_cast<double>(factor) * width);
    const double nh = std::trunc(static_cast<double>(factor) * height);
    // Checked while still in double, before the casts to 32 bits. A side that truncates to 0 is
    // refused, as with a width of 5 and a factor of 0.1. MaxSide does not apply here, only the
    // byte limit.
    if (nw < 1.0 || nh < 1.0 || nw * nh * 3.0 > static_cast<double>(kMaxPixelBytes)) return false;
    const uint32_t newW = static_cast<uint32_t>(nw);
    const uint32_t newH = static_cast<uint32_t>(nh);
    uint8_t* scaled = static_cast<uint8_t*>(ZRequestMem(1, static_cast<int>(static_cast<uint64_t>(newW) * newH * 3)));
    if (!ZIsValidPointer(scaled)) return false;
    for (uint32_t i = 0; i < newH; i++) {
        uint32_t oy = static_cast<uint32_t>(height * static_cast<float>(static_cast<float>(i) / newH));
        if (oy >= height) oy = height - 1;
        for (uint32_t j = 0; j < newW; j++) {
            // Maps the new column back to an old one: doubling a width of 4 to 8, column 3 reads 3
            // / 8 * 4 = 1.5, so column 1. The clamp below guards against float rounding reaching
            // the width itself.
            uint32_t ox = static_cast<uint32_t>(width * static_cast<float>(static_cast<float>(j) / newW));
            if (ox >= width) ox = width - 1;
            std::memcpy(scaled + (static_cast<size_t>(i) * newW + j) * 3,
                        pixels + (static_cast<size_t>(oy) * width + ox) * 3, 3);
        }
    }
    // The old block is released only now because the loop reads from it, and the failures above
    // thereby leave the picture untouched. A pointer taken earlier from GetPixels is no longer
    // usable.
    ZReleaseMem(pixels);
    pixels = scaled;
    width = newW;
    height = newH;
    return true;
}
