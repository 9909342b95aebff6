// The factory table through which the pack reader turns plain items into
// objects of their item classes, keyed by the four-letter kind tag of the
// kind map ("ENT1", "IMG1", "SND6" ...). Each codec file provides one maker
// function and adds one row to the table in item_factory.cpp; a tag without
// a row keeps its plain item.
#pragma once

#include "gdat/gdat_item.h"

class GDATKindMap;

// Builds the class's object from a plain item with the class's copy
// constructor. The kind map is handed on to the classes that refine it
// (ENT1, IMGD); the others ignore it. Returns null when the object cannot
// be built (the class has logged why); the caller then keeps the plain item.
using GDATItemMaker = GDATItem* (*)(const GDATItem& raw, GDATKindMap* map);

struct GDATItemFactoryRow {
    const char* tag;  // four letters
    GDATItemMaker make;
};

// The row of the tag (its first four characters), or null when the tag
// has no item class.
const GDATItemFactoryRow* FindItemFactory(const char* tag);
// Builds the object for the tag; null when the tag has no class or the
// class could not build it.
GDATItem* MakeItemForTag(const char* tag, const GDATItem& raw, GDATKindMap* map);
