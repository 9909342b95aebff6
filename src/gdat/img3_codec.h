// IMG3 and IMG7: the 16-colour pictures with local colours. A header of two
// size words, six local colours (five in item pictures, overlays and IMG7)
// that commands name in three bits, a nibble stream of runs, copies from
// the row above and single pixels, and for IMG3 an optional 16-byte colour
// map that turns the 16 colours into DM2Palette256 indices.
//
// An overlay is an IMG3 picture drawn over another decoded picture (its
// underlay, named by the archive's chain table): it has five local colours
// and its command value 5 keeps that many pixels of the underlay.
#pragma once

#include "gdat/image_item.h"

class GDATKindMap;

// The built-in palette of IMG7 export, 4-bit red, green, blue.
extern const uint8_t DM2Palette16Img7[16][3];

class IMG3 : public GDATImage {
public:
    IMG3();
    explicit IMG3(const GDATItem& raw);

    bool Decode() override;
    // Pixels to bytes: one "colour 7" command per pixel and the colour map.
    // Refuses (an error line, false) pictures above 320 x 240 and pictures
    // whose pixels have no 16-colour form (8-bit, drawn over an underlay).
    bool Encode() override;
    // "%s.bmp" (or "%s.itm.bmp"), "%s.idx" and "%s.pal.bmp".
    bool Export(const char* baseName) override;
    // Colour map from the picture's most frequent nearest colours; refuses
    // pictures above 320 x 240.
    bool FromImage(GImage* source) override;
    bool ReserveColor(uint8_t r, uint8_t g, uint8_t b, unsigned slot);
    // The next Decode draws over this decoded picture (not owned; it must
    // outlive the decode). Null decodes the picture on its own.
    void SetUnderlay(const GDATImage* picture) { underlay = picture; }
    // Marks the picture as an overlay: Decode then fails without an
    // underlay instead of reading it as a picture of its own.
    void MarkOverlay(bool on) { isOverlay = on; }

    uint8_t localColors[6] = {};
    uint8_t colorMap[16] = {};
    int32_t hasColorMap = 0;
    int32_t reservedSlots[16];
    uint8_t reservedColors[16][3] = {};
    int32_t reservedCount = 0;
    // How the pixels read: colour-map slots (FromImage, or decoded without
    // a map), DM2Palette256 indices from the map, 8-bit pixels as stored.
    enum PixelForm { PixelsSlots, PixelsMapped, PixelsEightBit } pixelForm = PixelsSlots;
    // Set when the last Decode drew over an underlay.
    uint8_t overUnderlay = 0;

private:
    const GDATImage* underlay = nullptr;
    bool isOverlay = false;
};

class IMG7 : public GDATItem {
public:
    explicit IMG7(const GDATItem& raw);
    ~IMG7() override;
    IMG7(const IMG7&) = delete;
    IMG7& operator=(const IMG7&) = delete;

    bool Decode() override;
    bool Encode() override { return true; }
    // "%s.bmp" through DM2Palette16Img7.
    bool Export(const char* baseName) override;
    // For the factory's maker (see GDATImage::CopiedFromRaw).
    bool CopiedFromRaw(const GDATItem& raw, const char* tag) const { return CopiedFrom(raw, tag); }

    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t* pixels = nullptr;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int sizeOrder = PictureOrderGuess;
};

struct ColorCount {
    uint8_t index;
    uint32_t count;
};
// 1 when a sorts after b: by count, highest first, then by index, lowest
// first; -1 when before; 0 when equal.
int CompareColorCounts(const ColorCount& a, const ColorCount& b);

GDATItem* MakeIMG3Item(const GDATItem& raw, GDATKindMap* map);
GDATItem* MakeIMG7Item(const GDATItem& raw, GDATKindMap* map);
