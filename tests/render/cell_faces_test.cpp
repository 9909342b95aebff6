// Cell faces on the recording GL back end: which sides a tile draws and in
// which order for the viewer's heading, pillars, and the light of each
// vertex.
#include "engine/render/vrk_cell_faces.h"
#include "engine/render/vrk_render_state.h"

#include <gtest/gtest.h>

#include <string>

#include "view_fixture.h"

namespace {

using viewfix::ViewWorld;

// One heading and the sides it must give. In kinds, index 0 is the north side and index 2 the
// south; values 1 to 4 draw a side, while 0 and 5 leave it out.
struct SideCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    float heading;
    bool allSides;
    bool onTile;  // the viewer stands on the tile
    int kinds[4];
    const char* sides;  // drawn, in order
};

// GoogleTest finds this by argument type and prints the row's name on a failure instead of its raw
// bytes.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class FaceSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(FaceSides, DrawnInOrder) {
    const SideCase& c = GetParam();
    ViewWorld w;
    w.Open(12, 12);
    // The viewer one tile south of (5, 5), or on it.
    VRKPlayer* v = w.Viewer(5.0f, c.onTile ? 5.0f : 6.0f, c.heading);
    DrawCellFaces(v, 5, 5, c.kinds, 1, 1, 1, c.allSides, 77, 0, 1.0f, 0, kVRKFaceAdd);
    const auto quads = w.gl.Quads();
    // Sides turns the quads into letters in drawing order, so one comparison catches a missing
    // side, an extra one and a wrong order.
    EXPECT_EQ(viewfix::Sides(quads), c.sides);
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, 77u);
        EXPECT_DOUBLE_EQ(viewfix::MinZ(q), 0.0);
        EXPECT_DOUBLE_EQ(viewfix::MaxZ(q), 8.0);
        for (const auto& vert : q.vertices) {
            // Positions are relative to the tile's centre: a tile is 8 units wide, so at spread
            // 1.0 every corner lies 4 from it on both axes.
            EXPECT_DOUBLE_EQ(std::abs(vert.world[0]), 4.0);
            EXPECT_DOUBLE_EQ(std::abs(vert.world[1]), 4.0);
        }
    }
}

// Without allSides the side farthest along the heading is dropped: facing north from the south
// gives E, W, then the near S. The rows at exactly 45, 135 and 315 pin which order a boundary
// heading takes. Standing on the tile drops the side behind the viewer even with allSides set, so
// facing north gives N, E, W.
INSTANTIATE_TEST_SUITE_P(
    Headings, FaceSides,
    ::testing::Values(SideCase{"north_far_side_skipped", 0, false, false, {1, 1, 1, 1}, "EWS"},
                      SideCase{"exactly_45_takes_the_east_order", 45, false, false, {1, 1, 1, 1}, "NSW"},
                      SideCase{"exactly_135_south_order", 135, false, false, {1, 1, 1, 1}, "EWN"},
                      SideCase{"exactly_315_west_order", 315, false, false, {1, 1, 1, 1}, "NSE"},
                      SideCase{"below_minus_45_plain_order", -60, false, false, {1, 1, 1, 1}, "ESW"},
                      SideCase{"all_sides_keeps_the_far_one", 0, true, false, {1, 1, 1, 1}, "NEWS"},
                      SideCase{"kinds_two_to_four_draw", 0, true, false, {2, 3, 4, 1}, "NEWS"},
                      SideCase{"kind_five_and_zero_draw_nothing", 0, true, false, {0, 5, 1, 0}, "S"},
                      SideCase{"on_tile_facing_north_no_south", 0, true, true, {1, 1, 1, 1}, "NEW"},
                      SideCase{"on_tile_facing_east_no_west", 90, true, true, {1, 1, 1, 1}, "ENS"},
                      SideCase{"on_tile_facing_south_no_north", 180, true, true, {1, 1, 1, 1}, "SEW"},
                      SideCase{"on_tile_facing_west_no_east", 270, true, true, {1, 1, 1, 1}, "WNS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellFaces, PillarIsHalfSizeWithItsOwnPicture) {
    ViewWorld w;
    w.Open(12, 12);
    // This tile value is what makes DrawWallBlock draw a pillar: corners 2 from the centre instead
    // of 4, with the full height of 8 kept. Three quads come out because the far north side is
    // skipped.
    w.Level()->SetHexDat(5, 5, 0x103);
    VRKPlayer* v = w.Viewer(5.0f, 7.0f, 0.0f);
    const int kinds[4] = {1, 1, 1, 1};
    DrawWallBlock(v, 5, 5, kinds, 1, 1, 1, false, false);
    const auto quads = w.gl.Quads();
    ASSERT_EQ(quads.size(), 3u);
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, unsigned(viewfix::kPillar));
        for (const auto& vert : q.vertices) {
            EXPECT_DOUBLE_EQ(std::abs(vert.world[0]), 2.0);
            EXPECT_DOUBLE_EQ(std::abs(vert.world[1]), 2.0);
        }
        EXPECT_DOUBLE_EQ(viewfix::MaxZ(q) - viewfix::MinZ(q), 8.0);
    }
    // A pit shaft spreads 0.8: 3.2 from the centre.
    w.gl.Clear();
    // Back to a plain tile, so that the spread argument alone sets the size: 4 x 0.8 = 3.2.
    w.Level()->SetHexDat(5, 5, 0);
    DrawCellFacesOpaque(v, 5, 5, kinds, 1, 1, 1, true, 9, 0, 0.8f);
    for (const auto& q : w.gl.Quads())
        for (const auto& vert : q.vertices) EXPECT_NEAR(std::abs(vert.world[0]), 3.2, 1e-6);
}

TEST(CellFaces, WallBlockCheckerboardAndSwap) {
    ViewWorld w;
    w.Open(12, 12);
    VRKPlayer* v = w.Viewer(5.0f, 9.0f, 0.0f);
    // Only the south side, which faces the viewer at row 9, so each draw yields one quad and its
    // texture is the wall's choice.
    const int kinds[4] = {0, 0, 1, 0};
    struct Case {
        int c;
        bool swap;
        int texture;
    };
    // The row stays 4, so only the column changes the parity: column 4 takes the first picture and
    // column 5 the second, and swap exchanges the two.
    for (const Case& c : {Case{4, false, viewfix::kWallA}, Case{5, false, viewfix::kWallB},
                          Case{4, true, viewfix::kWallB}, Case{5, true, viewfix::kWallA}}) {
        w.gl.Clear();
        DrawWallBlock(v, c.c, 4, kinds, 1, 1, 1, false, c.swap);
        ASSERT_EQ(w.gl.Quads().size(), 1u);
        EXPECT_EQ(w.gl.Quads()[0].texture, unsigned(c.texture)) << c.c << c.swap;
    }
}

// Each vertex takes the colour argument times the corner light of its
// edge; without vertex lighting the tile's cell light alone; white with
// full bright or in a multiply pass.
TEST(CellFaces, VertexLightsPerCorner) {
    ViewWorld w;
    w.Open(12, 12);
    VRKPlayer* v = w.Viewer(5.0f, 7.0f, 0.0f);
    const int north[4] = {1, 0, 0, 0};
    // Draws the north face afresh and returns its vertex colours in drawing order. The clear keeps
    // quads of an earlier call out of the result.
    auto colours = [&](int blend) {
        w.gl.Clear();
        // allSides has to be true: north is the far side for this viewer and would otherwise be
        // skipped. The factors 0.5, 1 and 2 differ so that mixed-up channels show.
        DrawCellFaces(v, 5, 5, north, 0.5f, 1.0f, 2.0f, true, 3, 0, 1.0f, 0, blend);
        std::vector<std::array<float, 3>> out;
        for (const auto& q : w.gl.Quads())
            for (const auto& vert : q.vertices) out.push_back({vert.colour[0], vert.colour[1], vert.colour[2]});
        return out;
    };
    using viewfix::CellLight, viewfix::CornerLight;
    auto corner = [&](int j, int i) {
        return std::array<float, 3>{0.5f * CornerLight(j, i, 0), 1.0f * CornerLight(j, i, 1),
                                    2.0f * CornerLight(j, i, 2)};
    };
    // North face: NE, NW, NW, NE; tile (5, 5) has NW corner (5, 5), NE (6, 5).
    auto lit = colours(kVRKFaceAdd);
    ASSERT_EQ(lit.size(), 4u);
    const std::array<float, 3> want[4] = {corner(6, 5), corner(5, 5), corner(5, 5), corner(6, 5)};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(lit[size_t(i)][size_t(k)], want[i][k]) << i << k;

    // With vertex lighting off, the expected colour is the cell light without the 0.5, 1 and 2
    // factors, so the colour argument must have no effect here.
    VRK_View().bVertexLighting = 0;
    for (const auto& c : colours(kVRKFaceAdd))
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(c[size_t(k)], CellLight(5, 5, k));
    VRK_View().bVertexLighting = 1;
    // Vertex lighting is on again, so white here means that full bright overrides it. The flag is
    // cleared before the multiply pass, whose white must come from the pass alone.
    VRK_Render().bFullBright = 1;
    for (const auto& c : colours(kVRKFaceAdd)) EXPECT_EQ(c, (std::array<float, 3>{1, 1, 1}));
    VRK_Render().bFullBright = 0;
    for (const auto& c : colours(kVRKFaceMultiply)) EXPECT_EQ(c, (std::array<float, 3>{1, 1, 1}));
    EXPECT_TRUE(w.gl.IsEnabled(GL_BLEND));
    EXPECT_EQ(w.gl.Quads()[0].blendSource, GLenum(GL_DST_COLOR));
    // Called for its effect on the GL state, not for the colours: the multiply pass above left
    // blending on, and the next add pass has to turn it off.
    colours(kVRKFaceAdd);
    EXPECT_FALSE(w.gl.IsEnabled(GL_BLEND));  // the image pass ends the blending
}

TEST(CellFaces, LightReadsOutsideTheArraysAreDark) {
    viewfix::FillLights();
    // The corner grid has one more entry per axis than the cell grid, so this index is its last
    // valid one. A light above zero here also shows the tables are filled, without which the dark
    // results below would prove nothing.
    const VRKLightRgb inside = VRK_ReadCornerLight(kVRKLightGridSize, kVRKLightGridSize);
    EXPECT_GT(inside.r, 0.0f);
    // One step past the cell grid on different edges, then a row far beyond it; each must read as
    // black.
    for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {kVRKLightGridSize, 0}, {5, 100000}}) {
        const VRKLightRgb cell = VRK_ReadCellLight(c, r);
        EXPECT_EQ(cell.r + cell.g + cell.b, 0.0f) << c << "," << r;
    }
    // One past the last corner column, with a valid row, so the column check alone has to catch
    // it.
    const VRKLightRgb corner = VRK_ReadCornerLight(kVRKLightGridSize + 1, 3);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0.0f);
}

}  // namespace
