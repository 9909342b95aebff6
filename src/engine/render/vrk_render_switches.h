// The drawing switches of one engine's renderer: which layers the 3D view
// draws (sky, faces, floors, ceilings, doors, objects, creatures,
// teleporter fields, the reserved layer, missiles, floor and wall
// decorations), the 2D map mode, the overhead view, the view mark, the
// click-zone overlay and the interface's display. Only the renderer reads
// them; they live in the engine's render state (VRKRenderState::xSwitches)
// and the switch bank below flips them. The switches the lighting reads
// too stay in the engine's view settings (vrk_view_switches.h).
#pragma once
#include <cstdint>

class VRKEngine;

// The byte switches: name, value at start.
#define VRK_RENDER_SWITCHES(X)    \
    X(bRenderSky, 0)              \
    X(bMapMode, 0)                \
    X(bOverheadView, 0)           \
    X(bViewMark, 1)               \
    X(bRenderFaces, 1)            \
    X(bRenderCeilings, 1)         \
    X(bRenderFloors, 1)           \
    X(bRenderDoors, 1)            \
    X(bZoneOverlay, 0)            \
    X(bRenderObjects, 1)          \
    X(bRenderCreatures, 1)        \
    X(bRenderTeleporters, 1)      \
    X(bRenderReserved, 1)         \
    X(bRenderMissiles, 1)         \
    X(bRenderFloorDecorations, 1) \
    X(bRenderWallDecorations, 1)  \
    X(bInterfaceDisplayed, 1)     \
    X(bInterfaceExtra, 1)

struct VRKRenderSwitches {
#define VRK_RENDER_SWITCH(name, start) uint8_t name = start;
    VRK_RENDER_SWITCHES(VRK_RENDER_SWITCH)
#undef VRK_RENDER_SWITCH
};

// The drawing switches of the current engine (VRK_Render().xSwitches).
VRKRenderSwitches& VRK_RenderSwitches();

// Each flips one switch of the engine given (the current engine when none
// is given) and returns its new value.
uint8_t VRK_SwitchSky(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchMapMode(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchOverheadView(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchViewMark(VRKEngine* engine = nullptr);
// The faces byte is the collision switch of a step too (VRKEngine::bCollisions).
uint8_t VRK_SwitchFaces(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchCeilings(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchFloors(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchDoors(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchZoneOverlay(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchObjects(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchCreatures(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchTeleporterFields(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchReservedLayer(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchMissiles(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchFloorDecorations(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchWallDecorations(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchInterface(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchInterfaceExtra(VRKEngine* engine = nullptr);
