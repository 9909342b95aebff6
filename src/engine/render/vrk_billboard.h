// The billboard: one textured quad of the 3D view that stands upright and
// turns to the viewer's axis (items, missiles, creatures, decorations,
// door panels, teleporter fields). A masked picture is two calls with the
// same record: the mask pass (multiplied into the frame) first, then the
// image pass (added). Sizes are in GL units (a tile is 8), offsets in
// tiles; the quad is drawn around the current model-view origin.
#pragma once

#include <cstdint>

// The parameters of one billboard pass, passed by value; 20 four-byte
// fields in this order.
struct VRKBillboard {
    int32_t iTexture;           // GL texture id
    int32_t iPass;              // 1 mask pass, 0 image pass
    float fRed, fGreen, fBlue;  // alpha: 1.0 in the mask pass, 0.5 in the image pass
    float fWidthFactor1;        // as a rule the picture's width / 256
    float fHeightFactor1;       // as a rule the picture's height / 256
    float fWidthFactor2;        // scale of the object kind
    float fHeightFactor2;
    float fLateral;  // sideways offset, tiles
    float fLift;     // vertical offset, tiles
    float fReserved1;
    float fReserved2;
    float fDepth;        // offset toward the viewer, GL units
    float fViewerAngle;  // the viewer's yaw, degrees
    int32_t iReserved1;
    int32_t iReserved2;
    int32_t iObjectDirection;  // 0..3
    float fBase;               // the lower edge's height, tiles
    uint8_t abFlip[4];         // [0] vertical flip, [1] horizontal flip
};

// Texture 0, image pass, colour and size factors 1, everything else 0.
void ResetBillboard(VRKBillboard* record);

// Draws one pass of the billboard; true. The mask pass enables blending
// (GL_DST_COLOR, GL_ZERO); the image pass adds (GL_ONE, GL_ONE) and
// disables blending after its quad.
//
// A quad that lies wholly outside the view volume under the current
// matrices is not sent (the pass's blend and texture calls still are, so
// GL's state ends as after the full pass); the engine of the level being
// drawn turns this off with VRKVisibility::bSkipUnseenBillboards.
bool DrawBillboard(VRKBillboard record);

// Both passes of a masked picture with one placement: the mask in white,
// then the image in the colour given. The quad is tested once for the two.
// True when the quad was sent.
bool VRK_DrawBillboardPasses(VRKBillboard record, int mask, int image, const float colour[3]);
