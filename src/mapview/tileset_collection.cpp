// The tileset collection: numbered slots of 16 tile pictures cut from
// tileset strips.
#include "mapview/tileset_collection.h"

#include "core/gimage.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

constexpr int kTilesPerSet = 16;
constexpr int kTileSide = 16;

}  // namespace

TilesetCollection::TilesetCollection() : dungeon(nullptr), tilesetCount(0), tilesets(nullptr) {}

TilesetCollection::~TilesetCollection() { ReleaseSlots(); }

bool TilesetCollection::SetDungeon(Dungeon* d) {
    dungeon = d;
    return ZIsValidPointer(d);
}

// Needs a live slot array and n within it; the callers see to both. The pictures came from new and
// the array from ZRequestMem, so each goes back its own way.
void TilesetCollection::ReleaseSlot(int n) {
    GImage** set = tilesets[n];
    if (!set) return;
    for (int i = 0; i < kTilesPerSet; i++) delete set[i];
    ZReleaseMem(set);
    tilesets[n] = nullptr;
}

void TilesetCollection::ReleaseSlots() {
    if (tilesets) {
        for (int n = 0; n < tilesetCount; n++) ReleaseSlot(n);
        ZReleaseMem(tilesets);
    }
    tilesets = nullptr;
    tilesetCount = 0;
}

bool TilesetCollection::SetTilesetCount(int n) {
    ReleaseSlots();
    if (n <= 0) return true;
    tilesets = static_cast<GImage***>(ZRequestMem(n, static_cast<int>(sizeof(GImage**))));
    if (!tilesets) return false;
    // Set only once the array exists, so after a failed request the count stays 0 and LoadTileset
    // refuses every slot.
    tilesetCount = n;
    return true;
}

bool TilesetCollection::LoadTileset(ZFile* stream, int n) {
    if (n < 0 || n >= tilesetCount || !tilesets) return false;
    GImage** set = static_cast<GImage**>(ZRequestMem(kTilesPerSet, static_cast<int>(sizeof(GImage*))));
    if (!set) return false;
    // The old tiles go only after the new array is in hand, so a failed request leaves the slot as
    // it was.
    ReleaseSlot(n);
    tilesets[n] = set;
    GImage strip;
    if (ZIsValidPointer(stream)) strip.Load(stream, GImage::FormatBMP);
    const bool loaded = strip.IsValid() && strip.GetPixels();
    for (int i = 0; i < kTilesPerSet; i++) {
        // Cutting from a strip that did not load would give white tiles, so
        // such a slot holds empty pictures and the renderer keeps its own.
        const uint32_t x0 = uint32_t(kTileSide * i);
        // Tile 3, for example, has x0 = 48 and is cut from (48, 0) to (64, 16).
        set[i] = loaded ? new GImage(&strip, x0, 0, x0 + kTileSide, kTileSide) : new GImage();
    }
    // Also true when the strip did not load: it means the slot was filled, not that a picture was
    // read.
    return true;
}

// The collection keeps ownership: reloading the slot, SetTilesetCount or destruction frees the
// returned array and its pictures.
GImage** TilesetCollection::GetTileset(int n) {
    if (n < 0 || n >= tilesetCount || !ZIsValidPointer(tilesets)) return nullptr;
    return tilesets[n];
}
