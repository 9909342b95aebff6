// Creatures drawn on the recording GL back end: the picture by facing and
// attack, the places of a group, and the Bloodwych figures.
#include "engine/render/vrk_creature_sprites.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/render/vrk_sprites.h"
#include "sprite_fixture.h"
#include "world/engine_fixture.h"

namespace {

using spritefix::Pass;
using spritefix::SpriteTest;

// Creature row 6 of set 0: front 900/901, side 902/903, back 904/905,
// attack 906/907, each picture 64 x 128 (0.25 x 0.5).
class CreatureSprite : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        RegisterCreatureDef(6, "master", "Mummy", "Mummy", "creatures", 0);
        for (int k = 0; k < 8; ++k) {
            GetCreatureDef(6, 0)->iTextureIds[k] = 900 + k;
            if (k % 2 == 0) Size(900 + k, 64, 128);
        }
        creature_.iCreatureType = 6;
        creature_.iObjectType = kVRKTypeCreature;
    }
    GLuint ImageDrawn() {
        gl_.Clear();
        EXPECT_TRUE(DrawCreature(&creature_, &viewer_, 3, 3, 1, 1, 1));
        auto p = Drawn();
        EXPECT_EQ(p.size(), 2u);
        return p.size() == 2 ? p[1].texture : 0;
    }
    VRKCreature creature_;
};

// rel = (viewer facing - creature direction) mod 4: 2 front, 0 back, 1 and
// 3 side, for every facing.
TEST_F(CreatureSprite, PictureFollowsHowItFacesTheViewer) {
    for (int facing = 0; facing < 4; ++facing)
        for (int direction = 0; direction < 4; ++direction) {
            SCOPED_TRACE(testing::Message() << "facing " << facing << " direction " << direction);
            Face(facing);
            creature_.iDirection = direction;
            const int rel = (facing - direction + 4) % 4;
            const GLuint expected = rel == 2 ? 900 : rel == 0 ? 904 : 902;
            EXPECT_EQ(ImageDrawn(), expected);
            EXPECT_EQ(Drawn()[0].texture, expected + 1);
        }
}

TEST_F(CreatureSprite, AttackPictureFromEverySideUnlessSinglePicture) {
    creature_.bAttacking = 1;
    for (int direction = 0; direction < 4; ++direction) {
        creature_.iDirection = direction;
        EXPECT_EQ(ImageDrawn(), 906u) << direction;
    }
    GetCreatureDef(6, 0)->iCleared = 1;  // the single-picture flag
    for (int direction = 0; direction < 4; ++direction) {
        creature_.iDirection = direction;
        EXPECT_EQ(ImageDrawn(), 900u) << direction;
    }
    creature_.bAttacking = 0;
    creature_.iDirection = 0;  // its back to a viewer facing north
    EXPECT_EQ(ImageDrawn(), 900u);
}

TEST_F(CreatureSprite, SizeFromThePictureElseEightOver256) {
    creature_.iDirection = 2;
    ImageDrawn();
    EXPECT_NEAR(Drawn()[1].Width(), 0.25, 1e-6);
    EXPECT_NEAR(Drawn()[1].Height(), 1.0, 1e-6);

    // No picture, a zero width, a negative id, an id past the table and a
    // type without a row all draw texture 0 at 8 / 256 or stay in range.
    int* ids = GetCreatureDef(6, 0)->iTextureIds;
    ids[0] = 0;
    EXPECT_EQ(ImageDrawn(), 0u);
    EXPECT_NEAR(Drawn()[1].Width(), 8.0 / 256, 1e-6);
    ids[0] = 950;  // nothing loaded there
    EXPECT_EQ(ImageDrawn(), 950u);
    EXPECT_NEAR(Drawn()[1].Width(), 8.0 / 256, 1e-6);
    ids[0] = -40;
    EXPECT_EQ(ImageDrawn(), 0u);
    ids[0] = 20000;
    EXPECT_EQ(ImageDrawn(), 8191u);
    creature_.iCreatureType = -3;
    EXPECT_EQ(ImageDrawn(), 0u);
    EXPECT_NEAR(Drawn()[1].Width(), 8.0 / 256, 1e-6);
    creature_.iCreatureType = 500;
    EXPECT_EQ(ImageDrawn(), 0u);
}

TEST_F(CreatureSprite, LitByItsTileAndCounted) {
    Light(3, 3, 0.4f, 0.4f, 0.4f);
    creature_.iDirection = 2;
    const int before = VRK_GetPrimitiveCount();
    ImageDrawn();
    EXPECT_EQ(VRK_GetPrimitiveCount(), before + 1);
    EXPECT_NEAR(Drawn()[1].colour[0], 0.1f, 1e-6);
    EXPECT_EQ(Drawn()[0].colour, (std::array<float, 4>{1, 1, 1, 1}));
    VRKItem notACreature;
    EXPECT_FALSE(DrawCreature(&notACreature, &viewer_, 3, 3, 1, 1, 1));
    EXPECT_FALSE(DrawCreature(nullptr, &viewer_, 3, 3, 1, 1, 1));
}

// ------------------------------------------------------------- placement

// Every cell for every facing: lateral +-0.25 by the cell's side along the
// billboard's axis (east for facings 0 and 2, north for 1 and 3); in a
// group of 4 the two cells nearer the viewer stand 3.75 nearer.
TEST(CreaturePlaces, TableBySizeCellAndFacing) {
    const bool east[4] = {true, true, false, false}, north[4] = {true, false, false, true};
    const std::set<int> nearCells[4] = {{1, 2}, {2, 3}, {0, 3}, {0, 1}};  // by facing
    for (int size : {1, 2, 4})
        for (int facing = 0; facing < 4; ++facing)
            for (int cell = 0; cell < 4; ++cell) {
                SCOPED_TRACE(testing::Message() << size << " " << facing << " " << cell);
                const VRKCreaturePlace p = VRK_CreaturePlace(size, cell, facing);
                const bool positive = facing % 2 == 0 ? east[cell] : north[cell];
                EXPECT_EQ(p.fLateral, positive ? 0.25f : -0.25f);
                EXPECT_EQ(p.fDepth, size == 4 && nearCells[facing].count(cell) ? 3.75f : 0.0f);
            }
    EXPECT_EQ(VRK_CreaturePlace(3, 1, 0).fDepth, 3.75f);   // three count as four
    EXPECT_EQ(VRK_CreaturePlace(9, -3, 4).fDepth, 3.75f);  // bounded: 4, cell 1, facing 0
    EXPECT_EQ(VRK_CreaturePlace(0, 1, 0).fDepth, 0.0f);
}

class CreatureGroup : public CreatureSprite {
protected:
    vrkfix::TwoMapWorld world_;
    std::vector<VRKCreature*> Spawn(int count, int cell) {
        std::vector<VRKCreature*> group;
        for (int i = 0; i < count; ++i) {
            auto* c = new VRKCreature();
            c->iObjectType = kVRKTypeCreature;
            c->iCreatureType = 6;
            c->iDirection = 2;
            c->iCellIndex = cell;
            c->iMap = 0;
            c->SetPosition({3, 3, 0});
            world_.engine.AddObject(c, 0, 3, 3);
            group.push_back(c);
        }
        return group;
    }
    // Where each member's image pass stands (lateral, depth) in eye space.
    std::set<std::pair<double, double>> Places(const std::vector<VRKCreature*>& group) {
        std::set<std::pair<double, double>> places;
        for (VRKCreature* c : group) {
            gl_.Clear();
            DrawCreature(c, &viewer_, 3, 3, 1, 1, 1);
            const Pass image = Drawn()[1];
            places.insert({image.CentreX(), image.minY});
        }
        return places;
    }
};

// Members standing in one cell still take distinct places: side by side
// for two, side by side and front to back for four.
TEST_F(CreatureGroup, MembersNeverShareAPlace) {
    for (int facing : {0, 2}) {
        Face(facing);
        std::vector<VRKCreature*> pair = Spawn(2, 1);
        auto places = Places(pair);
        EXPECT_EQ(places.size(), 2u) << facing;
        for (const auto& p : places) EXPECT_EQ(p.second, 0.0);
        for (VRKCreature* c : Spawn(2, 1)) pair.push_back(c);
        places = Places(pair);
        EXPECT_EQ(places.size(), 4u) << facing;
        std::set<double> xs, ys;
        for (const auto& p : places) xs.insert(p.first), ys.insert(p.second);
        EXPECT_EQ(xs, (std::set<double>{-2.0, 2.0}));
        EXPECT_EQ(ys, (std::set<double>{0.0, facing == 0 ? -3.75 : 3.75}));
        for (VRKCreature* c : pair) world_.engine.DestroyObject(c);
    }
}

TEST_F(CreatureGroup, ALoneCreatureStandsAtDepthZeroBesideTheCentre) {
    VRKCreature* lone = Spawn(1, 0)[0];
    EXPECT_EQ(VRK_CreatureGroupSlot(lone, 0).iGroupSize, 1);
    auto places = Places({lone});
    EXPECT_EQ(*places.begin(), (std::pair<double, double>{2.0, 0.0}));  // north-east: east
    lone->iCellIndex = 3;
    places = Places({lone});
    EXPECT_EQ(*places.begin(), (std::pair<double, double>{-2.0, 0.0}));
}

// The slots the view takes from one walk of a tile's list are those each
// creature's own walk gives, over a table of tile contents: groups of 1 to
// 6, locked members, creatures of another map in the list, one whose
// position names another tile, an item among them. The expected slots are
// for facing 0; every facing must agree between the two ways.
TEST_F(CreatureGroup, SlotsFromOneWalkOfTheTileEqualEachCreaturesOwn) {
    enum Kind { kMember, kLocked, kOtherMap, kElsewhere };
    struct Member {
        int cell;
        Kind kind;
        VRKCreatureGroupSlot slot;  // facing 0
    };
    const std::vector<std::vector<Member>> tiles = {
        {{2, kMember, {1, 2}}},
        {{1, kMember, {2, 1}}, {1, kMember, {2, 2}}},
        {{0, kMember, {4, 0}}, {0, kMember, {4, 1}}, {0, kMember, {4, 2}}},
        {{3, kMember, {4, 3}}, {1, kMember, {4, 1}}, {3, kMember, {4, 0}}, {1, kMember, {4, 2}}},
        {{3, kMember, {4, 3}},
         {3, kMember, {4, 0}},
         {3, kMember, {4, 1}},
         {3, kMember, {4, 2}},
         {3, kMember, {4, 3}},
         {1, kMember, {4, 1}}},
        {{2, kLocked, {1, 2}}, {2, kMember, {2, 2}}, {2, kMember, {2, 0}}},
        {{0, kOtherMap, {1, 0}}, {0, kMember, {1, 0}}},
        // Still a member of the list's group, though its own slot is a lone one.
        {{1, kMember, {4, 1}}, {1, kElsewhere, {1, 1}}, {1, kMember, {4, 3}}},
    };
    for (size_t t = 0; t < tiles.size(); ++t) {
        // A fresh tile each: the members stand in the list in the order given.
        const int x = 1 + int(t) % 6, y = 1 + int(t) / 6;
        auto* item = new VRKItem();
        item->iObjectType = kVRKTypeWeapon;
        world_.engine.AddObject(item, 0, x, y);
        std::vector<VRKCreature*> group;
        for (const Member& m : tiles[t]) {
            auto* c = new VRKCreature();
            c->iObjectType = kVRKTypeCreature;
            c->iCreatureType = 6;
            c->iCellIndex = m.cell;
            c->SetPosition({float(x), float(y), 0});
            world_.engine.AddObject(c, 0, x, y);
            if (m.kind == kLocked) c->Lock();
            if (m.kind == kOtherMap) c->iMap = 1;
            if (m.kind == kElsewhere) c->f3Position.y = float(y + 1);  // the list is not its own
            group.push_back(c);
        }
        for (size_t i = 0; i < group.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "tile " << t << " member " << i);
            const VRKCreatureGroupSlot own = VRK_CreatureGroupSlot(group[i], 0);
            EXPECT_EQ(own.iGroupSize, tiles[t][i].slot.iGroupSize);
            EXPECT_EQ(own.iCell, tiles[t][i].slot.iCell);
        }
        // Forward and backward: the table is built at whichever member comes
        // first; one scope over every facing, as the table must follow it.
        // Told the tile's list (as the tile walk tells it), a scope finds the
        // same slots, for the members standing elsewhere or on another map too.
        for (int pass = 0; pass < 3; ++pass) {
            const bool backward = pass == 1;
            VRKCreatureSlotScope scope;
            if (pass == 2) scope.Know(&world_.engine, world_.engine.GetTileList(0, x, y), 0, x, y);
            for (int facing = 0; facing < 4; ++facing)
                for (size_t k = 0; k < group.size(); ++k) {
                    const size_t i = backward ? group.size() - 1 - k : k;
                    SCOPED_TRACE(testing::Message() << "tile " << t << " member " << i << " facing " << facing);
                    const VRKCreatureGroupSlot own = VRK_CreatureGroupSlot(group[i], facing);
                    const VRKCreatureGroupSlot shared = scope.SlotOf(group[i], facing);
                    EXPECT_EQ(shared.iGroupSize, own.iGroupSize);
                    EXPECT_EQ(shared.iCell, own.iCell);
                }
        }
        for (int facing = 0; facing < 4; ++facing) {
            // DrawCreature inside a scope draws what it draws without one.
            Face(facing);
            for (VRKCreature* c : group) {
                gl_.Clear();
                DrawCreature(c, &viewer_, x, y, 1, 1, 1);
                const auto alone = Drawn();
                gl_.Clear();
                {
                    VRKCreatureSlotScope scope;
                    DrawCreature(c, &viewer_, x, y, 1, 1, 1);
                }
                const auto shared = Drawn();
                ASSERT_EQ(shared.size(), alone.size());
                for (size_t p = 0; p < alone.size(); ++p) {
                    EXPECT_EQ(shared[p].texture, alone[p].texture);
                    EXPECT_EQ(shared[p].minX, alone[p].minX);
                    EXPECT_EQ(shared[p].minY, alone[p].minY);
                    EXPECT_EQ(shared[p].maxX, alone[p].maxX);
                }
            }
        }
        for (VRKCreature* c : group) {
            c->iMap = 0;
            c->f3Position.y = float(y);
            world_.engine.DestroyObject(c);
        }
        world_.engine.DestroyObject(item);
    }
}

// ------------------------------------------------------------- Bloodwych

class BloodwychCreature : public CreatureSprite {
protected:
    VRKEngine engine_;
    void SetUp() override {
        CreatureSprite::SetUp();
        // Figure rows: 0 Human, 1 Elf; piece k of row r: 2000 + 100 r + 10 k.
        const char* folders[2] = {"parts/Human", "parts/Elf"};
        for (int r = 0; r < 2; ++r) {
            RegisterPartDecoDef(r, "bloodwych", "Figure", folders[r], 1);
            for (int k = 0; k < 10; ++k) {
                GetPartDecoDef(0, r)->iPieceImageIds[k] = 2000 + 100 * r + 10 * k;
                GetPartDecoDef(0, r)->iPieceMaskIds[k] = 2001 + 100 * r + 10 * k;
            }
        }
        RegisterChampionDef(2, "bloodwych", "Eleanor", "portrait", "champions", 0);
        GetChampionDef(2)->iTextureIds[4] = 2500;
        GetChampionDef(2)->iTextureIds[5] = 2501;
        for (int x : {3, 4})
            for (int y : {3, 4}) Light(x, y, 1, 1, 1);
        engine_.SetDataSet(5);
        viewer_.xEngine = &engine_;
        creature_.iCreatureType = 4;
        creature_.iDirection = 2;
    }
    void TearDown() override {
        viewer_.xEngine = nullptr;
        CreatureSprite::TearDown();
    }
    void Appearance(const char* gender, const char* model, const char* skin, const char* legs, const char* legsColour,
                    const char* feet, const char* feetColour, const char* torso, const char* torsoColour,
                    const char* head, const char* headColour) {
        SetCreatureTabInfoBase(4, gender, model, skin);
        SetCreatureTabInfoLegs(4, legs, legsColour);
        SetCreatureTabInfoFeet(4, feet, feetColour);
        SetCreatureTabInfoTorso(4, torso, torsoColour);
        SetCreatureTabInfoHead(4, head, headColour);
    }
    // The image textures drawn, in order.
    std::vector<GLuint> Images() {
        gl_.Clear();
        EXPECT_TRUE(DrawCreature(&creature_, &viewer_, 3, 3, 1, 1, 1));
        std::vector<GLuint> images;
        for (const Pass& p : Drawn())
            if (!p.mask) images.push_back(p.texture);
        return images;
    }
};

TEST_F(BloodwychCreature, LayersFromTheAppearanceRowBodyFirst) {
    Appearance("M", "Human", "Tan", "Pants", "Blue", "Boots", "Brown", "ChainMail", "Grey", "Elf", "Green");
    // body 1, pants 3, boots 5, torso 4 of the Human row; the Elf row's head.
    EXPECT_EQ(Images(), (std::vector<GLuint>{2010, 2030, 2050, 2040, 2120}));
    auto passes = Drawn();
    ASSERT_EQ(passes.size(), 10u);
    EXPECT_EQ(passes[0].texture, 2011u);  // each layer masked first
    // The colour word tints the layer: blue pants have little red.
    EXPECT_LT(passes[3].colour[0], passes[3].colour[2]);

    Appearance("F", "Human", "Tan", "Nude", "Tan", "Boots", "Tan", "Sleeve", "Red", "Hood", "Eleanor");
    EXPECT_EQ(Images(), (std::vector<GLuint>{2010, 2060, 2050, 2090, 2500}));
}

// A word no rule accepts leaves out its layer alone.
TEST_F(BloodwychCreature, UnknownWordsLeaveOnlyTheirLayerOut) {
    struct Case {
        const char* what;
        std::vector<const char*> words;  // legs, legs colour, feet colour, torso
        std::vector<GLuint> images;
    };
    const std::vector<Case> cases = {
        {"legs colour", {"Pants", "Purple", "Brown", "ChainMail"}, {2010, 2050, 2040, 2020}},
        {"legs kind", {"Trousers", "Blue", "Brown", "ChainMail"}, {2010, 2050, 2040, 2020}},
        {"feet colour", {"Pants", "Blue", "Mauve", "ChainMail"}, {2010, 2030, 2040, 2020}},
        {"torso kind", {"Pants", "Blue", "Brown", "Robe"}, {2010, 2030, 2050, 2020}},
        {"male chain leather", {"ChainLeather", "Red", "Brown", "ChainMail"}, {2010, 2050, 2040, 2020}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Appearance("M", "Human", "Tan", c.words[0], c.words[1], "Boots", c.words[2], c.words[3], "Grey", "Human",
                   "Brown");
        EXPECT_EQ(Images(), c.images);
    }
    Appearance("F", "Human", "Tan", "ChainLeather", "Yellow", "Boots", "Tan", "Corset", "Grey", "Human", "Brown");
    EXPECT_EQ(Images(), (std::vector<GLuint>{2010, 2030, 2050, 2040, 2020}));
    // No figure row at all: nothing drawn, nothing broken.
    Appearance("M", "Behemoth", "Tan", "Pants", "Blue", "Boots", "Brown", "ChainMail", "Grey", "Mask", "Brown");
    ResetPartDecoDefs();
    EXPECT_TRUE(Images().empty());
}

}  // namespace
