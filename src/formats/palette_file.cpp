// PaletteFile: the three palette layouts and the swatch (see palette_file.h).
#include "formats/palette_file.h"

#include "core/byte_reader.h"
#include "core/gimage.h"
#include "core/log.h"
#include "core/zmem.h"
#include "formats/converter_output.h"

namespace {

// Folder for relative palette names, one per thread. PaletteFolderScope sets and restores it and
// ReadFile reads it; while it is empty, names are passed on as given.
thread_local std::string gPaletteFolder;

}  // namespace

// The old folder is copied in the initializer list, before the body overwrites it. Each scope puts
// back only what it saw, so nested scopes must end in reverse order.
PaletteFolderScope::PaletteFolderScope(const std::string& folder) : previous_(gPaletteFolder) {
    gPaletteFolder = folder;
}

PaletteFolderScope::~PaletteFolderScope() { gPaletteFolder = previous_; }

PaletteFile::PaletteFile(const char* path) : GameDataFile(path) {}

PaletteFile::PaletteFile(const GDATItem& source) : GameDataFile(source) {}

bool PaletteFile::Decode() {
    // Cleared first, so a failed decode leaves no colours or decoded mark from an earlier one.
    colors.clear();
    colorCount = 0;
    decoded = 0;
    if (!ZIsValidPointer(data) || capacity == 0) {
        LogWarning("PAL: the file holds no bytes.");
        return false;
    }
    const uint32_t n = capacity;
    if (n == 768) {
        bool high = false;
        // One byte of 224 or more switches the whole palette to the second widening, so all bytes
        // are looked at before any is converted.
        for (uint32_t i = 0; i < n; ++i) high = high || data[i] >= 224;
        colors.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t c = data[i];
            if (!high) {
                colors[i] = static_cast<uint8_t>((c & 63) * 4);
            } else {
                // The mask grows with the top two bits. For 63 it is 31, giving 31 * 4 = 124; for
                // 255 it is 127, giving 508, which wraps to 252.
                const uint32_t m = 32 * (c >> 6) + 31;
                colors[i] = static_cast<uint8_t>(((c & m) * 4) % 256);
            }
        }
        colors[0] = 135;
        colors[1] = 88;
        colors[2] = 25;
        colorCount = 256;
    } else if (n == 3360) {
        colors.resize(n);
        for (uint32_t i = 0; i < n; ++i) colors[i] = static_cast<uint8_t>(data[i] * 4);
        colorCount = 1120;
    } else {
        colorCount = n / 2;
        colors.resize(colorCount * 3);
        ByteReader r;
        // Only whole pairs are attached, so an odd last byte is never read. The bytes 0x0F 0xA5
        // give the colour 15, 10, 5.
        r.Attach(data, colorCount * 2);
        for (uint32_t i = 0; i < colorCount; ++i) {
            r.ReadNibble();
            for (int k = 0; k < 3; ++k) colors[i * 3 + k] = r.ReadNibble();
        }
        // Checked after the loop: the colours of the whole pairs stay usable although decoded
        // remains 0.
        if (n % 2 != 0) {
            LogWarning("PAL: %u bytes is an odd size; a palette of 16-bit colours has an even one.", n);
            return false;
        }
    }
    decoded = 1;
    return true;
}

bool PaletteFile::ColorAt(uint32_t index, uint32_t* rgb) const {
    // Both fields are public and can be changed separately, so the index must fit the count and
    // the bytes held.
    if (index >= colorCount || index * 3 + 2 >= colors.size()) return false;
    *rgb = PaletteRgb(colors[index * 3], colors[index * 3 + 1], colors[index * 3 + 2]);
    return true;
}

bool PaletteFile::SetColor(uint32_t index, uint32_t rgb) {
    if (index >= colorCount || index * 3 + 2 >= colors.size()) return false;
    colors[index * 3] = static_cast<uint8_t>(rgb >> 16);
    colors[index * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
    colors[index * 3 + 2] = static_cast<uint8_t>(rgb);
    return true;
}

bool PaletteFile::Export(const char* path) {
    if (!HasColors() || !path) return false;
    // Rounded up to whole rows of 16: 1,120 colours give 70 rows and a picture 560 pixels high, 17
    // colours give 2 rows.
    const uint32_t rows = (colorCount + 15) / 16;
    GImage swatch;
    if (!swatch.Create(128, 8 * rows)) return false;
    swatch.Fill(0);
    for (uint32_t i = 0; i < colorCount; ++i) {
        uint32_t rgb = 0;
        ColorAt(i, &rgb);
        const uint32_t x = (i % 16) * 8, y = (i / 16) * 8;
        swatch.FillRect(rgb, x, y, x + 8, y + 8);
    }
    return SavePictureReplacing(swatch, std::string(path) + ".bmp");
}

std::unique_ptr<PaletteFile> PaletteFile::ReadFile(const char* path) {
    if (!path || !*path) return std::make_unique<PaletteFile>();
    const bool relative = path[0] != '/' && path[0] != '\\';
    const std::string lookup = relative && !gPaletteFolder.empty() ? gPaletteFolder + "/" + path : std::string(path);
    auto palette = std::make_unique<PaletteFile>(lookup.c_str());
    // The result is not passed on; a failure shows only as a returned palette whose HasColors is
    // false or whose decoded is 0.
    palette->Decode();
    return palette;
}
