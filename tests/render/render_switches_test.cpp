// The renderer's drawing switches: each flips its byte in the render state
// of the engine given and prints its line where it has one; one engine's
// switches leave another's alone.
#include "engine/render/vrk_render_switches.h"

#include <gtest/gtest.h>

#include "engine/render/vrk_render_state.h"
#include "engine/world/vrk_engine.h"
#include "world/switch_cases.h"

namespace {

// Flips render switches on live engines and reads the result back from the engine's own
// VRKRenderState component. The first test gives a table of switch, byte and expected output to a
// shared helper. The second builds engines one after another and checks that bytes do not carry
// over and that VRK_RenderSwitches() follows the current one.
TEST(RenderSwitches, EverySwitchFlipsItsByteAndSaysItsLine) {
    VRKEngine e;
    VRKRenderSwitches& s = e.Component<VRKRenderState>().xSwitches;
    // Each row holds the switch, the address of the byte it must flip and its printed line,
    // nullptr where none is listed. The row for VRK_SwitchFaces watches bCollisions, which lies in
    // the engine and not in the switches.
    vrkfix::ExpectEverySwitchFlips(e, {
                                          {VRK_SwitchSky, &s.bRenderSky, nullptr},
                                          {VRK_SwitchMapMode, &s.bMapMode, "Rendered 2D/3D mode is now : %d\n"},
                                          {VRK_SwitchOverheadView, &s.bOverheadView, "Rendered MDL!\n"},
                                          {VRK_SwitchViewMark, &s.bViewMark, nullptr},
                                          {VRK_SwitchFaces, &e.bCollisions, nullptr},
                                          {VRK_SwitchCeilings, &s.bRenderCeilings, nullptr},
                                          {VRK_SwitchFloors, &s.bRenderFloors, nullptr},
                                          {VRK_SwitchDoors, &s.bRenderDoors, nullptr},
                                          {VRK_SwitchZoneOverlay, &s.bZoneOverlay, nullptr},
                                          {VRK_SwitchObjects, &s.bRenderObjects, nullptr},
                                          {VRK_SwitchCreatures, &s.bRenderCreatures, nullptr},
                                          {VRK_SwitchTeleporterFields, &s.bRenderTeleporters, nullptr},
                                          {VRK_SwitchReservedLayer, &s.bRenderReserved, nullptr},
                                          {VRK_SwitchMissiles, &s.bRenderMissiles, nullptr},
                                          {VRK_SwitchFloorDecorations, &s.bRenderFloorDecorations, nullptr},
                                          {VRK_SwitchWallDecorations, &s.bRenderWallDecorations, nullptr},
                                          {VRK_SwitchInterface, &s.bInterfaceDisplayed, "Interface displayed: %d\n"},
                                          {VRK_SwitchInterfaceExtra, &s.bInterfaceExtra, nullptr},
                                      });
    EXPECT_EQ(s.bRenderFaces, 1) << "the faces byte went back with the collision switch";
}

TEST(RenderSwitches, EachEngineKeepsItsOwn) {
    {
        // The inner scope destroys this engine before the next is built, so `a` can become the
        // current one.
        VRKEngine first;
        VRK_SwitchFloors(&first);
        ASSERT_EQ(first.Component<VRKRenderState>().xSwitches.bRenderFloors, 0);
    }
    VRKEngine a;  // current
    EXPECT_EQ(VRK_RenderSwitches().bRenderFloors, 1) << "a new engine starts with the floors drawn";
    VRKEngine b;
    VRK_SwitchCeilings(&b);
    EXPECT_EQ(a.Component<VRKRenderState>().xSwitches.bRenderCeilings, 1);
    EXPECT_EQ(b.Component<VRKRenderState>().xSwitches.bRenderCeilings, 0);
    // Comparing addresses shows which engine answers: building `b` later does not take the current
    // place from `a`.
    EXPECT_EQ(&VRK_RenderSwitches(), &a.Component<VRKRenderState>().xSwitches);
}

}  // namespace
