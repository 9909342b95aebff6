// Texture ids, the colour-keyed upload, the file loader and the cube map.
#include "engine/render/textures.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/vrk_render_state.h"

// Keeps sizes and upload counts per texture id in atomic tables, and turns pictures into GL
// textures. LoadTextureFile decodes a file and passes the picture to UploadTextureImage, which
// separates the colour key, records the size and uploads either the colours or the mask.
// BuildNormalisationCubeMap works apart from that path, computing six faces through
// EncodeNormalAsColour. Both upload routes bind textures through VRKGL(), so they belong on the
// thread that owns the GL context. Table() looks up the render state on each call instead of
// keeping a reference.
TextureSizeTable& VRKCurrentTextureSizes::Table() const {
    VRKRenderState& state = VRK_Render();
    return which_ == kWidths ? state.TextureWidths : state.TextureHeights;
}

namespace {

bool InIdRange(int id) { return id >= 0 && id < kTextureIdCount; }

// The stored width: the picture's width times the double 1.3, truncated
// (with a float factor, widths such as 90 would come out one short).
int StoredWidth(uint32_t width) { return static_cast<int>(static_cast<double>(width) * 1.3); }

}  // namespace

// Limits the upper end only; a negative id comes back unchanged.
int ClampTextureId(int id) { return id >= kTextureIdCount ? kTextureIdCount - 1 : id; }

// An id outside the table reads 0, the same as an entry that was cleared.
int TextureSizeTable::operator[](int id) const {
    return InIdRange(id) ? values_[id].load(std::memory_order_relaxed) : 0;
}

// largest_ follows the greatest magnitude stored since the last Clear. It does not drop when an
// entry is overwritten: setting 300 and then 100 leaves it at 300.
void TextureSizeTable::Set(int id, int value) {
    if (!InIdRange(id)) return;
    values_[id].store(value, std::memory_order_relaxed);
    // std::abs(INT_MIN) would overflow, so INT_MAX stands in for it.
    const int magnitude = value == INT_MIN ? INT_MAX : std::abs(value);
    int largest = largest_.load(std::memory_order_relaxed);
    // A failed exchange reloads largest, so the loop ends once this magnitude is stored or another
    // thread has stored one at least as great.
    while (magnitude > largest && !largest_.compare_exchange_weak(largest, magnitude, std::memory_order_relaxed)) {}
}

void TextureSizeTable::Clear() {
    for (std::atomic<int>& v : values_) v.store(0, std::memory_order_relaxed);
    largest_.store(0, std::memory_order_relaxed);
}

// Alters the caller's picture: key pixels turn black in place. A second upload from the same
// picture would find no key colour left, so a mask needs a freshly decoded picture.
void UploadTextureImage(GImage* picture, int id, bool mask) {
    if (!InIdRange(id) || !ZIsValidPointer(picture) || !picture->IsValid()) return;
    const uint32_t w = picture->GetWidth(), h = picture->GetHeight();
    uint8_t* pixels = picture->GetPixels();
    // Widened before multiplying, so that the product is not computed in 32 bits.
    const size_t count = static_cast<size_t>(w) * h;
    uint8_t* plane =
        count > 0 && count <= 0x7FFFFFFF ? static_cast<uint8_t*>(ZRequestMem(static_cast<int>(count), 1)) : nullptr;
    if (plane != nullptr && pixels != nullptr) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t* p = pixels + i * 3;
            // Only exact magenta (255, 0, 255) is the key; (254, 0, 255) stays a normal colour.
            // Keyed pixels become 255 in the mask plane.
            if (p[0] == 255 && p[1] == 0 && p[2] == 255) {
                p[0] = p[1] = p[2] = 0;
                plane[i] = 255;
            }
        }
    }
    // A picture 64 wide is recorded as 83 (83.2 truncated), while the height is kept as it is. The
    // GL upload below uses the real width.
    TextureWidths.Set(id, StoredWidth(w));
    TextureHeights.Set(id, static_cast<int>(h));
    if (plane != nullptr && pixels != nullptr) {
        const VRKGLApi& gl = VRKGL();
        // Rows are packed: an RGB row whose width is not a multiple of four
        // bytes would otherwise be read skewed.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
        if (!mask)
            gl.TexImage2D(GL_TEXTURE_2D, 0, 3, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, GL_RGB,
                          GL_UNSIGNED_BYTE, pixels);
        else
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0,
                          GL_LUMINANCE, GL_UNSIGNED_BYTE, plane);
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and without
        // this setting the texture would be incomplete.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        TextureSizeTable& uploads = VRK_Render().TextureUploads;
        uploads.Set(id, uploads[id] + 1);
    }
    if (plane != nullptr) ZReleaseMem(plane);
}

// The result tells whether the file was decoded. A decoded picture with no pixels still returns
// true, but nothing is uploaded.
bool LoadTextureFile(const char* path, int id, bool mask) {
    const char* shown = path != nullptr ? path : "(null)";
    bool ok = false;
    GImage* picture = nullptr;
    if (InIdRange(id) && path != nullptr) {
        ZFile stream;
        if (stream.Open(path, false)) {
            picture = new GImage();
            ok = picture->Load(&stream, GImage::FormatDetect);
        }
    }
    // One whole line once the result is known, so that no other thread's
    // line lands in its middle.
    const char* result = ok ? "done." : "failed.";
    LogFileOnly("Loading %s texture to id %d (mask = %d)... %s\n", shown, id, mask ? 1 : 0, result);
    LogPrefixedNull("TLOAD_TEXTURE", 1, 7, 0, "Loading %s texture to id %d (mask = %d)... %s\n", shown, id,
                    mask ? 1 : 0, result);
    // ok is tested first because picture is null when the file was never opened.
    if (ok && picture->IsValid() && picture->GetWidth() > 0 && picture->GetHeight() > 0 &&
        picture->GetPixels() != nullptr)
        UploadTextureImage(picture, id, mask);
    // GL has taken its own copy of the pixels by now, and deleting a null picture does nothing.
    delete picture;
    return ok;
}

// Scales the vector to length 1, then maps -1..1 to 0..1 in place: (0, 3, 4) becomes (0.5, 0.8,
// 0.9). A zero vector gives 0.5 in each component instead of dividing by zero.
void EncodeNormalAsColour(float* v) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) {
        float c = length > 0.0f ? v[i] / length : 0.0f;
        v[i] = c * 0.5f + 0.5f;
    }
}

bool BuildNormalisationCubeMap(int size, GLuint* id) {
    // Computed in 64 bits, so the int product in the next request cannot overflow; the largest
    // size accepted is 26754.
    if (size <= 0 || static_cast<int64_t>(size) * size * 3 > 0x7FFFFFFF) return false;
    uint8_t* texels = static_cast<uint8_t*>(ZRequestMem(size * size * 3, 1));
    if (texels == nullptr) return false;
    const VRKGLApi& gl = VRKGL();
    GLuint name = 0;
    gl.GenTextures(1, &name);
    // GL hands out the lowest names, which are the program's fixed texture
    // ids: a picture loaded later under this one could not be bound as a 2D
    // texture. The cube map takes the first free name above them.
    if (name < GLuint(kTextureIdCount) && gl.IsTexture != nullptr) {
        name = GLuint(kTextureIdCount);
        while (gl.IsTexture(name) != GL_FALSE) ++name;
    }
    if (id != nullptr) *id = name;
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, name);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    static const GLenum kFaces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    const int half = size / 2;
    const float h = static_cast<float>(half);
    for (int face = 0; face < 6; ++face) {
        uint8_t* out = texels;
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j) {
                // The half steps aim at texel centres: size 4 gives h = 2 and the values -1.5,
                // -0.5, 0.5 and 1.5.
                float a = static_cast<float>(i) + 0.5f - h;
                float b = static_cast<float>(j) + 0.5f - h;
                float v[3];
                // One component stays at plus or minus h while the other two run across the face.
                // The case numbers follow the order of kFaces, so the two must change together.
                switch (face) {
                    case 0:
                        v[0] = h, v[1] = a, v[2] = -b;
                        break;
                    case 1:
                        v[0] = -h, v[1] = a, v[2] = b;
                        break;
                    case 2:
                        v[0] = b, v[1] = -h, v[2] = a;
                        break;
                    case 3:
                        v[0] = b, v[1] = h, v[2] = -a;
                        break;
                    case 4:
                        v[0] = b, v[1] = a, v[2] = h;
                        break;
                    default:
                        v[0] = -b, v[1] = a, v[2] = -h;
                        break;
                }
                EncodeNormalAsColour(v);
                // The conversion truncates, so a zero component (0.5) is stored as 127.
                for (int k = 0; k < 3; ++k) *out++ = static_cast<uint8_t>(v[k] * 255.0f);
            }
        // Face 0 is also written out as hexadecimal text, one line per row of texels.
        if (face == 0) {
            ZFile text;
            const uint8_t* p = texels;
            for (int i = 0; i < size; ++i) {
                for (int j = 0; j < size; ++j, p += 3) ZFilePrintf(&text, "%02X %02X %02X |", p[0], p[1], p[2]);
                ZFilePrintf(&text, "\n");
            }
            text.Finish();
            text.Save("3D_init.txt");
        }
        // glTexImage2D copies the texels before it returns, which lets one buffer serve all six
        // faces.
        gl.TexImage2D(kFaces[face], 0, GL_RGB8, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    }
    ZReleaseMem(texels);
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping to the edge keeps border colour out of the filtering along the face edges.
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return true;
}

float Distance2D(float x1, float y1, float x2, float y2) {
    float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// The remainder runs from 0 to 1000, so both 0.0 and 1.0 can occur, in steps of 0.001.
float RandomUnit() { return static_cast<float>(std::rand() % 1001) / 1000.0f; }
