// PaletteFile: a palette of Eye of the Beholder or Lands of Lore, read in
// any of its three layouts, drawn as a colour swatch, and the palette source
// of the other converters.
//
// Layouts, chosen by the length of the data:
//   768 bytes    256 colours of red, green, blue bytes (6-bit VGA values,
//                widened to 8 bits); colour 0 becomes (135, 88, 25)
//   3,360 bytes  1,120 colours of 6-bit values, each times 4
//   other n      n / 2 colours of 16-bit words read as nibbles, high first:
//                one skipped, then red, green, blue, kept as 0 to 15
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/game_data_file.h"

class PaletteFile : public GameDataFile {
public:
    PaletteFile() = default;
    explicit PaletteFile(const char* path);
    // The bytes of another item; no colours until Decode.
    explicit PaletteFile(const GDATItem& source);

    // Fills the colours; true (and decoded 1) when the whole data was
    // consumed. No data, or an odd length in the nibble layout, gives false.
    bool Decode() override;
    // The swatch "<path>.bmp": 128 pixels wide, colour i an 8 x 8 square at
    // column i mod 16, row i / 16 (a last, partly filled row stays black).
    // False when there are no colours or the save fails.
    bool Export(const char* path) override;

    // The palette file at the path, read and decoded; an empty name or an
    // unreadable file gives a palette without colours. A relative path is
    // taken from this thread's palette folder (PaletteFolderScope), else
    // from the working directory.
    static std::unique_ptr<PaletteFile> ReadFile(const char* path);

    bool HasColors() const { return colorCount > 0; }
    // Colour i as 0x00RRGGBB; false (and *rgb untouched) for an index past
    // the colours.
    bool ColorAt(uint32_t index, uint32_t* rgb) const;
    // Replaces colour i; false for an index past the colours.
    bool SetColor(uint32_t index, uint32_t rgb);

    uint32_t colorCount = 0;
    uint32_t bytesPerColor = 3;
    std::vector<uint8_t> colors;  // colorCount x red, green, blue
};

// For its lifetime, the folder against which this thread's converters look
// up relative palette names ("IBM.PAL", "../../COLPAL.PAL", "<set>.PAL", the
// Amiga palette name): a folder is worked on without changing the process's
// working directory, which other threads rely on. Scopes nest; the one
// before comes back at the end.
class PaletteFolderScope {
public:
    explicit PaletteFolderScope(const std::string& folder);
    ~PaletteFolderScope();
    PaletteFolderScope(const PaletteFolderScope&) = delete;
    PaletteFolderScope& operator=(const PaletteFolderScope&) = delete;

private:
    std::string previous_;
};

// 0x00RRGGBB of three components (each kept to its low 8 bits).
inline uint32_t PaletteRgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}
