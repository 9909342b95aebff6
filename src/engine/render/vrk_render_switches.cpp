/*
 * Flips the bytes that decide what the renderer draws. Each call finds its engine through
 * VRK_SwitchEngine, reaches the switch record inside that engine's render state, flips one byte in
 * place and returns the new value. The overhead view also logs a line, and the faces switch writes
 * its value on to the engine's collision byte, so it changes movement as well as drawing.
 */
#include "engine/render/vrk_render_switches.h"

#include "core/log.h"
#include "engine/render/vrk_render_state.h"
#include "engine/world/vrk_view_switches.h"

namespace {
// Returns a reference, so a flip lands in the engine's own state. A copy would lose it.
VRKRenderSwitches& Switches(VRKEngine* engine) {
    return VRK_SwitchEngine(engine).Component<VRKRenderState>().xSwitches;
}
}  // namespace

VRKRenderSwitches& VRK_RenderSwitches() { return VRK_Render().xSwitches; }

uint8_t VRK_SwitchSky(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderSky); }
uint8_t VRK_SwitchMapMode(VRKEngine* engine) {
    return VRK_FlipSwitchSaying(Switches(engine).bMapMode, "Rendered 2D/3D mode is now : %d\n");
}
uint8_t VRK_SwitchOverheadView(VRKEngine* engine) {
    VRKRenderSwitches& s = Switches(engine);
    VRK_FlipSwitch(s.bOverheadView);
    LogColor(0, 14, 2, "Rendered MDL!\n");
    return s.bOverheadView;
}
uint8_t VRK_SwitchViewMark(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bViewMark); }
uint8_t VRK_SwitchFaces(VRKEngine* engine) {
    // Resolved once up front, because the pointer may be null and both bytes must belong to the
    // same engine.
    VRKEngine& e = VRK_SwitchEngine(engine);
    VRKRenderSwitches& s = Switches(&e);
    // The same byte is the collision switch of a step.
    VRK_FlipSwitch(s.bRenderFaces);
    // Copied, not flipped separately: if the two bytes differed before, they agree from here on.
    // Faces going from 1 to 0 sets collisions to 0.
    e.bCollisions = s.bRenderFaces;
    return s.bRenderFaces;
}
uint8_t VRK_SwitchCeilings(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderCeilings); }
uint8_t VRK_SwitchFloors(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderFloors); }
uint8_t VRK_SwitchDoors(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderDoors); }
uint8_t VRK_SwitchZoneOverlay(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bZoneOverlay); }
uint8_t VRK_SwitchObjects(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderObjects); }
uint8_t VRK_SwitchCreatures(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderCreatures); }
uint8_t VRK_SwitchTeleporterFields(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderTeleporters); }
uint8_t VRK_SwitchReservedLayer(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderReserved); }
uint8_t VRK_SwitchMissiles(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderMissiles); }
uint8_t VRK_SwitchFloorDecorations(VRKEngine* engine) {
    return VRK_FlipSwitch(Switches(engine).bRenderFloorDecorations);
}
uint8_t VRK_SwitchWallDecorations(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bRenderWallDecorations); }
uint8_t VRK_SwitchInterface(VRKEngine* engine) {
    return VRK_FlipSwitchSaying(Switches(engine).bInterfaceDisplayed, "Interface displayed: %d\n");
}
uint8_t VRK_SwitchInterfaceExtra(VRKEngine* engine) { return VRK_FlipSwitch(Switches(engine).bInterfaceExtra); }
