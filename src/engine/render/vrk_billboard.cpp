#include "engine/render/vrk_billboard.h"

#include <cstdlib>

#include "engine/render/gl_api.h"
#include "engine/world/vrk_engine.h"

void ResetBillboard(VRKBillboard* record) {
    if (record == nullptr) return;
    *record = VRKBillboard{};
    record->fRed = record->fGreen = record->fBlue = 1.0f;
    record->fWidthFactor1 = record->fHeightFactor1 = 1.0f;
    record->fWidthFactor2 = record->fHeightFactor2 = 1.0f;
}

bool DrawBillboard(VRKBillboard b) {
    const VRKGLApi& gl = VRKGL();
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

    const bool mask = b.iPass == 1;
    float alpha = 0.5f;
    if (mask) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
        alpha = 1.0f;
    } else {
        gl.BlendFunc(GL_ONE, GL_ONE);
    }

    const float top = base + height + lift;
    const float bottom = base + lift;
    const float left = lateral - half;
    const float right = lateral + half;
    auto vertex = [&](float across, float z) {
        if (alongX)
            gl.Vertex3f(across, d, z);
        else
            gl.Vertex3f(d, across, z);
    };
    gl.BindTexture(GL_TEXTURE_2D, GLuint(b.iTexture < 0 ? 0 : b.iTexture));
    gl.Begin(GL_QUADS);
    gl.Color4f(b.fRed, b.fGreen, b.fBlue, alpha);
    gl.TexCoord2f(sLeft, tTop);
    vertex(left, top);
    gl.TexCoord2f(sRight, tTop);
    vertex(right, top);
    gl.TexCoord2f(sRight, tBottom);
    vertex(right, bottom);
    gl.TexCoord2f(sLeft, tBottom);
    vertex(left, bottom);
    gl.End();
    if (!mask) gl.Disable(GL_BLEND);
    return true;
}
