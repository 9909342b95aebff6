// The recording GL back end.
#include "support/render/gl_recorder.h"

#include <cmath>
#include <cstring>

namespace {

// Stands in for OpenGL with a table of functions that log each call by name and pass its arguments
// to the current recorder, which models enough GL state to describe what would be drawn. Install
// points the renderer's GL table at these functions; from then on binds, enables, uploads and
// matrix calls change the recorder's state. Begin snapshots the texture and blend state, Vertex
// transforms each point with the matrices of that moment, and End files the finished primitive.
// The table's functions capture nothing, so they reach the recorder through this one global
// pointer, and one recorder at a time receives the calls.
GLRecorder* g_current = nullptr;

// Valid only between Install and Uninstall, because the pointer is dereferenced without a check.
GLRecorder& R() { return *g_current; }

constexpr double kPi = 3.14159265358979323846;

// Values per pixel for the formats handled here. Callers use 0, the answer for any other format,
// as no bytes to clear or copy.
int ComponentsOf(GLenum format) {
    switch (format) {
        case GL_RGB:
            return 3;
        case GL_RGBA:
            return 4;
        case GL_LUMINANCE:
        case GL_ALPHA:
        case GL_RED:
            return 1;
        case GL_LUMINANCE_ALPHA:
            return 2;
        default:
            return 0;
    }
}

// The recording multitexture entry points.
void APIENTRY RecActiveTexture(GLenum unit) { R().Call("glActiveTextureARB"), R().ActiveTexture(unit); }
// Only logged; the unit is dropped and the active unit of the recorder stays as it was.
void APIENTRY RecClientActiveTexture(GLenum) { R().Call("glClientActiveTextureARB"); }
void APIENTRY RecMultiTexCoord2f(GLenum unit, GLfloat s, GLfloat t) {
    R().Call("glMultiTexCoord2fARB"), R().MultiTexCoord(unit, s, t, 0.0f);
}
void APIENTRY RecMultiTexCoord3f(GLenum unit, GLfloat s, GLfloat t, GLfloat r) {
    R().Call("glMultiTexCoord3fARB"), R().MultiTexCoord(unit, s, t, r);
}

// Answers for four multitexture names and gives null for anything else. A name hidden in the
// recorder also yields null, so the caller sees the same answer as for an unsupported entry point.
void* RecordingProc(const char* name) {
    if (name == nullptr || R().IsProcHidden(name)) return nullptr;
    if (std::strcmp(name, "glActiveTextureARB") == 0) return reinterpret_cast<void*>(&RecActiveTexture);
    if (std::strcmp(name, "glClientActiveTextureARB") == 0) return reinterpret_cast<void*>(&RecClientActiveTexture);
    if (std::strcmp(name, "glMultiTexCoord2fARB") == 0) return reinterpret_cast<void*>(&RecMultiTexCoord2f);
    if (std::strcmp(name, "glMultiTexCoord3fARB") == 0) return reinterpret_cast<void*>(&RecMultiTexCoord3f);
    return nullptr;
}

// The entries are matched to the fields of VRKGLApi by position alone, so a field added or moved
// there needs the same change here. Depth mask, clear colour, clear, flush and normal calls leave
// only their names in the log, and glGetError reports GL_NO_ERROR every time.
const VRKGLApi kRecording = {
    [](GLenum t, GLuint id) { R().Call("glBindTexture"), R().BindTexture(t, id); },
    [](GLsizei n, GLuint* ids) { R().Call("glGenTextures"), R().GenTextures(n, ids); },
    [](GLenum t, GLint l, GLint f, GLsizei w, GLsizei h, GLint, GLenum fo, GLenum ty, const void* p) {
        R().Call("glTexImage2D"), R().TexImage2D(t, l, f, w, h, fo, ty, p);
    },
    [](GLenum t, GLenum n, GLint v) { R().Call("glTexParameteri"), R().TexParameteri(t, n, v); },
    [](GLenum n, GLint v) { R().Call("glPixelStorei"), R().PixelStorei(n, v); },
    [](GLenum c) { R().Call("glEnable"), R().SetEnabled(c, true); },
    [](GLenum c) { R().Call("glDisable"), R().SetEnabled(c, false); },
    [](GLenum s, GLenum d) { R().Call("glBlendFunc"), R().BlendFunc(s, d); },
    [](GLboolean) { R().Call("glDepthMask"); },
    []() -> GLenum { return R().Call("glGetError"), GL_NO_ERROR; },
    [](GLint x, GLint y, GLsizei w, GLsizei h) { R().Call("glViewport"), R().Viewport(x, y, w, h); },
    [](GLfloat, GLfloat, GLfloat, GLfloat) { R().Call("glClearColor"); },
    [](GLbitfield) { R().Call("glClear"); },
    []() { R().Call("glFlush"); },
    [](GLint, GLint, GLsizei w, GLsizei h, GLenum f, GLenum, void* p) {
        R().Call("glReadPixels");
        // Nothing is rasterised, so the caller gets zeros instead of stale memory. A 2 x 2 GL_RGB
        // read clears 2 * 2 * 3 = 12 bytes; a format that ComponentsOf does not know clears none.
        if (p != nullptr && w > 0 && h > 0) std::memset(p, 0, static_cast<size_t>(w) * h * ComponentsOf(f));
    },
    [](GLenum m) { R().Call("glMatrixMode"), R().MatrixMode(m); },
    []() { R().Call("glLoadIdentity"), R().LoadIdentity(); },
    []() { R().Call("glPushMatrix"), R().PushMatrix(); },
    []() { R().Call("glPopMatrix"), R().PopMatrix(); },
    [](GLfloat x, GLfloat y, GLfloat z) { R().Call("glTranslatef"), R().MultMatrix(GLMatrix::Translation(x, y, z)); },
    [](GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
        R().Call("glRotatef"), R().MultMatrix(GLMatrix::Rotation(a, x, y, z));
    },
    [](GLfloat x, GLfloat y, GLfloat z) { R().Call("glScalef"), R().MultMatrix(GLMatrix::Scaling(x, y, z)); },
    [](GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
        R().Call("glOrtho"), R().MultMatrix(GLMatrix::Ortho(l, r, b, t, n, f));
    },
    [](GLdouble fov, GLdouble a, GLdouble n, GLdouble f) {
        R().Call("gluPerspective"), R().MultMatrix(GLMatrix::Perspective(fov, a, n, f));
    },
    [](GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy,
       GLdouble uz) { R().Call("gluLookAt"), R().MultMatrix(GLMatrix::LookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz)); },
    [](GLenum m) { R().Call("glBegin"), R().Begin(m); },
    []() { R().Call("glEnd"), R().End(); },
    [](GLfloat x, GLfloat y) { R().Call("glVertex2f"), R().Vertex(x, y, 0.0); },
    [](GLfloat x, GLfloat y, GLfloat z) { R().Call("glVertex3f"), R().Vertex(x, y, z); },
    [](GLfloat s, GLfloat t) { R().Call("glTexCoord2f"), R().TexCoord(s, t); },
    [](GLfloat r, GLfloat g, GLfloat b) { R().Call("glColor3f"), R().Colour(r, g, b, 1.0f); },
    [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { R().Call("glColor4f"), R().Colour(r, g, b, a); },
    [](GLfloat, GLfloat, GLfloat) { R().Call("glNormal3f"); },
    [](const char* name) -> void* { return R().Call("glutGetProcAddress"), RecordingProc(name); },
    [](GLenum, GLenum n, GLint v) { R().Call("glTexEnvi"), R().TexEnvi(n, v); },
    [](GLenum l, GLenum n, const GLfloat* v) { R().Call("glLightfv"), R().Lightfv(l, n, v); },
    nullptr,  // no state queries: what is recorded is every call, none skipped
    nullptr,  // nothing loads a matrix without the queries
    nullptr,  // nor reads textures back
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,  // no matrix reads to keep
};

}  // namespace

// Matrices are column-major as in GL, so elements 12 to 14 are the translation column. Only those
// are set here; the rest relies on a default-constructed matrix being the identity.
GLMatrix GLMatrix::Translation(double x, double y, double z) {
    GLMatrix r;
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}

// Turns counter-clockwise about an axis of any length, which is normalised first. A zero axis has
// no direction and gives the default matrix. For 90 degrees about z, c = 0 and s = 1, so the first
// column is (0, 1, 0) and the x axis lands on the y axis.
GLMatrix GLMatrix::Rotation(double degrees, double x, double y, double z) {
    GLMatrix r;
    double len = std::sqrt(x * x + y * y + z * z);
    if (len == 0.0) return r;
    x /= len, y /= len, z /= len;
    double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    r.m = {t * x * x + c,
           t * x * y + s * z,
           t * x * z - s * y,
           0,
           t * x * y - s * z,
           t * y * y + c,
           t * y * z + s * x,
           0,
           t * x * z + s * y,
           t * y * z - s * x,
           t * z * z + c,
           0,
           0,
           0,
           0,
           1};
    return r;
}

GLMatrix GLMatrix::Scaling(double x, double y, double z) {
    GLMatrix r;
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
}

// Maps the box to -1..1 on each axis. With l = 0 and r = 256 the scale is 2/256 and the offset -1,
// so x = 128 gives 0 and x = 256 gives 1. Equal bounds on an axis would divide by zero.
GLMatrix GLMatrix::Ortho(double l, double r, double b, double t, double n, double f) {
    GLMatrix o;
    o.m[0] = 2.0 / (r - l), o.m[5] = 2.0 / (t - b), o.m[10] = -2.0 / (f - n);
    o.m[12] = -(r + l) / (r - l), o.m[13] = -(t + b) / (t - b), o.m[14] = -(f + n) / (f - n);
    return o;
}

GLMatrix GLMatrix::Perspective(double fovy, double aspect, double n, double f) {
    GLMatrix p;
    // Dividing by 360 instead of 180 gives half the angle in radians: 90 degrees becomes tan(45
    // degrees) = 1, so the cotangent is 1.
    double cot = 1.0 / std::tan(fovy * kPi / 360.0);
    // The -1 in element 11 copies -z into w for the later divide. With n = 1 and f = 3, elements
    // 10 and 14 are -2 and -3: z = -1 gives -1/1 = -1 and z = -3 gives 3/3 = 1.
    p.m = {cot / aspect, 0, 0, 0, 0, cot, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2.0 * f * n / (n - f), 0};
    return p;
}

GLMatrix GLMatrix::LookAt(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                          double uz) {
    double fx = cx - ex, fy = cy - ey, fz = cz - ez;
    double fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    if (fl == 0.0) return GLMatrix{};
    fx /= fl, fy /= fl, fz /= fl;
    // Side is forward cross up. It is zero when up is parallel to the line of sight, which leaves
    // no defined roll, so the default matrix is returned below.
    double sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
    double sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (sl == 0.0) return GLMatrix{};
    sx /= sl, sy /= sl, sz /= sl;
    // The up vector is rebuilt from side and forward, so the one passed in need not be of unit
    // length or perpendicular to the view.
    double vx = sy * fz - sz * fy, vy = sz * fx - sx * fz, vz = sx * fy - sy * fx;
    GLMatrix r;
    r.m = {sx, vx, -fx, 0, sy, vy, -fy, 0, sz, vz, -fz, 0, 0, 0, 0, 1};
    // The product applies its right-hand factor first: the eye is moved to the origin, then the
    // axes are turned.
    return r * Translation(-ex, -ey, -ez);
}

// Applies o first and this matrix second, the order in which GL combines a new transform with the
// current matrix.
GLMatrix GLMatrix::operator*(const GLMatrix& o) const {
    GLMatrix r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

GLMatrix GLMatrix::Inverse() const {
    // Gauss-Jordan on the row-major form [A | I].
    double a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            a[row][c] = m[c * 4 + row];
            a[row][c + 4] = row == c ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // The largest remaining entry of the column becomes the pivot, which copes with a zero on
        // the diagonal and limits rounding error.
        for (int row = c + 1; row < 4; ++row)
            if (std::fabs(a[row][c]) > std::fabs(a[pivot][c])) pivot = row;
        // No usable pivot means the matrix is singular; the default matrix is returned and the
        // caller gets no other signal.
        if (std::fabs(a[pivot][c]) < 1e-300) return GLMatrix{};
        for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        double d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int row = 0; row < 4; ++row)
            if (row != c) {
                // The factor is saved before the loop, because the first steps overwrite a[row][c]
                // while later columns still need it.
                double f = a[row][c];
                for (int k = 0; k < 8; ++k) a[row][k] -= f * a[c][k];
            }
    }
    GLMatrix r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.m[c * 4 + row] = a[row][c + 4];
    return r;
}

// Returns all four components undivided; Vertex does the division by w itself.
std::array<double, 4> GLMatrix::Apply(double x, double y, double z, double w) const {
    return {m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
            m[2] * x + m[6] * y + m[10] * z + m[14] * w, m[3] * x + m[7] * y + m[11] * z + m[15] * w};
}

GLRecorder::GLRecorder() = default;

// Takes the table out of use before the recorder goes away, so that no later GL call reaches a
// dead object.
GLRecorder::~GLRecorder() { Uninstall(); }

void GLRecorder::Install() {
    if (installed_) return;
    // Set before the table goes in, since its functions need a current recorder from their first
    // call.
    g_current = this;
    previous_ = VRKGL_Install(&kRecording);
    installed_ = true;
}

void GLRecorder::Uninstall() {
    if (!installed_) return;
    // If another recorder was active at Install, its table is not put back: the global pointer
    // becomes null on the next line, and the recording functions would dereference it.
    VRKGL_Install(previous_ == &kRecording ? nullptr : previous_);
    g_current = nullptr;
    installed_ = false;
}

// Empties the logs only. Textures, bindings, enables, matrices and pixel-store values stay, as
// they would in a GL context between frames.
void GLRecorder::Clear() {
    calls_.clear();
    primitives_.clear();
    uploadOrder_.clear();
}

// Must be called before the vertices it concerns, because world positions are worked out as each
// vertex arrives and are not revised later.
void GLRecorder::SetViewMatrix(const GLMatrix& view) { viewInverse_ = view.Inverse(); }

// Matches whole names as logged, so the multitexture calls need their ARB suffix.
size_t GLRecorder::CountOf(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : calls_) n += c == call ? 1 : 0;
    return n;
}

std::vector<GLRecordedPrimitive> GLRecorder::Quads() const {
    std::vector<GLRecordedPrimitive> quads;
    for (const GLRecordedPrimitive& p : primitives_) {
        if (p.mode != GL_QUADS) continue;
        // Splits one Begin/End run into separate quads that share its state. Left-over vertices
        // are dropped: 10 vertices give two quads and the last two are ignored.
        for (size_t i = 0; i + 4 <= p.vertices.size(); i += 4) {
            GLRecordedPrimitive q = p;
            q.vertices.assign(p.vertices.begin() + static_cast<long>(i), p.vertices.begin() + static_cast<long>(i) + 4);
            quads.push_back(q);
        }
    }
    return quads;
}

// For a cube map the target is the face that was uploaded, since each face has its own record.
// Null means no level 0 upload was seen.
const GLRecordedTexture* GLRecorder::Texture(GLuint id, GLenum target) const {
    auto it = textures_.find({id, target});
    return it != textures_.end() ? &it->second : nullptr;
}

// Gives -1 for a parameter never set on this texture, not GL's own default.
GLint GLRecorder::TexParameter(GLuint id, GLenum target, GLenum name) const {
    auto it = texParameters_.find({{id, target}, name});
    return it != texParameters_.end() ? it->second : -1;
}

GLint GLRecorder::PixelStore(GLenum name) const {
    auto it = pixelStore_.find(name);
    if (it != pixelStore_.end()) return it->second;
    // GL's initial values: rows aligned to 4 bytes, the other settings 0.
    return name == GL_UNPACK_ALIGNMENT || name == GL_PACK_ALIGNMENT ? 4 : 0;
}

bool GLRecorder::IsEnabled(GLenum cap) const { return IsEnabledOn(activeUnit_, cap); }

GLuint GLRecorder::Bound(GLenum target) const { return BoundOn(activeUnit_, target); }

bool GLRecorder::IsEnabledOn(int unit, GLenum cap) const {
    auto it = enabled_.find(EnableKey(unit, cap));
    return it != enabled_.end() && it->second;
}

GLuint GLRecorder::BoundOn(int unit, GLenum target) const {
    auto it = bound_.find({unit, target});
    return it != bound_.end() ? it->second : 0;
}

GLint GLRecorder::TexEnv(int unit, GLenum name) const {
    auto it = texEnv_.find({unit, name});
    return it != texEnv_.end() ? it->second : -1;
}

bool GLRecorder::IsProcHidden(const char* name) const {
    for (const std::string& h : hiddenProcs_)
        if (h == name) return true;
    return false;
}

void GLRecorder::ActiveTexture(GLenum unit) {
    const int u = static_cast<int>(unit) - GL_TEXTURE0;
    // Four units are modelled, 0 to 3; a unit outside them leaves the selection unchanged.
    if (u >= 0 && u < 4) activeUnit_ = u;
}

void GLRecorder::MultiTexCoord(GLenum unit, float s, float t, float r) {
    const int u = static_cast<int>(unit) - GL_TEXTURE0;
    if (u < 0 || u >= 4) return;
    unitTexCoord_[static_cast<size_t>(u)] = {s, t, r};
    // Unit 0 shares its s and t with the plain texture coordinate, from which Vertex takes them.
    if (u == 0) texCoord_ = {s, t};
}

const GLMatrix& GLRecorder::Top(GLenum mode) const {
    const std::vector<GLMatrix>& s = mode == GL_PROJECTION ? projection_ : mode == GL_TEXTURE ? texture_ : modelView_;
    return s.back();
}

std::vector<GLMatrix>& GLRecorder::Stack() {
    return mode_ == GL_PROJECTION ? projection_ : mode_ == GL_TEXTURE ? texture_ : modelView_;
}

void GLRecorder::PopMatrix() {
    // GL refuses to pop the last matrix (a stack underflow error).
    if (Stack().size() > 1) Stack().pop_back();
}

void GLRecorder::BindTexture(GLenum target, GLuint id) { bound_[{activeUnit_, target}] = id; }

void GLRecorder::GenTextures(GLsizei n, GLuint* ids) {
    // Names are handed out in sequence and none is used up when ids is null.
    for (GLsizei i = 0; i < n && ids != nullptr; ++i) ids[i] = nextName_++;
}

void GLRecorder::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLenum format,
                            GLenum type, const void* pixels) {
    // Mipmap levels above 0 appear in the call log but leave no texture record.
    if (level != 0) return;
    // A cube face is uploaded to the texture bound as the cube map, so the binding is looked up by
    // that target while the record is keyed by the face.
    GLenum bindingTarget = target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
    GLRecordedTexture& t = textures_[{Bound(bindingTarget), target}];
    uploadOrder_.emplace_back(Bound(bindingTarget), target);
    t.target = target;
    t.internalFormat = internalFormat;
    t.width = w;
    t.height = h;
    t.format = format;
    t.type = type;
    ++t.uploads;
    // Cleared before the early return, so an upload without usable pixels leaves its new size and
    // format but no texels from the previous one.
    t.texels.clear();
    int components = ComponentsOf(format);
    if (pixels == nullptr || type != GL_UNSIGNED_BYTE || components == 0 || w <= 0 || h <= 0) return;
    size_t row = static_cast<size_t>(w) * components;
    size_t alignment = static_cast<size_t>(PixelStore(GL_UNPACK_ALIGNMENT));
    // Source rows are padded to the unpack alignment, the stored ones are not. Three RGB pixels
    // take 9 bytes; with alignment 4 the stride is (9 + 3) / 4 * 4 = 12, so 9 of every 12 bytes
    // are copied.
    size_t stride = alignment > 1 ? (row + alignment - 1) / alignment * alignment : row;
    const uint8_t* src = static_cast<const uint8_t*>(pixels);
    t.texels.resize(row * static_cast<size_t>(h));
    for (GLsizei y = 0; y < h; ++y) std::memcpy(t.texels.data() + row * y, src + stride * y, row);
}

void GLRecorder::TexParameteri(GLenum target, GLenum name, GLint value) {
    texParameters_[{{Bound(target), target}, name}] = value;
}

// State is captured here, once for the whole primitive; a change made before End does not show in
// the record.
void GLRecorder::Begin(GLenum mode) {
    inPrimitive_ = true;
    open_ = GLRecordedPrimitive{};
    open_.mode = mode;
    for (int u = 0; u < 4; ++u) {
        GLRecordedUnit& unit = open_.units[static_cast<size_t>(u)];
        unit.enabled2D = IsEnabledOn(u, GL_TEXTURE_2D);
        unit.enabledCubeMap = IsEnabledOn(u, GL_TEXTURE_CUBE_MAP);
        unit.bound2D = BoundOn(u, GL_TEXTURE_2D);
        unit.boundCubeMap = BoundOn(u, GL_TEXTURE_CUBE_MAP);
    }
    open_.texture = open_.units[0].bound2D;
    open_.textured = open_.units[0].enabled2D;
    open_.blend = IsEnabled(GL_BLEND);
    open_.blendSource = blendSource_;
    open_.blendDestination = blendDestination_;
    open_.depthTest = IsEnabled(GL_DEPTH_TEST);
}

void GLRecorder::End() {
    if (!inPrimitive_) return;
    inPrimitive_ = false;
    primitives_.push_back(std::move(open_));
    // A moved-from object has unspecified contents, so a fresh one takes its place.
    open_ = GLRecordedPrimitive{};
}

void GLRecorder::Vertex(double x, double y, double z) {
    if (!inPrimitive_) return;
    GLRecordedVertex v;
    v.object = {x, y, z};
    std::array<double, 4> eye = modelView_.back().Apply(x, y, z);
    v.eye = {eye[0], eye[1], eye[2]};
    // Undoing the view leaves the model transform alone, which gives the position in the world.
    std::array<double, 4> world = viewInverse_.Apply(eye[0], eye[1], eye[2], eye[3]);
    double ww = world[3] != 0.0 ? world[3] : 1.0;
    v.world = {world[0] / ww, world[1] / ww, world[2] / ww};
    // Projection, divide by w, then viewport, as GL does it. In a 256 x 192 viewport at the
    // origin, clip (0, 0, 0, 1) lands at (128, 96) with depth 0.5, y counted from the bottom. A w
    // of 0 is replaced by 1 to avoid dividing by zero.
    std::array<double, 4> clip = projection_.back().Apply(eye[0], eye[1], eye[2], eye[3]);
    double cw = clip[3] != 0.0 ? clip[3] : 1.0;
    v.window = {viewport_[0] + (clip[0] / cw + 1.0) * 0.5 * viewport_[2],
                viewport_[1] + (clip[1] / cw + 1.0) * 0.5 * viewport_[3], (clip[2] / cw + 1.0) * 0.5};
    v.colour = colour_;
    v.texCoord = texCoord_;
    v.unitTexCoord = unitTexCoord_;
    // Unit 0 takes s and t from the plain coordinate and only r from the multitexture call, so
    // both ways of setting it end up in one place.
    v.unitTexCoord[0] = {texCoord_[0], texCoord_[1], unitTexCoord_[0][2]};
    open_.vertices.push_back(v);
}
