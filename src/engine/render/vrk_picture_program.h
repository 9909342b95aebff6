// A GL program that draws the combined pictures of many model-views in one
// draw. Fixed function transforms a vertex by the product of the projection
// and the model-view; here each vertex carries that product, formed on the
// CPU as GL forms it, and the program transforms, textures and colours it
// as fixed function does with the state the one-pass pictures are drawn in
// (modulated texture, no lighting or fog, identity texture matrix). So a
// run of quads under many matrices is one draw instead of one per matrix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The product of a projection and a model-view (sixteen values each, column
// by column) as GL forms it for its vertices: each entry the sum of four
// products from left to right, none fused into one rounding.
void VRK_GLMatrixProduct(const float projection[16], const float modelView[16], float out[16]);

// One vertex of a quad: its point in the model-view's units, texture point,
// colour, and the product above (four columns).
struct VRKPictureVertex {
    float afPosition[3];
    float afTexCoord[2];
    float afColour[4];
    float afColumns[16];
};

// The program of one GL context: made on first use.
struct VRKPictureProgram {
    int8_t iState = 0;  // 0 not tried yet, 1 ready, -1 not available (entry points, compiler)
    uint32_t iProgram = 0;
    uint32_t iBuffer = 0;
    size_t iBufferBytes = 0;  // the size of the buffer's store
};

// Makes the program in the current context on the first call; true when it
// is ready.
bool VRK_PictureProgramReady(VRKPictureProgram& program);

// Puts the vertices into the program's vertex buffer (made on first use).
void VRK_LoadPictureVertices(VRKPictureProgram& program, const std::vector<VRKPictureVertex>& vertices);

// Between Begin and End the program is in use with the loaded vertices as
// its arrays; Draw draws count of them from first on, four per quad, as
// GL_QUADS with the texture bound on unit 0 and the blend as GL has them.
// After End no program is in use, no buffer bound and no vertex array
// enabled. Fixed function must not draw between Begin and End.
void VRK_BeginPictureVertices(const VRKPictureProgram& program);
void VRK_DrawPictureVertices(const VRKPictureProgram& program, int32_t first, int32_t count);
void VRK_EndPictureVertices(const VRKPictureProgram& program);
