// The fourteen row loaders of the graphics set: each walks one definition
// table, gives every row it loads a block of texture ids, queues the row's
// pictures and loads the row's sounds into the next sound slots.
#include <cstdio>
#include <cstring>

#include "core/zfile.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_graphics_set_parts.h"
#include "engine/world/resource_registry.h"

using vrkgfx::BuildPath;
using vrkgfx::LoadSound;
using vrkgfx::QueuePicture;
using vrkgfx::Str;
using vrkgfx::TakeRowBlock;

namespace {

constexpr int kWhite = 15;

// "vrkdata/<set>/<folder>/".
bool RowFolder(char* out, const char* set, const char* folder) {
    // A false result means the path was refused, and the loaders then skip the row before taking
    // any ids.
    return BuildPath(out, "%s%s/%s/", "vrkdata/", Str(set), Str(folder));
}

// "vrkdata/<set><middle><folder>/" (middle such as "/items/").
bool RowFolderUnder(char* out, const char* set, const char* middle, const char* folder) {
    // The middle part brings its own slashes, so set "a", middle "/items/" and folder "b" give
    // "vrkdata/a/items/b/".
    return BuildPath(out, "%s%s%s%s/", "vrkdata/", Str(set), middle, Str(folder));
}

// A picture of a row at base + offset with its mask one further.
struct RowPicture {
    const char* file;
    // Counted from the row's base and kept even, since the mask takes the odd id after it. With
    // base 40, offset 2 means image 42 and mask 43.
    int offset;
};

// Takes the row's block of count ids and queues the pictures; false
// (nothing queued) when the folder path or the block is refused.
template <size_t N>
bool LoadRowPictures(const char* dir, int count, const RowPicture (&pictures)[N], const char* kind, int row,
                     int* base) {
    // The count must cover the largest offset plus two, which nothing here checks: offsets 0, 2, 4
    // and 6 need a count of 8. The base is filled in before it is used for the pictures, and the
    // caller derives its row's ids from it.
    if (!TakeRowBlock(count, kind, row, base)) return false;
    for (const RowPicture& p : pictures) QueuePicture(dir, p.file, *base + p.offset, *base + p.offset + 1);
    return true;
}

// Loads the named sound of each field, in order, into the next slots.
struct RowSound {
    const char* file;
    // Points into the definition row, so loading writes the slot straight to where the game data
    // keeps it.
    int32_t* field;
};

template <size_t N>
void LoadRowSounds(const char* dir, const RowSound (&sounds)[N]) {
    // List order is load order, so reordering a list changes which slot each sound gets. The
    // result is stored as it comes, without asking for the loaded flag that LoadChampions uses.
    for (const RowSound& s : sounds) *s.field = LoadSound(dir, s.file);
}

}  // namespace

// Fills three sound groups per voice row, each with up to eight numbered files. A group is kept as
// first slot, last slot and count.
void LoadVoices(int pass) {
    vrkgfx::Heading(kWhite, "Loading voices SFX ...\n");
    for (int n = 0; n < kVRKVoiceRows; ++n) {
        VRKVoiceDef* row = GetVoiceDef(n);
        // A row loads only in the call whose pass equals its iLoadPass, which lets one table be
        // spread over several passes. The other loaders that take a named pass and read iLoadPass
        // work the same way.
        if (row == nullptr || row->szFolder == nullptr || row->iLoadPass != pass) continue;
        char dir[kVRKGraphicsPathMax];
        if (!BuildPath(dir, "%s%s%s%s/", "vrkdata/", Str(row->szSetName), "/voices/", row->szFolder)) continue;
        const struct {
            const char* name;
            VRKVoiceGroup* group;
        } groups[] = {{"gethit", &row->xGetHit}, {"warcry", &row->xWarCry}, {"death", &row->xDeath}};
        // All files of one group load before the next group starts, so the range from first to
        // last slot holds no sound of another group.
        for (const auto& g : groups)
            for (int k = 1; k <= 8; ++k) {
                char file[64];
                std::snprintf(file, sizeof file, "%s%d.wav", g.name, k);
                char path[kVRKGraphicsPathMax];
                // A gap in the numbers does not end the group: with files 1 and 3 present, both
                // load and the count is 2. Testing for the file first also keeps a missing one
                // from reaching LoadSound.
                if (!BuildPath(path, "%s%s", dir, file) || !ZFileExists(path)) continue;
                const int slot = LoadSound(dir, file);
                // Zero or less reads as "no first sound yet", so only the first file found sets
                // it, while the last slot moves on with each file. Slots 20, 21 and 22 give first
                // 20, last 22, count 3. Nothing here resets the group, so the result builds on the
                // values the row starts with.
                if (g.group->iFirstSound <= 0) g.group->iFirstSound = slot;
                g.group->iLastSound = slot;
                ++g.group->iCount;
            }
        row->bLoaded = 1;
    }
}

// The pass is ignored, so every call goes through all rows. The parameter only keeps the signature
// equal to that of the loaders that filter by pass.
void LoadImageDefs(int) {
    vrkgfx::Heading(14, "Loading single images GFX ...\n");
    for (int n = 0; n < kVRKImageRows; ++n) {
        VRKImageDef* row = GetImageDef(n);
        if (row == nullptr || row->szFolder == nullptr) continue;
        char dir[kVRKGraphicsPathMax], file[kVRKGraphicsPathMax];
        // Both paths are built before any ids are taken, so a refused path leaves no hole in the
        // texture ids.
        if (!RowFolder(dir, row->szSetName, row->szFolder) || !BuildPath(file, "%s.bmp", Str(row->szFileName)))
            continue;
        int base = 0;
        if (!TakeRowBlock(2, "image", n, &base)) continue;
        row->iBaseTextureId = base;
        row->iImageId = base;
        row->iMaskId = base + 1;
        QueuePicture(dir, file, base, base + 1);
        row->bLoaded = 1;
    }
}

void LoadFonts(int pass) {
    vrkgfx::Heading(kWhite, "Loading fonts GFX ...\n");
    // The heading is printed on every pass, but glyphs load in pass 1 alone.
    if (pass != 1) return;
    for (int slot = 0; slot < kVRKFontSlots; ++slot) {
        VRKFontDef* font = GetFontDef(slot);
        if (font == nullptr || font->szFolder == nullptr) continue;
        char glyphs[kVRKGraphicsPathMax];
        // Unlike the other loaders' folders, this path has no "vrkdata/" in front and no slash
        // added after the prefix, which is the start of each glyph's file name.
        if (!BuildPath(glyphs, "%s/%s", font->szFolder, Str(font->szGlyphPrefix))) continue;
        // Bounds the index into the glyph id arrays: -3 becomes 0 and 200 becomes 128.
        const int count = font->iGlyphCount < 0 ? 0 : font->iGlyphCount > 128 ? 128 : font->iGlyphCount;
        // The whole font fits below the limit or none of it loads.
        int last = GetLastTextureId();
        // A dry run of the loop below: each step finds the next pair and moves to its mask id,
        // without reserving anything. It must advance exactly as the real loop does, or the limit
        // would be tested against the wrong last id.
        for (int j = 0; j < count; ++j) last = vrkgfx::BlockAfter(last, 2) + 1;
        if (!vrkgfx::FitsBelowLimit(last, "font", slot)) continue;
        for (int j = 0; j < count; ++j) {
            const int image = NextTextureIdBlock(2);
            font->iGlyphImageIds[j] = image;
            font->iGlyphMaskIds[j] = image + 1;
            // Moves the mark past this pair. Without it the next NextTextureIdBlock call would
            // start from the old mark and glyphs would share ids.
            SetLastTextureId(image + 1);
            char file[32];
            // Two digits at least: glyph 7 is "07.bmp" and glyph 100 is "100.bmp".
            std::snprintf(file, sizeof file, "%02d.bmp", j);
            QueuePicture(glyphs, file, image, image + 1);
        }
        font->bLoaded = 1;
    }
}

void LoadChampions(int pass) {
    vrkgfx::Heading(kWhite, "Loading champions GFX ...\n");
    for (int n = 0; n < kVRKChampionRows; ++n) {
        VRKChampionDef* row = GetChampionDef(n);
        if (row == nullptr || row->szParentFolder == nullptr || row->iLoadPass != pass) continue;
        char dir[kVRKGraphicsPathMax];
        if (!BuildPath(dir, "%s%s/%s/%s/", "vrkdata/", Str(row->szSetName), row->szParentFolder, Str(row->szName)))
            continue;
        int base = 0;
        // Eight ids, of which the first two get no picture here. Body, head and apparatus take the
        // pairs at 2, 4 and 6, and DrawWallDecoration counts on these places when it shows a
        // champion in a mirror.
        if (!TakeRowBlock(8, "champion", n, &base)) continue;
        row->iBaseTextureId = base;
        for (int k = 0; k < 8; ++k) row->iTextureIds[k] = base + k;
        QueuePicture(dir, "body.bmp", base + 2, base + 3);
        QueuePicture(dir, "head.bmp", base + 4, base + 5);
        char apparatus[kVRKGraphicsPathMax];
        // The apparatus picture is optional. When it is absent both ids become -1, which
        // DrawWallDecoration takes as the sign to stop after the head.
        if (BuildPath(apparatus, "%sapparatus.bmp", dir) && ZFileExists(apparatus))
            QueuePicture(dir, "apparatus.bmp", base + 6, base + 7);
        else
            row->iTextureIds[6] = row->iTextureIds[7] = -1;
        bool loaded = false;
        const int slot = LoadSound(dir, "warcry.wav", &loaded);
        // The returned slot counts only if LoadSound reports success. -1 marks a champion without
        // a war cry.
        row->iWarCrySound = loaded ? slot : -1;
        row->bLoaded = 1;
    }
}

void LoadSpellGraphics(int) {
    vrkgfx::Heading(kWhite, "Loading spell missiles GFX ...\n");
    for (int n = 0; n < kVRKSpellRows; ++n) {
        VRKSpellDef* row = GetSpellDef(n);
        if (row == nullptr || row->szFolder == nullptr) continue;
        char dir[kVRKGraphicsPathMax];
        int base = 0;
        // The path test stands first, so a refused folder ends the condition before
        // LoadRowPictures can take ids. The other loaders written in this form rely on the same
        // order.
        if (!RowFolder(dir, row->szSetName, row->szFolder) ||
            !LoadRowPictures(dir, 4, {{"front1.bmp", 0}, {"side1.bmp", 2}}, "spell", n, &base))
            continue;
        row->iBaseTextureId = base;
        // These ids repeat the offsets of the picture list above: front at 0 with mask 1, side at
        // 2 with mask 3. A change to one needs the same change in the other.
        row->iFrontImageId = base;
        row->iFrontMaskId = base + 1;
        row->iSideImageId = base + 2;
        row->iSideMaskId = base + 3;
        LoadRowSounds(dir,
                      {{"shoot1.wav", &row->xShootSound.iSoundId}, {"explosion1.wav", &row->xExplosionSound.iSoundId}});
        row->bLoaded = 1;
    }
}

void LoadTeleporters(int) {
    vrkgfx::Heading(kWhite, "Loading teleporters GFX ...\n");
    for (int n = 0; n < kVRKTeleporterRows; ++n) {
        // Only set 0 is walked, whereas doors, tilesets and wall decorations go through every
        // resource set.
        VRKTeleporterDef* row = GetTeleporterDef(0, n);
        if (row == nullptr || row->szFolder == nullptr) continue;
        char dir[kVRKGraphicsPathMax];
        int base = 0;
        if (!RowFolder(dir, row->szSetName, row->szFolder) ||
            !LoadRowPictures(dir, 2, {{"front1.bmp", 0}}, "teleporter", n, &base))
            continue;
        row->iBaseTextureId = base;
        row->iFrontImageId = base;
        row->iFrontMaskId = base + 1;
        row->bLoaded = 1;
    }
}

void LoadDoors(int pass) {
    vrkgfx::Heading(kWhite, "Loading doors GFX ...\n");
    // Each resource set has its own door table and the row number starts again at 0 in each, so
    // the number passed on for a row does not tell which set it came from.
    for (int set = 0; set < kVRKResourceSets; ++set)
        for (int n = 0; n < kVRKDoorRows; ++n) {
            VRKDoorDef* row = GetDoorDef(set, n);
            if (row == nullptr || row->szFolder == nullptr || row->iLoadPass != pass) continue;
            char dir[kVRKGraphicsPathMax];
            int base = 0;
            if (!RowFolder(dir, row->szSetName, row->szFolder) ||
                !LoadRowPictures(dir, 2, {{"front.bmp", 0}}, "door", n, &base))
                continue;
            row->iBaseTextureId = base;
            row->iFrontImageId = base;
            row->iFrontMaskId = base + 1;
            // Takes the sound slots in this order: close, hit, open up, step.
            LoadRowSounds(dir, {{"close.wav", &row->iCloseSound},
                                {"hit.wav", &row->iHitSound},
                                {"openup.wav", &row->iOpenUpSound},
                                {"step.wav", &row->iStepSound}});
            row->bLoaded = 1;
        }
}

void LoadDoorDecorations(int) {
    vrkgfx::Heading(kWhite, "Loading door decorations GFX ...\n");
    for (int n = 0; n < kVRKDoorDecoRows; ++n) {
        VRKDoorDecoDef* row = GetDoorDecoDef(n);
        if (row == nullptr || row->szFolder == nullptr) continue;
        char dir[kVRKGraphicsPathMax];
        int base = 0;
        // Door decorations lie one level deeper than doors, in
        // "vrkdata/<set>/doors/decorations/<folder>/".
        if (!RowFolderUnder(dir, row->szSetName, "/doors/decorations/", row->szFolder) ||
            !LoadRowPictures(dir, 2, {{"front.bmp", 0}}, "door decoration", n, &base))
            continue;
        row->iBaseTextureId = base;
        row->iFrontImageId = base;
        row->iFrontMaskId = base + 1;
        row->bLoaded = 1;
    }
}

void LoadTilesets(int pass) {
    vrkgfx::Heading(kWhite, "Loading basic GFX set...\n");
    // An empty base name is replaced before any row loads. This happens on every pass, whether or
    // not a row matches it.
    if (GetTilesetBaseName()[0] == '\0') SetTilesetBaseName("stone");
    // The queue order; -1: image only.
    static const struct {
        const char* file;
        // Offsets into the row's block, not texture ids. A mask comes from the same file as its
        // image and sits one id further, even where the two are queued in separate entries, as for
        // the two walls. The floor picture fills two places from one file.
        int image, mask;
    } order[] = {
        {"wall1.bmp", kTilesetWall1, -1},
        {"wall2.bmp", kTilesetWall2, -1},
        {"wall1.bmp", -1, kTilesetWall1 + 1},
        {"wall2.bmp", -1, kTilesetWall2 + 1},
        {"wallpillar1.bmp", kTilesetWallPillar1, kTilesetWallPillar1 + 1},
        {"walldoor1.bmp", kTilesetWallDoor1, kTilesetWallDoor1 + 1},
        {"interwall1.bmp", kTilesetInterWall1, kTilesetInterWall1 + 1},
        {"interdoor1.bmp", kTilesetInterDoor1, kTilesetInterDoor1 + 1},
        {"interdoorframe1.bmp", kTilesetInterDoorFrame1, kTilesetInterDoorFrame1 + 1},
        {"roof1.bmp", kTilesetRoof1, -1},
        {"roof2.bmp", kTilesetRoof2, -1},
        {"floor.bmp", kTilesetFloor, -1},
        {"floor.bmp", kTilesetFloorSecond, -1},
        {"floorpit.bmp", kTilesetFloorPit, kTilesetFloorPit + 1},
        {"pitwall1.bmp", kTilesetPitWall1, kTilesetPitWall1 + 1},
        {"pitopen.bmp", kTilesetPitOpen, -1},
        {"floor_tw.bmp", kTilesetFloorTw, -1},
        {"StairsUpFront1.bmp", kTilesetStairsUp, kTilesetStairsUp + 1},
        {"StairsDownFront1.bmp", kTilesetStairsDown, kTilesetStairsDown + 1},
    };
    for (int set = 0; set < kVRKResourceSets; ++set)
        for (int n = 0; n < kVRKTilesetRows; ++n) {
            VRKTilesetDef* row = GetTilesetDef(set, n);
            // Both names are needed here, as the row's own name serves as its folder.
            if (row == nullptr || row->szSetName == nullptr || row->szName == nullptr || row->iLoadPass != pass)
                continue;
            char dir[kVRKGraphicsPathMax];
            int base = 0;
            if (!RowFolder(dir, row->szSetName, row->szName) ||
                !TakeRowBlock(kTilesetPictureCount, "tileset", n, &base))
                continue;
            row->iBaseTextureId = base;
            // Every place gets its id, including those for which the order table queues no file.
            for (int k = 0; k < kTilesetPictureCount; ++k) row->iTextureIds[k] = base + k;
            for (const auto& p : order) {
                char path[kVRKGraphicsPathMax];
                // A path that cannot be built costs only this one picture. The rest of the tileset
                // still loads.
                if (!BuildPath(path, "%s%s", dir, p.file)) continue;
                // The last argument tells the two uses of a file apart: false for the image, true
                // for the mask.
                if (p.image >= 0) vrkgfx::QueueOne(path, base + p.image, false);
                if (p.mask >= 0) vrkgfx::QueueOne(path, base + p.mask, true);
            }
            row->bLoaded = 1;
        }
}

void LoadFloorDecorations(int) {
    vrkgfx::Heading(kWhite, "Loading floor decorations GFX ...\n");
    for (int n = 0; n < kVRKFloorDecoRows; ++n) {
        VRKFloorDecoDef* row = GetFloorDecoDef(n);
        if (row == nullptr || row->szFolder == nullptr) continue;
        char dir[kVRKGraphicsPathMax];
        int base = 0;
        if (!RowFolder(dir, row->szSetName, row->szFolder) ||
            !LoadRowPictures(dir, 2, {{"Ground1.bmp", 0}}, "floor decoration", n, &base))
            continue;
        row->iBaseTextureId = base;
        // The pair that DrawFloorDecoration draws on the ground.
        row->iGroundImageId = base;
        row->iGroundMaskId = base + 1;
        row->bLoaded = 1;
    }
}

void LoadWallDecorations(int pass) {
    vrkgfx::Heading(kWhite, "Loading wall decorations GFX ...\n");
    for (int set = 0; set < kVRKResourceSets; ++set)
        for (int n = 0; n < kVRKWallDecoRows; ++n) {
            VRKWallDecoDef* row = GetWallDecoDef(set, n);
            if (row == nullptr || row->szFolder == nullptr || row->iLoadPass != pass) continue;
            char dir[kVRKGraphicsPathMax];
            int base = 0;
            if (!RowFolder(dir, row->szSetName, row->szFolder) ||
                !LoadRowPictures(dir, 6, {{"front1.bmp", 0}, {"side1.bmp", 2}, {"side1flat.bmp", 4}}, "wall decoration",
                                 n, &base))
                continue;
            row->iBaseTextureId = base;
            // Front is at 0 and 1, side at 2 and 3, flat side at 4 and 5. DrawWallDecoration picks
            // among the first four by these indices.
            for (int k = 0; k < 6; ++k) row->iTextureIds[k] = base + k;
            row->bLoaded = 1;
        }
}

// Looks first for the piece files that exist, then checks that all of them fit, and only then
// takes ids. A row that would pass the limit therefore changes nothing.
void LoadPartDecorations(int pass) {
    vrkgfx::Heading(kWhite, "Loading part decorations GFX ...\n");
    // The index is the slot number. Slots run from 1, so "none" only fills place 0.
    static const char* const kNamed[10] = {"none",  "body", "head", "pants", "torso",
                                           "boots", "legs", "arm",  "belt",  "sleeve"};
    for (int n = 0; n < kVRKPartDecoRows; ++n) {
        VRKPartDecoDef* row = GetPartDecoDef(0, n);
        if (row == nullptr || row->szFolder == nullptr || row->iLoadPass != pass) continue;
        char dir[kVRKGraphicsPathMax];
        if (!RowFolder(dir, row->szSetName, row->szFolder)) continue;
        // The pieces that exist, numbered ones first: (slot, file).
        struct Piece {
            // From 1 to 9, used as the index into the row's piece id arrays.
            int slot;
            char file[32];
        } pieces[18];
        int count = 0;
        // Each slot has two possible files, for instance front2.bmp and head.bmp for slot 2. Named
        // files come second, so when both exist both are queued, but the named one's ids overwrite
        // the numbered one's in the row.
        for (int named = 0; named <= 1; ++named)
            for (int k = 1; k <= 9; ++k) {
                // Each candidate is written into the next free entry and kept only when its file
                // is found, since count then moves on. A missing file's entry is reused by the
                // next candidate. Two rounds of nine can fill at most the 18 entries.
                Piece& p = pieces[count];
                p.slot = k;
                if (named)
                    std::snprintf(p.file, sizeof p.file, "%s.bmp", kNamed[k]);
                else
                    std::snprintf(p.file, sizeof p.file, "front%d.bmp", k);
                char path[kVRKGraphicsPathMax];
                if (BuildPath(path, "%s%s", dir, p.file) && ZFileExists(path)) ++count;
            }
        // The base and every piece's pair fit below the limit, or nothing loads.
        const int base = NextTextureIdBlock(2);
        // Starts from base, the same mark that SetLastTextureId sets below, so this count and the
        // real loop reach the same ids. With no pieces the pair's own mask, base + 1, is what must
        // fit.
        int last = base;
        for (int i = 0; i < count; ++i) last = vrkgfx::BlockAfter(last, 2) + 1;
        if (!vrkgfx::FitsBelowLimit(count ? last : base + 1, "part decoration", n)) continue;
        SetLastTextureId(base);
        row->iBaseTextureId = base;
        row->iFirstImageId = base;
        row->iFirstMaskId = base + 1;
        for (int i = 0; i < count; ++i) {
            const Piece& p = pieces[i];
            const int image = NextTextureIdBlock(2);
            row->iPieceImageIds[p.slot] = image;
            row->iPieceMaskIds[p.slot] = image + 1;
            SetLastTextureId(image + 1);
            QueuePicture(dir, p.file, image, image + 1);
            // Slot 1 also becomes the first-piece pair, which DrawBloodwychWall uses for a part
            // that names no piece. With both front1.bmp and body.bmp present, body.bmp comes later
            // and wins.
            if (p.slot == 1) {
                row->iFirstImageId = image;
                row->iFirstMaskId = image + 1;
            }
        }
        // Set even when no piece file was found, so a loaded row may have only its reserved pair.
        row->bLoaded = 1;
    }
}

void LoadItems(int pass) {
    vrkgfx::Heading(kWhite, "Loading items GFX ...\n");
    // Categories are walked in this order, not by number, so it decides which items get the lower
    // texture ids and sound slots.
    for (int category : {9, 7, 8, 5, 6, 10})
        for (int n = 0; n < 128; ++n) {
            VRKItemDef* row = GetItemDef(category, n);
            if (row == nullptr || row->szFolder == nullptr || row->iLoadPass != pass) continue;
            char dir[kVRKGraphicsPathMax];
            int base = 0;
            if (!RowFolderUnder(dir, row->szSetName, "/items/", row->szFolder) ||
                !LoadRowPictures(dir, 4, {{"ground.bmp", 0}, {"icon.bmp", 2}}, "item", n, &base))
                continue;
            row->iBaseTextureId = base;
            row->iGroundImageId = base;
            row->iGroundMaskId = base + 1;
            row->iIconImageId = base + 2;
            row->iIconMaskId = base + 3;
            // Each sound goes to its named place in xSounds, while the slots are taken in the
            // order listed here.
            LoadRowSounds(dir, {{"take.wav", &row->xSounds[kItemSoundTake].iSoundId},
                                {"putdown.wav", &row->xSounds[kItemSoundPutDown].iSoundId},
                                {"throw.wav", &row->xSounds[kItemSoundThrow].iSoundId},
                                {"attack1.wav", &row->xSounds[kItemSoundAttack].iSoundId},
                                {"knock.wav", &row->xSounds[kItemSoundKnock].iSoundId}});
            row->bLoaded = 1;
        }
}

void LoadCreatures(int pass) {
    vrkgfx::Heading(kWhite, "Loading creatures GFX ...\n");
    for (int set = 0; set < kVRKCreatureSets; ++set)
        for (int n = 0; n < kVRKCreatureRows; ++n) {
            // The row number comes first and the set second, the reverse of GetDoorDef. Both are
            // plain ints here, so a swap would still compile.
            VRKCreatureDef* row = GetCreatureDef(n, set);
            if (row == nullptr || row->szFolder == nullptr || row->iLoadPass != pass) continue;
            char dir[kVRKGraphicsPathMax];
            int base = 0;
            if (!RowFolder(dir, row->szSetName, row->szFolder) ||
                !LoadRowPictures(dir, 8, {{"Front1.bmp", 0}, {"Side1.bmp", 2}, {"Back1.bmp", 4}, {"Attack1.bmp", 6}},
                                 "creature", n, &base))
                continue;
            row->iBaseTextureId = base;
            // Four pairs in the order front, side, back, attack, each image followed by its mask.
            for (int k = 0; k < 8; ++k) row->iTextureIds[k] = base + k;
            LoadRowSounds(dir, {{"move1.wav", &row->iMoveSound},
                                {"attack1.wav", &row->iAttackSound},
                                {"growl1.wav", &row->iGrowlSound},
                                {"gethit1.wav", &row->iGetHitSound}});
            row->bLoaded = 1;
        }
}
