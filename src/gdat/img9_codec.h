// IMG9: the archive's 256-colour picture. An 8-byte header whose height
// byte carries the marker 0x7C in its bits 1-7, then a stream of flag
// bytes, literal pixels and back-references. Pixels index DM2Palette256.
#pragma once

#include "gdat/image_item.h"

class GDATKindMap;

class IMG9 : public GDATImage {
public:
    IMG9();
    explicit IMG9(const GDATItem& raw);

    bool Decode() override;
    // A literal-only stream when it fits an archive element
    // (GDAT::MaxElementSize bytes), else one with back-references (copies
    // of the pixel before, the row above and earlier runs within the
    // mode's lengths and distances); refuses (an error line, false)
    // pictures with a side above 511, which the 9-bit header cannot hold.
    bool Encode() override;
    // "%s.bmp", "%s.pal.bmp" and, once per process, "_palette.bmp".
    bool Export(const char* baseName) override;
    // Pixels by FindNearestColor; refuses sides above 511.
    bool FromImage(GImage* source) override;
    GImage* ToImage() const;
};

// The marker test on one header byte.
inline bool IsIMG9Marker(uint8_t b) { return (b & 0xFE) == 0x7C; }
// The pack's detection: a marker in byte 2 or 3 and a back-reference mode
// byte (6) of at most 3.
bool LooksLikeIMG9(const GDATItem& item);
// Lets the next Export write "_palette.bmp" again (for tests).
void IMG9_ResetPaletteExport();

GDATItem* MakeIMG9Item(const GDATItem& raw, GDATKindMap* map);
