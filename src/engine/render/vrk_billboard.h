// The billboard: one textured quad of the 3D view that stands upright and
// turns to the viewer's axis (items, missiles, creatures, decorations,
// door panels, teleporter fields). A masked picture is two calls with the
// same record: the mask pass (multiplied into the frame) first, then the
// image pass (added). Sizes are in GL units (a tile is 8), offsets in
// tiles; the quad is drawn around the current model-view origin.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/vrk_picture_program.h"

class TextureSizeTable;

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

// The box (lowest, highest corner) holding the record's quad at any facing
// of the viewer and any direction of the object.
void VRK_BillboardReach(const VRKBillboard& record, float box[2][3]);

// Whether the batch's tests of a box's corners (beyond a plane, inside the
// view volume, the pixels they may cover), made four corners at once,
// find what the corners projected one by one find, under the model-view
// and projection and in the viewport (x, y, width, height), with each
// routine this processor runs (in pairs, and in wide registers where it
// has them).
bool VRK_BillboardCornerTestsAgree(const float box[2][3], const float modelView[16], const float projection[16],
                                   const float viewport[4]);

// The quad of a billboard in the current model-view's units: corners top
// left, top right, bottom right, bottom left, each with its texture point.
struct VRKBillboardQuad {
    float afVertex[4][3];
    float afTexCoord[4][2];
};
// The record's quad, which VRK_DrawBillboardPasses draws: made from the
// record alone (no GL, any thread).
VRKBillboardQuad VRK_BillboardQuad(const VRKBillboard& record);

// Both passes of a masked picture with one placement: the mask in white,
// then the image in the colour given. The quad is tested once for the two.
// True when the quad may show (sent, or held in the open batch).
bool VRK_DrawBillboardPasses(VRKBillboard record, int mask, int image, const float colour[3]);
// What VRK_DrawBillboardPasses does with the record's quad (made
// beforehand) while a batch is open: the pair held as it holds it, *held
// (when not null) set when the quad may show. False, and nothing done, with
// no batch open.
bool VRK_BillboardsHoldQuad(const VRKBillboardQuad& quad, int mask, int image, const float colour[3], bool* held);

// What the open batch's tests find of a quad held under the model-view,
// projection and viewport (those VRK_BillboardsFrame gives, the model-view
// moved as VRK_BillboardsPlaceAt moves it): whether it may show, whether GL
// clips none of it, and (when it may show) the pixels it may cover. Made
// from what is given alone (no GL, any thread).
struct VRKQuadTests {
    bool bMayShow = false, bInside = false;
    int32_t aiRect[4] = {0, -1, 0, -1};
};
void VRK_BillboardQuadTests(const VRKBillboardQuad& quad, const float modelView[16], const float projection[16],
                            const float viewport[4], VRKQuadTests* out);
// VRK_BillboardsHoldQuad of a placed quad with its tests made (for the
// batch's placed model-view, projection and viewport): held as it is held
// (the pair taken, the picture kept when it may show). False, and nothing
// done, unless the batch places pictures.
bool VRK_BillboardsHoldTested(const VRKBillboardQuad& quad, int mask, int image, const float colour[3],
                              const VRKQuadTests& tests);
// The open batch's model-view (as it reads GL's), projection and viewport,
// as its tests take them (any may be null); false with no batch open.
bool VRK_BillboardsFrame(float modelView[16], float projection[16], float viewport[4]);

// The masked pictures of one traversal of the 3D view, held back and sent
// to GL grouped by texture (one bind and blend change per group, one
// Begin/End per run of quads under the same matrix) instead of two state
// changes per picture.
//
// The order of the frame is kept wherever it shows: each held picture has
// the pixels it may cover (a conservative rectangle of pixel centres from
// its projected quad), a pass joins an earlier group only when it meets no
// pass held after that group (two image passes may swap: GL adds them,
// clamped, in either order to the same value), and before anything else
// is drawn over pixels a held picture may cover, everything held is sent.
// Each quad is sent under the exact model-view it was given under, and
// after a flush GL's blend, texture, colour, texture point and model-view
// are as the passes drawn one by one would have left them.
//
// Where GL's state lets the two passes be one (no depth or alpha test, no
// fog or lighting, modulated textures, no destination alpha), a picture
// whose mask is a grey copy of its image's size is sent once, from a
// texture holding the image in its colour and the mask in its alpha,
// blended (GL_ONE, GL_SRC_ALPHA): the frame buffer's 8-bit sum
// image + destination x mask is the value the two passes leave. A picture
// is not sent at all when the pixels it may cover are all painted over
// later in the batch by pictures whose mask is 0 there (their value does
// not depend on what lay below; only pictures at least 16 pixels a side
// are looked at for that). In that state a group's quads go in one
// draw through the picture program (vrk_picture_program.h), each vertex
// with the product of the projection and its own model-view, instead of
// one draw per matrix; a quad GL may clip is still drawn alone. The
// combined pictures of one size and sampling are copied into the layers of
// one array texture, so the quads of several of them form one group.
//
// In that state the level's opaque faces are held too (Face below), so
// that the floors, ceilings and walls of many tiles go in a few draws from
// one array texture instead of one texture change each.
struct VRKBillboardBatch {
    struct Picture {
        int32_t iMask, iImage;
        int32_t iCombined;  // index in axCombined, -1 for none
        float afColour[3];  // the image pass's colour
        float afVertex[4][3];
        float afTexCoord[4][2];
        int32_t iMatrix;
        int32_t aiRect[4];  // first and last pixel column, first and last pixel row; empty when first > last
        int32_t aiCore[4];  // pixels whose every sample is opaque (mask 0): the picture's own value lands there
        // A corner lies outside the view volume or near its faces: GL may
        // clip the quad, and it does so for a whole draw at once, placing
        // the other quads of that draw a shade differently; such a quad is
        // sent in a draw of its own, as it was drawn alone before.
        uint8_t bAlone;
    };
    // A pass of the flush: 0 image (added), 1 mask (multiplied), 2 both in
    // one (the combined texture), 3 both in one from a layer of an array
    // texture (iTexture its name; drawn through the layered program).
    struct Pass {
        int32_t iTexture;
        uint8_t iKind;
        int32_t iPicture;
    };
    // A mask and an image in one RGBA texture, made on first use and made
    // again when either was uploaded anew; iWidth -1 while the two cannot
    // be one (sizes, filters or wraps differ, the mask is not grey or not
    // a colour or luminance texture).
    struct Combined {
        int32_t iMask, iImage;
        int32_t iMaskUploads, iImageUploads;
        uint32_t iName;
        int32_t iWidth, iHeight;
        int32_t aiOpaque[4];  // the largest rectangle of texels with mask 0: first, last column; first, last row
        // Its copy in a layer of axLayers[iLayers] (-1 none), for the
        // program; the layer is kept for the entry when it is made again.
        int32_t iLayers, iLayer;
        uint8_t bInLayers;  // the layer holds the combined texture as it is now
    };
    bool bOpen = false;
    float afViewport[4] = {};
    // The projection, read at the first picture after the batch opens or
    // after anything was drawn directly (which may set another).
    float afProjection[16] = {};
    bool bProjectionKnown = false;
    // The last model-view a picture was held under and its product with
    // the projection, of the values and of their magnitudes (column j, row
    // r at [j][r]: a point's transform is a sum of scaled columns).
    struct Product {
        alignas(16) double m[4][4];
        alignas(16) double a[4][4];
    };
    // The model-view as last read from GL, by which table and at which of
    // its counts of matrix changes (VRKGLApi::MatrixChanges).
    float afModelViewRead[16] = {};
    const void* pModelViewReadFrom = nullptr;
    uint64_t iModelViewReadAt = 0;
    float afLastModelView[16] = {};
    Product xLastProduct = {};
    bool bLastProductKnown = false;
    // Times the model-view read differed from the one before, and that count
    // when the last held matrix was taken (it is then the model-view still).
    int64_t iModelViewChanges = 0;
    int64_t iLastHeldAt = -1;
    // From VRK_BillboardsPlacesBegin to VRK_BillboardsPlacesEnd: GL's
    // model-view then, and the one the pictures held are placed under (it
    // moved as VRK_BillboardsPlaceAt says), read in place of GL's.
    bool bPlacing = false;
    float afPlaceBase[16] = {};
    float afPlaced[16] = {};
    std::vector<Picture> axPictures;
    // The pixels of the viewport that a held picture's rectangle covers, a
    // bit each, in rows of 64-bit words: what a draw must not meet before
    // the held pictures are sent. Where the viewport gets none (empty), the
    // rectangles themselves, for a scan.
    std::vector<uint64_t> aiHeldPixels;
    std::vector<std::array<int32_t, 4>> axHeldRects;
    std::vector<std::array<float, 16>> axMatrices;
    int32_t aiUnion[4] = {0, -1, 0, -1};
    // What the passes held since the last flush leave behind.
    bool bPairsSinceSync = false;
    bool bSentSinceSync = false;
    int32_t iLastImage = 0;
    float afLastColour[4] = {};
    float afLastTexCoord[2] = {};
    // The combined pictures made so far, and the next texture name to try
    // for one (names above the program's fixed id space).
    std::vector<Combined> axCombined;
    std::unordered_map<uint64_t, int32_t> xCombinedIndex;
    uint32_t iNextCombinedName = 1u << 24;
    // Array textures of combined pictures of one size and sampling: the
    // quads of several pictures go in one draw from one of them.
    std::vector<VRKPictureLayers> axLayers;
    // Masks and images looked up lately and their entries (-1 none), by a
    // hash of the pair; the engine's upload counts
    // (VRKRenderState::TextureUploads), taken when the batch opens.
    static constexpr int kRecentCombined = 16;
    static constexpr std::array<int32_t, kRecentCombined> NoneRecent() {
        std::array<int32_t, kRecentCombined> none{};
        for (int32_t& i : none) i = -1;
        return none;
    }
    std::array<uint64_t, kRecentCombined> aiRecentKeys{};
    std::array<int32_t, kRecentCombined> aiRecentCombined = NoneRecent();
    const TextureSizeTable* pUploads = nullptr;
    // Scratch of the flush.
    struct Group {
        int32_t iTexture;
        uint8_t iKind;
        int32_t aiUnion[4];
        std::vector<int32_t> aiPasses;
    };
    std::vector<Pass> axPasses;
    std::vector<Group> axGroups;
    std::vector<uint8_t> abDrawn;
    std::vector<uint64_t> aiCoverage;
    // The one-pass pictures of a group, sent in one draw through the program
    // (each vertex with its matrix), and the products of the held matrices.
    VRKPictureProgram xProgram;
    std::vector<VRKPictureVertex> axVertices;
    std::vector<std::array<float, 16>> axProducts;
    std::vector<uint8_t> abProductKnown;
    int64_t iLastProduct = -1;  // the held matrix whose product was made last, -1 none since ForgetProducts
    // The level's opaque faces (floors, ceilings, walls) held in the order
    // given, each from a layer of an array texture holding its texture's
    // colours: they are sent, in that order, before anything else is drawn
    // and before the pictures held, in one draw through the layered program
    // for each run of faces from one array. A face is held only after
    // VRK_BillboardsBeforeFace, with the blend off and GL's state one the
    // program draws as fixed function does; the pictures it may cover were
    // sent before it, and the pictures held after it come after it in the
    // frame too. Faces that fixed function would have sent in one draw (one
    // texture and matrix, one after the other, no picture between) stay one
    // draw, of their own, when GL may clip one of them.
    struct Face {
        int32_t iLayers, iLayer;
        int32_t iTexture;  // the 2D texture GL had bound for it
        int32_t iMatrix;
        int64_t iPairsBefore;  // the pairs given to the batch before it (iPairs)
        float afVertex[4][3];
        float afTexCoord[4][2];
        float afColour[4][3];
        uint8_t bAlone;   // GL may clip it
        uint8_t bHidden;  // wholly outside the view volume
    };
    // A face texture's copy in a layer (iLayers -1 while it has none), as of
    // its iUploads-th upload.
    struct FaceLayer {
        int32_t iUploads = -1;
        int32_t iLayers = -1, iLayer = -1;
        uint8_t bInLayers = 0;
        uint8_t bNot2D = 0;  // the name is a texture of another kind: binding it fails
    };
    std::vector<Face> axFaces;
    std::unordered_map<int32_t, FaceLayer> xFaceLayers;
    bool bHoldFaces = false;  // from VRK_BillboardsBeforeFace to the next call before a draw
    // The flat box VRK_BillboardsBeforeFace tested last, with what its
    // corners gave under the product made at model-view change
    // iFaceBoxAt (-1: none): a face held next whose corners are the box's
    // takes those tests instead of projecting them again.
    float afFaceBox[2][3] = {};
    int64_t iFaceBoxAt = -1;
    bool bFaceBoxShows = false, bFaceBoxInside = false;
    // Pairs given to the batch, held or not: drawn one by one, their state
    // calls would end fixed function's draw of the faces before them.
    int64_t iPairs = 0;
    int8_t iFaceState = 0;  // whether GL's state lets faces be held: 0 not known yet, 1 yes, -1 no
    std::vector<VRKPictureVertex> axFaceVertices;
    // The traversal this one runs inside (VRKVisibility, null for none).
    void* pOuter = nullptr;
    // Flushes, groups, runs, pictures left out as painted over, and
    // pictures sent in one pass, for the benchmarks and tests (counted
    // across frames).
    int64_t iFlushes = 0;
    int64_t iGroupsSent = 0;
    int64_t iRunsSent = 0;  // runs of quads under one matrix; through the program, quads GL may clip
    int64_t iCovered = 0;
    int64_t iPairsSkipped = 0;  // pairs of unseen tiles never given to the batch (VRK_BillboardsSkipped)
    int64_t iCombinedSent = 0;
    int64_t iProgramDraws = 0;  // draws through the program
    int64_t iLayeredSent = 0;   // pictures sent from a layer
    int64_t iFacesSent = 0;     // faces held and sent
    int64_t iFaceDraws = 0;     // their draws through the program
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
// box may cover, everything held is sent first. The faces held (below) are
// sent in any case.
void VRK_BillboardsBeforeDraw(const float (*box)[3]);
// Whether a box (as above) lies wholly outside the view volume for the open
// batch: each pair whose quad lies inside it would be held as unseen.
// False with no batch open.
bool VRK_BillboardsBoxUnseen(const float (*box)[3]);
// The same under the model-view, projection and viewport given (those
// VRK_BillboardsFrame gives): made from them alone (no GL, any thread).
bool VRK_BillboardBoxUnseenUnder(const float (*box)[3], const float modelView[16], const float projection[16],
                                 const float viewport[4]);
// Pairs that were not given to the open batch because their quads lie in a
// box VRK_BillboardsBoxUnseen found unseen (the objects of a tile): the
// batch takes them as it takes unseen pairs (counted, GL's state left as
// after the last, whose image is given).
void VRK_BillboardsSkipped(int pairs, int lastImage);
// Pictures placed without moving GL's model-view: from a true
// VRK_BillboardsPlacesBegin (only with a batch open) to
// VRK_BillboardsPlacesEnd, the pictures given to the batch are held under
// GL's model-view at the beginning moved by the last VRK_BillboardsPlaceAt,
// as a push, a translate by it and a pop around them would have held them.
// Nothing between may draw directly or change GL's model-view.
bool VRK_BillboardsPlacesBegin();
void VRK_BillboardsPlaceAt(float x, float y, float z);
void VRK_BillboardsPlacesEnd();
// Before the faces of one part of a tile (box as above): the held pictures
// they may cover are sent, and the faces that follow may be held
// (VRK_HoldFace) until the next call before a draw.
void VRK_BillboardsBeforeFace(const float (*box)[3]);
// An opaque face of the level, drawn with `texture` bound (the caller has
// bound it; when that failed, with the texture GL kept) and the blend off:
// the corners in the current model-view's units, their texture points and
// colours, as the quad fixed function would draw. True when it is held,
// with GL's current colour and texture point as the quad would leave them;
// false when the caller must draw it now, the faces held having been sent.
bool VRK_HoldFace(int texture, const float vertex[4][3], const float texCoord[4][2], const float colour[4][3]);
