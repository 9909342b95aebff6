// Engine textures: the fixed texture-id space 0..8191 (ids chosen by the
// program, bound without being generated), the loader that turns an image
// file into a texture under an id with its magenta colour key, the per-id
// size tables the sprites read, and the normalisation cube map. Uploads
// run on the thread that owns the GL context; GL goes through VRKGL().
#pragma once

#include <GL/gl.h>

#include <atomic>

class GImage;

constexpr int kTextureIdCount = 8192;

// Ids of 8192 or more become 8191; smaller ids, negative ones too, pass.
int ClampTextureId(int id);

// An int per texture id. Reading an id outside 0..8191 gives 0; writing
// one changes nothing.
class TextureSizeTable {
public:
    int operator[](int id) const;
    void Set(int id, int value);
    void Clear();
    // The largest magnitude set since the last Clear.
    int Largest() const { return largest_.load(std::memory_order_relaxed); }

private:
    std::atomic<int> values_[kTextureIdCount] = {};
    std::atomic<int> largest_{0};
};

// One of the current engine's size tables (VRK_Render(),
// vrk_render_state.h): reads and writes go to the table of the engine
// current at the call.
class VRKCurrentTextureSizes {
public:
    enum Which : int { kWidths, kHeights };
    constexpr explicit VRKCurrentTextureSizes(Which which) : which_(which) {}
    int operator[](int id) const { return Table()[id]; }
    void Set(int id, int value) const { Table().Set(id, value); }
    void Clear() const { Table().Clear(); }
    int Largest() const { return Table().Largest(); }
    TextureSizeTable& Table() const;

private:
    Which which_;
};

// Width x 1.3 (truncated) and height of the last upload into each id, in
// the current engine's tables.
inline constexpr VRKCurrentTextureSizes TextureWidths{VRKCurrentTextureSizes::kWidths};
inline constexpr VRKCurrentTextureSizes TextureHeights{VRKCurrentTextureSizes::kHeights};

// Loads an image file (PNG or BMP) into the texture id now, as its image
// (mask false) or its mask; writes "Loading <path> texture to id <id>
// (mask = 0|1)... done." or "... failed." into logfile.txt only. False
// when the file cannot be read or decoded, or the id is outside 0..8191.
bool LoadTextureFile(const char* path, int id, bool mask);

// Uploads a picture to the id: key pixels (255, 0, 255) turn black in the
// picture; the mask is 255 on them and 0 elsewhere; both size-table
// entries are written; then the picture (mask false) or the mask is
// uploaded with linear filters. An id outside 0..8191 or a picture that
// is not valid changes nothing.
void UploadTextureImage(GImage* picture, int id, bool mask);

// Builds the normalisation cube map of size x size texels per face into a
// generated texture name (stored in *id) and writes its positive-x face
// into "3D_init.txt". False when size is not positive or the work buffer
// cannot be allocated.
bool BuildNormalisationCubeMap(int size, GLuint* id);

// Normalises the vector in place (a zero vector stays zero) and maps each
// component c to c * 0.5 + 0.5.
void EncodeNormalAsColour(float* vector);

float Distance2D(float x1, float y1, float x2, float y2);

// rand() % 1001 / 1000: 0 to 1 in steps of 0.001.
float RandomUnit();
