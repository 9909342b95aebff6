// The real GL back end: each entry forwards to the GL, GLU or GLUT library.
#include "engine/render/gl_api.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <atomic>

#include "host/glut_init.h"

namespace {

// freeglut is only called once the process's GLUT initialisation found a
// display.
void* RealGetProcAddress(const char* name) {
    // The null test comes first, so a call without a name does not trigger the GLUT
    // initialisation.
    if (name == nullptr || !EnsureGlutInit()) return nullptr;
    return reinterpret_cast<void*>(glutGetProcAddress(name));
}

// The matrix changes made through the real table on this thread (the GL
// context is the thread's).
thread_local uint64_t t_matrixChanges = 0;
// Counts calls, not actual changes: loading the identity over an identity still counts. Compare
// counts taken on the same thread only, since each thread has its own. A matrix call made directly
// to GL, past this table, goes unnoticed and would leave a cached matrix stale.
void Changed() { ++t_matrixChanges; }

// The entries are matched to VRKGLApi by position, so both lists must keep the same order.
// Swapping two entries of the same signature, such as Enable and Disable, would still compile. The
// lambdas capture nothing, which is what lets them convert to plain function pointers. Any new
// entry that touches a matrix, a matrix stack or the matrix mode must call Changed().
const VRKGLApi kReal = {
    [](GLenum t, GLuint id) { glBindTexture(t, id); },
    [](GLsizei n, GLuint* ids) { glGenTextures(n, ids); },
    [](GLenum t, GLint l, GLint f, GLsizei w, GLsizei h, GLint b, GLenum fo, GLenum ty, const void* p) {
        glTexImage2D(t, l, f, w, h, b, fo, ty, p);
    },
    [](GLenum t, GLenum n, GLint v) { glTexParameteri(t, n, v); },
    [](GLenum n, GLint v) { glPixelStorei(n, v); },
    [](GLenum c) { glEnable(c); },
    [](GLenum c) { glDisable(c); },
    [](GLenum s, GLenum d) { glBlendFunc(s, d); },
    [](GLboolean on) { glDepthMask(on); },
    []() { return glGetError(); },
    [](GLint x, GLint y, GLsizei w, GLsizei h) { glViewport(x, y, w, h); },
    [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { glClearColor(r, g, b, a); },
    [](GLbitfield m) { glClear(m); },
    []() { glFlush(); },
    [](GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p) { glReadPixels(x, y, w, h, f, t, p); },
    [](GLenum m) { Changed(), glMatrixMode(m); },
    []() { Changed(), glLoadIdentity(); },
    []() { Changed(), glPushMatrix(); },
    []() { Changed(), glPopMatrix(); },
    [](GLfloat x, GLfloat y, GLfloat z) { Changed(), glTranslatef(x, y, z); },
    [](GLfloat a, GLfloat x, GLfloat y, GLfloat z) { Changed(), glRotatef(a, x, y, z); },
    [](GLfloat x, GLfloat y, GLfloat z) { Changed(), glScalef(x, y, z); },
    [](GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
        // glOrtho multiplies into the current matrix, so it counts like the other matrix calls;
        // the same holds for gluPerspective and gluLookAt.
        Changed(), glOrtho(l, r, b, t, n, f);
    },
    [](GLdouble fov, GLdouble a, GLdouble n, GLdouble f) { Changed(), gluPerspective(fov, a, n, f); },
    [](GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy,
       GLdouble uz) { Changed(), gluLookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz); },
    [](GLenum m) { glBegin(m); },
    []() { glEnd(); },
    [](GLfloat x, GLfloat y) { glVertex2f(x, y); },
    [](GLfloat x, GLfloat y, GLfloat z) { glVertex3f(x, y, z); },
    [](GLfloat s, GLfloat t) { glTexCoord2f(s, t); },
    [](GLfloat r, GLfloat g, GLfloat b) { glColor3f(r, g, b); },
    [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { glColor4f(r, g, b, a); },
    [](GLfloat x, GLfloat y, GLfloat z) { glNormal3f(x, y, z); },
    RealGetProcAddress,
    [](GLenum t, GLenum n, GLint v) { glTexEnvi(t, n, v); },
    [](GLenum l, GLenum n, const GLfloat* v) { glLightfv(l, n, v); },
    [](GLenum n, GLfloat* v) { glGetFloatv(n, v); },
    [](const GLfloat* v) { Changed(), glLoadMatrixf(v); },
    [](GLenum t, GLint l, GLenum n, GLint* v) { glGetTexLevelParameteriv(t, l, n, v); },
    [](GLenum t, GLenum n, GLint* v) { glGetTexParameteriv(t, n, v); },
    [](GLenum t, GLint l, GLenum f, GLenum ty, void* p) { glGetTexImage(t, l, f, ty, p); },
    [](GLuint id) { return glIsTexture(id); },
    [](GLenum t, GLenum n, GLint* v) { glGetTexEnviv(t, n, v); },
    []() { return t_matrixChanges; },
};

// The table every GL call of the process goes through: process-wide, as
// the GL library it is bound to (tests install a recorder in its place).
std::atomic<const VRKGLApi*> g_api{&kReal};

}  // namespace

// The acquire load pairs with the exchange in VRKGL_Install, so a thread that sees a new table
// also sees its entries filled in. The pointer is never null, because it starts at kReal and a
// null install puts kReal back. A caller that keeps the reference goes on using that table after
// another is installed, so an installed table must outlive its users.
const VRKGLApi& VRKGL() { return *g_api.load(std::memory_order_acquire); }

const VRKGLApi* VRKGL_Install(const VRKGLApi* api) {
    // The swap is one atomic step, and passing the returned pointer back in restores the earlier
    // table.
    return g_api.exchange(api != nullptr ? api : &kReal, std::memory_order_acq_rel);
}

// Reaches the real entries even while another table is installed.
const VRKGLApi& VRKGL_Real() { return kReal; }
