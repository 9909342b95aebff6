/*
 * Draws a tile's floor, ceiling, pit shaft and stairs, and also the sky wall, the teleporter field
 * and the halos, with coordinates relative to the current model-view position. DrawFloor leads to
 * the stairs and the pit shaft, drawing them before it lays the floor quad. Pictures with
 * see-through parts take two passes, a mask multiplied into the frame and then an image added to
 * it, so the two must stay in that order. Opaque floors and ceilings are first offered to the
 * level's batch and drawn at once if it does not take them. Functions that move the model-view
 * matrix move it back before they return.
 */
#include "engine/render/vrk_floors.h"

#include <algorithm>

#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_billboard.h"
#include "engine/render/vrk_cell_faces.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_view.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"
#include "engine/world/vrk_view_switches.h"

namespace {

const int kAllSides[4] = {1, 1, 1, 1};

// Gives a chequerboard: tile (3, 4) sums to 7 and takes the B pictures, its four direct neighbours
// the A pictures.
bool Even(int column, int row) { return (column + row) % 2 == 0; }

// A horizontal quad over the whole tile at height z: south-west,
// south-east, north-east, north-west, with the corner lights (the cell
// light without vertex lighting, white with full bright); white for a
// mask pass. Inside a Begin/End, or held as a face of the level (texture
// bound) when hold is set and the open batch takes it.
void TileQuad(int column, int row, float z, bool white, bool hold = false, int texture = 0) {
    const VRKGLApi& gl = VRKGL();
    const VRKLightRgb cell = VRK_ReadCellLight(column, row);
    // Light points lie on the grid corners and rows grow southward, so the south-west corner of
    // tile (c, r) is point (c, r + 1). The order must match xyz below, or the light would land on
    // the wrong corners.
    const VRKLightRgb corners[4] = {VRK_ReadCornerLight(column, row + 1), VRK_ReadCornerLight(column + 1, row + 1),
                                    VRK_ReadCornerLight(column + 1, row), VRK_ReadCornerLight(column, row)};
    static const float kST[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float xyz[4][3] = {{-4, -4, z}, {4, -4, z}, {4, 4, z}, {-4, 4, z}};
    float colours[4][3];
    for (int i = 0; i < 4; ++i) {
        VRKLightRgb c = corners[i];
        // White and full bright win over both kinds of light; the cell light replaces the corner
        // lights when vertex lighting is off.
        if (white || VRK_Render().bFullBright != 0)
            c = {1, 1, 1};
        else if (VRK_View().bVertexLighting == 0)
            c = cell;
        colours[i][0] = c.r, colours[i][1] = c.g, colours[i][2] = c.b;
    }
    // If the batch takes the face, nothing is drawn here. If not, the quad opens its own
    // Begin/End, so a caller that passes hold must not be inside one already.
    if (hold && VRK_HoldFace(texture, xyz, kST, colours)) return;
    if (hold) gl.Begin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        gl.Color3f(colours[i][0], colours[i][1], colours[i][2]);
        gl.TexCoord2f(kST[i][0], kST[i][1]);
        gl.Vertex3f(xyz[i][0], xyz[i][1], xyz[i][2]);
    }
    if (hold) gl.End();
}

// Negative ids stand for no picture and become 0; converted directly to unsigned, -1 would turn
// into a huge texture name.
void Bind(int texture) { VRKGL().BindTexture(GL_TEXTURE_2D, GLuint(texture < 0 ? 0 : texture)); }

}  // namespace

bool DrawFloor(VRKMap* level, const VRKObject* viewer, int squareType, int column, int row) {
    if (!Usable(level)) return false;
    const VRKGLApi& gl = VRKGL();
    if (squareType == kVRKSquareStairs) {
        // Starts at 0, which DrawStairs reads as stairs down to the north, in case the call writes
        // nothing.
        uint8_t stairs = 0;
        level->GetStairsInfo(&stairs, column, row);
        DrawStairs(viewer, squareType, stairs, column, row);
        if ((stairs & 1) == 0) return true;  // a stairwell down has no floor
    }
    const VRKCurrentTileset& tileset = VRK_Render().CurrentTileset;
    int texture = Even(column, row) ? tileset.iFloorA : tileset.iFloorB;
    int mask = -1;
    if (squareType == kVRKSquarePit) {
        const int byte = level->GetTileByte(column, row);
        // An open pit has square type 2 in the top three bits, bit 3 set and bit 2 clear. Byte
        // 0x48 is open; 0x4C has bit 2 set and gets the plain floor.
        const bool open = ((byte >> 5) & 7) == 2 && (byte & 0x08) != 0 && (byte & 0x04) == 0;
        if (open) {
            texture = tileset.iPitFloorImage;
            mask = tileset.iPitFloorMask;
        } else {
            texture = tileset.iFloorA;
        }
        // The shaft has to be in the frame before the floor passes below, because they blend with
        // what is already there and that is how it shows through the opening.
        DrawPitShaft(viewer, squareType, byte, column, row);
    }
    if (mask >= 0) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
        Bind(mask);
        gl.Begin(GL_QUADS);
        // The mask is drawn in white so that the tile's light does not darken what shows through
        // the opening.
        TileQuad(column, row, 0, true);
        gl.End();
        gl.BlendFunc(GL_ONE, GL_ONE);
    } else {
        gl.Disable(GL_BLEND);
    }
    Bind(texture);
    // The masked floor depends on the blend function just set and on its mask lying directly
    // beneath it, so it is drawn at once and not held. An opaque floor needs neither and may go to
    // the batch.
    if (mask >= 0) {
        gl.Begin(GL_QUADS);
        TileQuad(column, row, 0, false);
        gl.End();
    } else {
        TileQuad(column, row, 0, false, true, texture);
    }
    gl.Disable(GL_BLEND);
    VRK_CountPrimitive();
    return true;
}

bool DrawCeiling(int, int column, int row, float red, float green, float blue) {
    const VRKGLApi& gl = VRKGL();
    const VRKCurrentTileset& tileset = VRK_Render().CurrentTileset;
    const int texture = Even(column, row) ? tileset.iRoofA : tileset.iRoofB;
    Bind(texture);
    gl.Color3f(red, green, blue);
    TileQuad(column, row, 8, false, true, texture);
    VRK_CountPrimitive();
    return true;
}

bool DrawPitShaft(const VRKObject* viewer, int, int, int column, int row) {
    const VRKGLApi& gl = VRKGL();
    // The shaft sits one storey of 8 units below the tile. The opposite move afterwards keeps the
    // floor, drawn next by DrawFloor, at z 0.
    gl.Translatef(0, 0, -8);
    DrawCellFacesOpaque(viewer, column, row, kAllSides, 1, 1, 1, true, VRK_Render().CurrentTileset.iPitWall, 0, 0.8f);
    gl.Translatef(0, 0, 8);
    return true;
}

bool DrawStairs(const VRKObject* viewer, int, int stairsByte, int column, int row) {
    const VRKGLApi& gl = VRKGL();
    const bool up = (stairsByte & 1) != 0;
    // Bit 0 tells up from down and bits 1 and 2 the direction: byte 5 (binary 101) is a stair up
    // with climb 2, south.
    const int climb = (stairsByte >> 1) & 3;  // 0 north, 1 east, 2 south, 3 west
    // Eight steps of 1.375 end at z 11, past the ceiling at 8; stairs down mirror this to -11.
    const float rise = up ? 1.375f : -1.375f;
    // The steps of a stair up are left out while the viewer stands on the tile; the walls of the
    // next storey below are drawn all the same.
    if (!(up && VRK_ViewerOnTile(viewer, column, row))) {
        const VRKLightRgb light = VRK_Render().bFullBright != 0 ? VRKLightRgb{1, 1, 1} : VRK_ReadCellLight(column, row);
        // Along the climbing axis a step runs from near to far; the
        // other axis spans the tile.
        const float sign = climb <= 1 ? 1.0f : -1.0f;
        auto vertex = [&](float along, float across, float z) {
            if (climb == 0 || climb == 2)
                gl.Vertex3f(across, along, z);
            else
                gl.Vertex3f(along, across, z);
        };
        Bind(kVRKStairsTexture);
        gl.Begin(GL_QUADS);
        gl.Color3f(light.r, light.g, light.b);
        float z = 0;
        for (int k = 0; k < 8; ++k) {
            // North and east climb toward positive coordinates, south and west toward negative
            // ones: the first step runs from -4 to -3 going north, from 4 to 3 going south.
            const float nearEdge = sign * (-4.0f + float(k)), farEdge = sign * (-3.0f + float(k));
            gl.TexCoord2f(0, 0);
            vertex(nearEdge, -4, z);
            gl.TexCoord2f(1, 0);
            vertex(nearEdge, 4, z);
            gl.TexCoord2f(1, 1);
            vertex(farEdge, 4, z);
            gl.TexCoord2f(0, 1);
            vertex(farEdge, -4, z);
            // Each step is two quads: the tread at z, then the riser at its far edge from z to z +
            // rise. The next tread starts at the height this riser reaches, which is why z grows
            // only at the end of the turn.
            gl.TexCoord2f(0, 0);
            vertex(farEdge, -4, z + rise);
            gl.TexCoord2f(1, 0);
            vertex(farEdge, 4, z + rise);
            gl.TexCoord2f(1, 1);
            vertex(farEdge, 4, z);
            gl.TexCoord2f(0, 1);
            vertex(farEdge, -4, z);
            z += rise;
        }
        gl.End();
    }
    // The walls drawn here belong to the storey the stairs lead to, 8 units above or below.
    const float shift = up ? 8.0f : -8.0f;
    gl.Translatef(0, 0, shift);
    DrawWallBlock(viewer, column, row, kAllSides, 1, 1, 1, true, true);
    gl.Translatef(0, 0, -shift);
    VRK_CountPrimitive();
    return true;
}

void DrawSky(VRKMap*, const VRKObject* viewer, int sector, float x, float y) {
    if (VRK_RenderSwitches().bRenderSky == 0) return;
    const VRKGLApi& gl = VRKGL();
    // Tile positions become units of 8 per tile, and y is negated because rows grow southward: (2,
    // 3) moves by (16, -24).
    gl.Translatef(x * 8.0f, -y * 8.0f, 0);
    DrawSkyWall(viewer, sector, 1, 1, 1);
    gl.Translatef(-x * 8.0f, y * 8.0f, 0);
}

bool DrawSkyWall(const VRKObject*, int sector, float red, float green, float blue) {
    // The wall's two top corners per sector, 208 units out on its side.
    static const float kEnds[4][2][2] = {
        {{208, 208}, {-208, 208}}, {{208, 208}, {208, -208}}, {{-208, -208}, {208, -208}}, {{-208, -208}, {-208, 208}}};
    // The sector indexes kEnds, so the range must be checked before the table is read.
    if (sector < 0 || sector > 3) return false;
    const VRKGLApi& gl = VRKGL();
    const auto& e = kEnds[sector];
    Bind(VRK_Render().iSkyTexture);
    gl.Begin(GL_QUADS);
    gl.Color3f(red, green, blue);
    gl.TexCoord2f(0, 0);
    gl.Vertex3f(e[0][0], e[0][1], 128);
    gl.TexCoord2f(1, 0);
    gl.Vertex3f(e[1][0], e[1][1], 128);
    gl.TexCoord2f(1, 1);
    gl.Vertex3f(e[1][0], e[1][1], 0);
    gl.TexCoord2f(0, 1);
    gl.Vertex3f(e[0][0], e[0][1], 0);
    gl.End();
    return true;
}

void DrawTeleporterField(VRKMap*, const VRKObject* viewer, int column, int row, int, int,
                         const VRKTeleporter* teleporter, float red, float green, float blue) {
    if (!Usable(teleporter) || teleporter->bActive == 0 || teleporter->bVisible == 0) return;
    VRKLightRgb light = VRK_TileCornerMean(column, row);
    light = {light.r * red, light.g * green, light.b * blue};
    // Comes after the tint on purpose: full bright replaces both the corner light and the colour
    // passed in.
    if (VRK_Render().bFullBright != 0) light = {1, 1, 1};
    // Teleporters carry no definition number: row 0 of set 0 serves them.
    int image = kVRKNoDefinitionImage, mask = kVRKNoDefinitionMask;
    // Without a definition, or when its set has no name, the stand-by pictures 21 and 22 chosen
    // above stay in use.
    if (const VRKTeleporterDef* def = GetTeleporterDef(0, 0); def != nullptr && def->szSetName != nullptr) {
        image = def->iFrontImageId;
        mask = def->iFrontMaskId;
    }
    VRKBillboard b;
    ResetBillboard(&b);
    // 128 pixels count as factor 1, so a picture 64 wide gets 0.5. The image id indexes the size
    // tables directly and must be a valid texture id.
    b.fWidthFactor1 = float(TextureWidths[image]) / 128.0f;
    b.fHeightFactor1 = float(TextureHeights[image]) / 128.0f;
    b.fViewerAngle = Usable(viewer) ? viewer->f3HeadRotation.z : 0.0f;
    b.iObjectDirection = VRK_AngleToFacing(b.fViewerAngle);
    b.iTexture = mask;
    b.iPass = 1;
    DrawBillboard(b);
    b.iTexture = image;
    b.iPass = 0;
    // The light is doubled for the image pass, so a mean of 0.5 already gives the full value 1.
    b.fRed = 2 * light.r, b.fGreen = 2 * light.g, b.fBlue = 2 * light.b;
    DrawBillboard(b);
}

bool DrawParticleHalo(const VRKObject* particle, const VRKObject* viewer) { return DrawHalo(particle, viewer, 1.0f); }

bool DrawHalo(const VRKObject* object, const VRKObject* viewer, float size) {
    int image = kVRKHaloWhiteTexture;
    VRKVector3 colour = {1, 1, 1};
    if (Usable(object)) {
        image = kVRKHaloTintedTexture;
        // The type is checked before the cast, since f3Color belongs to VRKParticle. Other usable
        // objects get the tinted picture in plain white, and a missing object the white picture.
        if (object->iObjectType == kVRKTypeParticle) colour = static_cast<const VRKParticle*>(object)->f3Color;
    }
    const int facing = VRK_AngleToFacing(Usable(viewer) ? viewer->f3HeadRotation.z : 0.0f);
    DrawHaloQuads(image, kVRKHaloMaskTexture, facing, size * 8.0f, 0.0f, colour.x, colour.y, colour.z, 1.0f);
    VRK_CountPrimitive();
    return true;
}

namespace {
// The halo's quad: -s..s across, height - s..height + s, in the x-z plane
// for facings 0 and 2, the y-z plane for 1 and 3.
void HaloQuad(int facing, float s, float height) {
    const VRKGLApi& gl = VRKGL();
    const bool alongX = facing == 0 || facing == 2;
    auto vertex = [&](float across, float z) {
        if (alongX)
            gl.Vertex3f(across, 0, z);
        else
            gl.Vertex3f(0, across, z);
    };
    gl.TexCoord2f(0, 0);
    vertex(-s, height + s);
    gl.TexCoord2f(1, 0);
    vertex(s, height + s);
    gl.TexCoord2f(1, 1);
    vertex(s, height - s);
    gl.TexCoord2f(0, 1);
    vertex(-s, height - s);
}
}  // namespace

// Leaves blending enabled for DrawHaloImageQuad, which sets its blend function but does not switch
// blending on; call the two in this order.
void DrawHaloMaskQuad(int mask, int facing, float halfSize, float height) {
    const VRKGLApi& gl = VRKGL();
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
    Bind(mask);
    gl.Begin(GL_QUADS);
    gl.Color4f(1, 1, 1, 1);
    HaloQuad(facing, halfSize, height);
    gl.End();
}

void DrawHaloImageQuad(int image, int facing, float halfSize, float height, float red, float green, float blue) {
    const VRKGLApi& gl = VRKGL();
    gl.BlendFunc(GL_ONE, GL_ONE);
    Bind(image);
    gl.Begin(GL_QUADS);
    gl.Color4f(red, green, blue, 0.5f);
    HaloQuad(facing, halfSize, height);
    gl.End();
}

void DrawHaloQuads(int image, int mask, int facing, float size, float height, float red, float green, float blue,
                   float) {
    const VRKGLApi& gl = VRKGL();
    gl.Disable(GL_BLEND);
    // The size is brought down to half the quad's width: DrawHalo with size 1 passes 8, which
    // gives 0.25, a halo half a unit across.
    const float s = size / 32.0f;
    DrawHaloMaskQuad(mask, facing, s, height);
    DrawHaloImageQuad(image, facing, s, height, red, green, blue);
    gl.Disable(GL_BLEND);
}

void DrawBlackSpot() {
    const VRKGLApi& gl = VRKGL();
    Bind(31);
    gl.Begin(GL_QUADS);
    gl.Color3f(0, 0, 0);
    const float xy[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Raised by 0.01 so that it does not share its depth with the floor at z 0.
    for (const auto& p : xy) gl.Vertex3f(p[0], p[1], 0.01f);
    gl.End();
}

void DrawAmbientPlate(const VRKMap* level) {
    if (!Usable(level)) return;
    const VRKGLApi& gl = VRKGL();
    // Texturing is off just for this flat quad and must be switched back on, since the other
    // drawings here bind a texture and expect it to show.
    gl.Disable(GL_TEXTURE_2D);
    gl.Begin(GL_QUADS);
    gl.Color3f(level->f3Ambient.x + 0.1f, level->f3Ambient.y + 0.1f, level->f3Ambient.z + 0.1f);
    const float xy[4][2] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
    for (const auto& p : xy) gl.Vertex3f(p[0], p[1], 9);
    gl.End();
    gl.Enable(GL_TEXTURE_2D);
}

void DrawHaloPairs(float viewerAngle) {
    VRKBillboard b;
    ResetBillboard(&b);
    b.fViewerAngle = viewerAngle;
    // The billboard is reset once and reused, so each turn has to set the offset, texture and pass
    // again. Each halo's mask comes just before its image at the same offset.
    for (int pair = 0; pair < 2; ++pair) {
        b.fLateral = pair == 0 ? -0.25f : 0.25f;
        b.iTexture = kVRKHaloMaskTexture, b.iPass = 1;
        DrawBillboard(b);
        b.iTexture = pair == 0 ? kVRKHaloWhiteTexture : kVRKHaloTintedTexture, b.iPass = 0;
        DrawBillboard(b);
    }
}
