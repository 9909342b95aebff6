// The maker function of the item factory table for classes built from a
// plain item alone (the sound, music, raw and text items): the class's copy
// constructor, and null when it could not take the plain item's bytes (it
// has logged why), so the pack keeps the plain item.
#pragma once

#include "gdat/gdat_item.h"

class GDATKindMap;

template <class Item>
GDATItem* MakeCopiedItem(const GDATItem& raw, GDATKindMap*) {
    Item* item = new Item(&raw);
    if (raw.data && raw.capacity > 0 && !item->data) {
        delete item;
        return nullptr;
    }
    return item;
}
