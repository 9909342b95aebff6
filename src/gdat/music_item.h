// MUS1: a music item of a graphics archive, a MIDI file stored whole.
#pragma once

#include "gdat/gdat_item.h"

class GDATKindMap;

class MUS1 : public GDATItem {
public:
    // A copy of the plain item; logs "Can't create MUS1 from copy." when
    // its bytes cannot be had.
    explicit MUS1(const GDATItem* raw);
    // Nothing to parse: kind 22 and the decoded flag.
    bool Decode() override;
    bool Encode() override { return true; }
    // The stored bytes as "<baseName>.midi"; false when it cannot be saved.
    bool Export(const char* baseName) override;
};

// Item factory maker (see item_factory.h).
GDATItem* MakeMUS1Item(const GDATItem& raw, GDATKindMap* map);
