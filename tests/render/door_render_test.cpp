// Doors on the recording GL back end: the panel's height by openness, the
// frame copies beside it, and what a destroyed door or a door off its
// square draws.
#include "engine/render/vrk_door_render.h"

#include <gtest/gtest.h>

#include "engine/render/textures.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_objects.h"
#include "view_fixture.h"

namespace {

using viewfix::MaxZ;
using viewfix::MinZ;
using viewfix::ViewWorld;

struct DoorDrawing {
    std::vector<GLRecordedPrimitive> panel, frame;
};

// Engine cell (4, 4) is a door square; bit 3 of its tile byte the
// orientation.
DoorDrawing Draw(ViewWorld& w, const VRKDoor& door, float vx, float vy, float heading, int squareType = 4) {
    w.gl.Clear();
    VRKPlayer* v = w.Viewer(vx, vy, heading);
    DrawDoor(w.Level(), v, 4, 4, squareType, 0, &door, 1, 1, 1);
    DoorDrawing d;
    for (const auto& q : w.gl.Quads()) {
        if (q.texture == unsigned(viewfix::kWallDoor))
            d.frame.push_back(q);
        else
            d.panel.push_back(q);
    }
    return d;
}

class DoorRender : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllResourceDefs();
        TextureWidths.Clear();
        TextureHeights.Clear();
        TextureWidths.Set(21, 130);  // a 100 x 100 picture
        TextureHeights.Set(21, 100);
    }
    void TearDown() override {
        TextureWidths.Clear();
        TextureHeights.Clear();
    }
};

TEST_F(DoorRender, PanelRisesWithOpenness) {
    ViewWorld w;
    w.Open(10, 10, {{4, 4, 4, 0}});
    struct Case {
        float openness, bottom, top;
    };
    for (const Case& c : {Case{0.0f, -0.15f, 7.95f}, Case{0.8f, 7.85f, 15.95f}, Case{1.0f, 9.85f, 17.95f}}) {
        VRKDoor door;
        door.fOpenness = c.openness;
        const DoorDrawing d = Draw(w, door, 4.0f, 7.0f, 0.0f);
        ASSERT_EQ(d.panel.size(), 2u) << c.openness;  // mask, then image
        EXPECT_EQ(d.panel[0].texture, 22u);
        EXPECT_EQ(d.panel[1].texture, 21u);
        for (const auto& q : d.panel) {
            EXPECT_NEAR(MinZ(q), c.bottom, 1e-4) << c.openness;
            EXPECT_NEAR(MaxZ(q), c.top, 1e-4) << c.openness;
            // Across the door (bit 3 clear: along x), at the tile centre.
            for (const auto& v : q.vertices) EXPECT_NEAR(v.world[1], 0.0, 1e-4);
        }
    }
}

TEST_F(DoorRender, DestroyedShowsTheFrameOnlyAndOffItsSquareNothing) {
    ViewWorld w;
    w.Open(10, 10, {{4, 4, 4, 0}});
    VRKDoor door;
    door.bDestroyed = 1;
    const DoorDrawing d = Draw(w, door, 4.0f, 7.0f, 0.0f);
    EXPECT_TRUE(d.panel.empty());
    EXPECT_FALSE(d.frame.empty());
    door.bDestroyed = 0;
    const DoorDrawing off = Draw(w, door, 4.0f, 7.0f, 0.0f, 1);
    EXPECT_TRUE(off.panel.empty());
    EXPECT_TRUE(off.frame.empty());
    w.gl.Clear();
    DrawDoor(w.Level(), w.viewer, 4, 4, 4, 0, nullptr, 1, 1, 1);
    EXPECT_TRUE(w.gl.Quads().empty());
}

// The frame is the tile's faces drawn twice, 3.8 to either side along the
// passage: along y for bit 3 clear, along x for bit 3 set; only the faces
// beside the passage. A viewer in the doorway loses the copy behind the
// heading's direction.
TEST_F(DoorRender, FrameCopiesAndTheOneLeftOutInTheDoorway) {
    struct Case {
        int bit3;
        float heading;
        bool inDoorway;
        std::vector<int> copies;  // the shifts drawn: -1 and/or +1
    };
    const Case cases[] = {
        {0, 0, false, {-1, 1}}, {0, 0, true, {1}},      {0, 74, true, {1}},      {0, 80, true, {-1, 1}},
        {0, 180, true, {-1}},   {0, 290, true, {1}},    {8, 90, false, {-1, 1}}, {8, 90, true, {1}},
        {8, 270, true, {-1}},   {8, 10, true, {-1, 1}}, {8, 180, true, {-1, 1}},
    };
    for (const Case& c : cases) {
        ViewWorld w;
        w.Open(10, 10, {{4, 4, 4, c.bit3}});
        VRKDoor door;
        const DoorDrawing d = Draw(w, door, 4.0f, c.inDoorway ? 4.0f : 7.0f, c.heading);
        std::vector<int> shifts;
        const int axis = c.bit3 != 0 ? 0 : 1;
        const double centre = 0;  // drawn round the tile centre
        for (const auto& q : d.frame) {
            // Only faces along the passage: the doorway stays open.
            const char side = viewfix::SideOfFace(q);
            EXPECT_TRUE(c.bit3 != 0 ? (side == 'N' || side == 'S') : (side == 'E' || side == 'W')) << side;
            double mid = 0;
            for (const auto& v : q.vertices) mid += v.world[size_t(axis)] / 4;
            // The faces of the copy at +3.8 lie at 3.8 (the sides along
            // the axis), 7.8 and -0.2; those of the other copy mirrored.
            auto near = [&](double a) { return std::abs(mid - centre - a) < 1e-4; };
            const int s = near(3.8) || near(7.8) || near(-0.2) ? 1 : -1;
            if (shifts.empty() || shifts.back() != s) shifts.push_back(s);
            for (const auto& v : q.vertices)
                EXPECT_LE(std::abs(v.world[size_t(axis)] - (centre + 3.8 * s)), 4.0 + 1e-4);
        }
        EXPECT_EQ(shifts, c.copies) << "bit " << c.bit3 << " heading " << c.heading << " in " << c.inDoorway;
    }
}

TEST_F(DoorRender, DefinitionAndDecorationPictures) {
    ViewWorld w;
    w.Open(10, 10, {{4, 4, 4, 8}});
    RegisterDoorDef(2, "master", "oak", "oak", "oak", 0);
    VRKDoorDef* def = GetDoorDef(0, 2);
    ASSERT_NE(def, nullptr);
    def->iFrontImageId = 300, def->iFrontMaskId = 301;
    TextureWidths.Set(300, 65);  // 50 x 100: half as wide as high
    TextureHeights.Set(300, 100);
    RegisterDoorDecoDef(1, "master", "lock", "lock", "lock", 0);
    VRKDoorDecoDef* deco = GetDoorDecoDef(1);
    ASSERT_NE(deco, nullptr);
    deco->iFrontImageId = 310, deco->iFrontMaskId = 311;
    VRKDoor door;
    door.iDoorType = 2;
    door.iOrnament = 1;
    const DoorDrawing d = Draw(w, door, 7.0f, 4.0f, 270.0f);
    ASSERT_EQ(d.panel.size(), 4u);
    std::vector<unsigned> textures;
    for (const auto& q : d.panel) textures.push_back(q.texture);
    EXPECT_EQ(textures, (std::vector<unsigned>{301, 300, 311, 310}));
    // Bit 3 set: the panel lies across y at the tile centre's x.
    for (const auto& v : d.panel[0].vertices) EXPECT_NEAR(v.world[0], 0.0, 1e-4);
    EXPECT_NEAR(std::abs(d.panel[0].vertices[1].world[1] - d.panel[0].vertices[0].world[1]), 8.1 * 0.65, 1e-4);
}

}  // namespace
