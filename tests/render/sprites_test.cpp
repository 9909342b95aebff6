// Items, missiles, explosions, decorations and other parties, drawn on the
// recording GL back end.
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_sprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprite_fixture.h"
#include "support/test_support.h"

namespace {

using spritefix::Pass;
using spritefix::SpriteTest;

// Draws one sprite kind per test on the recording back end and measures the quads that come out. A
// test registers definitions and texture sizes, calls a draw routine and reads the passes, where a
// masked picture gives its mask first and its image second, so index 1 is the first image. A tile
// is 8 units wide and the sprites are drawn around the origin, which lets the expected positions
// be written as fractions of 8. The fixture resets the shared tables around each of its tests,
// while the recording has to be cleared by hand between two draws in one test.
TEST(SpriteDirections, StepsAndRelativeDirections) {
    const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(DirectionDeltaX(d), dx[d]);
        EXPECT_EQ(DirectionDeltaY(d), dy[d]);
    }
    // Directions outside 0 to 3 give no step at all; they are not wrapped.
    EXPECT_EQ(DirectionDeltaX(4), 0);
    EXPECT_EQ(DirectionDeltaY(-1), 0);
    // The result is the first direction minus the second, modulo 4: 0 - 1 = -1 becomes 3, and -7 -
    // 2 = -9 becomes 3 as well.
    EXPECT_EQ(RelativeDirection(0, 1), 3);
    EXPECT_EQ(RelativeDirection(3, 1), 2);
    EXPECT_EQ(RelativeDirection(1, 1), 0);
    EXPECT_EQ(RelativeDirection(-7, 2), 3);  // never negative
    EXPECT_EQ(RelativeDirection(9, 0), 1);
}

// ------------------------------------------------------------------ items

struct OrbCase {
    // Label for failure messages; the drawing does not see it.
    const char* kind;
    int type;  // -1: an invalid pointer
    // Expected twice: as the answer of VRK_ItemOrbImage and as the texture of the second pass.
    int image;
};
// GoogleTest finds this overload through the argument's type and prints the kind in place of the
// struct's raw bytes.
void PrintTo(const OrbCase& c, std::ostream* os) { *os << c.kind; }

// Adds the parameter interface to the sprite fixture, so each case starts from empty definition
// tables. That matters here, because a registered definition would replace the orb.
class ItemOrb : public SpriteTest, public ::testing::WithParamInterface<OrbCase> {};

TEST_P(ItemOrb, MaskSeventyAndTheKindsImage) {
    const OrbCase& c = GetParam();
    VRKItem item;
    item.iObjectType = c.type;
    // A negative type stands for the null pointer; the item above is then left unused.
    VRKObject* object = c.type < 0 ? nullptr : &item;
    EXPECT_EQ(VRK_ItemOrbImage(object), c.image);
    // Null is accepted here and drawn as an orb too, unlike the missile and explosion routines,
    // which return false for it.
    EXPECT_TRUE(DrawItemSprite(object, &viewer_, 3, 3, 1, 1, 1));
    auto passes = Drawn();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_TRUE(passes[0].mask);
    EXPECT_EQ(passes[0].texture, 70u);
    EXPECT_FALSE(passes[1].mask);
    EXPECT_EQ(passes[1].texture, GLuint(c.image));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemOrb,
                         ::testing::Values(OrbCase{"default", kVRKTypeParticle, 60}, OrbCase{"invalid", -1, 54},
                                           OrbCase{"actuator", kVRKTypeWallActuator, 53},
                                           OrbCase{"creature", kVRKTypeCreature, 54},
                                           OrbCase{"door", kVRKTypeDoor, 50},
                                           OrbCase{"explosion", kVRKTypeExplosion, 57},
                                           OrbCase{"floor element", kVRKTypeFloorElement, 53},
                                           OrbCase{"clothing", kVRKTypeClothing, 284},
                                           OrbCase{"container", kVRKTypeContainer, 287},
                                           OrbCase{"scroll", kVRKTypeScroll, 65},
                                           OrbCase{"potion", kVRKTypePotion, 58},
                                           OrbCase{"other item", kVRKTypeWeapon, 58},
                                           OrbCase{"light", kVRKTypeLight, 59},
                                           OrbCase{"missile", kVRKTypeMissile, 64},
                                           OrbCase{"teleporter", kVRKTypeTeleporter, 51},
                                           OrbCase{"wall element", kVRKTypeWallElement, 53}));

// A defined item shows its own pictures at their size, standing on the
// floor, lit by its tile's four corners.
TEST_F(SpriteTest, DefinedItemStandsOnTheFloorInItsTileLight) {
    // The 2 is the subtype the sword carries in iDMNativeSubType below; that is how the drawing
    // finds this definition and leaves the orb aside.
    RegisterItemDef(5, 2, "master", "Sword", "sword", "Sword", 1);
    GetItemDef(5, 2)->iGroundImageId = 300;
    GetItemDef(5, 2)->iGroundMaskId = 301;
    Size(300, 128, 64);  // 0.5 x 0.25: 0.5 units wide, 0.5 high
    // Tile (3, 3) takes its light from corners (3, 3), (4, 3), (3, 4) and (4, 4). The values
    // differ between the two rows, so an average over fewer corners or the wrong ones would show
    // in red or blue.
    Light(3, 3, 0.2f, 0.4f, 0.8f);
    Light(4, 3, 0.2f, 0.4f, 0.8f);
    Light(3, 4, 0.6f, 0.4f, 0.0f);
    Light(4, 4, 0.6f, 0.4f, 0.0f);
    VRKItem sword;
    sword.iObjectType = kVRKTypeWeapon;
    sword.iDMNativeSubType = 2;
    const int before = VRK_GetPrimitiveCount();
    EXPECT_TRUE(DrawItemSprite(&sword, &viewer_, 3, 3, 1.0f, 0.5f, 1.0f));
    // The counter goes up once per sprite, although mask and image are two quads.
    EXPECT_EQ(VRK_GetPrimitiveCount(), before + 1);
    auto p = Drawn();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(spritefix::Textures(p), (std::vector<GLuint>{301, 300}));
    EXPECT_NEAR(p[1].Width(), 0.5, 1e-5);
    // Height counts double against width: 2 x 64 / 256 = 0.5, while the width is 128 / 256 = 0.5.
    EXPECT_NEAR(p[1].Height(), 0.5, 1e-5);
    EXPECT_NEAR(p[1].minZ, 0.0, 1e-6);
    // The mask stays white whatever the light, since it is multiplied into the frame and a tint
    // would darken the background.
    EXPECT_EQ(p[0].colour, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_NEAR(p[1].colour[0], 0.4f, 1e-6);  // (0.2 + 0.2 + 0.6 + 0.6) / 4
    EXPECT_NEAR(p[1].colour[1], 0.2f, 1e-6);  // 0.4 x 0.5
    // Blue averages (0.8 + 0.8 + 0 + 0) / 4 = 0.4 and is then multiplied by the last argument, 1.
    EXPECT_NEAR(p[1].colour[2], 0.4f, 1e-6);

    // Without the clear, index 1 below would still be the image of the first draw. The full-bright
    // switch is shared state and is put back by the fixture's TearDown.
    gl_.Clear();
    VRK_Render().bFullBright = 1;
    DrawItemSprite(&sword, &viewer_, 3, 3, 1.0f, 0.5f, 1.0f);
    // Full bright skips both the corner lights and the 1, 0.5, 1 passed in: the colour is plain
    // white.
    EXPECT_EQ(Drawn()[1].colour, (std::array<float, 4>{1, 1, 1, 0.5f}));
}

// A niche item on side s is seen only by a viewer facing (s + 2) mod 4,
// 0.6 tiles toward its side, at base 0.35 (0.52 high).
TEST_F(SpriteTest, NicheItemsShowOnlyTowardTheirSide) {
    Size(58, 256, 256);
    // 0.6 x 8 = 4.8 units. Sides count 0 north, 1 east, 2 south, 3 west, with north along +y and
    // east along +x.
    const double shiftX[4] = {0, 4.8, 0, -4.8}, shiftY[4] = {4.8, 0, -4.8, 0};
    for (int high = 0; high < 2; ++high)
        for (int s = 0; s < 4; ++s)
            for (int facing = 0; facing < 4; ++facing) {
                SCOPED_TRACE(testing::Message() << "side " << s << " facing " << facing << " high " << high);
                // The loops make 2 x 4 x 4 = 32 draws, and each must be judged on its own quads.
                gl_.Clear();
                Face(facing);
                VRKItem potion;
                potion.iObjectType = kVRKTypePotion;
                potion.bItemFlagA = 1;
                potion.bItemFlagB = uint8_t(high);
                potion.iDirection = s;
                // True means the object was one the routine handles, not that something was drawn;
                // hidden items return true as well.
                EXPECT_TRUE(DrawItemSprite(&potion, &viewer_, 2, 2, 1, 1, 1));
                auto p = Drawn();
                // For example, side 1 shows only to facing 3. Of the four facings, one passes for
                // each side.
                if ((s + 2) % 4 != facing) {
                    EXPECT_TRUE(p.empty());
                    continue;
                }
                ASSERT_EQ(p.size(), 2u);
                // In units the two bases are 0.52 x 8 = 4.16 and 0.35 x 8 = 2.8.
                EXPECT_NEAR(p[1].minZ, high ? 0.52 * 8 : 0.35 * 8, 1e-5);
                // Facing 0 or 2 puts the quad across x; 1 or 3 across y.
                const double along = facing % 2 == 0 ? p[1].CentreX() : p[1].CentreY();
                const double across = facing % 2 == 0 ? p[1].CentreY() : p[1].CentreX();
                // Traced for side 2 and facing 0: along is x and expects shiftX[2] = 0, across is
                // y and expects shiftY[2] = -4.8.
                EXPECT_NEAR(along, facing % 2 == 0 ? shiftX[s] : shiftY[s], 1e-5);
                EXPECT_NEAR(across, facing % 2 == 0 ? shiftY[s] : shiftX[s], 1e-5);
                // The routine moves and turns the model-view to place the item; a matrix left
                // behind would shift whatever is drawn next.
                EXPECT_TRUE(ModelViewIsIdentity());
            }
}

// --------------------------------------------------------------- missiles

TEST_F(SpriteTest, MissilesTakeTheirSpellOrTheirThrownItem) {
    // The missile is matched through the name "SFIRBALL", which it is given below, not through the
    // number 3.
    RegisterSpellDef(3, "master", "Fireball", "spells/fireball", "SFIRBALL", 1);
    GetSpellDef(3)->iFrontImageId = 500;
    GetSpellDef(3)->iFrontMaskId = 501;
    Size(500, 128, 128);
    RegisterItemDef(10, 4, "master", "Rock", "rock", "Rock", 1);
    GetItemDef(10, 4)->iGroundImageId = 510;
    GetItemDef(10, 4)->iGroundMaskId = 511;
    Size(510, 128, 128);

    VRKMissile spell;
    spell.SetSpellName("SFIRBALL");
    ASSERT_TRUE(DrawMissileSprite(&spell, &viewer_, 2, 2, 1, 1, 1));
    auto p = Drawn();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(spritefix::Textures(p), (std::vector<GLuint>{501, 500}));
    // A spell picture is enlarged by 1.8: 128 / 256 x 1.8 = 0.9 wide, and twice that, 1.8, high.
    EXPECT_NEAR(p[1].Width(), 0.5 * 1.8, 1e-5);
    EXPECT_NEAR(p[1].Height(), 2 * 0.5 * 1.8, 1e-5);

    gl_.Clear();
    VRKMissile thrown;
    // On the heap because the missile carries it by pointer and the test deletes it after the
    // draw.
    auto* rock = new VRKItem();
    rock->iObjectType = kVRKTypeMiscellaneous;
    rock->iDMNativeSubType = 4;
    thrown.SetCarriedItem(rock);
    ASSERT_TRUE(DrawMissileSprite(&thrown, &viewer_, 2, 2, 1, 1, 1));
    p = Drawn();
    EXPECT_EQ(spritefix::Textures(p), (std::vector<GLuint>{511, 510}));
    // A thrown item keeps its plain size, 128 / 256 = 0.5, without the 1.8 of spells.
    EXPECT_NEAR(p[1].Width(), 0.5, 1e-5);
    // The rock is taken out of the missile before it is deleted, so the missile does not hold on
    // to a freed item.
    delete thrown.ReleaseCarriedItem();

    gl_.Clear();
    VRKMissile unknown;
    // No definition has this name. The missile still counts as drawn, with both passes on texture
    // 0.
    unknown.SetSpellName("SNOTHING");
    ASSERT_TRUE(DrawMissileSprite(&unknown, &viewer_, 2, 2, 1, 1, 1));
    EXPECT_EQ(spritefix::Textures(Drawn()), (std::vector<GLuint>{0, 0}));

    gl_.Clear();
    // An object of another kind and a null pointer are both turned down before any quad is
    // recorded.
    VRKItem notAMissile;
    EXPECT_FALSE(DrawMissileSprite(&notAMissile, &viewer_, 2, 2, 1, 1, 1));
    EXPECT_FALSE(DrawMissileSprite(nullptr, &viewer_, 2, 2, 1, 1, 1));
    EXPECT_TRUE(Drawn().empty());
}

// ------------------------------------------------------------- explosions

TEST_F(SpriteTest, ExplosionIsEightSWideTenSHighAndFlips) {
    for (float size : {1.0f, 0.5f}) {
        SCOPED_TRACE(size);
        gl_.Clear();
        VRKExplosion e;
        e.fSize = size;
        ASSERT_TRUE(DrawExplosionSprite(&e, &viewer_));
        auto p = Drawn();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(spritefix::Textures(p), (std::vector<GLuint>{24, 23}));
        EXPECT_NEAR(p[1].Width(), 8 * size, 1e-5);
        EXPECT_NEAR(p[1].Height(), 10 * size, 1e-5);
        // The explosion is centred on half the tile height, so it rises as it shrinks: size 1
        // starts at 0, size 0.5 at (0.5 - 0.25) x 8 = 2.
        EXPECT_NEAR(p[1].minZ, (0.5 - size / 2) * 8, 1e-5);
        // This offset is the same for both sizes.
        EXPECT_NEAR(p[1].minY, -0.375, 1e-6);  // toward a viewer facing north
    }
    // The flip bytes turn the picture upside down and left to right.
    gl_.Clear();
    VRKExplosion flipped;
    flipped.bFlickerA = 1;
    flipped.bFlickerB = 1;
    DrawExplosionSprite(&flipped, &viewer_);
    // Quad 1 is the image and its vertex 0 the top left corner. With both flips on, that corner
    // reads the opposite end of the texture in each direction.
    const GLRecordedVertex topLeft = gl_.Quads()[1].vertices[0];
    EXPECT_EQ(topLeft.texCoord, (std::array<float, 2>{1, 1}));

    VRKItem other;
    EXPECT_FALSE(DrawExplosionSprite(&other, &viewer_));
    EXPECT_FALSE(DrawExplosionSprite(nullptr, &viewer_));
}

// Draws through DrawExplosionQuad, which records a single quad without a mask, and checks its
// square on the plane that a turned viewer gets.
TEST_F(SpriteTest, OlderExplosionQuadIsAWhiteSquareAroundHeightFour) {
    VRKExplosion e;
    // The half side is 2 x 0.75 = 1.5, which gives -1.5 to 1.5 along y and 4 - 1.5 = 2.5 to 5.5 in
    // height.
    e.fSize = 0.75f;
    // Facing east turns the quad to lie across y, so its x stays 0.
    Face(1);
    ASSERT_TRUE(DrawExplosionQuad(&e, &viewer_));
    auto p = Drawn();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].texture, 23u);
    EXPECT_NEAR(p[0].minY, -1.5, 1e-6);
    EXPECT_NEAR(p[0].maxY, 1.5, 1e-6);
    EXPECT_NEAR(p[0].minZ, 2.5, 1e-6);
    EXPECT_NEAR(p[0].maxZ, 5.5, 1e-6);
    EXPECT_NEAR(p[0].minX, 0.0, 1e-6);
}

// -------------------------------------------------------- floor decorations

TEST_F(SpriteTest, FloorDecorationCoversItsTileFlat) {
    RegisterFloorDecoDef(7, "master", "Puddle", "floordecos/Puddle", 1);
    GetFloorDecoDef(7)->iGroundImageId = 600;
    GetFloorDecoDef(7)->iGroundMaskId = 601;
    VRKDecoration d;
    // The graphics number picks the definition registered above.
    d.iGraphicsNumber = 7;
    ASSERT_TRUE(DrawFloorDecoration(&d, &viewer_, 2, 2, 1, 1, 1));
    // Read straight from the recorder, because the reduced passes drop the blend factors, object
    // positions and texture coordinates needed below.
    auto quads = gl_.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, 601u);
    EXPECT_EQ(quads[0].blendSource, GLenum(GL_DST_COLOR));
    EXPECT_EQ(quads[1].texture, 600u);
    // The image is added to the frame. The mask has multiplied the frame first, so the order of
    // the two quads matters.
    EXPECT_EQ(quads[1].blendSource, GLenum(GL_ONE));
    EXPECT_EQ(quads[1].blendDestination, GLenum(GL_ONE));
    for (const GLRecordedPrimitive& q : quads)
        for (const GLRecordedVertex& v : q.vertices) {
            // Object coordinates, before any matrix: the corners lie at plus or minus 4, an 8 x 8
            // square centred on the tile. The corner (4, -4, 0) has texture coordinates (1, 0).
            EXPECT_EQ(std::abs(v.object[0]), 4.0);
            EXPECT_EQ(std::abs(v.object[1]), 4.0);
            EXPECT_EQ(v.object[2], 0.0);
            EXPECT_EQ(v.texCoord[0], v.object[0] > 0 ? 1.0f : 0.0f);
            EXPECT_EQ(v.texCoord[1], v.object[1] > 0 ? 1.0f : 0.0f);
        }
    // Blending must be off again, or later geometry would be blended into the frame too.
    EXPECT_FALSE(gl_.IsEnabled(GL_BLEND));
    EXPECT_FALSE(DrawFloorDecoration(nullptr, &viewer_, 2, 2, 1, 1, 1));
}

// --------------------------------------------------------- wall decorations

class WallDecoration : public SpriteTest {
protected:
    // Shared by the tests below, which set the side and, where needed, the number or a linked
    // object.
    VRKDecoration d_;
    void SetUp() override {
        // Must come first: the base SetUp resets the definition tables and would wipe out a
        // decoration registered before it.
        SpriteTest::SetUp();
        RegisterWallDecoDef(12, "master", "Lever", "walldecos/Lever", 1);
        int* ids = GetWallDecoDef(0, 12)->iTextureIds;
        // Gives 700 to 705. The front view uses 700 with mask 701, the side view 702 with mask
        // 703.
        for (int k = 0; k < 6; ++k) ids[k] = 700 + k;
        Size(700, 256, 460);  // front: base (460 - 230) / 920 = 0.25 tiles
        Size(702, 128, 256);  // side
        d_.iObjectType = kVRKTypeWallElement;
        d_.iGraphicsNumber = 12;
    }
};

// Seen from the front the picture stands 0.005 units out of the wall face
// of its side, whatever the viewer's exact heading.
TEST_F(WallDecoration, FrontViewStandsJustOutOfItsWallFace) {
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        gl_.Clear();
        d_.iFacing = s;
        // The viewer faces the opposite way to the decoration's side, which is what makes this the
        // front view.
        Face((s + 2) % 4);
        ASSERT_TRUE(DrawWallDecoration(&d_, &viewer_, 2, 2, 1, 1, 1));
        auto p = Drawn();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(spritefix::Textures(p), (std::vector<GLuint>{701, 700}));
        EXPECT_NEAR(p[1].minZ, 0.25 * 8, 1e-5);
        EXPECT_NEAR(p[1].Height(), 2 * 460.0 / 256, 1e-4);
        const double out = 4.005;
        // The quad is flat, so its minimum across the wall is its plane. Indexed by side, with the
        // sign turned for south and west, the four entries all measure the distance outward from
        // the tile's centre: 4 for the wall face plus 0.005.
        const double plane[4] = {p[1].minY, p[1].minX, -p[1].minY, -p[1].minX};
        EXPECT_NEAR(plane[s], out, 1e-4);
        EXPECT_TRUE(ModelViewIsIdentity());
    }
}

// Looks along the wall at a north decoration, first with side pictures and then without them.
TEST_F(WallDecoration, SideViewUsesTheSidePictureOffsetAndScaled) {
    d_.iFacing = 0;
    Face(1);
    // Replaces the 90 degrees set by Face(1); 100 still counts as facing east when the side
    // picture is chosen.
    viewer_.f3HeadRotation.z = 100;  // the viewer's own yaw counts
    ASSERT_TRUE(DrawWallDecoration(&d_, &viewer_, 2, 2, 1, 1, 1));
    auto p = Drawn();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(spritefix::Textures(p), (std::vector<GLuint>{703, 702}));
    // The side picture is scaled unevenly: 128 / 256 x 1.25 = 0.625 wide and 2 x 256 / 256 x 1.15
    // = 2.3 high.
    EXPECT_NEAR(p[1].Width(), 0.5 * 1.25, 1e-5);
    EXPECT_NEAR(p[1].Height(), 2 * 1.15, 1e-5);
    // Facing east: the plane x = -2.2 with the lateral 4 along y, both
    // after the 0.4 step toward the north side.
    EXPECT_NEAR(p[1].minX, -2.2, 1e-5);
    EXPECT_NEAR(p[1].CentreY(), 4.0 + 0.4, 1e-5);

    // Without side pictures nothing shows from the side.
    gl_.Clear();
    // Entry 2 is the side image, and id 0 means there is none. The call still returns true, so the
    // result does not tell whether anything showed.
    GetWallDecoDef(0, 12)->iTextureIds[2] = 0;
    EXPECT_TRUE(DrawWallDecoration(&d_, &viewer_, 2, 2, 1, 1, 1));
    EXPECT_TRUE(Drawn().empty());
}

// Lights the two ends of the north edge differently, so the colour shows which single corner was
// used.
TEST_F(WallDecoration, LitByTheCornerAtTheEndOfItsEdge) {
    Light(3, 2, 0.5f, 0.25f, 1.0f);  // north-east corner of tile (2, 2)
    // The other end of the same edge; choosing it, or averaging the two, would give other colours.
    Light(2, 2, 0.1f, 0.1f, 0.1f);
    d_.iFacing = 0;
    Face(2);
    DrawWallDecoration(&d_, &viewer_, 2, 2, 1.0f, 1.0f, 0.5f);
    // The corner's 0.5, 0.25, 1 multiplied by the arguments 1, 1, 0.5 gives 0.5, 0.25, 0.5.
    EXPECT_EQ(Drawn()[1].colour, (std::array<float, 4>{0.5f, 0.25f, 0.5f, 0.5f}));
}

// Links a champion to the wall decoration and counts the extra passes as parts of the champion are
// taken away.
TEST_F(WallDecoration, MirrorChampionPairsAtSevenTenthsInFront) {
    RegisterChampionDef(3, "master", "Halk", "", "champions", 1);
    int* ids = GetChampionDef(3)->iTextureIds;
    // Gives 800 to 807. Pairs start at entries 2, 4 and 6, image before mask; the picture at 0 is
    // not used here.
    for (int k = 0; k < 8; ++k) ids[k] = 800 + k;
    VRKChampion champion(3);
    champion.iObjectType = kVRKTypeChampion;
    champion.bCandidate = 1;
    d_.xLinkedObjectUpper = &champion;
    d_.iFacing = 2;
    Face(0);
    DrawWallDecoration(&d_, &viewer_, 2, 2, 1, 1, 1);
    auto p = Drawn();
    // Two passes for the wall picture and two for each of the three champion pairs.
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(spritefix::Textures(p), (std::vector<GLuint>{701, 700, 803, 802, 805, 804, 807, 806}));
    for (size_t i = 2; i < 8; ++i) {
        EXPECT_NEAR(p[i].Width(), 0.7, 1e-5);
        // 0.05 tiles above the base of the wall picture: 0.3 x 8 = 2.4 against 0.25 x 8 = 2.
        EXPECT_NEAR(p[i].minZ, (0.25 + 0.05) * 8, 1e-5);
        // 3.606 + 0.4 = 4.006, which is 0.001 in front of the wall picture at 4.005, so the
        // champion is not lost in the same plane.
        EXPECT_NEAR(p[i].minY, -(3.606 + 0.4), 1e-4);
    }

    // No apparatus: two pairs; not marked as a mirror champion: none.
    gl_.Clear();
    // A negative image id drops that pair alone, leaving 2 + 2 x 2 = 6 passes.
    ids[6] = -1;
    DrawWallDecoration(&d_, &viewer_, 2, 2, 1, 1, 1);
    EXPECT_EQ(Drawn().size(), 6u);
    gl_.Clear();
    champion.bCandidate = 0;
    DrawWallDecoration(&d_, &viewer_, 2, 2, 1, 1, 1);
    EXPECT_EQ(Drawn().size(), 2u);
    // The champion is local to the test, while d_ lives on in the fixture, so the link is cut
    // before the champion goes.
    d_.xLinkedObjectUpper = nullptr;
}

// One wall number with the tile it stands on and the passes it must give. Position matters for
// some numbers only, where it picks the sub-picture.
struct BloodwychWallCase {
    int number;
    int x, y;
    std::vector<GLuint> textures;  // mask, image per part
    // Multiplies the common part size of 1008 x 736 texels x 0.88.
    double scale;
};

// Numbers the texture ids by row and piece, so an expected id tells exactly which part and slot
// were chosen.
TEST_F(WallDecoration, BloodwychWallsAreComposedOfPartsByNumberModFour) {
    // Part row r: first pair 1000 + 100 r (image) and + 1; piece k 1000 +
    // 100 r + 10 k and + 1.
    for (int r = 1; r <= 6; ++r) {
        RegisterPartDecoDef(r, "bloodwych", "Part", "parts/Wall", 1);
        VRKPartDecoDef* row = GetPartDecoDef(0, r);
        row->iFirstImageId = 1000 + 100 * r;
        row->iFirstMaskId = 1001 + 100 * r;
        for (int k = 0; k < 10; ++k) {
            row->iPieceImageIds[k] = 1000 + 100 * r + 10 * k;
            row->iPieceMaskIds[k] = 1001 + 100 * r + 10 * k;
        }
    }
    VRKEngine engine;
    // The data set is what switches the routine to composed walls; it is read through the viewer's
    // engine, set on the next line.
    engine.SetDataSet(5);
    viewer_.xEngine = &engine;
    // The remainders run 0 (0 and 20), 1 (5 and 9), 2 (14) and 3 (3). Number 9 appears on two
    // tiles to show the sub-picture moving with the position: slot 4 gives 1500 + 40 = 1540, slot
    // 8 gives 1580.
    const std::vector<BloodwychWallCase> cases = {
        {0, 2, 2, {1101, 1100, 1201, 1200}, 1.0},  // parts 1 and 2
        {20, 2, 2, {1101, 1100, 1301, 1300}, 1.0},  // parts 1 and 3
        {5, 2, 2, {1601, 1600}, 1.0},               // part 6 below 8
        {9, 2, 2, {1541, 1540}, 1.0},               // part 5, sub-picture (2 - 1 + 2) mod 8 = 3: slot 4
        {9, 0, 0, {1581, 1580}, 1.0},               // (0 - 1 + 0) mod 8 = 7: slot 8
        {14, 2, 2, {1601, 1600}, 1.0},              // part 6
        {3, 2, 2, {1401, 1400}, 1.15},              // part 4 enlarged
    };
    d_.iFacing = 2;
    Face(0);
    for (const BloodwychWallCase& c : cases) {
        SCOPED_TRACE(c.number);
        gl_.Clear();
        // Overrides the 12 set by the fixture.
        d_.iGraphicsNumber = c.number;
        DrawWallDecoration(&d_, &viewer_, c.x, c.y, 1, 1, 1);
        auto p = Drawn();
        EXPECT_EQ(spritefix::Textures(p), c.textures);
        ASSERT_GE(p.size(), 2u);
        // 1008 / 256 x 0.88 = 3.465 units wide; number 3 is enlarged to 3.465 x 1.15 = 3.985.
        EXPECT_NEAR(p[1].Width(), 1008.0 / 256 * 0.88 * c.scale, 1e-4);
        EXPECT_NEAR(p[1].Height(), 2 * 736.0 / 256 * 0.88 * c.scale, 1e-4);
        EXPECT_NEAR(p[1].minZ, 0.02 * 8, 1e-5);
        EXPECT_NEAR(p[1].minY, -(3.606 + 0.4), 1e-4);
        // Only numbers 0 and 20 have a second part. It stands 0.001 nearer the viewer than the
        // first, so the two do not share a plane.
        if (p.size() == 4) {
            EXPECT_NEAR(p[3].minY, -(3.607 + 0.4), 1e-4);
        }
    }
    // The engine is local and the viewer belongs to the fixture, so the pointer must not outlive
    // this test.
    viewer_.xEngine = nullptr;
}

// ----------------------------------------------------------- other parties

TEST_F(SpriteTest, OtherPartyStandsInAThreeByThreeGrid) {
    VRKPlayer other;
    other.f3HeadRotation = {0, 0, 180};  // facing the viewer
    VRKChampion* champions[kVRKChampionSlots];
    for (int slot = 0; slot < kVRKChampionSlots; ++slot) {
        champions[slot] = new VRKChampion();
        // One slot differs in gender, so a routine that used the first champion's picture for all
        // nine would fail.
        champions[slot]->SetGender(slot == 4 ? 'F' : 'M');
        other.SetChampion(slot, champions[slot]);
    }
    Size(128 + 8 * 30, 256, 256);
    ASSERT_TRUE(DrawOtherParty(&other, &viewer_, 1, 1, 1));
    auto p = Drawn();
    ASSERT_EQ(p.size(), 18u);
    // Slots fill a column from front to back before moving right. Slot 4 has column 3 and row 3,
    // so it stands at x = 3 / 7 x 8 = 3.43 and y = -3.43.
    const int column[9] = {1, 1, 1, 3, 3, 3, 5, 5, 5}, row[9] = {1, 3, 5, 1, 3, 5, 1, 3, 5};
    for (int slot = 0; slot < 9; ++slot) {
        const Pass& image = p[size_t(2 * slot + 1)];
        const int g = slot == 4 ? 31 : 30;
        EXPECT_EQ(image.texture, GLuint(128 + 8 * g)) << slot;  // r = 2: the front
        // A mask lies 640 ids above its image: 368 has its mask at 1008.
        EXPECT_EQ(p[size_t(2 * slot)].texture, GLuint(128 + 8 * g + 640)) << slot;
        EXPECT_NEAR(image.CentreX(), column[slot] / 7.0 * 8, 1e-5) << slot;
        EXPECT_NEAR(image.minY, -row[slot] / 7.0 * 8, 1e-5) << slot;
    }
    EXPECT_TRUE(ModelViewIsIdentity());

    // Back and side by the relative direction.
    const int offsets[4] = {2, 1, 0, 1};  // r = 0, 1, 2, 3
    for (int r = 0; r < 4; ++r) {
        gl_.Clear();
        // The viewer faces 0, so r is minus the party's direction modulo 4: r = 1 needs direction
        // 3, a heading of 270.
        other.f3HeadRotation = {0, 0, float(90 * ((4 - r) % 4))};
        DrawOtherParty(&other, &viewer_, 1, 1, 1);
        // Index 1 is the image of slot 0. For r = 0 it is 368 + 2 = 370, the back.
        EXPECT_EQ(Drawn()[1].texture, GLuint(128 + 8 * 30 + offsets[r])) << r;
    }
    // The party does not own its champions here; the test that made them deletes them.
    for (VRKChampion* c : champions) delete c;
}

// Passes an item where a party is expected and checks the message, the result and the empty
// recording.
TEST_F(SpriteTest, OtherPartyThatIsNoPartyIsAWrongPointer) {
    VRKItem notAParty;
    // Starts as true, so the false below has to come from the call.
    bool drawn = true;
    std::string out = qdltest::Capture([&] { drawn = DrawOtherParty(&notAParty, &viewer_, 1, 1, 1); }).out;
    EXPECT_FALSE(drawn);
    EXPECT_NE(out.find("wrong pointer!"), std::string::npos);
    EXPECT_FALSE(DrawOtherParty(nullptr, &viewer_, 1, 1, 1));
    EXPECT_TRUE(Drawn().empty());
}

}  // namespace
