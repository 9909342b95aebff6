#include "engine/render/vrk_billboard.h"

#include <cmath>
#include <cstdlib>

#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_visibility.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"

namespace {

// The quad of a billboard in the current model-view's units: corners top
// left, top right, bottom right, bottom left, each with its texture point.
struct BillboardQuad {
    float afVertex[4][3];
    float afTexCoord[4][2];
};

BillboardQuad BuildQuad(const VRKBillboard& b) {
    const float width = b.fWidthFactor1 * b.fWidthFactor2;
    const float height = 2.0f * b.fHeightFactor1 * b.fHeightFactor2;
    const float half = width / 2.0f;
    const float lateral = b.fLateral * 8.0f;
    const float lift = b.fLift * 8.0f;
    const float base = b.fBase * 8.0f;

    const int facing = VRK_AngleToFacing(b.fViewerAngle);
    const float d = facing <= 1 ? -b.fDepth : b.fDepth;
    const int rel = std::abs(b.iObjectDirection - facing + 4) % 4;

    float sLeft = 0.0f, sRight = 1.0f, tTop = 0.0f, tBottom = 1.0f;
    if (b.abFlip[0] != 0) tTop = 1.0f, tBottom = 0.0f;
    if (b.abFlip[1] != 0) sLeft = 1.0f, sRight = 0.0f;
    const bool alongX = facing == 0 || facing == 2;
    // Seen from the side the picture is mirrored: rel 1 across an even
    // facing, rel 2 across an odd one.
    if ((alongX && rel == 1) || (!alongX && rel == 2)) {
        const float s = sLeft;
        sLeft = sRight;
        sRight = s;
    }

    const float top = base + height + lift;
    const float bottom = base + lift;
    const float left = lateral - half;
    const float right = lateral + half;
    BillboardQuad q;
    const float across[4] = {left, right, right, left};
    const float z[4] = {top, top, bottom, bottom};
    const float s[4] = {sLeft, sRight, sRight, sLeft};
    const float t[4] = {tTop, tTop, tBottom, tBottom};
    for (int i = 0; i < 4; ++i) {
        q.afVertex[i][0] = alongX ? across[i] : d;
        q.afVertex[i][1] = alongX ? d : across[i];
        q.afVertex[i][2] = z[i];
        q.afTexCoord[i][0] = s[i];
        q.afTexCoord[i][1] = t[i];
    }
    return q;
}

// Whether the view's skipping is on for the level being drawn (on when no
// level is being drawn).
bool SkippingOn() {
    VRKMap* level = VRK_GetDrawnMap();
    VRKEngine* engine = level != nullptr ? level->xEngine : nullptr;
    if (engine == nullptr || !ZIsValidPointer(engine)) return true;
    return VRK_Visibility(*engine).bSkipUnseenBillboards != 0;
}

// False when every corner of the quad lies beyond one and the same plane
// of the view volume (left, right, bottom, top, near, far) under the
// current matrices: GL clips such a quad away whole, so it draws no pixel.
// The corners are carried through both matrices in double, and a corner
// counts as beyond a plane only by a margin far above the rounding of GL's
// own float transform, so a quad that might reach the view is kept.
bool QuadMayShow(const BillboardQuad& q) {
    const VRKGLApi& gl = VRKGL();
    if (gl.GetFloatv == nullptr) return true;
    GLfloat mv[16], pr[16];
    gl.GetFloatv(GL_MODELVIEW_MATRIX, mv);
    gl.GetFloatv(GL_PROJECTION_MATRIX, pr);
    double clip[4][4], size[4][4];  // per corner: x, y, z, w and the sum of their terms' magnitudes
    for (int i = 0; i < 4; ++i) {
        const double v[4] = {q.afVertex[i][0], q.afVertex[i][1], q.afVertex[i][2], 1.0};
        double eye[4], eyeSize[4];
        for (int r = 0; r < 4; ++r) {
            eye[r] = eyeSize[r] = 0;
            for (int k = 0; k < 4; ++k) {
                eye[r] += double(mv[k * 4 + r]) * v[k];
                eyeSize[r] += std::fabs(double(mv[k * 4 + r]) * v[k]);
            }
        }
        for (int r = 0; r < 4; ++r) {
            clip[i][r] = size[i][r] = 0;
            for (int k = 0; k < 4; ++k) {
                clip[i][r] += double(pr[k * 4 + r]) * eye[k];
                size[i][r] += std::fabs(double(pr[k * 4 + r])) * eyeSize[k];
            }
        }
    }
    constexpr double kMargin = 1e-4;
    for (int axis = 0; axis < 3; ++axis)
        for (double sign : {1.0, -1.0}) {
            int beyond = 0;
            for (int i = 0; i < 4; ++i)
                if (sign * clip[i][axis] - clip[i][3] > kMargin * (size[i][axis] + size[i][3])) ++beyond;
            if (beyond == 4) return false;
        }
    return true;
}

// One pass of the billboard: the pass's blend state and texture, then its
// quad unless it is known to draw nothing. The state calls are made either
// way, so GL is left as the full pass leaves it.
void DrawPass(const VRKBillboard& b, const BillboardQuad& q, bool send) {
    const VRKGLApi& gl = VRKGL();
    const bool mask = b.iPass == 1;
    float alpha = 0.5f;
    if (mask) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
        alpha = 1.0f;
    } else {
        gl.BlendFunc(GL_ONE, GL_ONE);
    }
    gl.BindTexture(GL_TEXTURE_2D, GLuint(b.iTexture < 0 ? 0 : b.iTexture));
    if (send) {
        gl.Begin(GL_QUADS);
        gl.Color4f(b.fRed, b.fGreen, b.fBlue, alpha);
        for (int i = 0; i < 4; ++i) {
            gl.TexCoord2f(q.afTexCoord[i][0], q.afTexCoord[i][1]);
            gl.Vertex3f(q.afVertex[i][0], q.afVertex[i][1], q.afVertex[i][2]);
        }
        gl.End();
    }
    if (!mask) gl.Disable(GL_BLEND);
}

}  // namespace

void ResetBillboard(VRKBillboard* record) {
    if (record == nullptr) return;
    *record = VRKBillboard{};
    record->fRed = record->fGreen = record->fBlue = 1.0f;
    record->fWidthFactor1 = record->fHeightFactor1 = 1.0f;
    record->fWidthFactor2 = record->fHeightFactor2 = 1.0f;
}

bool DrawBillboard(VRKBillboard b) {
    const BillboardQuad q = BuildQuad(b);
    DrawPass(b, q, !SkippingOn() || QuadMayShow(q));
    return true;
}

bool VRK_DrawBillboardPasses(VRKBillboard b, int mask, int image, const float light[3]) {
    const BillboardQuad q = BuildQuad(b);
    const bool send = !SkippingOn() || QuadMayShow(q);
    b.iPass = 1;
    b.iTexture = mask;
    b.fRed = b.fGreen = b.fBlue = 1.0f;
    DrawPass(b, q, send);
    b.iPass = 0;
    b.iTexture = image;
    b.fRed = light[0], b.fGreen = light[1], b.fBlue = light[2];
    DrawPass(b, q, send);
    return send;
}
