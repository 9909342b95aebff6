// IMG1 codec (see img1_codec.h).
#include "gdat/img1_codec.h"

#include <string>

#include "core/gimage.h"
#include "core/log.h"

// Decodes IMG1 items into one byte per pixel and draws them as BMP files. MakeIMG1Item copies the
// raw item and hands over the archive's byte order, which Decode needs for the size words. Decode
// then either reads uncompressed pixels or runs IMG1Decoder's commands, which share one write
// position, until the pixels or the bytes run out. Export needs a decoded picture with pixels and
// goes through ToImage.
IMG1::IMG1(const GDATItem& raw) : GDATImage(raw) {}

namespace {

// Stop ends the decoding but keeps the pixels drawn so far; Fail makes Decode throw the picture
// away.
enum class Step { Go, Stop, Fail };

struct IMG1Decoder {
    IMG1& image;
    NibbleSource& in;
    uint32_t total;
    // Next pixel to write; it never passes total, because Fits checks each run before it is drawn.
    uint32_t i = 0;

    bool Fits(uint32_t count, const char* part) {
        if (static_cast<uint64_t>(i) + count <= total) return true;
        LogError("IMG1: (%03d*%03d) M=%05d C=%05d A=%05d : Going through limits (%s)\n", static_cast<int>(image.width),
                 static_cast<int>(image.height), static_cast<int>(total), static_cast<int>(i), static_cast<int>(count),
                 part);
        return false;
    }
    Step Copy(uint32_t count) {
        // The first row has no row above to copy from.
        if (i < image.width) {
            LogError("Wrong image decoding\n");
            return Step::Fail;
        }
        if (!Fits(count, "copy")) return Step::Stop;
        // Copies one pixel at a time in rising order, so a copy longer than a row goes on from
        // pixels it has just written and repeats them downwards.
        for (uint32_t k = 0; k < count; ++k, ++i) image.pixels[i] = image.pixels[i - image.width];
        return Step::Go;
    }
    Step Run(uint32_t count, uint8_t value) {
        if (!Fits(count, "normal")) return Step::Stop;
        for (uint32_t k = 0; k < count; ++k) image.pixels[i++] = value;
        return Step::Go;
    }
    Step Literals(uint32_t count) {
        if (!Fits(count, "color")) return Step::Stop;
        for (uint32_t k = 0; k < count; ++k) image.pixels[i++] = in.Nibble();
        return Step::Go;
    }
    Step Command() {
        // The high nibble is the command, the low one its colour or a length: 0x35 draws four
        // pixels of colour 5.
        uint8_t byte = in.Byte();
        uint8_t c = byte >> 4, e = byte & 0x0F;
        if (c <= 7) return Run(c + 1u, e);
        switch (c) {
            case 8:
                return Run(in.Byte() + 1u, e);
            case 9: {
                uint32_t n = in.Byte();
                // Both branches draw n + 1 pixels from an even number of nibbles, so the next
                // command starts on a whole byte. With n = 4, e is the first pixel and two bytes
                // give the rest; with n = 3, two bytes give all four and e is ignored.
                if (n % 2 == 0) {
                    Step s = Run(1, e);
                    return s == Step::Go ? Literals(n) : s;
                }
                return Literals(n + 1);
            }
            case 10:
                return Run(e + 1u, kIMG1Marker);
            case 11:
            case 15: {
                uint32_t n = c == 11 ? in.Byte() : in.Word();
                // The copy is followed by a single pixel of colour e.
                Step s = Copy(n + 1);
                return s == Step::Go ? Run(1, e) : s;
            }
            case 12:
                return Run(in.Word() + 1u, e);
            case 13:
                // Draws nothing; only the command byte is used up.
                return Step::Go;
            default: {  // 14
                // Continues the marker lengths of command 10, which end at 16: e from 0 to 12
                // gives 17 to 29, 13 gives 1 to 256, 14 gives 257 to 512 and 15 up to 65536.
                uint32_t n = e <= 12 ? e + 17u : e == 13 ? in.Byte() + 1u : e == 14 ? in.Byte() + 257u : in.Word() + 1u;
                return Run(n, kIMG1Marker);
            }
        }
    }
};

}  // namespace

bool IMG1::Decode() {
    const uint32_t n = data ? (size < capacity ? size : capacity) : 0;
    PictureHeader header;
    if (!ReadPictureHeader(data, n, sizeOrder, true, &header)) {
        LogError("IMG1: picture size out of range\n");
        return false;
    }
    if (header.pixelBits == 8) {
        LogError("IMG1: an 8-bit picture is no 16-colour picture\n");
        return false;
    }
    // AllocatePixels also refuses an empty picture, which is accepted here and decodes without
    // pixels.
    if (!AllocatePixels(header.width, header.height)) {
        FreePixels();
        if (header.width * header.height != 0) return false;
    }
    // Set again because FreePixels has zeroed them for an empty picture.
    width = header.width;
    height = header.height;
    xOffset = header.xOffset;
    yOffset = header.yOffset;
    if (header.pixelBits == 4) {
        if (pixels) ReadUncompressedPixels(data, n, header, pixels, nullptr);
    } else {
        NibbleSource in(data, n, header.start);
        IMG1Decoder decoder{*this, in, width * height};
        while (in.BytesRemain() && decoder.i < decoder.total) {
            Step s = decoder.Command();
            if (s == Step::Fail) {
                FreePixels();
                return false;
            }
            if (s == Step::Stop) break;
        }
    }
    kind = GDAT_KIND_IMG1;
    decoded = 1;
    return true;
}

// The caller owns the result; it is null for a picture that is empty or not decoded.
GImage* IMG1::ToImage() {
    BuildPalette();
    GImage* image = NewPicture(width, height, "IMG1");
    if (!image || !pixels) {
        delete image;
        return nullptr;
    }
    uint8_t* out = image->pixels;
    for (uint32_t i = 0; i < width * height; ++i) {
        uint8_t p = pixels[i];
        // Tested before the mask, since 0xFF & 15 would draw the marker as colour 15.
        if (p == kIMG1Marker) {
            for (int c = 0; c < 3; ++c) out[3 * i + c] = static_cast<uint8_t>(background[c]);
        } else {
            for (int c = 0; c < 3; ++c) out[3 * i + c] = static_cast<uint8_t>(Channel4To8(palette[p & 15][c]));
        }
    }
    return image;
}

bool IMG1::Export(const char* baseName) {
    if (!baseName) return false;
    GImage* image = ToImage();
    if (!image) return false;
    bool ok = SavePictureBMP(image, (std::string(baseName) + ".bmp").c_str());
    delete image;
    return ok;
}

// Returns null when the copy lacks the raw bytes; otherwise the caller gets the new item.
GDATItem* MakeIMG1Item(const GDATItem& raw, GDATKindMap*) {
    IMG1* item = new IMG1(raw);
    if (!item->CopiedFromRaw(raw, "IMG1")) {
        delete item;
        return nullptr;
    }
    item->SetSizeOrder(raw.byteOrder);
    return item;
}
