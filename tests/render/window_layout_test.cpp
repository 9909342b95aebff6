// The window's size handling and the click-zone layout it derives from the
// window size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/vrk_window.h"
#include "engine/world/vrk_click_zones.h"
#include "support/render/gl_recorder.h"

namespace {

// The defaulted comparison lets EXPECT_EQ check all four numbers of a zone at once.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this printer by its name and argument type, so it has to stay in Rect's
// namespace; without it a failed comparison would not show the rectangle as readable numbers.
void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")"; }

Rect Zone(int n) {
    ClickZone z{};
    ClickZone_Get(&z, n);
    return {z.iX, z.iY, z.iWidth, z.iHeight};
}

// The click zones and the renderer's window fields are global and outlive a test. SetUp clears the
// zones and installs a fresh recorder before each test, and TearDown puts back the 1024x768 size
// and scale 1 that the tests overwrite.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        ClickZone_ResetAll();
        gl_.Install();
    }
    void TearDown() override {
        VRKRenderer().windowWidth = 1024;
        VRKRenderer().windowHeight = 768;
        VRKRenderer().windowScale = 1.0f;
    }
    GLRecorder gl_;
};

TEST_F(Layout, WorkedValuesAt1024x768) {
    OnReshape(1024, 768);
    struct Case {
        int zone;
        Rect rect;
    };
    // Zones 8 and 105 share a centre: 308 + 50 and 208 + 150 both give x 358, 276 + 50 and 156 +
    // 170 both give y 326.
    const std::vector<Case> cases = {
        {8, {308, 276, 100, 100}},  {105, {208, 156, 300, 340}}, {2, {54, 548, 250, 100}},  {10, {541, 272, 21, 40}},
        {11, {737, 484, 92, 84}},   {12, {829, 484, 92, 84}},    {14, {737, 568, 92, 84}},  {16, {921, 568, 92, 84}},
        {17, {0, 0, 96, 96}},       {18, {120, 0, 96, 96}},      {25, {96, 0, 24, 96}},     {33, {4, 96, 40, 40}},
        {41, {54, 96, 40, 40}},     {49, {737, 330, 61, 130}},   {52, {950, 330, 61, 130}}, {57, {737, 355, 274, 37}},
        {59, {737, 436, 274, 37}},  {97, {743, 196, 38, 33}},    {102, {968, 196, 38, 33}}, {104, {968, 229, 38, 33}},
        {103, {737, 230, 231, 37}}, {108, {914, 330, 85, 25}},   {61, {0, 120, 660, 400}},  {62, {194, 166, 46, 46}},
        {79, {578, 214, 46, 46}},   {88, {18, 335, 46, 46}},     {93, {231, 383, 46, 46}},  {80, {100, 196, 46, 46}},
        {94, {165, 158, 46, 46}},   {96, {300, 350, 170, 170}},  {109, {619, 129, 25, 25}}, {110, {554, 129, 50, 25}},
    };
    for (const Case& c : cases) EXPECT_EQ(Zone(c.zone), c.rect) << "zone " << c.zone;
}

TEST_F(Layout, PrioritiesButtonsAndTheClosedInventory) {
    OnReshape(1024, 768);
    ClickZone z{};
    struct Case {
        int zone, priority, button, enabled;
    };
    // Zone 61 is the one expected to be disabled, although the layout still gives it a rectangle.
    for (const Case& c : std::vector<Case>{
             {8, 5, 0, 1}, {105, 3, 0, 1}, {10, 5, 0, 1}, {17, 0, 2, 1}, {24, 0, 2, 1}, {61, 0, 0, 0}, {96, 1, 0, 1}}) {
        ClickZone_Get(&z, c.zone);
        EXPECT_EQ(z.iPriority, c.priority) << c.zone;
        EXPECT_EQ(z.iButton, c.button) << c.zone;
        EXPECT_EQ(z.bEnabled, c.enabled) << c.zone;
    }
    // Zones the layout leaves alone stay as they were.
    for (int n : {0, 1, 9, 53, 56, 60, 81}) EXPECT_EQ(Zone(n), (Rect{0, 0, 0, 0})) << n;
}

// Going from 1024 to 1440 wide at the same height moves the top of zone 61 from 120 to 168, so
// that y follows the width. Zone 94 keeps its rectangle at both sizes used here.
TEST_F(Layout, FollowsTheWindowButFixedZonesStay) {
    OnReshape(1440, 768);
    EXPECT_EQ(Zone(61).y, 168);
    EXPECT_EQ(Zone(94), (Rect{165, 158, 46, 46}));
    // Zone 8 is 100 square around the centre, so its corner is 280 - 50 = 230 and 255 - 50 = 205.
    OnReshape(800, 600);
    // The view's centre: VW 560, VH 420, VY 90, CX 280, CY 255.
    EXPECT_EQ(Zone(8), (Rect{230, 205, 100, 100}));
    EXPECT_EQ(Zone(94), (Rect{165, 158, 46, 46}));
}

TEST_F(Layout, ReshapeSetsTheViewportAndTheSquarePerspective) {
    OnReshape(640, 480);
    EXPECT_EQ(VRKRenderer().windowWidth, 640);
    EXPECT_EQ(VRKRenderer().windowHeight, 480);
    // The aspect argument is 1.0 although the window is 4:3.
    const GLMatrix expected = GLMatrix::Perspective(45.0, 1.0, 1.0, 9999.0);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(gl_.Top(GL_PROJECTION).m[i], expected.m[i], 1e-9) << i;
    EXPECT_EQ(gl_.Top(GL_MODELVIEW).m, GLMatrix::Identity().m);
}

TEST_F(Layout, HeightZeroChangesNothing) {
    OnReshape(1024, 768);
    const Rect before = Zone(8);
    // Drops the calls recorded by the first reshape, so the check for no calls covers the
    // zero-height one alone.
    gl_.Clear();
    OnReshape(500, 0);
    EXPECT_EQ(VRKRenderer().windowWidth, 1024);
    EXPECT_EQ(VRKRenderer().windowHeight, 768);
    EXPECT_EQ(Zone(8), before);
    EXPECT_TRUE(gl_.Calls().empty());
}

TEST_F(Layout, WindowSizeAskedForByScale) {
    struct Case {
        float scale;
        int askWidth, askHeight, widthGlobal;
    };
    for (const Case& c : std::vector<Case>{{1.0f, 1024, 768, 1024}, {0.5f, 512, 384, 512}}) {
        // Set again for each case because the request writes the width global: at scale 0.5 the
        // height asked for is 384, the width 384 * 4 / 3 = 512, and 512 is stored.
        VRKRenderer().windowWidth = 1024;
        VRKRenderer().windowHeight = 768;
        VRKRenderer().windowScale = c.scale;
        int w = 0, h = 0;
        EngineWindowRequestSize(&w, &h);
        EXPECT_EQ(w, c.askWidth) << c.scale;
        EXPECT_EQ(h, c.askHeight) << c.scale;
        EXPECT_EQ(VRKRenderer().windowWidth, c.widthGlobal) << c.scale;
    }
    // The window is 4:3 by its height, whatever the width global holds.
    VRKRenderer().windowWidth = 300;
    // 600 * 4 / 3 gives the expected 800; a width taken from the global would give 300.
    VRKRenderer().windowHeight = 600;
    VRKRenderer().windowScale = 1.0f;
    int w = 0, h = 0;
    EngineWindowRequestSize(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

}  // namespace
