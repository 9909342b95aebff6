// The sprite routines installed in the 3D view's hooks, reached through the
// tile drawer on the recorder: the drawer's placement and the sprites' own
// offsets add up (the model-view starts as the identity, so eye space is
// world space).
#include <gtest/gtest.h>

#include "engine/render/vrk_creature_sprites.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_view.h"
#include "sprite_fixture.h"
#include "support/render/view_world.h"

namespace {

using spritefix::Pass;
using spritefix::SpriteTest;

class SpriteHooks : public SpriteTest {
protected:
    viewworld::OpenLevel level_{7, 7};
    VRKMap* map_ = nullptr;
    void SetUp() override {
        SpriteTest::SetUp();
        VRK_InstallSpriteHooks();
        map_ = level_.engine.GetMap(0);
        VRK_SetDrawnMap(map_);
        level_.View(4, 6, 0.0f);
    }
    void TearDown() override {
        VRK_SpriteHooks() = VRKSpriteHooks{};
        SpriteTest::TearDown();
    }
    // The image passes drawn with the texture.
    std::vector<Pass> Images(GLuint texture) {
        std::vector<Pass> out;
        for (const Pass& p : Drawn())
            if (p.texture == texture && !p.mask) out.push_back(p);
        return out;
    }
};

TEST_F(SpriteHooks, NicheItemOnAWallTileSitsInItsFaceTowardTheViewer) {
    map_->SetFromTileByte(4, 3, 0);  // a wall block
    Size(58, 256, 256);
    auto* potion = new VRKItem();
    potion->iObjectType = kVRKTypePotion;
    potion->bItemFlagA = 1;
    potion->iDirection = 2;       // its south face
    potion->iDMSidePosition = 1;  // not looked at in a wall
    level_.Place(potion, 4, 3);
    DrawTile(map_, level_.viewer, 4, 3, 0, 0, kVRKSquareWall, 0, true);
    auto images = Images(58);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].CentreX(), 4 * 8, 1e-4);
    EXPECT_NEAR(images[0].minY, -3 * 8 - 4.8, 1e-4);
    EXPECT_NEAR(images[0].minZ, 0.35 * 8, 1e-4);
    EXPECT_TRUE(ModelViewIsIdentity());
}

TEST_F(SpriteHooks, CreatureAndOtherPartyStandWhereTheirTileAndPlaceSay) {
    RegisterCreatureDef(6, "master", "Mummy", "Mummy", "creatures", 0);
    GetCreatureDef(6, 0)->iTextureIds[0] = 900;
    Size(900, 64, 128);
    auto* mummy = new VRKCreature();
    mummy->iObjectType = kVRKTypeCreature;
    mummy->iCreatureType = 6;
    mummy->iDirection = 2;
    mummy->iCellIndex = 3;  // north-west: left of the centre
    level_.Place(mummy, 4, 4);
    auto* party = new VRKPlayer();
    auto* champion = new VRKChampion();
    party->SetChampion(0, champion);
    level_.Place(party, 4, 4);
    DrawTile(map_, level_.viewer, 4, 4, 0, 0, kVRKSquareFloor, 0, true);

    auto creature = Images(900);
    ASSERT_EQ(creature.size(), 1u);
    EXPECT_NEAR(creature[0].CentreX(), 4 * 8 - 2, 1e-4);
    EXPECT_NEAR(creature[0].minY, -4 * 8, 1e-4);
    EXPECT_NEAR(creature[0].minZ, 0, 1e-6);
    // The other party's first slot, its back to a viewer who faces the
    // way it does: picture 128 + 8 x 30 + 2.
    auto member = Images(128 + 8 * 30 + 2);
    ASSERT_EQ(member.size(), 1u);
    EXPECT_NEAR(member[0].CentreX(), 4 * 8 + 8.0 / 7, 1e-4);
    EXPECT_NEAR(member[0].minY, -4 * 8 - 8.0 / 7, 1e-4);
    EXPECT_TRUE(ModelViewIsIdentity());
    delete champion;
}

}  // namespace
