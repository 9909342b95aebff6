#include "engine/render/vrk_picture_program.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "engine/render/gl_api.h"

// Each sum of the product is rounded after every step, as GL's own
// (unfused) product is: no contraction into fused multiply-adds.
#if defined(__clang__)
#pragma clang fp contract(off)
#define QDL_NO_CONTRACT
#elif defined(__GNUC__)
#define QDL_NO_CONTRACT __attribute__((optimize("fp-contract=off")))
#else
#define QDL_NO_CONTRACT
#endif

QDL_NO_CONTRACT void VRK_GLMatrixProduct(const float projection[16], const float modelView[16], float out[16],
                                         int fromColumn) {
    for (int r = 0; r < 4; ++r)
        for (int c = std::max(0, fromColumn); c < 4; ++c) {
            float sum = projection[r] * modelView[c * 4];
            sum = sum + projection[4 + r] * modelView[c * 4 + 1];
            sum = sum + projection[8 + r] * modelView[c * 4 + 2];
            sum = sum + projection[12 + r] * modelView[c * 4 + 3];
            out[c * 4 + r] = sum;
        }
}

QDL_NO_CONTRACT void VRK_GLMatrixTranslate(const float matrix[16], float x, float y, float z, float out[16]) {
    float last[4];
    for (int r = 0; r < 4; ++r) {
        float sum = matrix[r] * x;
        sum = sum + matrix[4 + r] * y;
        sum = sum + matrix[8 + r] * z;
        last[r] = sum + matrix[12 + r];
    }
    for (int k = 0; k < 12; ++k) out[k] = matrix[k];
    for (int r = 0; r < 4; ++r) out[12 + r] = last[r];
}

namespace {

// The transform is the one fixed function runs: the product's columns
// scaled by the point's coordinates and summed in order; the texture point
// and colour pass through; the fragment is the texel times the colour,
// the texture point divided by its q as fixed function does. Only the
// front colour is written: with two-sided colour off (the only state the
// program draws in) GL colours back faces with it too, and an output less
// is less for GL to carry per vertex.
const char* const kVertexSource =
    "#version 120\n"
    "attribute vec4 aPosition;\n"
    "attribute vec4 aTexCoord;\n"
    "attribute vec4 aColour;\n"
    "attribute vec4 aColumn0;\n"
    "attribute vec4 aColumn1;\n"
    "attribute vec4 aColumn2;\n"
    "attribute vec4 aColumn3;\n"
    "void main() {\n"
    "    gl_Position = aColumn0 * aPosition.x + aColumn1 * aPosition.y + aColumn2 * aPosition.z +\n"
    "                  aColumn3 * aPosition.w;\n"
    "    gl_TexCoord[0] = aTexCoord;\n"
    "    gl_FrontColor = aColour;\n"
    "}\n";

const char* const kFragmentSource =
    "#version 120\n"
    "uniform sampler2D uPicture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2DProj(uPicture, gl_TexCoord[0]) * gl_Color;\n"
    "}\n";

// The same from the layer the vertex names: fixed function's projected
// lookup is the texture point times the reciprocal of q, which is spelt out
// here as the array lookup takes no q.
const char* const kLayeredFragmentSource =
    "#version 120\n"
    "#extension GL_EXT_texture_array : require\n"
    "uniform sampler2DArray uPictures;\n"
    "void main() {\n"
    "    vec4 c = gl_TexCoord[0];\n"
    "    float r = 1.0 / c.q;\n"
    "    gl_FragColor = texture2DArray(uPictures, vec3(c.s * r, c.t * r, c.p)) * gl_Color;\n"
    "}\n";

enum Attribute : GLuint { kPosition, kTexCoord, kColour, kColumn0 };

// The most memory one array texture of pictures may take.
constexpr size_t kMostLayerBytes = size_t(64) << 20;

struct Entries {
    PFNGLCREATESHADERPROC CreateShader;
    PFNGLSHADERSOURCEPROC ShaderSource;
    PFNGLCOMPILESHADERPROC CompileShader;
    PFNGLGETSHADERIVPROC GetShaderiv;
    PFNGLCREATEPROGRAMPROC CreateProgram;
    PFNGLATTACHSHADERPROC AttachShader;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
    PFNGLLINKPROGRAMPROC LinkProgram;
    PFNGLGETPROGRAMIVPROC GetProgramiv;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLUNIFORM1IPROC Uniform1i;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
    void(APIENTRYP DrawArrays)(GLenum mode, GLint first, GLsizei count);
    PFNGLGENBUFFERSPROC GenBuffers;
    PFNGLBINDBUFFERPROC BindBuffer;
    PFNGLBUFFERDATAPROC BufferData;
    PFNGLBUFFERSUBDATAPROC BufferSubData;
    bool bAll;  // every one above was found
    PFNGLTEXIMAGE3DPROC TexImage3D;
    PFNGLTEXSUBIMAGE3DPROC TexSubImage3D;
    bool bLayers;  // and these, for array textures
};

// The entry points, from the table in use when the first program is made.
Entries Resolve() {
    Entries e{};
    const VRKGLApi& gl = VRKGL();
    if (gl.GetProcAddress == nullptr) return e;
    bool all = true;
    auto get = [&](auto& slot, const char* name) {
        void* p = gl.GetProcAddress(name);
        all = all && p != nullptr;
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(p);
    };
    get(e.CreateShader, "glCreateShader");
    get(e.ShaderSource, "glShaderSource");
    get(e.CompileShader, "glCompileShader");
    get(e.GetShaderiv, "glGetShaderiv");
    get(e.CreateProgram, "glCreateProgram");
    get(e.AttachShader, "glAttachShader");
    get(e.BindAttribLocation, "glBindAttribLocation");
    get(e.LinkProgram, "glLinkProgram");
    get(e.GetProgramiv, "glGetProgramiv");
    get(e.UseProgram, "glUseProgram");
    get(e.GetUniformLocation, "glGetUniformLocation");
    get(e.Uniform1i, "glUniform1i");
    get(e.VertexAttribPointer, "glVertexAttribPointer");
    get(e.EnableVertexAttribArray, "glEnableVertexAttribArray");
    get(e.DisableVertexAttribArray, "glDisableVertexAttribArray");
    get(e.DrawArrays, "glDrawArrays");
    get(e.GenBuffers, "glGenBuffers");
    get(e.BindBuffer, "glBindBuffer");
    get(e.BufferData, "glBufferData");
    get(e.BufferSubData, "glBufferSubData");
    e.bAll = all;
    get(e.TexImage3D, "glTexImage3D");
    get(e.TexSubImage3D, "glTexSubImage3D");
    e.bLayers = all;
    return e;
}

// Resolved once for the process (the first program's thread does it); null
// when one is missing.
const Entries* ProcessEntries() {
    static const Entries entries = Resolve();
    return entries.bAll ? &entries : nullptr;
}

GLuint Compile(const Entries& e, GLenum kind, const char* source) {
    const GLuint shader = e.CreateShader(kind);
    if (shader == 0) return 0;
    e.ShaderSource(shader, 1, &source, nullptr);
    e.CompileShader(shader);
    GLint ok = GL_FALSE;
    e.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE ? shader : 0;
}

// A program of the vertex shader and a fragment shader whose sampler
// `sampler` reads unit 0; 0 when it does not link.
GLuint Link(const Entries& e, GLuint vertex, GLuint fragment, const char* sampler) {
    const GLuint id = e.CreateProgram();
    if (id == 0) return 0;
    e.AttachShader(id, vertex);
    e.AttachShader(id, fragment);
    e.BindAttribLocation(id, kPosition, "aPosition");
    e.BindAttribLocation(id, kTexCoord, "aTexCoord");
    e.BindAttribLocation(id, kColour, "aColour");
    static const char* const kColumns[4] = {"aColumn0", "aColumn1", "aColumn2", "aColumn3"};
    for (GLuint k = 0; k < 4; ++k) e.BindAttribLocation(id, kColumn0 + k, kColumns[k]);
    e.LinkProgram(id);
    GLint linked = GL_FALSE;
    e.GetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return 0;
    e.UseProgram(id);
    e.Uniform1i(e.GetUniformLocation(id, sampler), 0);
    e.UseProgram(0);
    return id;
}

}  // namespace

bool VRK_PictureProgramReady(VRKPictureProgram& program) {
    if (program.iState != 0) return program.iState > 0;
    program.iState = -1;
    const Entries* entries = ProcessEntries();
    if (entries == nullptr) return false;
    const Entries& e = *entries;
    const GLuint vertex = Compile(e, GL_VERTEX_SHADER, kVertexSource);
    const GLuint fragment = Compile(e, GL_FRAGMENT_SHADER, kFragmentSource);
    if (vertex == 0 || fragment == 0) return false;
    const GLuint id = Link(e, vertex, fragment, "uPicture");
    if (id == 0) return false;
    program.iProgram = id;
    program.iState = 1;
    // Layers where GL has array textures and the compiler takes them.
    if (e.bLayers) {
        const GLuint layered = Compile(e, GL_FRAGMENT_SHADER, kLayeredFragmentSource);
        if (layered != 0) program.iLayeredProgram = Link(e, vertex, layered, "uPictures");
    }
    return true;
}

bool VRK_PictureLayersAvailable(const VRKPictureProgram& program) {
    return program.iState > 0 && program.iLayeredProgram != 0;
}

int32_t VRK_PutPictureLayer(const VRKPictureProgram& program, VRKPictureLayers& layers, int32_t layer,
                            const uint8_t* rgba) {
    if (!VRK_PictureLayersAvailable(program) || layers.iName == 0 || layers.iWidth <= 0 || layers.iHeight <= 0)
        return -1;
    const Entries& e = *ProcessEntries();
    const VRKGLApi& gl = VRKGL();
    const GLsizei w = layers.iWidth, h = layers.iHeight;
    const size_t layerBytes = size_t(w) * size_t(h) * 4;
    if (layer >= layers.iUsed) return -1;
    if (layer < 0 && layers.iUsed == layers.iCapacity) {
        // Grow: twice the layers, within GL's limit and a bound on the
        // texture's memory; the layers in use are carried over.
        GLfloat most = 0;
        gl.GetFloatv(GL_MAX_ARRAY_TEXTURE_LAYERS, &most);
        const int64_t byBytes = int64_t(kMostLayerBytes / layerBytes);
        const int32_t capacity =
            int32_t(std::min<int64_t>({int64_t(std::max(4, layers.iCapacity * 2)), int64_t(most), byBytes}));
        if (capacity <= layers.iUsed) return -1;
        std::vector<uint8_t> kept;
        gl.BindTexture(GL_TEXTURE_2D_ARRAY, layers.iName);
        if (layers.iUsed > 0) {
            kept.resize(layerBytes * size_t(layers.iCapacity));
            gl.GetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, kept.data());
        }
        e.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, w, h, capacity, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, layers.iMinFilter);
        gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, layers.iMagFilter);
        gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, layers.iWrapS);
        gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, layers.iWrapT);
        if (layers.iUsed > 0)
            e.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, w, h, layers.iUsed, GL_RGBA, GL_UNSIGNED_BYTE,
                            kept.data());
        layers.iCapacity = capacity;
    }
    if (layer < 0) layer = layers.iUsed++;
    gl.BindTexture(GL_TEXTURE_2D_ARRAY, layers.iName);
    e.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return layer;
}

void VRK_LoadPictureVertices(VRKPictureProgram& program, const VRKPictureVertex* vertices, size_t count) {
    if (program.iState <= 0 || count == 0) return;
    const Entries& e = *ProcessEntries();
    if (program.iBuffer == 0) e.GenBuffers(1, &program.iBuffer);
    e.BindBuffer(GL_ARRAY_BUFFER, program.iBuffer);
    const size_t bytes = count * sizeof(VRKPictureVertex);
    if (bytes > program.iBufferBytes) {
        program.iBufferBytes = std::max(bytes, program.iBufferBytes * 2);
        e.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(program.iBufferBytes), nullptr, GL_STREAM_DRAW);
    }
    e.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices);
    e.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void VRK_BeginPictureVertices(VRKPictureProgram& program) {
    if (program.iState <= 0 || program.iBuffer == 0) return;
    const Entries& e = *ProcessEntries();
    const GLsizei stride = sizeof(VRKPictureVertex);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    e.UseProgram(program.iProgram);
    program.iInUse = program.iProgram;
    e.BindBuffer(GL_ARRAY_BUFFER, program.iBuffer);
    e.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(VRKPictureVertex, afPosition)));
    e.VertexAttribPointer(kTexCoord, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(VRKPictureVertex, afTexCoord)));
    e.VertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(VRKPictureVertex, afColour)));
    for (GLuint k = 0; k < 4; ++k)
        e.VertexAttribPointer(kColumn0 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(VRKPictureVertex, afColumns) + 16 * k));
    for (GLuint a = kPosition; a <= kColumn0 + 3; ++a) e.EnableVertexAttribArray(a);
}

void VRK_DrawPictureVertices(VRKPictureProgram& program, bool layered, int32_t first, int32_t count) {
    if (program.iState <= 0 || count <= 0 || program.iBuffer == 0) return;
    const GLuint wanted = layered ? program.iLayeredProgram : program.iProgram;
    if (wanted == 0) return;
    const Entries& e = *ProcessEntries();
    if (program.iInUse != wanted) e.UseProgram(wanted);
    program.iInUse = wanted;
    e.DrawArrays(GL_QUADS, first, count);
}

void VRK_EndPictureVertices(VRKPictureProgram& program) {
    if (program.iState <= 0 || program.iBuffer == 0) return;
    const Entries& e = *ProcessEntries();
    for (GLuint a = kPosition; a <= kColumn0 + 3; ++a) e.DisableVertexAttribArray(a);
    e.BindBuffer(GL_ARRAY_BUFFER, 0);
    e.UseProgram(0);
    program.iInUse = 0;
}
