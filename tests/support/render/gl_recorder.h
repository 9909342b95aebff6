// A GL back end that draws nothing and records what the renderer asked:
// textures with their pixels as GL would unpack them, their parameters,
// the state switches, and every primitive with its vertices in object,
// eye, world and window space, each with its colour and texture
// coordinate and the texture and blending it was drawn with. It keeps its
// own model-view, projection and texture matrix stacks, computed as GL
// does. One recorder is installed at a time, on the thread that draws.
// Through GetProcAddress it hands out recording multitexture entry points
// (glActiveTextureARB, glClientActiveTextureARB, glMultiTexCoord2fARB,
// glMultiTexCoord3fARB); texture bindings, the texture enables and the
// texture environment are kept per texture unit 0..3.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/gl_api.h"

// A 4x4 matrix in GL's column-major order.
struct GLMatrix {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static GLMatrix Identity() { return GLMatrix{}; }
    static GLMatrix Translation(double x, double y, double z);
    static GLMatrix Rotation(double degrees, double x, double y, double z);
    static GLMatrix Scaling(double x, double y, double z);
    static GLMatrix Ortho(double l, double r, double b, double t, double n, double f);
    static GLMatrix Perspective(double fovy, double aspect, double n, double f);
    static GLMatrix LookAt(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                           double uz);
    GLMatrix operator*(const GLMatrix& o) const;
    // The inverse (identity when the matrix is singular).
    GLMatrix Inverse() const;
    std::array<double, 4> Apply(double x, double y, double z, double w = 1.0) const;
};

struct GLRecordedVertex {
    std::array<double, 3> object{};  // as given to glVertex
    std::array<double, 3> eye{};     // model-view applied
    std::array<double, 3> world{};   // the view matrix's inverse applied to eye (SetViewMatrix)
    std::array<double, 3> window{};  // window pixels (x from the left, y from the bottom) and depth 0..1
    std::array<float, 4> colour{};
    std::array<float, 2> texCoord{};
    // glMultiTexCoord*ARB per texture unit (unit 0 also glTexCoord2f).
    std::array<std::array<float, 3>, 4> unitTexCoord{};
};

// What a texture unit held when a primitive began.
struct GLRecordedUnit {
    bool enabled2D = false;
    bool enabledCubeMap = false;
    GLuint bound2D = 0;
    GLuint boundCubeMap = 0;
};

struct GLRecordedPrimitive {
    GLenum mode = 0;
    GLuint texture = 0;     // the GL_TEXTURE_2D binding
    bool textured = false;  // GL_TEXTURE_2D enabled
    bool blend = false;     // GL_BLEND enabled
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    bool depthTest = false;
    std::array<GLRecordedUnit, 4> units{};  // texture units 0..3
    std::vector<GLRecordedVertex> vertices;
};

struct GLRecordedTexture {
    GLenum target = 0;  // GL_TEXTURE_2D or a cube-map face
    GLint internalFormat = 0;
    int width = 0;
    int height = 0;
    GLenum format = 0;
    GLenum type = 0;
    int uploads = 0;  // how many glTexImage2D calls it received
    // Tightly packed texels (components per texel by format), as GL reads
    // them from the caller's buffer under the unpack alignment in force.
    std::vector<uint8_t> texels;
};

class GLRecorder {
public:
    GLRecorder();
    ~GLRecorder();  // uninstalls when installed
    GLRecorder(const GLRecorder&) = delete;
    GLRecorder& operator=(const GLRecorder&) = delete;

    void Install();
    void Uninstall();
    void Clear();

    // World space: eye space with the inverse of this view matrix applied
    // (identity until set).
    void SetViewMatrix(const GLMatrix& view);

    // Every call by name, in order.
    const std::vector<std::string>& Calls() const { return calls_; }
    size_t CountOf(const std::string& call) const;
    const std::vector<GLRecordedPrimitive>& Primitives() const { return primitives_; }
    // The GL_QUADS primitives, each split into quads of four vertices.
    std::vector<GLRecordedPrimitive> Quads() const;
    // The last upload into (id, target); null when none.
    const GLRecordedTexture* Texture(GLuint id, GLenum target = GL_TEXTURE_2D) const;
    // The (id, target) of every glTexImage2D, in call order.
    const std::vector<std::pair<GLuint, GLenum>>& UploadOrder() const { return uploadOrder_; }
    // A texture parameter set on (id, target); -1 when never set.
    GLint TexParameter(GLuint id, GLenum target, GLenum name) const;
    GLint PixelStore(GLenum name) const;
    // On the active texture unit for the texture targets.
    bool IsEnabled(GLenum cap) const;
    GLuint Bound(GLenum target) const;
    bool IsEnabledOn(int unit, GLenum cap) const;
    GLuint BoundOn(int unit, GLenum target) const;
    int ActiveUnit() const { return activeUnit_; }
    // A glTexEnvi value set on a unit; -1 when never set.
    GLint TexEnv(int unit, GLenum name) const;
    // GetProcAddress answers null for the name from now on.
    void HideProc(const std::string& name) { hiddenProcs_.push_back(name); }
    bool IsProcHidden(const char* name) const;
    const GLMatrix& Top(GLenum mode) const;

    // Called through the table.
    void Call(const char* name) { calls_.emplace_back(name); }
    void BindTexture(GLenum target, GLuint id);
    void GenTextures(GLsizei n, GLuint* ids);
    void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLenum format, GLenum type,
                    const void* pixels);
    void TexParameteri(GLenum target, GLenum name, GLint value);
    void PixelStorei(GLenum name, GLint value) { pixelStore_[name] = value; }
    void SetEnabled(GLenum cap, bool on) { enabled_[EnableKey(activeUnit_, cap)] = on; }
    void TexEnvi(GLenum name, GLint value) { texEnv_[{activeUnit_, name}] = value; }
    void Lightfv(GLenum light, GLenum name, const GLfloat* v) {
        if (v != nullptr) light_[{light, name}] = {v[0], v[1], v[2], v[3]};
    }
    // The four values last set for (light, name); empty when never set.
    std::vector<float> Light(GLenum light, GLenum name) const {
        auto it = light_.find({light, name});
        return it == light_.end() ? std::vector<float>{} : std::vector<float>(it->second.begin(), it->second.end());
    }
    void ActiveTexture(GLenum unit);
    void MultiTexCoord(GLenum unit, float s, float t, float r);
    void BlendFunc(GLenum s, GLenum d) { blendSource_ = s, blendDestination_ = d; }
    void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) { viewport_ = {x, y, w, h}; }
    void MatrixMode(GLenum mode) { mode_ = mode; }
    void LoadIdentity() { Current() = GLMatrix{}; }
    void PushMatrix() { Stack().push_back(Current()); }
    void PopMatrix();
    void MultMatrix(const GLMatrix& m) { Current() = Current() * m; }
    void Begin(GLenum mode);
    void End();
    void Vertex(double x, double y, double z);
    void TexCoord(float s, float t) { texCoord_ = {s, t}; }
    void Colour(float r, float g, float b, float a) { colour_ = {r, g, b, a}; }

private:
    std::vector<GLMatrix>& Stack();
    // The texture targets are per unit; other capabilities are on unit 0.
    static std::pair<int, GLenum> EnableKey(int unit, GLenum cap) {
        return {cap == GL_TEXTURE_2D || cap == GL_TEXTURE_CUBE_MAP ? unit : 0, cap};
    }
    GLMatrix& Current() { return Stack().back(); }

    bool installed_ = false;
    const VRKGLApi* previous_ = nullptr;
    std::vector<std::string> calls_;
    std::vector<GLRecordedPrimitive> primitives_;
    bool inPrimitive_ = false;
    GLRecordedPrimitive open_;
    std::map<std::pair<int, GLenum>, GLuint> bound_;  // (unit, target)
    int activeUnit_ = 0;
    std::map<std::pair<int, GLenum>, GLint> texEnv_;
    std::vector<std::string> hiddenProcs_;
    std::array<std::array<float, 3>, 4> unitTexCoord_{};
    std::map<std::pair<GLuint, GLenum>, GLRecordedTexture> textures_;
    std::vector<std::pair<GLuint, GLenum>> uploadOrder_;
    std::map<std::pair<std::pair<GLuint, GLenum>, GLenum>, GLint> texParameters_;
    std::map<GLenum, GLint> pixelStore_;
    std::map<std::pair<GLenum, GLenum>, std::array<float, 4>> light_;
    std::map<std::pair<int, GLenum>, bool> enabled_;
    GLenum blendSource_ = GL_ONE;
    GLenum blendDestination_ = GL_ZERO;
    std::array<GLint, 4> viewport_{0, 0, 256, 192};
    GLenum mode_ = GL_MODELVIEW;
    std::vector<GLMatrix> modelView_{GLMatrix{}}, projection_{GLMatrix{}}, texture_{GLMatrix{}};
    GLMatrix viewInverse_{};
    std::array<float, 4> colour_{1, 1, 1, 1};
    std::array<float, 2> texCoord_{0, 0};
    GLuint nextName_ = 1;
};
