// The graphics-set loaders on small hand-made tables: the ids each row gets
// from the counter, with and without the reserved ranges, the files each
// kind queues in its order, the sound slots the rows keep, the pass rules,
// the order of the whole load, and the refusals of rows past 8191 and of
// paths too long.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/vrk_graphics_set.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"
#include "graphics_set_fixture.h"
#include "support/graphics_set_lines.h"
#include "support/test_support.h"

namespace {

using gsfix::Picture;

// A queued image at id and its mask at id + 1.
std::vector<Picture> Pair(const std::string& path, int id) { return {{path, id, false}, {path, id + 1, true}}; }

// The parts are laid end to end in the order given. The sink's list is compared element by
// element, so this order is the loading order a case expects, and swapping two parts makes it
// fail.
std::vector<Picture> Join(std::initializer_list<std::vector<Picture>> parts) {
    std::vector<Picture> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Each case gets a new fixture object, so the tables, the counter, the sink and the directory
// start fresh. Cases whose loader looks for a file before it gives out ids write that file through
// dir_ first.
class GraphicsSet : public gsfix::GraphicsSetTest {
protected:
    qdltest::TempDir dir_;  // files the loaders test for exist here
};

// --------------------------------------------------------------- ids

TEST_F(GraphicsSet, TwoFontsAndATilesetTakeOneRunOfIdsFromOne) {
    // Without reserved ranges the run has no gap: 41 glyphs take 82 ids, 1 to 82; 24 runes take
    // 48, 83 to 130; the tileset's 28 pictures take 131 to 158, where the counter ends.
    RegisterFontDef(0, "vrkdata/master/font/large", "char", 41);
    RegisterFontDef(1, "vrkdata/master/runes", "rune", 24);
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 1);
    LoadAll();
    const VRKFontDef* large = GetFontDef(0);
    const VRKFontDef* runes = GetFontDef(1);
    for (int j = 0; j < 41; ++j) {
        EXPECT_EQ(large->iGlyphImageIds[j], 1 + 2 * j) << j;
        EXPECT_EQ(large->iGlyphMaskIds[j], 2 + 2 * j) << j;
    }
    EXPECT_EQ(runes->iGlyphImageIds[0], 83);
    EXPECT_EQ(runes->iGlyphMaskIds[23], 130);
    const VRKTilesetDef* stone = GetTilesetDef(0, 0);
    EXPECT_EQ(stone->iBaseTextureId, 131);
    for (int k = 0; k < kTilesetPictureCount; ++k) EXPECT_EQ(stone->iTextureIds[k], 131 + k) << k;
    EXPECT_EQ(GetLastTextureId(), 158);
    EXPECT_TRUE(large->bLoaded && runes->bLoaded && stone->bLoaded);
    // The last glyph of each font ties the file number to the id: glyph 40 is char40 at 1 + 2 * 40
    // = 81, and rune 23 is rune23 at 83 + 2 * 23 = 129.
    EXPECT_EQ(sink_.With("char40.bmp"), Pair("vrkdata/master/font/large/char40.bmp", 81));
    EXPECT_EQ(sink_.With("rune23.bmp"), Pair("vrkdata/master/runes/rune23.bmp", 129));
}

TEST_F(GraphicsSet, AnImageRowLoadsInBothPassesUnderNewIds) {
    RegisterFontDef(0, "vrkdata/master/font/large", "char", 41);
    RegisterFontDef(1, "vrkdata/master/runes", "rune", 24);
    // This one row shifts the whole run. It takes 1 and 2 before the fonts, which then hold 3 to
    // 132 (82 + 48 ids), and its second load takes 133 and 134.
    ASSERT_TRUE(RegisterImageDef("master", "arrow", "interface", "ArrowLeft", "Step left", 1));
    LoadAll();
    const std::string path = "vrkdata/master/interface/ArrowLeft.bmp";
    EXPECT_EQ(sink_.With("ArrowLeft"), Join({Pair(path, 1), Pair(path, 133)}));
    EXPECT_EQ(GetFontDef(0)->iGlyphImageIds[0], 3);
    EXPECT_EQ(GetFontDef(1)->iGlyphMaskIds[23], 132);
    // The row has room for one pair, so the second load overwrites the first. Ids 1 and 2 stay
    // loaded in the sink's record but no field of the row names them any more.
    const VRKImageDef* row = GetImageDef(0);
    EXPECT_EQ(row->iBaseTextureId, 133);
    EXPECT_EQ(row->iImageId, 133);
    EXPECT_EQ(row->iMaskId, 134);
}

TEST_F(GraphicsSet, AChampionWithoutApparatusKeepsItsEightIds) {
    // The apparatus slots depend on this file: Halk has one and gets ids in slots 6 and 7, Elija
    // has none and gets -1 there. Body and head are queued for both although neither file is
    // written.
    dir_.Write("vrkdata/master/champions/Halk/apparatus.bmp", "x");
    RegisterChampionDef(0, "master", "Elija", "-", "champions", 1);
    RegisterChampionDef(1, "master", "Halk", "-", "champions", 1);
    // The recording service refuses a load whose text contains this, so Elija's war cry fails and
    // Halk's goes through.
    audio_.failText = "Elija/warcry";
    qdltest::Capture([] { LoadChampions(1); });
    const VRKChampionDef* elija = GetChampionDef(0);
    const VRKChampionDef* halk = GetChampionDef(1);
    // A champion takes a block of eight ids whatever files it has. Elija's block is 1 to 8; slots
    // 6 and 7 are set to -1, yet 7 and 8 are not handed on, so Halk starts at 9 and his apparatus
    // is 9 + 6 = 15.
    EXPECT_EQ(std::vector<int>(elija->iTextureIds, elija->iTextureIds + 8),
              (std::vector<int>{1, 2, 3, 4, 5, 6, -1, -1}));
    EXPECT_EQ(halk->iBaseTextureId, 9);
    EXPECT_EQ(halk->iTextureIds[6], 15);
    EXPECT_EQ(halk->iTextureIds[7], 16);
    const std::string e = "vrkdata/master/champions/Elija/", h = "vrkdata/master/champions/Halk/";
    // The first pair of each block, 1 and 2 for Elija and 9 and 10 for Halk, has ids in the row
    // but no picture queued, so the body starts at base + 2.
    EXPECT_EQ(sink_.pictures, Join({Pair(e + "body.bmp", 3), Pair(e + "head.bmp", 5), Pair(h + "body.bmp", 11),
                                    Pair(h + "head.bmp", 13), Pair(h + "apparatus.bmp", 15)}));
    // A war cry that does not load is -1; the one that loads keeps its slot.
    EXPECT_EQ(elija->iWarCrySound, -1);
    // The refused load was still asked for under slot 501, and the next one asks for 502: a
    // failure does not give its slot number back to the next sound.
    EXPECT_EQ(audio_.Calls("load "),
              (std::vector<std::string>{"load 501 " + e + "warcry.wav", "load 502 " + h + "warcry.wav"}));
    EXPECT_EQ(halk->iWarCrySound, 502);
}

TEST_F(GraphicsSet, APartDecorationsBodyReplacesItsFirstNumberedPiece) {
    // front2 is left out, and a missing piece uses up no ids: front3 follows front1 directly with
    // 4 and 5.
    for (const char* f : {"front1.bmp", "front3.bmp", "body.bmp", "legs.bmp"})
        dir_.Write(std::string("vrkdata/master/parts/Figure/") + f, "x");
    // The row's base takes id 1 for itself, which is why the first piece starts at 2. Four pieces
    // of two ids then end at 9, and the next row's base is 10.
    RegisterPartDecoDef(0, "master", "Figure", "parts/Figure", 1);
    RegisterPartDecoDef(1, "master", "Empty", "none", 1);
    qdltest::Capture([] { LoadPartDecorations(1); });
    const VRKPartDecoDef* row = GetPartDecoDef(0, 0);
    EXPECT_EQ(row->iBaseTextureId, 1);
    // front1 2/3, front3 4/5, body 6/7 (slot 1 again), legs 8/9 (slot 6).
    EXPECT_EQ(row->iFirstImageId, 6);
    EXPECT_EQ(row->iFirstMaskId, 7);
    // Body and front1 share slot 1, and the later one wins: 6 replaces 2. Both pairs are still
    // queued, as the sink's list below shows.
    EXPECT_EQ(row->iPieceImageIds[1], 6);
    EXPECT_EQ(row->iPieceImageIds[3], 4);
    EXPECT_EQ(row->iPieceMaskIds[6], 9);
    EXPECT_EQ(row->iPieceImageIds[2], 0) << "a piece without its file gets no id";
    const std::string dir = "vrkdata/master/parts/Figure/";
    EXPECT_EQ(sink_.pictures, Join({Pair(dir + "front1.bmp", 2), Pair(dir + "front3.bmp", 4), Pair(dir + "body.bmp", 6),
                                    Pair(dir + "legs.bmp", 8)}));
    // A row without pieces still takes its base; its first pair is provisional.
    const VRKPartDecoDef* empty = GetPartDecoDef(0, 1);
    EXPECT_EQ(empty->iBaseTextureId, 10);
    // With no piece found, the mask is simply base + 1, 10 + 1 = 11, and no picture has been
    // queued under it.
    EXPECT_EQ(empty->iFirstMaskId, 11);
    EXPECT_TRUE(empty->bLoaded);
}

// ------------------------------------------------------ reserved ranges

TEST_F(GraphicsSet, BlocksStepOverTheReservedRangesWhole) {
    UseFixedReservedTextureIds();
    // Here last is the counter before the call, count the number of ids wanted in one block, and
    // first the id the block must start at. A block that would touch a reserved id moves as a
    // whole to just after the range. From 48, one id fits at 49, but two would need 49 and 50, so
    // the block starts at 71 and 49 stays unused. From 2970, 28 ids would run to 2998 across 2990
    // to 2995, so they start at 2996.
    const struct {
        int last, count, first;
    } cases[] = {
        {0, 1, 1},        {48, 1, 49},     {48, 2, 71},      {49, 1, 71},     {69, 1, 71},
        {70, 1, 71},      {40, 28, 71},    {2970, 28, 2996}, {2989, 1, 2996}, {2995, 8, 2996},
        {3890, 28, 3931}, {3909, 2, 3931}, {3930, 4, 3931},  {8000, 4, 8001},
    };
    for (const auto& c : cases) {
        SetLastTextureId(c.last);
        // The function only works out where a block would start. Whoever takes the block has to
        // move the counter itself, otherwise the next request gets the same ids again.
        EXPECT_EQ(NextTextureIdBlock(c.count), c.first) << "after " << c.last << ", " << c.count << " ids";
        EXPECT_EQ(GetLastTextureId(), c.last) << "the counter stays";
    }
    SetLastTextureId(49);
    EXPECT_EQ(NextTextureId(), 71);
    // These are ids at the edges of the ranges: 50 is the first of its range, 2995 and 3930 are
    // the last of theirs, while 49 and 3931 lie just outside.
    EXPECT_TRUE(IsReservedTextureId(50) && IsReservedTextureId(2995) && IsReservedTextureId(3930));
    EXPECT_FALSE(IsReservedTextureId(1) || IsReservedTextureId(49) || IsReservedTextureId(3931));
}

TEST_F(GraphicsSet, AGlyphPairThatWouldHoldAFixedIdMovesPastIt) {
    UseFixedReservedTextureIds();
    RegisterFontDef(0, "vrkdata/master/font/large", "char", 41);
    // From 30 the glyphs count up as 31/32, 33/34 and so on, and glyph 8 gets 47/48. Glyph 9 would
    // get 49/50, and since 50 is reserved the pair moves to 71/72 together, keeping the mask at
    // image + 1.
    SetLastTextureId(30);
    qdltest::Capture([] { LoadFonts(1); });
    const VRKFontDef* f = GetFontDef(0);
    EXPECT_EQ(f->iGlyphImageIds[0], 31);
    EXPECT_EQ(f->iGlyphMaskIds[8], 48);
    EXPECT_EQ(f->iGlyphImageIds[9], 71);
    EXPECT_EQ(f->iGlyphMaskIds[9], 72);
    EXPECT_EQ(f->iGlyphImageIds[10], 73);
    // Glyphs 10 to 40 are 31 pairs after 72, so the counter ends at 72 + 62 = 134.
    EXPECT_EQ(GetLastTextureId(), 72 + 2 * 31);
}

// --------------------------------------------------- files of each kind

struct KindCase {
    const char* name;
    // Registering is put off until the test body runs. The fixture's constructor empties the
    // tables, so a row registered while the list of cases is being built would be gone by then.
    std::function<void()> define;
    // Called with pass 1. The spell, teleporter, door decoration and floor decoration cases
    // register their row with pass 0 and still expect its files, which shows that those kinds
    // ignore the pass.
    void (*load)(int);
    // In queueing order, with ids counted from 1 because the counter starts at 0.
    std::vector<Picture> pictures;
    std::vector<std::string> sounds;  // in loading order, slots from 501
    // Reads the slots back from the loaded row in the order of sounds, so it must run after load.
    // It is null for kinds that keep no sounds.
    std::function<std::vector<int>()> soundFields;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// There is no temporary directory here, so the cases write no files, and the names they expect are
// queued regardless.
class GraphicsSetKinds : public gsfix::GraphicsSetTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GraphicsSetKinds, QueueTheirFilesAndKeepTheirSoundSlots) {
    const KindCase& c = GetParam();
    // The row has to exist before the loader walks the table, and the loader has to finish before
    // soundFields reads the row.
    c.define();
    out_ = qdltest::Capture([&] { c.load(1); });
    EXPECT_EQ(sink_.pictures, c.pictures);
    std::vector<std::string> loads;
    std::vector<int> slots;
    // The recording service hands out slots from 501 upward, so sound i must be asked for under
    // 501 + i. The same numbers are then expected in the row's fields.
    for (size_t i = 0; i < c.sounds.size(); ++i) {
        loads.push_back("load " + std::to_string(501 + i) + " " + c.sounds[i]);
        slots.push_back(int(501 + i));
    }
    // This is checked for silent kinds as well: their sounds list is empty, so a single load call
    // would fail the case.
    EXPECT_EQ(audio_.Calls("load "), loads);
    // Calling an empty std::function throws std::bad_function_call, hence the test before the
    // call.
    if (c.soundFields) {
        EXPECT_EQ(c.soundFields(), slots);
    }
}

const std::string kTiles = "vrkdata/master/tilesets/stone/";

// Most kinds queue in id order, but the tileset does not: a picture's id is its fixed place in the
// block of 28, while the queue has an order of its own. Both wall images (1 and 3) go before their
// masks (2 and 4), the pillar at 11 before the inner wall at 5, and the roof at 17 before the
// floor at 15. The roof, pitopen and floor_tw pictures have no mask, and floor.bmp is queued twice
// as a plain image, under 15 and 16.
INSTANTIATE_TEST_SUITE_P(
    Rows, GraphicsSetKinds,
    ::testing::Values(
        KindCase{"image",
                 [] { RegisterImageDef("master", "k", "interface", "SpellPanel", "Spell", 1); },
                 LoadImageDefs,
                 Pair("vrkdata/master/interface/SpellPanel.bmp", 1),
                 {},
                 nullptr},
        KindCase{"font",
                 [] { RegisterFontDef(1, "vrkdata/master/runes", "rune", 2); },
                 LoadFonts,
                 Join({Pair("vrkdata/master/runes/rune00.bmp", 1), Pair("vrkdata/master/runes/rune01.bmp", 3)}),
                 {},
                 nullptr},
        KindCase{"spell",
                 [] { RegisterSpellDef(0, "master", "Fireball", "spells/fireball", "SFIRBALL", 0); },
                 LoadSpellGraphics,
                 Join({Pair("vrkdata/master/spells/fireball/front1.bmp", 1),
                       Pair("vrkdata/master/spells/fireball/side1.bmp", 3)}),
                 {"vrkdata/master/spells/fireball/shoot1.wav", "vrkdata/master/spells/fireball/explosion1.wav"},
                 [] {
                     const VRKSpellDef* s = GetSpellDef(0);
                     // The spell takes two pairs, front at 1/2 and side at 3/4. This check runs
                     // inside the calling test, after the load, so a failure is reported for that
                     // case.
                     EXPECT_EQ(s->iSideMaskId, 4);
                     return std::vector<int>{s->xShootSound.iSoundId, s->xExplosionSound.iSoundId};
                 }},
        KindCase{"teleporter",
                 [] { RegisterTeleporterDef(0, "master", "Blue", "teleporters/Blue", "blue", 0); },
                 LoadTeleporters,
                 Pair("vrkdata/master/teleporters/Blue/front1.bmp", 1),
                 {},
                 nullptr},
        KindCase{"door",
                 [] { RegisterDoorDef(3, "master", "Wooden", "doors/Wooden", "wooden", 1); },
                 LoadDoors,
                 Pair("vrkdata/master/doors/Wooden/front.bmp", 1),
                 {"vrkdata/master/doors/Wooden/close.wav", "vrkdata/master/doors/Wooden/hit.wav",
                  "vrkdata/master/doors/Wooden/openup.wav", "vrkdata/master/doors/Wooden/step.wav"},
                 [] {
                     // The set comes first and the row number second; the creature getter further
                     // down takes them the other way round.
                     const VRKDoorDef* d = GetDoorDef(0, 3);
                     return std::vector<int>{d->iCloseSound, d->iHitSound, d->iOpenUpSound, d->iStepSound};
                 }},
        KindCase{"door decoration",
                 [] { RegisterDoorDecoDef(2, "master", "Grid", "SquareGrid", "grid", 0); },
                 LoadDoorDecorations,
                 Pair("vrkdata/master/doors/decorations/SquareGrid/front.bmp", 1),
                 {},
                 nullptr},
        KindCase{"tileset",
                 [] { RegisterTilesetDef(5, "master", "Stone", "tilesets/stone", 1); },
                 LoadTilesets,
                 std::vector<Picture>{{kTiles + "wall1.bmp", 1, false},
                                      {kTiles + "wall2.bmp", 3, false},
                                      {kTiles + "wall1.bmp", 2, true},
                                      {kTiles + "wall2.bmp", 4, true},
                                      {kTiles + "wallpillar1.bmp", 11, false},
                                      {kTiles + "wallpillar1.bmp", 12, true},
                                      {kTiles + "walldoor1.bmp", 13, false},
                                      {kTiles + "walldoor1.bmp", 14, true},
                                      {kTiles + "interwall1.bmp", 5, false},
                                      {kTiles + "interwall1.bmp", 6, true},
                                      {kTiles + "interdoor1.bmp", 7, false},
                                      {kTiles + "interdoor1.bmp", 8, true},
                                      {kTiles + "interdoorframe1.bmp", 9, false},
                                      {kTiles + "interdoorframe1.bmp", 10, true},
                                      {kTiles + "roof1.bmp", 17, false},
                                      {kTiles + "roof2.bmp", 18, false},
                                      {kTiles + "floor.bmp", 15, false},
                                      {kTiles + "floor.bmp", 16, false},
                                      {kTiles + "floorpit.bmp", 19, false},
                                      {kTiles + "floorpit.bmp", 20, true},
                                      {kTiles + "pitwall1.bmp", 21, false},
                                      {kTiles + "pitwall1.bmp", 22, true},
                                      {kTiles + "pitopen.bmp", 23, false},
                                      {kTiles + "floor_tw.bmp", 24, false},
                                      {kTiles + "StairsUpFront1.bmp", 25, false},
                                      {kTiles + "StairsUpFront1.bmp", 26, true},
                                      {kTiles + "StairsDownFront1.bmp", 27, false},
                                      {kTiles + "StairsDownFront1.bmp", 28, true}},
                 {},
                 nullptr},
        KindCase{"floor decoration",
                 [] { RegisterFloorDecoDef(7, "master", "Moss", "decorations/floors/Moss", 0); },
                 LoadFloorDecorations,
                 Pair("vrkdata/master/decorations/floors/Moss/Ground1.bmp", 1),
                 {},
                 nullptr},
        KindCase{"wall decoration",
                 [] { RegisterWallDecoDef(9, "master", "Hook", "decorations/walls/Hook", 1); },
                 LoadWallDecorations,
                 Join({Pair("vrkdata/master/decorations/walls/Hook/front1.bmp", 1),
                       Pair("vrkdata/master/decorations/walls/Hook/side1.bmp", 3),
                       Pair("vrkdata/master/decorations/walls/Hook/side1flat.bmp", 5)}),
                 {},
                 nullptr},
        KindCase{
            "item",
            [] { RegisterItemDef(5, 2, "master", "Torch", "torch", "Torch", 1); },
            LoadItems,
            Join({Pair("vrkdata/master/items/Torch/ground.bmp", 1), Pair("vrkdata/master/items/Torch/icon.bmp", 3)}),
            {"vrkdata/master/items/Torch/take.wav", "vrkdata/master/items/Torch/putdown.wav",
             "vrkdata/master/items/Torch/throw.wav", "vrkdata/master/items/Torch/attack1.wav",
             "vrkdata/master/items/Torch/knock.wav"},
            [] {
                const VRKItemDef* d = GetItemDef(5, 2);
                EXPECT_EQ(d->iIconMaskId, 4);
                // Entries 4 and 5 get no sound and stay 0, without using up a slot. The fifth
                // file, knock, therefore lands in entry 6 with slot 505.
                EXPECT_EQ(d->xSounds[4].iSoundId, 0);
                EXPECT_EQ(d->xSounds[5].iSoundId, 0);
                return std::vector<int>{d->xSounds[0].iSoundId, d->xSounds[1].iSoundId, d->xSounds[2].iSoundId,
                                        d->xSounds[3].iSoundId, d->xSounds[6].iSoundId};
            }},
        KindCase{"creature",
                 [] { RegisterCreatureDef(12, "skullkeep", "Mummy", "Mummy", "creatures", 1); },
                 LoadCreatures,
                 Join({Pair("vrkdata/skullkeep/creatures/Mummy/Front1.bmp", 1),
                       Pair("vrkdata/skullkeep/creatures/Mummy/Side1.bmp", 3),
                       Pair("vrkdata/skullkeep/creatures/Mummy/Back1.bmp", 5),
                       Pair("vrkdata/skullkeep/creatures/Mummy/Attack1.bmp", 7)}),
                 {"vrkdata/skullkeep/creatures/Mummy/move1.wav", "vrkdata/skullkeep/creatures/Mummy/attack1.wav",
                  "vrkdata/skullkeep/creatures/Mummy/growl1.wav", "vrkdata/skullkeep/creatures/Mummy/gethit1.wav"},
                 [] {
                     const VRKCreatureDef* d = GetCreatureDef(12, 1);
                     // Four pairs from base 1 fill ids 1 to 8, so the last entry is the mask of
                     // Attack1.
                     EXPECT_EQ(d->iTextureIds[7], 8);
                     return std::vector<int>{d->iMoveSound, d->iAttackSound, d->iGrowlSound, d->iGetHitSound};
                 }}));

TEST_F(GraphicsSet, AVoiceKeepsTheFirstAndLastSlotOfEachGroup) {
    const std::string dir = "vrkdata/master/voices/man1/";
    // Each group is searched for numbered files, and gaps are allowed: gethit3 is missing, yet
    // gethit4 is still found.
    for (const char* f : {"gethit1.wav", "gethit2.wav", "gethit4.wav", "warcry3.wav", "death9.wav"})
        dir_.Write(dir + f, "x");
    RegisterVoiceDef(0, "man1", "master", "man1", 1);
    RegisterVoiceDef(1, "man2", "master", "man2", 0);  // another pass
    qdltest::Capture([] { LoadVoices(1); });
    const VRKVoiceDef* v = GetVoiceDef(0);
    EXPECT_EQ(audio_.Calls("load "),
              (std::vector<std::string>{"load 501 " + dir + "gethit1.wav", "load 502 " + dir + "gethit2.wav",
                                        "load 503 " + dir + "gethit4.wav", "load 504 " + dir + "warcry3.wav"}));
    // Slots follow the files found, not their numbers. Files 1, 2 and 4 get 501, 502 and 503, so
    // the first and last slot bound the group without holes.
    EXPECT_EQ(v->xGetHit.iCount, 3);
    EXPECT_EQ(v->xGetHit.iFirstSound, 501);
    EXPECT_EQ(v->xGetHit.iLastSound, 503);
    EXPECT_EQ(v->xWarCry.iCount, 1);
    EXPECT_EQ(v->xWarCry.iFirstSound, 504);
    EXPECT_EQ(v->xDeath.iCount, 0) << "death9 lies past the eight numbers";
    // An empty group reads as count 0 with first slot -1, so the count has to be looked at before
    // a slot is used.
    EXPECT_EQ(v->xDeath.iFirstSound, -1);
    EXPECT_TRUE(v->bLoaded);
    EXPECT_FALSE(GetVoiceDef(1)->bLoaded);
    EXPECT_EQ(GetLastTextureId(), 0) << "voices take no texture ids";
}

// ------------------------------------------------------------ the passes

TEST_F(GraphicsSet, RowsOfAPassLoadInItsTurnAndPassIgnoringRowsInBoth) {
    // Pass 1 runs before pass 0. The spell takes 1 to 4 and the Early door 5/6; then the spell
    // loads again with 7 to 10 and the Late door takes 11/12. A row of pass 2 has no turn.
    RegisterDoorDef(0, "master", "Late", "doors/Late", "late", 0);
    RegisterDoorDef(1, "master", "Early", "doors/Early", "early", 1);
    RegisterDoorDef(2, "master", "Never", "doors/Never", "never", 2);
    RegisterSpellDef(0, "master", "Zo", "spells/zo", "SZO", 0);
    LoadAll();
    EXPECT_EQ(GetDoorDef(0, 1)->iFrontImageId, 5);
    EXPECT_EQ(GetDoorDef(0, 0)->iFrontImageId, 11);
    EXPECT_EQ(GetSpellDef(0)->iBaseTextureId, 7) << "second load of the spell, after pass 1's door";
    // One image and one mask in each of two loads.
    EXPECT_EQ(sink_.With("spells/zo/front1").size(), 4u);
    EXPECT_TRUE(sink_.With("Never").empty());
    EXPECT_FALSE(GetDoorDef(0, 2)->bLoaded);
    EXPECT_TRUE(GetDoorDef(0, 0)->bLoaded && GetDoorDef(0, 1)->bLoaded);
}

TEST_F(GraphicsSet, TheWholeLoadStartsWithTheFixedPicturesThenRunsBothPasses) {
    // The tables are empty here, so no row queues anything. LoadAllGraphics alone queues just the
    // pictures of rows, so the queued ids below come from what LoadGraphicsSet adds.
    out_ = qdltest::Capture([] { LoadGraphicsSet(); });
    std::vector<int> queued, now;
    // The conditional picks the vector to append to. The order inside each list is checked, but
    // not how queued and immediate pictures interleave.
    for (const Picture& p : sink_.pictures) (p.queued ? queued : now).push_back(p.id);
    EXPECT_EQ(queued, (std::vector<int>{50, 51, 52, 53, 54,   55,   56,   57,   58,   59,  60,
                                        64, 65, 66, 70, 2990, 2991, 2992, 2993, 2994, 2995}));
    EXPECT_EQ(now, (std::vector<int>{1,    3910, 3912, 3913, 3911, 3917, 3918, 3920, 3921, 3922, 3923,
                                     3924, 3925, 3926, 3927, 3928, 3929, 3930, 3919, 3914, 3915}));
    EXPECT_EQ(sink_.With("Orb10Red").back(), (Picture{"vrkdata/master/Particules/Orb10Red.bmp", 70, true}));
    // The cursor's mask is loaded first and has the lower id, the reverse of a row's pair, where
    // the image comes first and the mask is image + 1.
    EXPECT_EQ(sink_.With("HandCursor"),
              (std::vector<Picture>{{"vrkdata/master/interface/HandCursor.bmp", 3917, true, false},
                                    {"vrkdata/master/interface/HandCursor.bmp", 3918, false, false}}));
    EXPECT_EQ(sink_.With("Pointer").front().path, "vrkdata/master/interface/Pointer.bmp");
    EXPECT_TRUE(qdltest::InOrder(out_.out, qdltest::GraphicsSetHeadingsTwice()));
    // The order alone would let extra headings pass, so the number of lines is pinned too.
    EXPECT_EQ(qdltest::CountOf(out_.out, "Loading"), 28u);
    // The fixture cleared this name before the case, so the value was set by the load itself.
    EXPECT_STREQ(GetTilesetBaseName(), "stone");
}

TEST_F(GraphicsSet, TheBloodwychSetHasAPointerOfItsOwn) {
    VRKEngine engine;
    engine.SetDataSet(kVRKDataSetBloodwych);
    VRKClientInterface* client = VRKClientInterface::GetInstance();
    VRKEngine* before = client->GetEngine();
    // The loaders find the data set through the client's engine. It changes the folder of the
    // pointer picture, while the ids 3920 and 3921 stay the same.
    client->SetEngine(&engine);
    LoadAll();
    // The client outlives this local engine, so the former pointer has to go back before the case
    // ends or the client would keep the address of a destroyed object.
    client->SetEngine(before);
    EXPECT_EQ(sink_.With("Pointer"),
              (std::vector<Picture>{{"vrkdata/bloodwych/interface/Pointer.bmp", 3920, true, false},
                                    {"vrkdata/bloodwych/interface/Pointer.bmp", 3921, false, false}}));
}

// The engine's threads read the rows' sound ids: the rows are written while
// the world mutex is held.
TEST_F(GraphicsSet, RowsAreWrittenUnderTheWorldMutex) {
    VRKEngine engine;
    VRKClientInterface* client = VRKClientInterface::GetInstance();
    VRKEngine* before = client->GetEngine();
    client->SetEngine(&engine);
    RegisterDoorDef(0, "master", "Wooden", "doors/Wooden", "wooden", 1);
    // Constructing the probe makes it the current sink in place of the fixture's sink_, and its
    // destructor puts sink_ back. The two are nested, so they must be undone in reverse order,
    // which the scopes ensure.
    struct Probe : gsfix::RecordingSink {
        VRKEngine* engine = nullptr;
        std::vector<bool> heldByLoader;
        bool Queue(const char* path, int id, bool mask) override {
            bool free = false;
            // The lock is tried from a second thread because the loader's own thread cannot tell:
            // try_lock on a plain mutex already held by the caller is undefined, and on a
            // recursive one it would succeed.
            std::thread other([&] {
                free = engine->WorldMutex().try_lock();
                // If the lock was free, the thread that took it must release it, or the loader and
                // the last check of the case would find it held.
                if (free) engine->WorldMutex().unlock();
            });
            // Joining first makes the other thread's write to free visible here and ends its use
            // of this frame's variables.
            other.join();
            heldByLoader.push_back(!free);
            return RecordingSink::Queue(path, id, mask);
        }
    } probe;
    // Queue follows this pointer, so it has to be set before the load begins.
    probe.engine = &engine;
    LoadAll();
    client->SetEngine(before);
    // One door gives two calls, image and mask, and the mutex must be held in both.
    EXPECT_EQ(probe.heldByLoader, std::vector<bool>(2, true));
    EXPECT_TRUE(engine.WorldMutex().try_lock()) << "released after the load";
    engine.WorldMutex().unlock();
}

// ----------------------------------------------------------------- mends

TEST_F(GraphicsSet, RowsWhoseIdsWouldPass8191AreRefusedAndNamedOnce) {
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 1);
    RegisterTilesetDef(1, "master", "Sewer", "tilesets/sewer", 1);
    RegisterFontDef(0, "vrkdata/master/font/large", "char", 41);
    RegisterImageDef("master", "k", "interface", "Small", "Small", 1);
    // Six ids are left, 8186 to 8191. The image takes 8186/8187; the font would then need 82 ids
    // and each tileset 28, so they are refused, and the second pass still fits the image at
    // 8188/8189.
    SetLastTextureId(8185);
    LoadAll();
    EXPECT_EQ(GetImageDef(0)->iImageId, 8188) << "the image row still fits, in both passes";
    // A refused row does not move the counter, which is why the smaller row behind it can still
    // load.
    EXPECT_EQ(GetLastTextureId(), 8189);
    EXPECT_FALSE(GetTilesetDef(0, 0)->bLoaded);
    EXPECT_EQ(GetTilesetDef(0, 1)->iBaseTextureId, 0);
    EXPECT_FALSE(GetFontDef(0)->bLoaded);
    EXPECT_EQ(GetFontDef(0)->iGlyphImageIds[0], 0) << "no glyph of a refused font gets an id";
    // Queued() leaves out the pictures that the whole load passes to LoadNow.
    EXPECT_EQ(sink_.Queued(), Join({Pair("vrkdata/master/interface/Small.bmp", 8186),
                                    Pair("vrkdata/master/interface/Small.bmp", 8188)}));
    // Three rows are refused but just the first is described: one line for font row 0, then a
    // total for the two tilesets.
    EXPECT_EQ(qdltest::CountOf(out_.err, "past 8191; not loaded"), 1u) << out_.err;
    EXPECT_NE(out_.err.find("font row 0 needs texture ids up to"), std::string::npos) << out_.err;
    EXPECT_NE(out_.err.find("2 more rows not loaded"), std::string::npos) << out_.err;
}

TEST_F(GraphicsSet, APathTooLongIsRefusedWithALine) {
    // The folder alone already has kVRKGraphicsPathMax characters, so a path built from it is too
    // long whatever is added.
    const std::string folder(kVRKGraphicsPathMax, 'f');
    RegisterWallDecoDef(0, "master", "Long", folder.c_str(), 1);
    RegisterWallDecoDef(1, "master", "Hook", "decorations/walls/Hook", 1);
    out_ = qdltest::Capture([] { LoadWallDecorations(1); });
    // This refusal goes to the standard output, whereas the one about ids past 8191 goes to the
    // error stream.
    EXPECT_NE(out_.out.find("path longer than 511 characters not loaded: vrkdata/master/ffff"), std::string::npos)
        << out_.out;
    EXPECT_FALSE(GetWallDecoDef(0, 0)->bLoaded);
    EXPECT_EQ(GetWallDecoDef(0, 1)->iBaseTextureId, 1) << "the refused row took no ids";
    // Three pairs, front1, side1 and side1flat, come from the Hook row and none from the refused
    // one.
    EXPECT_EQ(sink_.pictures.size(), 6u);
    for (const Picture& p : sink_.pictures) EXPECT_LT(p.path.size(), size_t(kVRKGraphicsPathMax));
}

TEST_F(GraphicsSet, ASingleImageTakesTheNextFreeId) {
    UseFixedReservedTextureIds();
    // The next id would be 50, which is reserved, so the image gets 71. It has no mask and the
    // counter moves by one id.
    SetLastTextureId(49);
    int id = 0;
    qdltest::Capture([&] { id = LoadSingleImage("test/eye3.bmp"); });
    EXPECT_EQ(id, 71);
    EXPECT_EQ(GetLastTextureId(), 71);
    EXPECT_EQ(sink_.pictures, (std::vector<Picture>{{"vrkdata/test/eye3.bmp", 71, false}}));
    EXPECT_EQ(LoadSingleImage(nullptr), -1);
}

}  // namespace
