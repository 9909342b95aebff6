#include "engine/render/vrk_door_render.h"

#include <algorithm>

#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_billboard.h"
#include "engine/render/vrk_cell_faces.h"
#include "engine/render/vrk_floors.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_view.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

namespace {

bool Within(float h, float low, float high) { return h >= low && h <= high; }

void MaskedPanel(VRKBillboard b, int image, int mask, float red, float green, float blue) {
    b.iTexture = mask;
    b.iPass = 1;
    b.fRed = b.fGreen = b.fBlue = 1.0f;
    DrawBillboard(b);
    b.iTexture = image;
    b.iPass = 0;
    b.fRed = red, b.fGreen = green, b.fBlue = blue;
    DrawBillboard(b);
}

}  // namespace

void DrawDoorFrame(const VRKObject* viewer, int column, int row, const int sideKinds[4], float red, float green,
                   float blue, bool allSides, float shiftX, float shiftY, int texture) {
    const VRKGLApi& gl = VRKGL();
    gl.Translatef(shiftX, shiftY, 0);
    DrawCellFacesOpaque(viewer, column, row, sideKinds, red, green, blue, allSides, texture, 0, 1.0f);
    gl.Translatef(-shiftX, -shiftY, 0);
}

void DrawDoor(VRKMap* level, const VRKObject* viewer, int column, int row, int squareType, int, const VRKDoor* door,
              float red, float green, float blue) {
    if (squareType != kVRKSquareDoor || !Usable(level) || !Usable(viewer) || !Usable(door)) return;
    VRKLightRgb light = VRK_TileCornerMean(column, row);
    light = {light.r * red, light.g * green, light.b * blue};
    if (VRK_Render().bFullBright != 0) light = {1, 1, 1};

    int image = kVRKNoDefinitionImage, mask = kVRKNoDefinitionMask;
    if (const VRKDoorDef* def = GetDoorDef(0, door->iDoorType); def != nullptr && def->szSetName != nullptr) {
        image = def->iFrontImageId;
        mask = def->iFrontMaskId;
    }

    // Orientation bit set: the door spans the tile along y and its frame
    // copies stand at -x and +x; clear: along x, the copies at -y and +y.
    const bool acrossX = (level->GetTileByte(column, row) & 0x08) != 0;
    const float h = viewer->f3HeadRotation.z;
    const bool inDoorway = VRK_ViewerOnTile(viewer, column, row);
    // Each copy shows the two faces that run along the passage (the walls
    // beside the door), from both sides: its faces across the passage
    // would close the doorway in front of and behind the door.
    static const int kAlongY[4] = {0, 1, 0, 1}, kAlongX[4] = {1, 0, 1, 0};
    const int* sides = acrossX ? kAlongX : kAlongY;
    for (int copy = 0; copy < 2; ++copy) {
        const float shift = copy == 0 ? -3.8f : 3.8f;
        bool leftOut = false;
        if (inDoorway) {
            if (acrossX)
                leftOut = copy == 0 ? Within(h, 15, 165) : Within(h, 195, 345);
            else
                leftOut = copy == 1 ? Within(h, 105, 255) : (h < 75.0f || h > 285.0f);
        }
        if (leftOut) continue;
        DrawDoorFrame(viewer, column, row, sides, red, green, blue, true, acrossX ? shift : 0.0f,
                      acrossX ? 0.0f : shift, VRK_Render().CurrentTileset.iWallDoor);
    }
    if (door->IsDestroyed()) return;

    // The panel: z from -0.1 to 8, both raised by openness x 10 - 0.05.
    const float bottom = -0.1f + door->fOpenness * 10.0f - 0.05f;
    const float height = 8.1f;
    const int pictureHeight = TextureHeights[image];
    const float width =
        pictureHeight > 0 ? std::min(8.0f, height * float(TextureWidths[image]) / float(pictureHeight)) : 0.0f;
    const int facing = VRK_AngleToFacing(h);
    // Turned to the door's plane, toward the viewer's side of it.
    int turn = acrossX ? (facing == 3 ? 3 : 1) : (facing == 2 ? 2 : 0);
    VRKBillboard b;
    ResetBillboard(&b);
    b.fWidthFactor1 = width;
    b.fHeightFactor1 = height / 2.0f;
    b.fBase = bottom / 8.0f;
    b.fViewerAngle = float(turn * 90);
    b.iObjectDirection = turn;
    MaskedPanel(b, image, mask, light.r, light.g, light.b);
    if (door->iOrnament >= 0) {
        if (const VRKDoorDecoDef* deco = GetDoorDecoDef(door->iOrnament);
            deco != nullptr && deco->szSetName != nullptr) {
            b.fDepth = 0.01f;
            MaskedPanel(b, deco->iFrontImageId, deco->iFrontMaskId, light.r, light.g, light.b);
        }
    }
}
