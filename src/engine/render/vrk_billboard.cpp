#include "engine/render/vrk_billboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/gl_api.h"
#include "engine/render/vrk_visibility.h"
#include "engine/world/vrk_engine.h"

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

// The tables of the view traversal running on this thread, from
// VRK_OpenBillboardBatch to VRK_CloseBillboardBatch; null outside one, where
// every billboard is tested alone and drawn at once.
thread_local VRKVisibility* t_traversal = nullptr;

bool SkippingOn() { return t_traversal == nullptr || t_traversal->bSkipUnseenBillboards != 0; }

// Points carried through both matrices in double: per point x, y, z, w
// in clip space and the sum of the magnitudes of the terms of each, which
// bounds the rounding of GL's own float transform.
struct Projected {
    double clip[8][4];
    double size[8][4];
};

void Project(const float (*points)[3], int count, const GLfloat mv[16], const GLfloat pr[16], Projected* out) {
    // The product of the two matrices and of their magnitudes, row r and
    // column j at [r][j].
    double m[4][4], a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 4; ++j) {
            m[r][j] = a[r][j] = 0;
            for (int k = 0; k < 4; ++k) {
                m[r][j] += double(pr[k * 4 + r]) * double(mv[j * 4 + k]);
                a[r][j] += std::fabs(double(pr[k * 4 + r])) * std::fabs(double(mv[j * 4 + k]));
            }
        }
    for (int i = 0; i < count; ++i) {
        const double v[4] = {points[i][0], points[i][1], points[i][2], 1.0};
        for (int r = 0; r < 4; ++r) {
            double c = 0, size = 0;
            for (int j = 0; j < 4; ++j) {
                c += m[r][j] * v[j];
                size += a[r][j] * std::fabs(v[j]);
            }
            out->clip[i][r] = c;
            out->size[i][r] = size;
        }
    }
}

constexpr double kMargin = 1e-4;

// False when every point lies beyond one and the same plane of the view
// volume (left, right, bottom, top, near, far) by a margin far above the
// rounding of GL's transform: GL clips such a quad away whole.
bool MayShow(const Projected& p, int count) {
    for (int axis = 0; axis < 3; ++axis)
        for (double sign : {1.0, -1.0}) {
            int beyond = 0;
            for (int i = 0; i < count; ++i)
                if (sign * p.clip[i][axis] - p.clip[i][3] > kMargin * (p.size[i][axis] + p.size[i][3])) ++beyond;
            if (beyond == count) return false;
        }
    return true;
}

// The pixels whose centres the points' hull may cover, within the
// viewport (x, y, width, height): first and last column, first and last
// row. The whole viewport when a point lies near or behind the eye.
void PixelRect(const Projected& p, int count, const float viewport[4], int32_t rect[4]) {
    const int32_t whole[4] = {int32_t(viewport[0]), int32_t(viewport[0] + viewport[2]) - 1, int32_t(viewport[1]),
                              int32_t(viewport[1] + viewport[3]) - 1};
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int i = 0; i < count; ++i) {
        const double w = p.clip[i][3];
        if (!(w > 1e-3 + kMargin * p.size[i][3])) {
            for (int k = 0; k < 4; ++k) rect[k] = whole[k];
            return;
        }
        for (int a = 0; a < 2; ++a) {
            const double half = viewport[2 + a] / 2.0;
            const double at = viewport[a] + (p.clip[i][a] / w + 1.0) * half;
            // The rounding of the projection, the divide and GL's snapping to
            // sub-pixels, with room to spare.
            const double slack =
                0.05 + kMargin * (p.size[i][a] + p.size[i][3] * std::fabs(p.clip[i][a] / w)) / w * half;
            lo[a] = std::min(lo[a], at - slack);
            hi[a] = std::max(hi[a], at + slack);
        }
    }
    for (int a = 0; a < 2; ++a) {
        const double first = std::ceil(lo[a] - 0.5), last = std::floor(hi[a] - 0.5);
        rect[2 * a] = int32_t(std::max(double(whole[2 * a]), first));
        rect[2 * a + 1] = int32_t(std::min(double(whole[2 * a + 1]), last));
    }
}

bool Meet(const int32_t a[4], const int32_t b[4]) {
    return a[0] <= a[1] && a[2] <= a[3] && b[0] <= b[1] && b[2] <= b[3] && a[0] <= b[1] && b[0] <= a[1] &&
           a[2] <= b[3] && b[2] <= a[3];
}

void Grow(int32_t u[4], const int32_t r[4]) {
    if (r[0] > r[1] || r[2] > r[3]) return;
    if (u[0] > u[1] || u[2] > u[3]) {
        for (int k = 0; k < 4; ++k) u[k] = r[k];
        return;
    }
    u[0] = std::min(u[0], r[0]), u[1] = std::max(u[1], r[1]);
    u[2] = std::min(u[2], r[2]), u[3] = std::max(u[3], r[3]);
}

bool GetMatrices(GLfloat mv[16], GLfloat pr[16]) {
    const VRKGLApi& gl = VRKGL();
    if (gl.GetFloatv == nullptr) return false;
    gl.GetFloatv(GL_MODELVIEW_MATRIX, mv);
    gl.GetFloatv(GL_PROJECTION_MATRIX, pr);
    return true;
}

// False when every corner of the quad lies beyond one and the same plane
// of the view volume under the current matrices: it draws no pixel.
bool QuadMayShow(const BillboardQuad& q) {
    GLfloat mv[16], pr[16];
    if (!GetMatrices(mv, pr)) return true;
    Projected p;
    Project(q.afVertex, 4, mv, pr, &p);
    return MayShow(p, 4);
}

// Whether a held pass may not be drawn after the other, earlier one: they
// may cover a pixel in common, unless both are image passes.
bool MustStayAfter(const VRKBillboardBatch::Pass& later, const VRKBillboardBatch::Pass& earlier) {
    if (!later.bMask && !earlier.bMask) return false;
    return Meet(later.aiRect, earlier.aiRect);
}

bool MustStayAfterGroup(const VRKBillboardBatch::Pass& p, const VRKBillboardBatch& batch,
                        const VRKBillboardBatch::Group& g) {
    if (!Meet(p.aiRect, g.aiUnion)) return false;
    for (int32_t i : g.aiPasses)
        if (MustStayAfter(p, batch.axPasses[size_t(i)])) return true;
    return false;
}

// Sends everything held, grouped, and leaves GL as the passes drawn one by
// one would have.
void Flush(VRKBillboardBatch& batch) {
    const VRKGLApi& gl = VRKGL();
    GLfloat current[16];
    gl.GetFloatv(GL_MODELVIEW_MATRIX, current);
    // The state before the flush, for what the held passes do not set.
    GLfloat colour[4], texCoord[4], blend = 0, source = 0, destination = 0, texture = 0;
    if (!batch.bSentSinceSync) {
        gl.GetFloatv(GL_CURRENT_COLOR, colour);
        gl.GetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    }
    if (!batch.bPairsSinceSync) {
        gl.GetFloatv(GL_BLEND, &blend);
        gl.GetFloatv(GL_BLEND_SRC, &source);
        gl.GetFloatv(GL_BLEND_DST, &destination);
        gl.GetFloatv(GL_TEXTURE_BINDING_2D, &texture);
    }
    // Groups: each pass joins the latest group of its pass and texture that
    // no later group holds a pass it must stay after.
    auto& groups = batch.axGroups;
    groups.clear();
    for (size_t i = 0; i < batch.axPasses.size(); ++i) {
        const VRKBillboardBatch::Pass& p = batch.axPasses[i];
        int target = -1;
        for (int g = int(groups.size()) - 1; g >= 0; --g) {
            if (groups[size_t(g)].iTexture == p.iTexture && groups[size_t(g)].bMask == p.bMask) {
                target = g;
                break;
            }
            if (MustStayAfterGroup(p, batch, groups[size_t(g)])) break;
        }
        if (target < 0) {
            groups.push_back({p.iTexture, p.bMask, {0, -1, 0, -1}, {}});
            target = int(groups.size()) - 1;
        }
        VRKBillboardBatch::Group& g = groups[size_t(target)];
        g.aiPasses.push_back(int32_t(i));
        Grow(g.aiUnion, p.aiRect);
    }
    gl.Enable(GL_BLEND);
    int loaded = -1;
    for (const VRKBillboardBatch::Group& g : groups) {
        if (g.bMask != 0)
            gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
        else
            gl.BlendFunc(GL_ONE, GL_ONE);
        gl.BindTexture(GL_TEXTURE_2D, GLuint(g.iTexture < 0 ? 0 : g.iTexture));
        bool open = false;
        for (int32_t i : g.aiPasses) {
            const VRKBillboardBatch::Pass& p = batch.axPasses[size_t(i)];
            if (loaded < 0 ||
                (p.iMatrix != loaded && batch.axMatrices[size_t(p.iMatrix)] != batch.axMatrices[size_t(loaded)])) {
                if (open) gl.End();
                open = false;
                gl.LoadMatrixf(batch.axMatrices[size_t(p.iMatrix)].data());
                ++batch.iRunsSent;
            }
            loaded = p.iMatrix;
            if (!open) gl.Begin(GL_QUADS);
            open = true;
            gl.Color4f(p.afColour[0], p.afColour[1], p.afColour[2], p.afColour[3]);
            for (int k = 0; k < 4; ++k) {
                gl.TexCoord2f(p.afTexCoord[k][0], p.afTexCoord[k][1]);
                gl.Vertex3f(p.afVertex[k][0], p.afVertex[k][1], p.afVertex[k][2]);
            }
        }
        if (open) gl.End();
    }
    batch.iGroupsSent += int64_t(groups.size());
    ++batch.iFlushes;
    gl.LoadMatrixf(current);
    if (batch.bSentSinceSync) {
        gl.Color4f(batch.afLastColour[0], batch.afLastColour[1], batch.afLastColour[2], batch.afLastColour[3]);
        gl.TexCoord2f(batch.afLastTexCoord[0], batch.afLastTexCoord[1]);
    } else {
        gl.Color4f(colour[0], colour[1], colour[2], colour[3]);
        gl.TexCoord2f(texCoord[0], texCoord[1]);
    }
    if (batch.bPairsSinceSync) {
        gl.BlendFunc(GL_ONE, GL_ONE);
        gl.BindTexture(GL_TEXTURE_2D, GLuint(batch.iLastImage < 0 ? 0 : batch.iLastImage));
        gl.Disable(GL_BLEND);
    } else {
        gl.BlendFunc(GLenum(source), GLenum(destination));
        gl.BindTexture(GL_TEXTURE_2D, GLuint(texture));
        if (blend == 0) gl.Disable(GL_BLEND);
    }
    batch.axPasses.clear();
    batch.axMatrices.clear();
    batch.aiUnion[0] = batch.aiUnion[2] = 0;
    batch.aiUnion[1] = batch.aiUnion[3] = -1;
    batch.bPairsSinceSync = batch.bSentSinceSync = false;
}

// Puts GL's state as the held calls would have left it when nothing needs
// sending: the blend, texture, colour and texture point of the last pair.
void Settle(VRKBillboardBatch& batch) {
    if (!batch.bPairsSinceSync) return;
    const VRKGLApi& gl = VRKGL();
    gl.BlendFunc(GL_ONE, GL_ONE);
    gl.BindTexture(GL_TEXTURE_2D, GLuint(batch.iLastImage < 0 ? 0 : batch.iLastImage));
    gl.Disable(GL_BLEND);
    if (batch.bSentSinceSync) {
        gl.Color4f(batch.afLastColour[0], batch.afLastColour[1], batch.afLastColour[2], batch.afLastColour[3]);
        gl.TexCoord2f(batch.afLastTexCoord[0], batch.afLastTexCoord[1]);
    }
    batch.bPairsSinceSync = batch.bSentSinceSync = false;
}

VRKBillboardBatch* OpenBatch() {
    return t_traversal != nullptr && t_traversal->xBillboards.bOpen ? &t_traversal->xBillboards : nullptr;
}

// Holds both passes of a pair in the open batch.
void Hold(VRKBillboardBatch& batch, const BillboardQuad& q, int mask, int image, const float light[3]) {
    GLfloat mv[16], pr[16];
    GetMatrices(mv, pr);
    Projected p;
    Project(q.afVertex, 4, mv, pr, &p);
    batch.bPairsSinceSync = true;
    batch.iLastImage = image;
    if (!MayShow(p, 4)) return;
    std::array<float, 16> m;
    for (int k = 0; k < 16; ++k) m[size_t(k)] = mv[k];
    if (batch.axMatrices.empty() || batch.axMatrices.back() != m) batch.axMatrices.push_back(m);
    VRKBillboardBatch::Pass pass;
    pass.iMatrix = int32_t(batch.axMatrices.size()) - 1;
    PixelRect(p, 4, batch.afViewport, pass.aiRect);
    for (int k = 0; k < 4; ++k) {
        for (int a = 0; a < 3; ++a) pass.afVertex[k][a] = q.afVertex[k][a];
        pass.afTexCoord[k][0] = q.afTexCoord[k][0], pass.afTexCoord[k][1] = q.afTexCoord[k][1];
    }
    pass.iTexture = mask;
    pass.bMask = 1;
    pass.afColour[0] = pass.afColour[1] = pass.afColour[2] = pass.afColour[3] = 1.0f;
    batch.axPasses.push_back(pass);
    pass.iTexture = image;
    pass.bMask = 0;
    pass.afColour[0] = light[0], pass.afColour[1] = light[1], pass.afColour[2] = light[2], pass.afColour[3] = 0.5f;
    batch.axPasses.push_back(pass);
    Grow(batch.aiUnion, pass.aiRect);
    batch.bSentSinceSync = true;
    for (int k = 0; k < 4; ++k) batch.afLastColour[k] = pass.afColour[k];
    batch.afLastTexCoord[0] = q.afTexCoord[3][0], batch.afLastTexCoord[1] = q.afTexCoord[3][1];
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
    VRK_BillboardsBeforeDraw(nullptr);
    const BillboardQuad q = BuildQuad(b);
    DrawPass(b, q, !SkippingOn() || QuadMayShow(q));
    return true;
}

bool VRK_DrawBillboardPasses(VRKBillboard b, int mask, int image, const float light[3]) {
    const BillboardQuad q = BuildQuad(b);
    if (VRKBillboardBatch* batch = OpenBatch()) {
        const size_t held = batch->axPasses.size();
        Hold(*batch, q, mask, image, light);
        return batch->axPasses.size() != held;
    }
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

void VRK_OpenBillboardBatch(VRKEngine& engine) {
    VRKVisibility& tables = VRK_Visibility(engine);
    VRKBillboardBatch& batch = tables.xBillboards;
    batch.pOuter = t_traversal;
    t_traversal = &tables;
    const VRKGLApi& gl = VRKGL();
    if (tables.bGroupBillboards == 0 || tables.bSkipUnseenBillboards == 0 || gl.GetFloatv == nullptr ||
        gl.LoadMatrixf == nullptr)
        return;
    gl.GetFloatv(GL_VIEWPORT, batch.afViewport);
    batch.axPasses.clear();
    batch.axMatrices.clear();
    batch.aiUnion[0] = batch.aiUnion[2] = 0;
    batch.aiUnion[1] = batch.aiUnion[3] = -1;
    batch.bPairsSinceSync = batch.bSentSinceSync = false;
    batch.bOpen = true;
}

void VRK_CloseBillboardBatch(VRKEngine& engine) {
    VRKBillboardBatch& batch = VRK_Visibility(engine).xBillboards;
    if (batch.bOpen) {
        if (!batch.axPasses.empty())
            Flush(batch);
        else
            Settle(batch);
        batch.bOpen = false;
    }
    t_traversal = static_cast<VRKVisibility*>(batch.pOuter);
    batch.pOuter = nullptr;
}

void VRK_BillboardsBeforeDraw(const float (*box)[3]) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr) return;
    if (batch->axPasses.empty()) {
        Settle(*batch);
        return;
    }
    bool send = box == nullptr;
    if (!send) {
        float corners[8][3];
        for (int i = 0; i < 8; ++i)
            for (int a = 0; a < 3; ++a) corners[i][a] = box[(i >> a) & 1][a];
        GLfloat mv[16], pr[16];
        GetMatrices(mv, pr);
        Projected p;
        Project(corners, 8, mv, pr, &p);
        int32_t rect[4];
        PixelRect(p, 8, batch->afViewport, rect);
        if (MayShow(p, 8) && Meet(rect, batch->aiUnion))
            for (const VRKBillboardBatch::Pass& held : batch->axPasses)
                if (Meet(rect, held.aiRect)) {
                    send = true;
                    break;
                }
    }
    if (send)
        Flush(*batch);
    else
        Settle(*batch);
}
