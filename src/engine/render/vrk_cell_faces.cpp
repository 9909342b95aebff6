/*
 * Draws the upright faces of one map tile, tinted by the light stored at the tile's corners.
 * DrawWallBlock picks a texture and goes through DrawCellFacesOpaque to DrawCellFaces, which does
 * the work: it chooses the sides, orders them by the viewer's heading, colours their corners and
 * offers each face to VRK_HoldFace before drawing it directly. In map mode that path ends early in
 * a flat quad. The light readers give black outside the grid, so callers may ask about tiles at
 * the edge.
 */
#include "engine/render/vrk_cell_faces.h"

#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/vrk_billboard.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_view.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object.h"
#include "engine/world/vrk_view_switches.h"

namespace {

float g_light2[4] = {0, 0, 0, 0};

// These values index sideKinds, drawn and kSides alike, and opposite sides differ by 2. The
// quadrant arithmetic in DrawCellFaces relies on both.
enum Side { kNorth = 0, kEast = 1, kSouth = 2, kWest = 3 };

// The side order by the viewer's heading: the last sector that holds the
// heading wins; a heading below -45 keeps north, east, south, west.
const int* SideOrder(float h) {
    static const int kOrders[5][4] = {{kNorth, kEast, kWest, kSouth},
                                      {kEast, kNorth, kSouth, kWest},
                                      {kSouth, kEast, kWest, kNorth},
                                      {kWest, kNorth, kSouth, kEast},
                                      {kNorth, kEast, kSouth, kWest}};
    // The ranges share their end points and later tests overwrite earlier ones: 45 ends in sector
    // 1 and 315 in sector 3, while 316 stays in sector 0. A heading of -90 matches no test and
    // keeps sector 4.
    int sector = 4;
    if ((h >= -45.0f && h <= 45.0f) || h >= 315.0f) sector = 0;
    if (h >= 45.0f && h <= 135.0f) sector = 1;
    if (h >= 135.0f && h <= 225.0f) sector = 2;
    if (h >= 225.0f && h <= 315.0f) sector = 3;
    return kOrders[sector];
}

}  // namespace

VRKLightRgb VRK_ReadCellLight(int column, int row) {
    if (column < 0 || row < 0 || column >= kVRKLightGridSize || row >= kVRKLightGridSize) return {0, 0, 0};
    const float* c = VRK_Lighting().xCellLight[column][row];
    return {c[0], c[1], c[2]};
}

// Corners outnumber cells by one in each direction, so an index equal to kVRKLightGridSize is
// valid here, though VRK_ReadCellLight rejects it.
VRKLightRgb VRK_ReadCornerLight(int column, int row) {
    if (column < 0 || row < 0 || column > kVRKLightGridSize || row > kVRKLightGridSize) return {0, 0, 0};
    const float* c = VRK_Lighting().xCornerLight[column][row];
    return {c[0], c[1], c[2]};
}

// Always divides by four, so corners outside the grid count as black. For column -1, two corners
// are outside; if the other two are 1.0, the mean is 0.5.
VRKLightRgb VRK_TileCornerMean(int column, int row) {
    VRKLightRgb sum{0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const VRKLightRgb c = VRK_ReadCornerLight(column + dx, row + dy);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
    return {sum.r / 4.0f, sum.g / 4.0f, sum.b / 4.0f};
}

bool VRK_ViewerOnTile(const VRKObject* viewer, int column, int row) {
    return viewer != nullptr && ZIsValidPointer(viewer) && viewer->GetTileX() == column && viewer->GetTileY() == row;
}

// A side is drawn when its kind is 1 to 4; a null sideKinds draws none. The result is true even if
// no face was drawn, so it does not tell whether anything appeared.
bool DrawCellFaces(const VRKObject* viewer, int column, int row, const int sideKinds[4], float red, float green,
                   float blue, bool allSides, int texture, int, float spread, int, int blendMode) {
    if (VRK_RenderSwitches().bMapMode != 0) {
        DrawMapQuad(texture, float(column), float(row), 1.0f, 1.0f, red, green, blue);
        return true;
    }
    bool drawn[4];
    for (int s = 0; s < 4; ++s) drawn[s] = sideKinds != nullptr && sideKinds[s] >= 1 && sideKinds[s] <= 4;
    float heading = 0.0f;
    if (VRK_ViewerOnTile(viewer, column, row)) {
        // The camera stands one tile behind the eye: the face behind the
        // viewer would stand between them.
        const int q = viewer->GetHeadingQuadrant();
        // The quadrant is used as a side index, so quadrant 1 drops side 3. A negative quadrant
        // drops nothing.
        if (q >= 0) drawn[(q + 2) % 4] = false;
    }
    // Without a valid viewer the heading stays 0, which gives the order north, east, west, south.
    if (viewer != nullptr && ZIsValidPointer(viewer)) heading = viewer->f3HeadRotation.z;
    const int* order = SideOrder(heading);

    float size = 1.0f;
    const VRKMap* level = VRK_GetDrawnMap();
    // The pillar replaces the caller's texture as well as the size, but still takes its light from
    // the tile's full-size corners.
    if (level != nullptr && level->GetHexDat(column, row) == 0x103) {  // a free-standing pillar
        size = 0.5f;
        texture = VRK_Render().CurrentTileset.iPillar;
    }
    // Half the block's width: 4 for a plain tile with spread 1, making it 8 wide, and 2 for a
    // pillar. Column and row do not enter the vertices, which lie around the local origin.
    const float w = 4.0f * size * spread;

    const VRKLightRgb nw = VRK_ReadCornerLight(column, row), ne = VRK_ReadCornerLight(column + 1, row),
                      sw = VRK_ReadCornerLight(column, row + 1), se = VRK_ReadCornerLight(column + 1, row + 1);
    const VRKLightRgb cell = VRK_ReadCellLight(column, row);
    struct Corner {
        float x, y;
        const VRKLightRgb* light;
    };
    // Per side: top left, top right (the bottom ones are below them).
    const Corner kSides[4][2] = {{{w, w, &ne}, {-w, w, &nw}},
                                 {{w, w, &ne}, {w, -w, &se}},
                                 {{-w, -w, &sw}, {w, -w, &se}},
                                 {{-w, -w, &sw}, {-w, w, &nw}}};

    const VRKGLApi& gl = VRKGL();
    // Without allSides the first side in the heading's order is skipped, for example north at
    // heading 0.
    for (int i = allSides ? 0 : 1; i < 4; ++i) {
        const int side = order[i];
        if (!drawn[side]) continue;
        // Full brightness and multiply mode come first and give white, whatever the tint or stored
        // light. Next, with vertex lighting off, the four corners share the cell's light.
        // Otherwise the tint scales the corner's light: red 0.5 on a corner of 0.8 gives 0.4.
        auto colour = [&](const VRKLightRgb& corner, float out[3]) {
            VRKLightRgb c{red * corner.r, green * corner.g, blue * corner.b};
            if (VRK_Render().bFullBright != 0 || blendMode == kVRKFaceMultiply)
                c = {1, 1, 1};
            else if (VRK_View().bVertexLighting == 0)
                c = cell;
            out[0] = c.r, out[1] = c.g, out[2] = c.b;
        };
        if (blendMode == kVRKFaceMultiply) {
            gl.Enable(GL_BLEND);
            // The result is the face's colour times what is already in the frame buffer, so the
            // surface to be modulated must be drawn first. White corners leave the texture as the
            // sole factor.
            gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
        } else if (blendMode == kVRKFaceAdd) {
            gl.BlendFunc(GL_ONE, GL_ONE);
        }
        // A negative texture becomes 0, the default texture object, as the cast would turn it into
        // a huge name.
        gl.BindTexture(GL_TEXTURE_2D, GLuint(texture < 0 ? 0 : texture));
        // Top left, top right, bottom right, bottom left.
        const Corner* corners[4] = {&kSides[side][0], &kSides[side][1], &kSides[side][1], &kSides[side][0]};
        static const float kST[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        float xyz[4][3], colours[4][3];
        for (int v = 0; v < 4; ++v) {
            // The first two corners are the top edge at height 8, the last two the bottom edge at
            // 0, in step with kST.
            xyz[v][0] = corners[v]->x, xyz[v][1] = corners[v]->y, xyz[v][2] = v < 2 ? 8.0f : 0.0f;
            colour(*corners[v]->light, colours[v]);
        }
        // A true result means the face was taken over, so it must not be drawn here as well.
        if (!VRK_HoldFace(texture, xyz, kST, colours)) {
            gl.Begin(GL_QUADS);
            gl.Color3f(red, green, blue);
            for (int v = 0; v < 4; ++v) {
                gl.Color3f(colours[v][0], colours[v][1], colours[v][2]);
                gl.TexCoord2f(kST[v][0], kST[v][1]);
                gl.Vertex3f(xyz[v][0], xyz[v][1], xyz[v][2]);
            }
            gl.End();
        }
        if (blendMode == kVRKFaceAdd) gl.Disable(GL_BLEND);
    }
    return true;
}

bool DrawCellFacesOpaque(const VRKObject* viewer, int column, int row, const int sideKinds[4], float red, float green,
                         float blue, bool allSides, int texture, int reserved, float spread) {
    return DrawCellFaces(viewer, column, row, sideKinds, red, green, blue, allSides, texture, reserved, spread, 0,
                         kVRKFaceAdd);
}

bool DrawWallBlock(const VRKObject* viewer, int column, int row, const int sideKinds[4], float red, float green,
                   float blue, bool allSides, bool swap) {
    // Gives a chequerboard: tile (3, 4) has an odd sum and gets iWallB, or iWallA with swap set.
    // Comparing the remainder with 0 also works for negative sums, where an odd one leaves -1.
    const bool even = (column + row) % 2 == 0;
    const VRKCurrentTileset& tileset = VRK_Render().CurrentTileset;
    const int texture = even != swap ? tileset.iWallA : tileset.iWallB;
    return DrawCellFacesOpaque(viewer, column, row, sideKinds, red, green, blue, allSides, texture, 0, 1.0f);
}

// Gives GL_LIGHT2 no ambient part and an orange diffuse colour. It shows only while GL_LIGHTING
// and GL_LIGHT2 are enabled, and this call changes neither switch.
void SetupLight2(float a, float b, float c, float d) {
    static const GLfloat kAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const GLfloat kDiffuse[4] = {1.0f, 0.5f, 0.1f, 0.0f};
    const VRKGLApi& gl = VRKGL();
    gl.Lightfv(GL_LIGHT2, GL_AMBIENT, kAmbient);
    gl.Lightfv(GL_LIGHT2, GL_DIFFUSE, kDiffuse);
    g_light2[0] = a, g_light2[1] = b, g_light2[2] = c, g_light2[3] = d;
}
