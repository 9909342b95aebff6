// The item factory table (see item_factory.h). One row per item class; the
// tags a pack can meet are, in the order they are looked for: ENT1, IMGD,
// IMG1, IMG3, IMG7, IMG9, MUS1, CW02, SND1, SND2, SND3, SND5, SND6, TXT2,
// TXT3, RAW1.
#include "gdat/item_factory.h"

#include <cstring>

#include "gdat/ent1.h"
#include "gdat/img1_codec.h"
#include "gdat/img3_codec.h"
#include "gdat/img9_codec.h"
#include "gdat/imgd_merge.h"
#include "gdat/music_item.h"
#include "gdat/raw_item.h"
#include "gdat/sound_items.h"
#include "gdat/text_items.h"

namespace {

const GDATItemFactoryRow kRows[] = {
    {"ENT1", &MakeENT1Item}, {"IMGD", &MakeIMGDItem}, {"MUS1", &MakeMUS1Item}, {"CW02", &MakeCW02Item},
    {"SND1", &MakeSND1Item}, {"SND2", &MakeSND2Item}, {"SND3", &MakeSND3Item}, {"SND5", &MakeSND5Item},
    {"SND6", &MakeSND6Item}, {"TXT2", &MakeTXT2Item}, {"TXT3", &MakeTXT3Item}, {"RAW1", &MakeRAW1Item},
    {"IMG1", &MakeIMG1Item}, {"IMG3", &MakeIMG3Item}, {"IMG7", &MakeIMG7Item}, {"IMG9", &MakeIMG9Item},
};

}  // namespace

const GDATItemFactoryRow* FindItemFactory(const char* tag) {
    if (!tag) return nullptr;
    for (const GDATItemFactoryRow& row : kRows)
        if (row.tag && strncmp(row.tag, tag, 4) == 0) return &row;
    return nullptr;
}

GDATItem* MakeItemForTag(const char* tag, const GDATItem& raw, GDATKindMap* map) {
    const GDATItemFactoryRow* row = FindItemFactory(tag);
    return row && row->make ? row->make(raw, map) : nullptr;
}
