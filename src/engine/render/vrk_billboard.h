// The billboard: one textured quad of the 3D view that stands upright and
// turns to the viewer's axis (items, missiles, creatures, decorations,
// door panels, teleporter fields). A masked picture is two calls with the
// same record: the mask pass (multiplied into the frame) first, then the
// image pass (added). Sizes are in GL units (a tile is 8), offsets in
// tiles; the quad is drawn around the current model-view origin.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
// GL's state ends as after the full pass); within a view traversal the
// engine turns this off with VRKVisibility::bSkipUnseenBillboards. An open
// batch sends what it holds first.
bool DrawBillboard(VRKBillboard record);

// Both passes of a masked picture with one placement: the mask in white,
// then the image in the colour given. The quad is tested once for the two.
// True when the quad may show (sent, or held in the open batch).
bool VRK_DrawBillboardPasses(VRKBillboard record, int mask, int image, const float colour[3]);

// The masked pictures of one traversal of the 3D view, held back and sent
// to GL grouped by pass and texture (one blend change and one bind per
// group, one Begin/End per run of quads under the same matrix) instead of
// two state changes per picture.
//
// The order of the frame is kept wherever it shows: each held pass has the
// pixels it may cover (a conservative rectangle of pixel centres from its
// projected quad), a pass joins an earlier group only when it meets no
// pass held after that group (two image passes may swap: GL adds them,
// clamped, in either order to the same value), and before anything else
// is drawn over pixels a held pass may cover, everything held is sent.
// Each quad is sent under the exact model-view it was given under, and
// after a flush GL's blend, texture, colour, texture point and model-view
// are as the passes drawn one by one would have left them.
struct VRKBillboardBatch {
    struct Pass {
        int32_t iTexture;
        uint8_t bMask;
        float afColour[4];
        float afVertex[4][3];
        float afTexCoord[4][2];
        int32_t iMatrix;
        int32_t aiRect[4];  // first and last pixel column, first and last pixel row; empty when first > last
    };
    bool bOpen = false;
    float afViewport[4] = {};
    std::vector<Pass> axPasses;
    std::vector<std::array<float, 16>> axMatrices;
    int32_t aiUnion[4] = {0, -1, 0, -1};
    // What the passes held since the last flush leave behind.
    bool bPairsSinceSync = false;
    bool bSentSinceSync = false;
    int32_t iLastImage = 0;
    float afLastColour[4] = {};
    float afLastTexCoord[2] = {};
    // Scratch of the flush.
    struct Group {
        int32_t iTexture;
        uint8_t bMask;
        int32_t aiUnion[4];
        std::vector<int32_t> aiPasses;
    };
    std::vector<Group> axGroups;
    // The traversal this one runs inside (VRKVisibility, null for none).
    void* pOuter = nullptr;
    // Flushes and groups sent, for the benchmarks (counted across frames).
    int64_t iFlushes = 0;
    int64_t iGroupsSent = 0;
    int64_t iRunsSent = 0;  // runs of quads under one matrix
};

// A traversal of the engine's view starts on this thread: its switches
// (VRKVisibility) rule the billboards drawn until VRK_CloseBillboardBatch,
// and the masked pictures among them are held in its batch (unless the
// batching is off or GL gives no matrices).
class VRKEngine;
void VRK_OpenBillboardBatch(VRKEngine& engine);
// Sends what is held and ends the traversal.
void VRK_CloseBillboardBatch(VRKEngine& engine);
// Before a draw that the batch does not hold: box is the corners (lowest,
// highest) of a box in the current model-view's units holding all that
// draw covers, null for anything. When a held pass may cover a pixel the
// box may cover, everything held is sent first.
void VRK_BillboardsBeforeDraw(const float (*box)[3]);
