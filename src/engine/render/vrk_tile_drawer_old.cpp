/*
 * Draws one flat floor square per call in immediate mode, around the origin of a model-view first
 * moved to the tile. DrawTileOld chooses between two quads over the same corners: a plain one
 * tinted by the raised ambient colour, and a two-unit bump-mapped one that ignores that colour.
 * Both leave 2D texturing enabled on the unit they end on.
 */
#include "engine/render/vrk_tile_drawer_old.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "engine/render/gl_api.h"
#include "engine/render/vrk_bump_scene.h"

namespace {

constexpr float kTileUnits = 8.0f;
constexpr float kHalf = kTileUnits / 2.0f;
constexpr GLuint kNormalMapTexture = 16;
// Indexes in the multitexture table.
constexpr int kActiveTexture = 0;
constexpr int kMultiTexCoord2f = 12;

struct Corner {
    float x, y, u, v;
};
// v runs against y, so the edge at +y, toward lower rows, takes v = 0.
constexpr Corner kCorners[4] = {
    {-kHalf, -kHalf, 0, 1}, {kHalf, -kHalf, 1, 1}, {kHalf, kHalf, 1, 0}, {-kHalf, kHalf, 0, 0}};

void PlainQuad(const VRKGLApi& gl, int texture, const float colour[3]) {
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, GLuint(texture));
    gl.Color3f(colour[0], colour[1], colour[2]);
    gl.Begin(GL_QUADS);
    for (const Corner& k : kCorners) {
        gl.TexCoord2f(k.u, k.v);
        gl.Vertex3f(k.x, k.y, 0.0f);
    }
    gl.End();
}

// Calls both entry points unchecked, so the caller must have found them non-null.
void BumpQuad(const VRKGLApi& gl, int texture) {
    auto activeTexture = reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(GetMultitextureEntryPoint(kActiveTexture));
    auto texCoord2 = reinterpret_cast<PFNGLMULTITEXCOORD2FARBPROC>(GetMultitextureEntryPoint(kMultiTexCoord2f));
    activeTexture(GL_TEXTURE0_ARB);
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, kNormalMapTexture);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_DOT3_RGB_ARB);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB);
    activeTexture(GL_TEXTURE1_ARB);
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, GLuint(texture));
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // DOT3 gives 4 * sum((a - 0.5) * (b - 0.5)), so only the normal's blue counts: 1.0 gives 1,
    // 0.75 gives 0.5.
    gl.Color3f(0.5f, 0.5f, 1.0f);  // the light vector (0, 0, 1) as a colour
    gl.Begin(GL_QUADS);
    for (const Corner& k : kCorners) {
        texCoord2(GL_TEXTURE0_ARB, k.u, k.v);
        texCoord2(GL_TEXTURE1_ARB, k.u, k.v);
        gl.Vertex3f(k.x, k.y, 0.0f);
    }
    gl.End();
    // Back to unit 0 alone with the usual modulation.
    gl.Disable(GL_TEXTURE_2D);
    activeTexture(GL_TEXTURE0_ARB);
    // PlainQuad sets no environment mode, so a combine mode left here would carry into it.
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace

// There is no upper limit: (0.5, 0.01, 0) becomes (0.5, 0.025, 0.05).
void OldTileColour(const float ambient[3], float out[3]) {
    out[0] = std::max(ambient[0], kOldTileMinRed);
    out[1] = std::max(ambient[1], kOldTileMinGreen);
    out[2] = std::max(ambient[2], kOldTileMinBlue);
}

bool DrawTileOld(int column, int row, int squareType, int texture, const float ambient[3], bool bump) {
    (void)squareType;  // every square type draws alike (see the header)
    if (ambient == nullptr) return false;
    const VRKGLApi& gl = VRKGL();
    const float tx = float(column) * kTileUnits, ty = -float(row) * kTileUnits;
    gl.Translatef(tx, ty, 0.0f);
    const bool canBump =
        GetMultitextureEntryPoint(kActiveTexture) != nullptr && GetMultitextureEntryPoint(kMultiTexCoord2f) != nullptr;
    if (bump && canBump) {
        BumpQuad(gl, texture);
    } else {
        float colour[3];
        OldTileColour(ambient, colour);
        PlainQuad(gl, texture, colour);
    }
    // Undoes the move without using the matrix stack; column 2, row 3 went to (16, -24).
    gl.Translatef(-tx, -ty, 0.0f);
    return true;
}
