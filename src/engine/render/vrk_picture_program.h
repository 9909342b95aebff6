// A GL program that draws the combined pictures of many model-views in one
// draw. Fixed function transforms a vertex by the product of the projection
// and the model-view; here each vertex carries that product, formed on the
// CPU as GL forms it, and the program transforms, textures and colours it
// as fixed function does with the state the one-pass pictures are drawn in
// (modulated texture, no lighting or fog, identity texture matrix). So a
// run of quads under many matrices is one draw instead of one per matrix.
//
// Pictures of one size and sampling may also lie in the layers of one
// array texture (VRKPictureLayers): a second program samples the layer
// each vertex names, so quads of several such pictures go in one draw with
// one texture bound. It samples as fixed function does (the texture point
// multiplied by the reciprocal of its q, then the same filter on the
// layer's texels).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The product of a projection and a model-view (sixteen values each, column
// by column) as GL forms it for its vertices: each entry the sum of four
// products from left to right, none fused into one rounding. Column c of
// the product is made of the model-view's column c alone; only the columns
// from fromColumn on are written.
void VRK_GLMatrixProduct(const float projection[16], const float modelView[16], float out[16], int fromColumn = 0);
// A matrix moved by (x, y, z) as GL's translate moves its current matrix:
// the last column becomes the sum, from left to right, of the first three
// scaled by x, y and z and the last, none fused into one rounding.
void VRK_GLMatrixTranslate(const float matrix[16], float x, float y, float z, float out[16]);

// One vertex of a quad: its point in the model-view's units, texture point
// (and the layer, for the layered program), colour, and the product above
// (four columns).
struct VRKPictureVertex {
    float afPosition[3];
    float afTexCoord[3];
    float afColour[4];
    float afColumns[16];
};

// The program of one GL context: made on first use.
struct VRKPictureProgram {
    int8_t iState = 0;  // 0 not tried yet, 1 ready, -1 not available (entry points, compiler)
    uint32_t iProgram = 0;
    uint32_t iLayeredProgram = 0;  // 0 when array textures are not available
    uint32_t iInUse = 0;           // the one in use between Begin and End
    uint32_t iBuffer = 0;
    size_t iBufferBytes = 0;  // the size of the buffer's store
};

// Makes the program in the current context on the first call; true when it
// is ready.
bool VRK_PictureProgramReady(VRKPictureProgram& program);

// Puts count vertices into the program's vertex buffer (made on first use).
void VRK_LoadPictureVertices(VRKPictureProgram& program, const VRKPictureVertex* vertices, size_t count);

// Between Begin and End a program is in use with the loaded vertices as
// its arrays; Draw draws count of them from first on, four per quad, as
// GL_QUADS with the blend as GL has it, sampling unit 0's 2D texture, or
// with layered its array texture at each vertex's layer (the layered
// program must be available). After End no program is in use, no buffer
// bound and no vertex array enabled. Fixed function must not draw between
// Begin and End.
void VRK_BeginPictureVertices(VRKPictureProgram& program);
void VRK_DrawPictureVertices(VRKPictureProgram& program, bool layered, int32_t first, int32_t count);
void VRK_EndPictureVertices(VRKPictureProgram& program);

// Pictures of one size and sampling in the layers of an array texture;
// layers are added as pictures come and the texture grows (its layers
// kept) when it is full.
struct VRKPictureLayers {
    uint32_t iName = 0;  // the texture's name, chosen by the caller
    int32_t iWidth = 0, iHeight = 0;
    int32_t iMinFilter = 0, iMagFilter = 0, iWrapS = 0, iWrapT = 0;
    int32_t iCapacity = 0, iUsed = 0;
};

// Whether the program (ready) can draw from layers.
bool VRK_PictureLayersAvailable(const VRKPictureProgram& program);

// Puts RGBA texels (the layers' size, rows from the first) into layer
// `layer` of the texture, or into a new layer when layer is negative;
// returns the layer, -1 when it could not be placed. The 2D array binding
// is left at 0.
int32_t VRK_PutPictureLayer(const VRKPictureProgram& program, VRKPictureLayers& layers, int32_t layer,
                            const uint8_t* rgba);
