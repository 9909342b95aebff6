// A thousand recorded frames of sprites with random fields (kinds, numbers,
// ids, sizes, directions, cells; out of range as well), classic and
// Bloodwych: meant for the sanitizer build, which reports any read outside
// a table.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/vrk_creature_sprites.h"
#include "engine/render/vrk_sprites.h"
#include "sprite_fixture.h"
#include "world/engine_fixture.h"

namespace {

using spritefix::SpriteTest;

// Adds the random draws to the sprite fixture. Every value comes from the one generator, so a new
// or removed draw shifts all the later ones and changes the frames that follow.
class RandomSprites : public SpriteTest {
protected:
    // The seed is fixed so that a frame that fails comes up again on the next run of the same
    // build.
    std::mt19937 rng_{20261231};
    int Any(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float AnyF(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // One draw in four ranges far to both sides of zero; the other three stay within -2 to 8300,
    // so that small negative ids turn up as well.
    int AnyId() { return Any(0, 3) == 0 ? Any(-50000, 50000) : Any(-2, 8300); }
};

// The definition tables are filled once and stay as they are through all frames; only the data
// set, the viewer's rotation and the objects change from frame to frame.
TEST_F(RandomSprites, AThousandFramesKeepEveryTableAndTheMatrixStack) {
    vrkfix::TwoMapWorld world;
    VRKEngine& engine = world.engine;
    viewer_.xEngine = &engine;
    // Rows with random ids in every table the sprites read.
    const char* folders[] = {"parts/Human", "parts/Elf", "parts/Orc", "parts/Wall"};
    // Eight rows share four folders, so each folder serves two rows: r = 5 gives 5 % 4 = 1,
    // "parts/Elf".
    for (int r = 0; r < 8; ++r) {
        RegisterPartDecoDef(r, "bloodwych", "Part", folders[r % 4], 1);
        VRKPartDecoDef* row = GetPartDecoDef(0, r);
        row->iFirstImageId = AnyId(), row->iFirstMaskId = AnyId();
        for (int k = 0; k < 10; ++k) row->iPieceImageIds[k] = AnyId(), row->iPieceMaskIds[k] = AnyId();
    }
    for (int n = 0; n < 20; ++n) {
        RegisterCreatureDef(n, "master", "C", "C", "creatures", 0);
        for (int& id : GetCreatureDef(n, 0)->iTextureIds) id = AnyId();
        GetCreatureDef(n, 0)->iCleared = Any(0, 1);
        SetCreatureTabInfoBase(n, Any(0, 2) ? "M" : "F", "Human", Any(0, 1) ? "Tan" : "Plaid");
        SetCreatureTabInfoLegs(n, Any(0, 1) ? "Pants" : "ChainLeather", Any(0, 1) ? "Red" : "Blue");
        SetCreatureTabInfoFeet(n, "Boots", "Brown");
        SetCreatureTabInfoTorso(n, Any(0, 1) ? "Sleeve" : "Robe", "Grey");
        SetCreatureTabInfoHead(n, Any(0, 1) ? "Elf" : "Hood", Any(0, 1) ? "Blodwyn" : "Green");
        // Spreads the rows over the types 5 to 10, each n under one type only: n = 7 lands in type
        // 6, subtype 7. The two lookups below must use the same pair.
        RegisterItemDef(5 + n % 6, n, "master", "I", "i", "I", 1);
        GetItemDef(5 + n % 6, n)->iGroundImageId = AnyId();
        GetItemDef(5 + n % 6, n)->iGroundMaskId = AnyId();
        RegisterWallDecoDef(n, "master", "W", "w", 1);
        for (int& id : GetWallDecoDef(0, n)->iTextureIds) id = AnyId();
        RegisterFloorDecoDef(n, "master", "F", "f", 1);
        GetFloorDecoDef(n)->iGroundImageId = AnyId();
        RegisterSpellDef(n, "master", "S", "s", n % 2 ? "SFIRBALL" : "SZO", 1);
        GetSpellDef(n)->iFrontImageId = AnyId();
    }
    // Ids may repeat, and sizes of 0 are in the range.
    for (int i = 0; i < 200; ++i) Size(AnyId(), Any(0, 2000), Any(0, 2000));

    for (int frame = 0; frame < 1000; ++frame) {
        // Empties the recorder so that the quad count below covers this frame alone.
        gl_.Clear();
        engine.SetDataSet(frame % 2 ? 5 : -1);
        viewer_.f3HeadRotation.z = AnyF(-400, 800);
        // One tile for the whole frame, partly negative; only the explosions take a position of
        // their own instead.
        const int x = Any(-3, 300), y = Any(-3, 300);
        // Holds what this frame must delete. Creatures stay out of it, because they are handed to
        // the engine.
        std::vector<VRKObject*> objects;
        for (int k = 0; k < 8; ++k) {
            // The values 4 and 5 both fall to the default case, so creatures are drawn twice as
            // often as any other kind.
            switch (Any(0, 5)) {
                case 0: {
                    auto* item = new VRKItem();
                    item->iObjectType = Any(-5, 30);
                    item->iDMNativeSubType = Any(-10, 300);
                    item->bItemFlagA = uint8_t(Any(0, 1));
                    item->bItemFlagB = uint8_t(Any(0, 1));
                    item->iDirection = Any(-9, 9);
                    DrawItemSprite(item, &viewer_, x, y, 1, 1, 1);
                    objects.push_back(item);
                    break;
                }
                case 1: {
                    auto* missile = new VRKMissile();
                    // Half of the missiles keep the name they were built with. "SFIRBALL" matches
                    // the spell rows with odd n; "SNONE" matches no row registered above.
                    if (Any(0, 1)) missile->SetSpellName(Any(0, 1) ? "SFIRBALL" : "SNONE");
                    DrawMissileSprite(missile, &viewer_, x, y, 1, 1, 1);
                    objects.push_back(missile);
                    break;
                }
                case 2: {
                    auto* e = new VRKExplosion();
                    e->fSize = AnyF(-3, 5);
                    e->bFlickerA = uint8_t(Any(0, 255));
                    e->SetPosition({AnyF(-5, 300), AnyF(-5, 300), 0});
                    DrawExplosionSprite(e, &viewer_);
                    objects.push_back(e);
                    break;
                }
                case 3: {
                    auto* d = new VRKDecoration();
                    d->iObjectType = Any(0, 1) ? kVRKTypeWallElement : kVRKTypeFloorElement;
                    d->iGraphicsNumber = Any(-300, 300);
                    d->iFacing = Any(-9, 9);
                    // The kind is random, but it must pick the matching draw function; only the
                    // number and the facing go out of range.
                    if (d->iObjectType == kVRKTypeWallElement)
                        DrawWallDecoration(d, &viewer_, x, y, 1, 1, 1);
                    else
                        DrawFloorDecoration(d, &viewer_, x, y, 1, 1, 1);
                    objects.push_back(d);
                    break;
                }
                default: {
                    // Creatures on a tile of the engine, several per tile.
                    auto* c = new VRKCreature();
                    c->iObjectType = kVRKTypeCreature;
                    c->iCreatureType = Any(-20, 200);
                    c->iDefSet = Any(-2, 4);
                    c->iDirection = Any(-9, 9);
                    c->iCellIndex = Any(-9, 9);
                    c->bAttacking = uint8_t(Any(0, 1));
                    c->iMap = 0;
                    // Whole numbers, so the casts below give the same tile back. The loop never
                    // takes creatures off again, so the twelve tiles fill up as the frames go by.
                    c->SetPosition({float(Any(1, 4)), float(Any(1, 3)), 0});
                    engine.AddObject(c, 0, int(c->f3Position.x), int(c->f3Position.y));
                    DrawCreature(c, &viewer_, x, y, 1, 1, 1);
                    break;
                }
            }
        }
        // Every sprite drawn is a mask and an image pass; nothing is left
        // translated.
        EXPECT_EQ(gl_.Quads().size() % 2, 0u) << frame;
        // Stops at the first frame that fails, since a leftover translation would carry over into
        // the frames after it.
        ASSERT_TRUE(ModelViewIsIdentity()) << frame;
        for (VRKObject* o : objects) delete o;
    }
    // The viewer belongs to the fixture and outlives the local world, so its pointer is cleared
    // before the engine goes.
    viewer_.xEngine = nullptr;
}

}  // namespace
