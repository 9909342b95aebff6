// IMG1: the 16-colour picture of the old graphics files. A header of two
// size words, then nibble commands that fill runs of one colour, copy runs
// from the row above or give pixels one by one. Decoded and exported only:
// Encode leaves the bytes as read.
#pragma once

#include "gdat/image_item.h"

class GDATKindMap;

// The pixel value commands 10 and 14 write; drawn in the background colour.
constexpr uint8_t kIMG1Marker = 0xFF;

class IMG1 : public GDATImage {
public:
    explicit IMG1(const GDATItem& raw);

    bool Decode() override;
    bool Encode() override { return true; }
    // "%s.bmp"; the marker is drawn in the background colour.
    bool Export(const char* baseName) override;
    GImage* ToImage();
};

GDATItem* MakeIMG1Item(const GDATItem& raw, GDATKindMap* map);
