// IMG3 and IMG7 codecs (see img3_codec.h). Built with -ffp-contract=off.
#include "gdat/img3_codec.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/colour_match.h"

// Decodes, encodes, builds and exports IMG3 pictures, and decodes and exports IMG7. Both decoders
// run StreamPass over the nibble commands; IMG3 may run it twice and then translates the pixels
// through the colour map at the end of the data. pixelForm records what IMG3's pixel bytes are
// (slots, mapped colours or 8-bit values), and Encode depends on it. To make an item from a
// true-colour picture, reserve colours first, then call FromImage, then Encode.
const uint8_t DM2Palette16Img7[16][3] = {
    {0, 0, 0},  {6, 6, 6},   {8, 8, 8}, {9, 5, 0},   {7, 3, 0}, {11, 6, 0},   {0, 8, 0},  {0, 13, 0},
    {15, 0, 0}, {13, 13, 0}, {3, 5, 3}, {15, 15, 0}, {4, 4, 4}, {10, 10, 10}, {0, 0, 15}, {15, 15, 15},
};

namespace {

constexpr uint32_t kMaxWidth = 320;
constexpr uint32_t kMaxHeight = 240;

// CopyOverrun is kept apart from Fail because IMG3's Decode answers it with a second pass.
enum class Result { Ok, CopyOverrun, Fail };

// A nibble read past the end is 0xFF; clamping keeps it a valid index into 16 entries.
uint8_t Clamp15(uint8_t v) { return v > 15 ? 15 : v; }

// One pass of the local-colour command stream into pixels.
struct StreamPass {
    NibbleSource& in;
    uint32_t width;
    uint32_t total;
    uint8_t* pixels;
    // The number read also fixes where the commands begin: after six nibbles on a whole byte,
    // after five in the middle of one.
    int localCount;              // nibbles read as local colours: 5 or 6
    uint8_t* locals;             // 6 values; [5] from an earlier pass when 5 are read
    bool sixthIsZero;            // IMG7: command value 5 gives 0
    // Goes together with kept: value 5 writes to both, so either both are set or both are null.
    const uint8_t* under;        // underlay pixels: value 5 keeps them
    std::vector<uint8_t>* kept;  // marks kept underlay pixels
    // Next pixel to write; each command is checked against total before it moves this on.
    uint32_t i = 0;

    // Reads a run length that grows with need. Without bit 3 it is 1; one nibble gives 2 to 16,
    // two more give 17 to 271, and four more give a plain 16-bit count. Nibbles F, 1, 2 mean 16 +
    // 2 + 17 = 35. When the data ends before the length, every nibble reads 0xFF and the result,
    // 1114095, exceeds the largest picture of 76800 pixels, so the command is refused.
    uint32_t Count(uint8_t k) {
        if (!(k & 8)) return 1;
        uint32_t n = in.Nibble();
        if (n < 15) return n + 2;
        uint32_t a = in.Nibble(), b = in.Nibble();
        uint32_t v = 16 * a + b;
        if (v < 255) return v + 17;
        uint32_t c[4];
        for (uint32_t& x : c) x = in.Nibble();
        // Taken without an added base, so a count of 0 is possible and draws nothing.
        return 4096 * c[0] + 256 * c[1] + 16 * c[2] + c[3];
    }

    Result Run() {
        // With five read, locals[5] keeps what the caller left in it.
        for (int l = 0; l < localCount; ++l) locals[l] = Clamp15(in.Nibble());
        // Data that ends early is no error: the pixels not reached stay as the caller's zeroed
        // buffer has them.
        while (in.BytesRemain() && i < total) {
            uint8_t k = in.Nibble();
            // The low three bits choose the action and bit 3 announces a length: 0xB is a run of
            // local colour 3 with a length, 0x3 a single pixel of it.
            uint8_t s = k & 7;
            if (s == 6) {
                uint32_t count = Count(k);
                // A copy needs a complete row above it.
                if (i < width) {
                    LogError("Wrong image decoding\n");
                    return Result::Fail;
                }
                // Refused as a whole before any pixel is copied. In a first pass this is the sign
                // that the stream holds five local colours, not six.
                if (static_cast<uint64_t>(i) + count > total) {
                    LogError("(COPY)Too far: %d+%d>%d\n", static_cast<int>(i), static_cast<int>(count),
                             static_cast<int>(total));
                    return Result::CopyOverrun;
                }
                // Goes forward pixel by pixel, so a copy longer than one row repeats rows it has
                // just written.
                for (uint32_t x = 0; x < count; ++x, ++i) {
                    pixels[i] = pixels[i - width];
                    // The mark travels with the pixel: a copied underlay pixel is already in its
                    // final form and must escape the colour map too.
                    if (kept) (*kept)[i] = (*kept)[i - width];
                }
            } else if (s == 7) {
                // The colour comes before the length, so these two reads must stay in this order.
                uint8_t colour = Clamp15(in.Nibble());
                uint32_t count = Count(k);
                if (static_cast<uint64_t>(i) + count > total) {
                    LogError("(READ)Too far: %d+%d>%d\n", static_cast<int>(i), static_cast<int>(count),
                             static_cast<int>(total));
                    return Result::Fail;
                }
                std::fill(pixels + i, pixels + i + count, colour);
                i += count;
            } else {
                uint32_t count = Count(k);
                if (static_cast<uint64_t>(i) + count > total) {
                    LogError("Going through limits\n");
                    return Result::Fail;
                }
                // Over an underlay, value 5 means see-through, not the sixth local colour.
                if (s == 5 && under) {
                    for (uint32_t x = 0; x < count; ++x, ++i) {
                        pixels[i] = under[i];
                        (*kept)[i] = 1;
                    }
                } else {
                    uint8_t colour = (s == 5 && sixthIsZero) ? 0 : locals[s];
                    std::fill(pixels + i, pixels + i + count, colour);
                    i += count;
                }
            }
        }
        return Result::Ok;
    }
};

// Reads the colour map that follows the commands: the bytes after them
// (the last 16 when more remain); false when none remain.
bool ReadColorMapTail(NibbleSource& in, const uint8_t* data, uint8_t map[16]) {
    // An odd number of nibbles leaves half a byte of padding before the map.
    in.AlignToByte();
    uint32_t pos = in.Tell(), n = in.Size();
    if (pos >= n) return false;
    // With 20 bytes left, the first 4 are skipped and the last 16 taken. With fewer than 16, the
    // missing entries become 0.
    if (n - pos > 16) pos = n - 16;
    for (int k = 0; k < 16; ++k) map[k] = pos + k < n ? data[pos + k] : 0;
    return true;
}

// Reads no further than both the stated size and the buffer allow; 0 without data, which
// ReadPictureHeader then refuses.
uint32_t StoredBytes(const GDATItem& item) { return item.data ? std::min(item.size, item.capacity) : 0; }

// Fills a k x k square at picture pixel (x, y).
void PutSquare(GImage* image, uint32_t x, uint32_t y, uint32_t k, uint32_t r, uint32_t g, uint32_t b) {
    // Does not clip: the image must have been made k times as wide and as high as the picture.
    // With k = 3, pixel (4, 2) covers columns 12 to 14 and rows 6 to 8.
    for (uint32_t dy = 0; dy < k; ++dy) {
        uint8_t* row = image->pixels + (static_cast<size_t>(y * k + dy) * image->width + x * k) * 3;
        for (uint32_t dx = 0; dx < k; ++dx) {
            row[3 * dx] = static_cast<uint8_t>(r);
            row[3 * dx + 1] = static_cast<uint8_t>(g);
            row[3 * dx + 2] = static_cast<uint8_t>(b);
        }
    }
}

// Takes over the image and deletes it whether or not saving worked; a null image just gives false,
// so a failed NewPicture may be passed straight in.
bool SaveAndFree(GImage* image, const std::string& path) {
    if (!image) return false;
    bool ok = SavePictureBMP(image, path.c_str());
    delete image;
    return ok;
}

}  // namespace

// -1 marks a slot as not reserved; 0 would not do, being a valid palette index.
IMG3::IMG3() { std::fill(reservedSlots, reservedSlots + 16, -1); }

IMG3::IMG3(const GDATItem& raw) : GDATImage(raw) { std::fill(reservedSlots, reservedSlots + 16, -1); }

// Reads the stream with six local colours first and, if a copy runs past the end, once more with
// five, which marks the item as an item picture. Sizes, colours and map stay in local variables
// until a pass has succeeded, but an earlier pixel buffer is gone as soon as the first pass
// allocates. An overlay is read once, with five colours.
bool IMG3::Decode() {
    const uint32_t n = StoredBytes(*this);
    PictureHeader header;
    if (!ReadPictureHeader(data, n, sizeOrder, false, &header)) {
        LogError("IMG3: picture size out of range\n");
        return false;
    }
    const GDATImage* under = underlay;
    if (isOverlay && !under) {
        LogError("IMG3: an overlay needs its decoded underlay\n");
        return false;
    }
    // Pixels are taken from the underlay at the same index, so both pictures must have the same
    // size.
    if (under && (!under->pixels || under->width != header.width || under->height != header.height)) {
        LogError("IMG3: overlay of %u * %u over an underlay of %u * %u\n", header.width, header.height, under->width,
                 under->height);
        return false;
    }
    const uint32_t total = header.width * header.height;
    uint8_t map[16] = {};
    uint8_t locals[6] = {};
    std::vector<uint8_t> kept;
    bool asItemPicture = false, withMap = false;
    PixelForm form = PixelsSlots;
    for (int pass = 0; pass < 2; ++pass) {
        // Runs again for the second pass, so nothing drawn by the abandoned first one remains. An
        // empty picture skips it, as AllocatePixels would refuse a size of 0.
        if (total > 0 && !AllocatePixels(header.width, header.height)) {
            LogError("IMG3: can't hold a picture of %u * %u\n", header.width, header.height);
            return false;
        }
        if (total == 0) FreePixels();
        if (header.pixelBits != 0) {
            // Has already put 4-bit pixels through the map, so no translation follows for them.
            if (total > 0) ReadUncompressedPixels(data, n, header, pixels, map);
            withMap = true;
            form = header.pixelBits == 8 ? PixelsEightBit : PixelsMapped;
            // Eight-bit pixels bring no map of their own; each slot stands for itself.
            if (header.pixelBits == 8)
                for (int k = 0; k < 16; ++k) map[k] = static_cast<uint8_t>(k);
            break;
        }
        // A new source for each pass, so the second starts again right after the header.
        NibbleSource in(data, n, header.start);
        if (under) kept.assign(total, 0);
        // locals lives outside the loop: the second pass replaces the first five and keeps the
        // sixth from the first pass.
        StreamPass stream{in,
                          header.width,
                          total,
                          pixels,
                          pass == 0 && !under ? 6 : 5,
                          locals,
                          false,
                          under ? under->pixels : nullptr,
                          under ? &kept : nullptr};
        Result r = stream.Run();
        // Only the first pass may be repeated; an overrun in the second, or in an overlay, falls
        // through to the failure below.
        if (r == Result::CopyOverrun && pass == 0 && !under) {
            asItemPicture = true;  // again with five local colours
            continue;
        }
        if (r != Result::Ok) {
            FreePixels();
            return false;
        }
        // Must follow the commands, since the map is found from where the stream stopped reading.
        withMap = ReadColorMapTail(in, data, map);
        if (withMap) {
            form = PixelsMapped;
            // Turns slots into 256-colour indexes in place. Drawn pixels are at most 15 here, so
            // the map is never overrun; kept ones hold the underlay's values and may be larger, so
            // they are skipped.
            for (uint32_t i = 0; i < total; ++i)
                if (kept.empty() || !kept[i]) pixels[i] = map[pixels[i]];
        }
        break;
    }
    // Assigned even though AllocatePixels did so, because an empty picture went through
    // FreePixels.
    width = header.width;
    height = header.height;
    xOffset = header.xOffset;
    yOffset = header.yOffset;
    std::copy(locals, locals + 6, localColors);
    std::copy(map, map + 16, colorMap);
    hasColorMap = withMap ? 1 : 0;
    pixelForm = form;
    overUnderlay = under ? 1 : 0;
    if (asItemPicture) itemPicture = 1;
    kind = GDAT_KIND_IMG3;
    decoded = 1;
    return true;
}

// Writes no runs or copies, just one byte per pixel: nibble 7 for one pixel of a given colour,
// then its slot, so slot 5 becomes 0x75. As there is no copy command, Decode never falls back to
// five local colours on the result.
bool IMG3::Encode() {
    if (!FitsEncoder(width, height, kMaxWidth, kMaxHeight, "IMG3")) return false;
    // Eight-bit pixels and pixels taken from an underlay need not have a slot in the map.
    if (pixelForm == PixelsEightBit || overUnderlay) {
        LogError("IMG3: this picture has no 16-colour form to write\n");
        return false;
    }
    const uint32_t total = width * height;
    if (total > 0 && !pixels) {
        LogError("IMG3: no picture to encode\n");
        return false;
    }
    std::vector<uint8_t> out;
    // Room for 4 header bytes, 3 bytes of local colours and 16 of map besides the pixels.
    out.reserve(total + 23);
    // The offset goes back into bits 10-15: width 320 with offset -1 gives 0xFD40, written low
    // byte first as 40 FD.
    uint32_t w = width | (static_cast<uint32_t>(xOffset) & 63) << 10;
    uint32_t h = height | (static_cast<uint32_t>(yOffset) & 63) << 10;
    out.push_back(static_cast<uint8_t>(w & 0xFF));
    out.push_back(static_cast<uint8_t>(w >> 8));
    out.push_back(static_cast<uint8_t>(h & 0xFF));
    out.push_back(static_cast<uint8_t>(h >> 8));
    // Six nibbles fill three bytes, so each pixel command below sits in a byte of its own.
    for (int k = 0; k < 6; k += 2)
        out.push_back(static_cast<uint8_t>((localColors[k] & 15) << 4 | (localColors[k + 1] & 15)));
    for (uint32_t i = 0; i < total; ++i) {
        uint8_t p = pixels[i];
        if (pixelForm == PixelsMapped) {  // back to the slot that maps to it
            int slot = -1;
            // Takes the lowest matching slot; where the map holds a colour twice, either slot
            // decodes to the same colour.
            for (int s = 0; s < 16 && slot < 0; ++s)
                if (colorMap[s] == p) slot = s;
            if (slot < 0) {
                LogError("IMG3: pixel %u (colour %u) has no colour-map slot\n", i, p);
                return false;
            }
            p = static_cast<uint8_t>(slot);
        }
        out.push_back(static_cast<uint8_t>(0x70 + (p & 15)));
    }
    // Follows the last command directly, so Decode finds exactly 16 bytes left.
    if (hasColorMap) out.insert(out.end(), colorMap, colorMap + 16);
    return StoreEncoded(out, "IMG3", GDAT_KIND_IMG3);
}

// Higher counts come first and equal counts go by lower index. Different colours never compare
// equal, so the ranking does not depend on the sort algorithm.
int CompareColorCounts(const ColorCount& a, const ColorCount& b) {
    if (a.count != b.count) return a.count < b.count ? 1 : -1;
    if (a.index != b.index) return a.index > b.index ? 1 : -1;
    return 0;
}

// Call before FromImage. The value stored in reservedSlots merely marks the slot as taken;
// FromImage replaces it with the palette index nearest to the colour. Reserving the same slot
// twice replaces its colour but still counts towards the 16 calls allowed.
bool IMG3::ReserveColor(uint8_t r, uint8_t g, uint8_t b, unsigned slot) {
    if (slot > 15 || reservedCount >= 16) return false;
    reservedSlots[slot] = static_cast<int32_t>(slot);
    reservedColors[slot][0] = r;
    reservedColors[slot][1] = g;
    reservedColors[slot][2] = b;
    ++reservedCount;
    return true;
}

// Reduces the picture to 16 slots in steps that build on each other: nearest palette index for
// each pixel, ranking of the indexes by use, choice of the map, then replacement of each index by
// its slot. Only pixels and colours are set; Encode must follow to produce the bytes.
bool IMG3::FromImage(GImage* source) {
    if (!ZIsValidPointer(source) || !source->IsValid() || !source->pixels) return false;
    if (source->width > kMaxWidth || source->height > kMaxHeight) {
        LogError("IMG3: a picture of %u * %u is larger than 320 * 240 and cannot be written\n", source->width,
                 source->height);
        return false;
    }
    if (!AllocatePixels(source->width, source->height)) return false;
    xOffset = yOffset = 0;
    const uint32_t total = width * height;
    const uint8_t* in = source->pixels;
    for (uint32_t i = 0; i < total; ++i)
        pixels[i] = static_cast<uint8_t>(FindNearestColor(in[3 * i], in[3 * i + 1], in[3 * i + 2]));
    for (int s = 0; s < 16; ++s)
        if (reservedSlots[s] != -1)
            reservedSlots[s] = FindNearestColor(reservedColors[s][0], reservedColors[s][1], reservedColors[s][2]);
    ColorCount counts[256];
    for (int k = 0; k < 256; ++k) counts[k] = {static_cast<uint8_t>(k), 0};
    for (uint32_t i = 0; i < total; ++i) ++counts[pixels[i]].count;
    std::sort(counts, counts + 256,
              [](const ColorCount& a, const ColorCount& b) { return CompareColorCounts(a, b) < 0; });
    // Reserved slots are honoured only when the source has a colour key; otherwise the 16 most
    // used colours fill the map in order.
    if (source->colorKeySet) {
        bool reserved[16] = {};
        for (int s = 0; s < 16; ++s) {
            if (reservedSlots[s] == -1) continue;
            colorMap[s] = static_cast<uint8_t>(reservedSlots[s]);
            reserved[s] = true;
        }
        int slot = 0;
        // Gives the free slots the most used colours that are not reserved. With slot 0 reserved
        // for index 12 and a ranking of 7, 12, 3, slot 1 gets 7, 12 is passed over and slot 2 gets
        // 3. Of 256 ranks at most 16 are skipped, so every slot is filled.
        for (int rank = 0; rank < 256; ++rank) {
            while (slot < 16 && reserved[slot]) ++slot;
            if (slot >= 16) break;
            bool isReserved = false;
            for (int s = 0; s < 16; ++s)
                if (reserved[s] && reservedSlots[s] == counts[rank].index) isReserved = true;
            if (isReserved) continue;
            colorMap[slot++] = counts[rank].index;
        }
    } else {
        for (int s = 0; s < 16; ++s) colorMap[s] = counts[s].index;
    }
    for (int l = 0; l < 6; ++l) localColors[l] = counts[l].index;
    for (uint32_t i = 0; i < total; ++i) {
        // A colour that won no place in the map falls back to slot 0.
        uint8_t slot = 0;
        for (int s = 0; s < 16; ++s)
            if (colorMap[s] == pixels[i]) {
                slot = static_cast<uint8_t>(s);
                break;
            }
        pixels[i] = slot;
    }
    hasColorMap = 1;
    // Tells Encode that the pixels are slots already and need no search through the map.
    pixelForm = PixelsSlots;
    overUnderlay = 0;
    return true;
}

bool IMG3::Export(const char* baseName) {
    if (!baseName) return false;
    BuildPalette();
    const uint32_t k = exportScale < 1 ? 1u : static_cast<uint32_t>(exportScale);
    // Checked in 64 bits before the sizes are multiplied in 32, where a large scale could wrap
    // round to a small picture.
    if (!pixels || static_cast<uint64_t>(width) * k > GImage::MaxSide ||
        static_cast<uint64_t>(height) * k > GImage::MaxSide) {
        LogError("IMG3: no picture of %u * %u at scale %u to export\n", width, height, k);
        return false;
    }
    GImage* image = NewPicture(width * k, height * k, "IMG3");
    if (!image) return false;
    const bool mapped = hasColorMap != 0;
    // Equals no pixel value, so every pixel is drawn unless the corners say otherwise.
    int transparent = -1;
    if (hasBackground) {
        image->Fill(PackColor(background[0], background[1], background[2], 0));
        // The corner colour counts as transparent only when all four corners agree; those pixels
        // are skipped and show the background filled in above.
        uint8_t tl = pixels[0], tr = pixels[width - 1], bl = pixels[(height - 1) * width],
                br = pixels[height * width - 1];
        if (tl == tr && tl == bl && tl == br) transparent = tl;
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t p = pixels[y * width + x];
            if (p == transparent) continue;
            // DM2Palette256 is read in the order 2, 1, 0 to give red, green and blue. Without a
            // map the pixels index the 16-colour palette instead.
            if (mapped)
                PutSquare(image, x, y, k, DM2Palette256[p][2], DM2Palette256[p][1], DM2Palette256[p][0]);
            else
                PutSquare(image, x, y, k, Channel4To8(palette[p & 15][0]), Channel4To8(palette[p & 15][1]),
                          Channel4To8(palette[p & 15][2]));
        }
    }
    std::string base(baseName);
    if (!SaveAndFree(image, base + (itemPicture ? ".itm.bmp" : ".bmp"))) return false;

    ZFile idx;
    // Plain sizes, low byte first and without the offsets. The 6 local colours, one byte per pixel
    // and the 16 map bytes follow, 26 bytes besides the pixels.
    uint8_t head[4] = {static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
                       static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8)};
    idx.Write(head, 4);
    idx.Write(localColors, 6);
    idx.Write(pixels, width * height);
    idx.Write(colorMap, 16);
    idx.Finish();
    if (!idx.Save((base + ".idx").c_str())) return false;

    GImage* pal = NewPicture(128, 16, "IMG3");
    if (!pal) return false;
    // Each slot is an 8 x 8 square, slot 3 from x = 24: its 16-colour palette entry above, its
    // colour-map entry below.
    for (uint32_t s = 0; s < 16; ++s) {
        pal->FillRect(PackColor(Channel4To8(palette[s][0]), Channel4To8(palette[s][1]), Channel4To8(palette[s][2]), 0),
                      s * 8, 0, s * 8 + 8, 8);
        int e = colorMap[s];
        pal->FillRect(PackColor(DM2Palette256[e][2], DM2Palette256[e][1], DM2Palette256[e][0], 0), s * 8, 8, s * 8 + 8,
                      16);
    }
    return SaveAndFree(pal, base + ".pal.bmp");
}

IMG7::IMG7(const GDATItem& raw) : GDATItem(raw) {}

// IMG7 does not derive from GDATImage, so it releases its pixel block itself.
IMG7::~IMG7() {
    if (pixels && ZIsValidPointer(pixels)) ZReleaseMem(pixels);
}

// Decodes into a block of its own and swaps it in at the end, so a failure leaves an earlier
// picture as it was.
bool IMG7::Decode() {
    const uint32_t n = StoredBytes(*this);
    PictureHeader header;
    if (!ReadPictureHeader(data, n, sizeOrder, false, &header)) {
        LogError("IMG7: picture size out of range\n");
        return false;
    }
    if (header.pixelBits == 8) {
        LogError("IMG7: an 8-bit picture is no 16-colour picture\n");
        return false;
    }
    const uint32_t total = header.width * header.height;
    uint8_t* block = nullptr;
    if (total > 0) {
        block = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(total), 1));
        if (!block) {
            LogError("IMG7: can't hold a picture of %u * %u\n", header.width, header.height);
            return false;
        }
        if (header.pixelBits == 4) {
            // Without a map the 4-bit values are kept, as Export looks them up in IMG7's fixed
            // palette.
            ReadUncompressedPixels(data, n, header, block, nullptr);
        } else {
            NibbleSource in(data, n, header.start);
            uint8_t locals[6] = {};
            // Five local colours, with value 5 drawing 0. There is no second try here: a copy
            // overrun fails like any other error.
            StreamPass stream{in, header.width, total, block, 5, locals, true, nullptr, nullptr};
            if (stream.Run() != Result::Ok) {
                ZReleaseMem(block);
                return false;
            }
        }
    }
    // An empty picture gets here with a null block and simply ends up without pixels.
    if (pixels) ZReleaseMem(pixels);
    pixels = block;
    width = header.width;
    height = header.height;
    xOffset = header.xOffset;
    yOffset = header.yOffset;
    kind = GDAT_KIND_IMG7;
    decoded = 1;
    return true;
}

bool IMG7::Export(const char* baseName) {
    if (!baseName || !pixels) return false;
    GImage* image = NewPicture(width, height, "IMG7");
    if (!image) return false;
    for (uint32_t i = 0; i < width * height; ++i)
        for (int c = 0; c < 3; ++c)
            image->pixels[3 * i + c] = static_cast<uint8_t>(Channel4To8(DM2Palette16Img7[pixels[i] & 15][c]));
    return SaveAndFree(image, std::string(baseName) + ".bmp");
}

// Returns null when the copy lacks the raw bytes. Decode must know the archive's byte order, or it
// would have to guess it from the sizes.
GDATItem* MakeIMG3Item(const GDATItem& raw, GDATKindMap*) {
    IMG3* item = new IMG3(raw);
    if (!item->CopiedFromRaw(raw, "IMG3")) {
        delete item;
        return nullptr;
    }
    item->SetSizeOrder(raw.byteOrder);
    return item;
}

GDATItem* MakeIMG7Item(const GDATItem& raw, GDATKindMap*) {
    IMG7* item = new IMG7(raw);
    if (!item->CopiedFromRaw(raw, "IMG7")) {
        delete item;
        return nullptr;
    }
    // Set directly, as SetSizeOrder belongs to GDATImage.
    item->sizeOrder = raw.byteOrder;
    return item;
}
