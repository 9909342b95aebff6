// IMG9 codec (see img9_codec.h). Built with -ffp-contract=off.
#include "gdat/img9_codec.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zmem.h"
#include "gdat/colour_match.h"
#include "gdat/gdat_builder.h"

namespace {

// Encode and FromImage stop at 511, the most that nine bits hold, while decoding tolerates one
// more.
constexpr uint32_t kMaxDecodeSide = 512;
constexpr uint32_t kMaxEncodeSide = 511;
// Shared by every IMG9 in the process: Export clears it and IMG9_ResetPaletteExport sets it again.
bool gPaletteExportDue = true;

struct IMG9Header {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Little-endian bytes 40 01 C8 7C give width 0x40 + 256 = 320 and height 0xC8 = 200; the
// big-endian form of the same size is 01 40 7C C8. The height's high byte is masked to bit 0
// because its other bits are the marker.
bool ReadForm(const uint8_t* d, bool big, IMG9Header* h) {
    if (big) {
        h->width = 256u * d[0] + d[1];
        h->height = 256u * (d[2] & 1) + d[3];
    } else {
        h->width = d[0] + 256u * (d[1] & 1);
        h->height = d[2] + 256u * (d[3] & 1);
    }
    return true;
}

// Which form the header is in: big-endian when byte 2 carries the marker,
// little-endian when byte 3 does. When both do, the archive's order
// decides; guessing, the big-endian form wins.
bool ReadIMG9Header(const uint8_t* d, uint32_t n, int order, IMG9Header* h) {
    // Also covers a null buffer, since Decode passes n as 0 then and no header byte is read.
    if (n < 8) return false;
    bool m2 = IsIMG9Marker(d[2]), m3 = IsIMG9Marker(d[3]);
    if (!m2 && !m3) return false;
    bool big = m2 && !(m3 && order == PictureOrderLittle);
    ReadForm(d, big, h);
    // Only the big-endian width can exceed the limit here; the other fields are nine bits wide and
    // end at 511.
    if (h->width > kMaxDecodeSide || h->height > kMaxDecodeSide) {
        auto swap = [](uint32_t v) { return ((v & 0xFF) << 8) | ((v >> 8) & 0xFF); };
        h->width = swap(h->width);
        h->height = swap(h->height);
        if (h->width > kMaxDecodeSide || h->height > kMaxDecodeSide) return false;
    }
    return true;
}

// The back-reference form of a mode: lengths 3..maxLength, distances
// 1..maxDistance (0 would copy the pixel being written).
struct BackReferenceMode {
    uint32_t maxLength;
    uint32_t maxDistance;
    uint32_t lengthBits;  // the low bits of byte A hold length - 3
};

// Four length bits give 15 + 3 = 18 and leave 12 bits of distance, 4095; five give 31 + 3 = 34 and
// leave 11 bits, 2047. These figures must agree with the unpacking in Decode.
BackReferenceMode ModeOf(uint8_t mode) {
    return mode == 2 ? BackReferenceMode{18, 4095, 4} : BackReferenceMode{34, 2047, 5};
}

// Bytes of the literal-only stream of n pixels: a flag byte per 8.
uint64_t LiteralStreamSize(uint64_t n) { return n + (n + 7) / 8; }

// The stream with back-references: at each pixel the longest copy among
// the pixel before (a run), the row above and earlier places with the
// same next three pixels (a bounded hash chain); shorter than three pixels
// it is a literal. Greedy, so every picture encodes in one pass.
void AppendBackReferenceStream(const uint8_t* px, uint32_t total, uint32_t width, uint8_t modeByte,
                               std::vector<uint8_t>* out) {
    const BackReferenceMode mode = ModeOf(modeByte);
    constexpr uint32_t kHashBits = 14;
    constexpr int kChainDepth = 24;
    // head holds the newest position for each hash and previous links it to the next older one; -1
    // ends a chain.
    std::vector<int32_t> head(1u << kHashBits, -1), previous(total, -1);
    // Reads three pixels, so callers must make sure that i + 2 is below total. Different triples
    // may share a hash, which is harmless because matchLength compares the pixels themselves.
    auto hash = [&](uint32_t i) {
        return ((px[i] * 0x9E37u) ^ (px[i + 1] * 0x85EBu) ^ (px[i + 2] * 0xC2B3u)) & ((1u << kHashBits) - 1);
    };
    auto insert = [&](uint32_t i) {
        if (i + 2 >= total) return;
        const uint32_t h = hash(i);
        previous[i] = head[h];
        head[h] = static_cast<int32_t>(i);
    };
    // The source may overlap the pixels being matched: at distance 1 a run of equal colours
    // matches in full, because Decode copies one pixel at a time. The caller's limit keeps i + n
    // inside the picture.
    auto matchLength = [&](uint32_t i, uint32_t distance, uint32_t limit) {
        uint32_t n = 0;
        while (n < limit && px[i + n] == px[i + n - distance]) ++n;
        return n;
    };
    uint32_t i = 0;
    while (i < total) {
        // Kept as an index, not a pointer, because the pushes that follow may move the vector's
        // storage before the flag byte is patched.
        const size_t flagAt = out->size();
        out->push_back(0xFF);
        uint8_t flags = 0xFF;
        for (int bit = 0; bit < 8 && i < total; ++bit) {
            const uint32_t limit = std::min(mode.maxLength, total - i);
            uint32_t bestLength = 0, bestDistance = 0;
            auto consider = [&](uint32_t distance) {
                if (distance == 0 || distance > i || distance > mode.maxDistance) return;
                const uint32_t n = matchLength(i, distance, limit);
                // A tie keeps the earlier candidate, so the pixel before wins over the row above,
                // and both win over the chain.
                if (n > bestLength) {
                    bestLength = n;
                    bestDistance = distance;
                }
            };
            if (limit >= 3) {
                consider(1);
                consider(width);
                if (i + 2 < total) {
                    int depth = 0;
                    for (int32_t at = head[hash(i)]; at >= 0 && depth < kChainDepth && bestLength < limit;
                         at = previous[at], ++depth) {
                        const uint32_t distance = i - static_cast<uint32_t>(at);
                        // A chain runs from newest to oldest, so distances only grow and nothing
                        // further along can be in range.
                        if (distance > mode.maxDistance) break;
                        consider(distance);
                    }
                }
            }
            if (bestLength >= 3) {
                // A clear bit marks a back-reference and a set bit a literal, lowest bit first, as
                // Decode tests them.
                flags = static_cast<uint8_t>(flags & ~(1u << bit));
                // In mode 3, length 10 and distance 325 give low = 325 & 7 = 5, byte A = 7 | 5 <<
                // 5 = 0xA7 and byte B = 325 >> 3 = 40. Decode gets back 7 + 3 = 10 and 5 + 8 * 40
                // = 325.
                const uint32_t low = bestDistance & ((1u << (8 - mode.lengthBits)) - 1);
                out->push_back(static_cast<uint8_t>((bestLength - 3) | low << mode.lengthBits));
                out->push_back(static_cast<uint8_t>(bestDistance >> (8 - mode.lengthBits)));
                // Every covered position enters the chains, so that a later copy can start in the
                // middle of this one.
                for (uint32_t k = 0; k < bestLength; ++k) insert(i + k);
                i += bestLength;
            } else {
                out->push_back(px[i]);
                insert(i);
                ++i;
            }
        }
        (*out)[flagAt] = flags;  // bits past the last pixel stay set
    }
}

// Draws as many squares as fit: 64 x 64 with squares of 4 shows 256 entries, 128 x 8 with squares
// of 8 shows 16. The caller owns the returned picture.
GImage* PaletteStrip(uint32_t w, uint32_t h, uint32_t square, uint32_t columns, int firstEntry) {
    GImage* image = NewPicture(w, h, "IMG9");
    if (!image) return nullptr;
    for (uint32_t k = 0; k < (w / square) * (h / square); ++k) {
        uint32_t col = k % columns, row = k / columns;
        int e = firstEntry + static_cast<int>(k);
        uint32_t c = PackColor(DM2PaletteComponent(e, 2), DM2PaletteComponent(e, 1), DM2PaletteComponent(e, 0), 0);
        image->FillRect(c, col * square, row * square, (col + 1) * square, (row + 1) * square);
    }
    return image;
}

// Takes ownership of the image, and turns a null from a failed PaletteStrip or ToImage into a
// plain false.
bool SaveAndFree(GImage* image, const std::string& path) {
    if (!image) return false;
    bool ok = SavePictureBMP(image, path.c_str());
    delete image;
    return ok;
}

}  // namespace

IMG9::IMG9() = default;

IMG9::IMG9(const GDATItem& raw) : GDATImage(raw) {}

bool LooksLikeIMG9(const GDATItem& item) {
    if (!item.data || item.capacity < 8) return false;
    const uint8_t* d = item.data;
    return (IsIMG9Marker(d[3]) || IsIMG9Marker(d[2])) && d[6] <= 3;
}

void IMG9_ResetPaletteExport() { gPaletteExportDue = true; }

bool IMG9::Decode() {
    // The smaller of the two bounds every read of the stream.
    const uint32_t n = data ? (size < capacity ? size : capacity) : 0;
    IMG9Header h;
    if (!ReadIMG9Header(data, n, sizeOrder, &h)) {
        LogError("IMG9: not a 256-colour picture header\n");
        return false;
    }
    const uint32_t total = h.width * h.height;
    if (total == 0) {
        FreePixels();
    } else if (!AllocatePixels(h.width, h.height)) {
        LogError("IMG9: can't hold a picture of %u * %u\n", h.width, h.height);
        return false;
    }
    width = h.width;
    height = h.height;
    // The offsets are signed bytes, so 0xFF reads as -1.
    xOffset = static_cast<int8_t>(data[4]);
    yOffset = static_cast<int8_t>(data[5]);
    const uint8_t mode = data[6];
    uint32_t pos = 8;
    // Past the end this yields 0xFF, which lets the current flag byte finish its entries without
    // reading outside the data; the outer loop then stops, even if pixels remain.
    auto next = [&]() -> uint8_t { return pos < n ? data[pos++] : 0xFF; };
    uint32_t i = 0;
    while (pos < n && i < total) {
        uint8_t flags = next();
        for (int bit = 0; bit < 8 && i < total; ++bit) {
            if (flags & (1u << bit)) {
                pixels[i++] = next();
                continue;
            }
            uint32_t a = next(), b = next();
            uint32_t length = 0, distance = 0;
            if (mode == 2) {
                length = (a & 0x0F) + 3;
                distance = (a >> 4) + 16 * b;
            } else if (mode == 3) {
                length = (a & 0x1F) + 3;
                distance = (a >> 5) + 8 * b;
            }
            // Such a copy would start before the first pixel, and the unsigned index would wrap.
            // Decoding goes on with the next flag byte.
            if (distance > i) break;  // the rest of this flag byte is dropped
            // Must run forwards one pixel at a time: with distance 1 each step reads the pixel
            // just written, which repeats the colour. A copy that runs past the picture is cut at
            // total.
            for (uint32_t k = 0; k < length && i < total; ++k, ++i) pixels[i] = pixels[i - distance];
        }
    }
    kind = GDAT_KIND_IMG9;
    decoded = 1;
    return true;
}

bool IMG9::Encode() {
    if (!FitsEncoder(width, height, kMaxEncodeSide, kMaxEncodeSide, "IMG9")) return false;
    const uint32_t total = width * height;
    if (total > 0 && !pixels) {
        LogError("IMG9: no picture to encode\n");
        return false;
    }
    std::vector<uint8_t> out;
    out.reserve(8 + total + (total + 7) / 8);
    out.push_back(static_cast<uint8_t>(width & 0xFF));
    out.push_back(static_cast<uint8_t>(width / 256));
    out.push_back(static_cast<uint8_t>(height & 0xFF));
    // Height 300 is stored as 44 and 0x7D; the marker test ignores bit 0, which carries the 256.
    out.push_back(static_cast<uint8_t>(height / 256 + 0x7C));
    out.push_back(static_cast<uint8_t>(xOffset));
    out.push_back(static_cast<uint8_t>(yOffset));
    // The mode is written for a literal stream too, where no flag bit is clear and it has no
    // effect on the pixels.
    const uint8_t mode = width == 320 && height == 200 ? 2 : 3;
    out.push_back(mode);
    out.push_back(0);
    // For 320 x 200 the sum is 8 + 64000 + 8000 = 72008 bytes.
    if (8 + LiteralStreamSize(total) <= GDAT::MaxElementSize) {
        // Literal runs: a flag byte 0xFF and up to eight pixels.
        for (uint32_t i = 0; i < total; i += 8) {
            out.push_back(0xFF);
            for (uint32_t k = i; k < i + 8 && k < total; ++k) out.push_back(pixels[k]);
        }
    } else {
        // Too large for an archive element as literals.
        AppendBackReferenceStream(pixels, total, width, mode, &out);
    }
    return StoreEncoded(out, "IMG9", GDAT_KIND_IMG9);
}

// The caller owns the result. Palette components are written in the order 2, 1, 0, as in
// PaletteStrip.
GImage* IMG9::ToImage() const {
    GImage* image = NewPicture(width, height, "IMG9");
    if (!image || !pixels) {
        delete image;
        return nullptr;
    }
    uint8_t* out = image->pixels;
    for (uint32_t i = 0; i < width * height; ++i) {
        int e = pixels[i];
        out[3 * i] = static_cast<uint8_t>(DM2Palette256[e][2]);
        out[3 * i + 1] = static_cast<uint8_t>(DM2Palette256[e][1]);
        out[3 * i + 2] = static_cast<uint8_t>(DM2Palette256[e][0]);
    }
    return image;
}

bool IMG9::Export(const char* baseName) {
    if (!baseName) return false;
    if (gPaletteExportDue) {
        // Cleared before the save, so a failed write is not tried again by the next Export.
        gPaletteExportDue = false;
        if (!SaveAndFree(PaletteStrip(64, 64, 4, 16, 0), "_palette.bmp")) return false;
    }
    std::string base(baseName);
    if (!SaveAndFree(ToImage(), base + ".bmp")) return false;
    return SaveAndFree(PaletteStrip(128, 8, 8, 16, 0), base + ".pal.bmp");
}

bool IMG9::FromImage(GImage* source) {
    if (!ZIsValidPointer(source) || !source->IsValid() || !source->pixels) return false;
    // Checked before AllocatePixels, so a source refused for its size leaves the present pixels
    // alone.
    if (!FitsEncoder(source->width, source->height, kMaxEncodeSide, kMaxEncodeSide, "IMG9")) return false;
    if (!AllocatePixels(source->width, source->height)) return false;
    xOffset = yOffset = 0;
    const uint8_t* in = source->pixels;
    for (uint32_t i = 0; i < width * height; ++i)
        pixels[i] = static_cast<uint8_t>(FindNearestColor(in[3 * i], in[3 * i + 1], in[3 * i + 2]));
    return true;
}

GDATItem* MakeIMG9Item(const GDATItem& raw, GDATKindMap*) {
    IMG9* item = new IMG9(raw);
    if (!item->CopiedFromRaw(raw, "IMG9")) {
        delete item;
        return nullptr;
    }
    // Has to be set before Decode, which uses it to choose a form when both header bytes carry the
    // marker.
    item->SetSizeOrder(raw.byteOrder);
    return item;
}
