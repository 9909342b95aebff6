// Floors, ceilings, pits, stairs, the sky, teleporter fields and halos on
// the recording GL back end.
#include "engine/render/vrk_floors.h"

#include <gtest/gtest.h>

#include "engine/render/textures.h"
#include "engine/render/vrk_cell_faces.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_objects.h"
#include "view_fixture.h"

namespace {

using viewfix::MaxZ;
using viewfix::MinZ;
using viewfix::ViewWorld;

// Draw order is kept, so a comparison also checks that a mask comes before its image.
std::vector<unsigned> Textures(const std::vector<GLRecordedPrimitive>& quads) {
    std::vector<unsigned> t;
    for (const auto& q : quads) t.push_back(q.texture);
    return t;
}

TEST(Floors, FloorQuadWithCornerLights) {
    ViewWorld w;
    w.Open(12, 12);
    VRKPlayer* v = w.Viewer(5.0f, 9.0f, 0.0f);
    const int before = VRK_GetPrimitiveCount();
    // The picture depends on whether x + y is odd: 4 + 3 = 7 here, and 4 + 4 = 8 for the ceiling
    // below. The primitive count must rise by one for the one quad drawn.
    ASSERT_TRUE(DrawFloor(w.Level(), v, 1, 4, 3));  // odd: floor B
    EXPECT_EQ(VRK_GetPrimitiveCount(), before + 1);
    const auto quads = w.gl.Quads();
    ASSERT_EQ(quads.size(), 1u);
    const GLRecordedPrimitive& q = quads[0];
    EXPECT_EQ(q.texture, unsigned(viewfix::kFloorB));
    EXPECT_FALSE(q.blend);  // opaque
    // Vertices are placed round the tile's own centre, and the tile is 8 units wide, so each edge
    // is 4 away.
    const double xy[4][2] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
    const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Light corners are numbered by the tile to their south-east, with y growing southwards: tile
    // (x, y) has its north-west corner at (x, y) and its south-west at (x, y + 1). World y grows
    // northwards instead, which is why the first vertex, at y -4, takes corner (4, 4).
    const int corner[4][2] = {{4, 4}, {5, 4}, {5, 3}, {4, 3}};  // SW, SE, NE, NW of tile (4, 3)
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(q.vertices[i].world[0], xy[i][0]);
        EXPECT_DOUBLE_EQ(q.vertices[i].world[1], xy[i][1]);
        EXPECT_DOUBLE_EQ(q.vertices[i].world[2], 0.0);
        EXPECT_EQ(q.vertices[i].texCoord[0], st[i][0]);
        EXPECT_EQ(q.vertices[i].texCoord[1], st[i][1]);
        EXPECT_FLOAT_EQ(q.vertices[i].colour[0], viewfix::CornerLight(corner[i][0], corner[i][1], 0)) << i;
        EXPECT_FLOAT_EQ(q.vertices[i].colour[1], viewfix::CornerLight(corner[i][0], corner[i][1], 1)) << i;
    }
    w.gl.Clear();
    DrawCeiling(1, 4, 4, 1, 1, 1);  // even: roof A
    ASSERT_EQ(w.gl.Quads().size(), 1u);
    EXPECT_EQ(w.gl.Quads()[0].texture, unsigned(viewfix::kRoofA));
    EXPECT_DOUBLE_EQ(MinZ(w.gl.Quads()[0]), 8.0);
    EXPECT_DOUBLE_EQ(MaxZ(w.gl.Quads()[0]), 8.0);
    EXPECT_EQ(w.gl.Quads()[0].vertices[2].texCoord[0], 1.0f);
}

struct PitCase {
    const char* name;
    int attributes;
    std::vector<unsigned> floor;  // the floor's quads after the shaft
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of PitCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const PitCase& c, std::ostream* os) { *os << c.name; }
class Pits : public ::testing::TestWithParam<PitCase> {};

// Every pit draws its shaft one level down (four sides, 3.2 from the
// centre, z -8 to 0) before the floor; only an open, real pit shows the
// masked pit floor.
TEST_P(Pits, ShaftThenFloor) {
    const PitCase& c = GetParam();
    ViewWorld w;
    w.Build(8, 8, {{3, 2, 2, c.attributes}});  // engine cell (4, 3): odd
    VRKPlayer* v = w.Viewer(4.0f, 6.0f, 0.0f);
    DrawFloor(w.Level(), v, 2, 4, 3);
    const auto quads = w.gl.Quads();
    // An open pit gives 4 + 2 = 6 quads and the other two kinds 4 + 1 = 5. The count has to hold
    // before the list is split after the fourth quad.
    ASSERT_EQ(quads.size(), 4 + c.floor.size());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quads[size_t(i)].texture, unsigned(viewfix::kPitWall));
        EXPECT_DOUBLE_EQ(MinZ(quads[size_t(i)]), -8.0);
        EXPECT_DOUBLE_EQ(MaxZ(quads[size_t(i)]), 0.0);
        // One test on x serves all four sides, because each vertex is a corner of the square shaft
        // and those corners all have x at 3.2 or -3.2.
        for (const auto& vert : quads[size_t(i)].vertices) EXPECT_NEAR(std::abs(vert.world[0]), 3.2, 1e-6);
    }
    // The facing of the sides is checked here, as the loop looks only at x and z.
    EXPECT_EQ(viewfix::Sides({quads.begin(), quads.begin() + 4}), "NEWS");
    EXPECT_EQ(Textures({quads.begin() + 4, quads.end()}), c.floor);
    EXPECT_EQ(w.gl.Top(GL_MODELVIEW).m, GLMatrix::Identity().m);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Pits,
    ::testing::Values(PitCase{"open", 0x08, {unsigned(viewfix::kPitFloorMask), unsigned(viewfix::kPitFloorImage)}},
                      PitCase{"open_imaginary", 0x0C, {unsigned(viewfix::kFloorA)}},
                      PitCase{"closed", 0x00, {unsigned(viewfix::kFloorA)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Floors, OpenPitFloorIsMaskedThenAdded) {
    ViewWorld w;
    w.Build(8, 8, {{3, 2, 2, 0x08}});
    DrawFloor(w.Level(), w.Viewer(4.0f, 6.0f, 0.0f), 2, 4, 3);
    const auto q = w.gl.Quads();
    ASSERT_EQ(q.size(), 6u);
    // The mask, drawn in white, clears the hole's rim for the image, which is then added; blending
    // must be off again for the opaque quads that follow.
    EXPECT_EQ(q[4].blendSource, GLenum(GL_DST_COLOR));
    EXPECT_EQ(q[4].vertices[0].colour, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(q[5].blendSource, GLenum(GL_ONE));
    EXPECT_EQ(q[5].blendDestination, GLenum(GL_ONE));
    EXPECT_FALSE(w.gl.IsEnabled(GL_BLEND));
}

struct StairsTile {
    std::vector<GLRecordedPrimitive> steps, block, floors, ceilings;
};

// Quads are sorted by texture, and those with other textures are dropped. The recorder is not
// cleared, so each call needs a fresh ViewWorld or the counts would add up. In the stairs byte,
// bit 0 is set for stairs up and the bits above it give the climbing direction, 0 for north and 1
// for east.
StairsTile DrawStairsTile(ViewWorld& w, int stairsByte, float viewerY) {
    VRKMap* m = w.Level();
    m->SetFromTileByte(4, 4, 3 << 5);
    m->SetStairsInfo(4, 4, stairsByte);
    VRKPlayer* v = w.Viewer(4.0f, viewerY, 0.0f);
    DrawTile(m, v, 4, 4, 0, 0, 3, 0, false);
    StairsTile t;
    for (const auto& q : w.gl.Quads()) {
        if (q.texture == unsigned(kVRKStairsTexture)) t.steps.push_back(q);
        if (q.texture == unsigned(viewfix::kWallA) || q.texture == unsigned(viewfix::kWallB)) t.block.push_back(q);
        if (q.texture == unsigned(viewfix::kFloorA)) t.floors.push_back(q);
        if (q.texture == unsigned(viewfix::kRoofA)) t.ceilings.push_back(q);
    }
    return t;
}

TEST(Stairs, DownHasNoFloorStepsToMinusElevenAndTheBlockBelow) {
    ViewWorld w;
    w.Open(12, 12);
    const StairsTile t = DrawStairsTile(w, 0 | (0 << 1), 7.0f);  // down, climbing north
    EXPECT_TRUE(t.floors.empty());
    EXPECT_EQ(t.ceilings.size(), 1u);
    ASSERT_EQ(t.steps.size(), 16u);  // eight treads and eight risers
    // Starting from 0, this finds only depths below the floor. The steps end 3 units beneath the
    // bottom of the block, which is at -8.
    double low = 0;
    for (const auto& q : t.steps) low = std::min(low, MinZ(q));
    EXPECT_DOUBLE_EQ(low, -11.0);
    // The first tread lies at the south edge (y -4 to -3 round the centre at -32), height 0.
    EXPECT_DOUBLE_EQ(MaxZ(t.steps[0]), 0.0);
    double y0 = 1e9, y1 = -1e9;
    for (const auto& v : t.steps[0].vertices) y0 = std::min(y0, v.world[1]), y1 = std::max(y1, v.world[1]);
    // Steps are placed in world coordinates, unlike the floor quads: row 4 has its centre at y =
    // -4 * 8 = -32. Eight treads share the 8 units of the tile, one unit each, so the first runs
    // from -36 to -35.
    EXPECT_DOUBLE_EQ(y0, -36.0);
    EXPECT_DOUBLE_EQ(y1, -35.0);
    ASSERT_EQ(t.block.size(), 4u);  // all sides
    for (const auto& q : t.block) {
        EXPECT_DOUBLE_EQ(MinZ(q), -8.0);
        EXPECT_DOUBLE_EQ(MaxZ(q), 0.0);
        EXPECT_EQ(q.texture, unsigned(viewfix::kWallB));  // even tile, swapped
    }
}

TEST(Stairs, UpSeenFromOnThemDrawsOnlyTheBlockAbove) {
    ViewWorld w;
    w.Open(12, 12);
    // The viewer at (4, 4) stands on the stairs' own square and faces north, so the face left out
    // is the southern one. The byte is 1 + 2 = 3.
    const StairsTile on = DrawStairsTile(w, 1 | (1 << 1), 4.0f);  // up, climbing east
    EXPECT_TRUE(on.steps.empty());
    EXPECT_TRUE(on.ceilings.empty());
    EXPECT_EQ(on.floors.size(), 1u);
    ASSERT_EQ(on.block.size(), 3u);  // the face behind the viewer is left out
    for (const auto& q : on.block) EXPECT_DOUBLE_EQ(MinZ(q), 8.0);

    // A new world gives an empty recorder, so the sixteen steps counted below belong to the viewer
    // three squares to the south.
    ViewWorld off;
    off.Open(12, 12);
    const StairsTile seen = DrawStairsTile(off, 1 | (1 << 1), 7.0f);
    ASSERT_EQ(seen.steps.size(), 16u);
    double high = 0;
    for (const auto& q : seen.steps) high = std::max(high, MaxZ(q));
    EXPECT_DOUBLE_EQ(high, 11.0);
    double x0 = 1e9;
    for (const auto& v : seen.steps[0].vertices) x0 = std::min(x0, v.world[0]);
    // Column 4 has its centre at x = 4 * 8 = 32, and the first tread begins 4 units west of it, at
    // 28.
    EXPECT_DOUBLE_EQ(x0, 32.0 - 4.0);  // climbing east: from the west edge
}

TEST(Sky, OffByDefaultAndPlacedOnItsSectorWhenOn) {
    ViewWorld w;
    w.Open(12, 12);
    VRKPlayer* v = w.Viewer(4.0f, 4.0f, 0.0f);
    DrawSky(w.Level(), v, 0, 1, 2);
    EXPECT_TRUE(w.gl.Quads().empty());
    VRK_RenderSwitches().bRenderSky = 1;
    DrawSky(w.Level(), v, 1, 1, 2);
    // The switch is shared by the whole process, so it is turned off before the checks; a failing
    // ASSERT returns at once and would otherwise leave the sky on for later tests.
    VRK_RenderSwitches().bRenderSky = 0;
    const auto q = w.gl.Quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, 0u);
    // Sector (1, 2) is centred on x = 8, y = -16. With direction 1 the quad stands 208 units to
    // the east, at x = 216, and runs from y = 192 to y = -224.
    for (const auto& vert : q[0].vertices) EXPECT_DOUBLE_EQ(vert.world[0], 8 + 208.0);
    EXPECT_DOUBLE_EQ(q[0].vertices[0].world[1], -16 + 208.0);
    EXPECT_DOUBLE_EQ(q[0].vertices[1].world[1], -16 - 208.0);
    EXPECT_DOUBLE_EQ(q[0].vertices[0].world[2], 128.0);
    EXPECT_DOUBLE_EQ(q[0].vertices[2].world[2], 0.0);
}

TEST(TeleporterField, WithoutDefinitionUsesTheFixedPicturesUnsized) {
    // Definitions and picture sizes outlive a test, so both are emptied to make sure that the
    // fixed pictures are used and have no size.
    ResetAllResourceDefs();
    TextureWidths.Clear();
    TextureHeights.Clear();
    ViewWorld w;
    w.Open(12, 12);
    VRKPlayer* v = w.Viewer(4.0f, 6.0f, 0.0f);
    VRKTeleporter t;
    t.bActive = 1, t.bVisible = 1;
    DrawTeleporterField(w.Level(), v, 4, 4, 5, 0, &t, 1, 1, 1);
    auto q = w.gl.Quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(Textures(q), (std::vector<unsigned>{22, 21}));
    for (const auto& vert : q[0].vertices) EXPECT_DOUBLE_EQ(vert.world[0], 0.0);  // size 0: nothing visible
    // Loaded pictures give the field their size / 128; the image pass is
    // twice the mean corner light.
    TextureWidths.Set(21, 256);
    TextureHeights.Set(21, 64);
    w.gl.Clear();
    DrawTeleporterField(w.Level(), v, 4, 4, 5, 0, &t, 1, 1, 1);
    q = w.gl.Quads();
    ASSERT_EQ(q.size(), 2u);
    // A picture 256 wide gives 256 / 128 = 2 units across. The height of 64 gives 1 unit, twice 64
    // / 128.
    EXPECT_DOUBLE_EQ(q[1].vertices[1].world[0] - q[1].vertices[0].world[0], 2.0);
    EXPECT_DOUBLE_EQ(MaxZ(q[1]) - MinZ(q[1]), 1.0);
    const VRKLightRgb mean = VRK_TileCornerMean(4, 4);
    // Only the image is tinted by the light; the mask stays at full white so that it clears the
    // background fully.
    EXPECT_FLOAT_EQ(q[1].vertices[0].colour[0], 2 * mean.r);
    EXPECT_FLOAT_EQ(q[0].vertices[0].colour[0], 1.0f);
    // Hidden or switched off: nothing.
    t.bVisible = 0;
    w.gl.Clear();
    DrawTeleporterField(w.Level(), v, 4, 4, 5, 0, &t, 1, 1, 1);
    EXPECT_TRUE(w.gl.Quads().empty());
    TextureWidths.Clear();
    TextureHeights.Clear();
}

TEST(Halo, ParticleHaloIsHalfAUnitWide) {
    ViewWorld w;
    w.Open(12, 12);
    VRKParticle p;
    p.f3Color = {0.25f, 0.5f, 0.75f};
    struct Case {
        float heading;
        int plane;  // the coordinate that stays 0
    };
    // The halo turns with the viewer in quarter turns: facing north or south it spans x with y at
    // 0, facing east or west it spans y with x at 0.
    for (const Case& c : {Case{0, 1}, Case{90, 0}, Case{180, 1}, Case{270, 0}}) {
        w.gl.Clear();
        VRKPlayer* v = w.Viewer(4.0f, 6.0f, c.heading);
        ASSERT_TRUE(DrawParticleHalo(&p, v));
        const auto q = w.gl.Quads();
        ASSERT_EQ(q.size(), 2u);
        EXPECT_EQ(Textures(q), (std::vector<unsigned>{70, 55}));
        const int across = 1 - c.plane;
        // The difference is signed, so the first two vertices run towards the positive axis for
        // all four headings, and the quad is not reversed when the viewer turns round.
        EXPECT_DOUBLE_EQ(q[0].vertices[1].world[size_t(across)] - q[0].vertices[0].world[size_t(across)], 0.5);
        for (const auto& vert : q[0].vertices) EXPECT_DOUBLE_EQ(vert.world[size_t(c.plane)], 0.0);
        EXPECT_DOUBLE_EQ(MaxZ(q[0]) - MinZ(q[0]), 0.5);
        EXPECT_EQ(q[1].vertices[0].colour, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 0.5f}));
        EXPECT_FALSE(w.gl.IsEnabled(GL_BLEND));
    }
    w.gl.Clear();
    // Without a particle, the same mask 70 is used but the image is 54 instead of 55.
    DrawHalo(nullptr, w.viewer, 1);
    EXPECT_EQ(Textures(w.gl.Quads()), (std::vector<unsigned>{70, 54}));
}

}  // namespace
