// The renderer's one way to OpenGL and GLU: a table of entry points. The
// real back end calls the GL library on the thread that owns the context;
// a test installs a recorder (gl_recorder.h) in its place. Every GL and
// GLU call of the renderer goes through VRKGL().
#pragma once

#include <GL/gl.h>

#include <cstdint>

struct VRKGLApi {
    // Textures.
    void (*BindTexture)(GLenum target, GLuint id);
    void (*GenTextures)(GLsizei n, GLuint* ids);
    void (*TexImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                       GLenum format, GLenum type, const void* pixels);
    void (*TexParameteri)(GLenum target, GLenum name, GLint value);
    void (*PixelStorei)(GLenum name, GLint value);
    // State.
    void (*Enable)(GLenum cap);
    void (*Disable)(GLenum cap);
    void (*BlendFunc)(GLenum source, GLenum destination);
    void (*DepthMask)(GLboolean on);
    GLenum (*GetError)();
    // Frame.
    void (*Viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*ClearColor)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*Clear)(GLbitfield mask);
    void (*Flush)();
    void (*ReadPixels)(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
    // Matrices.
    void (*MatrixMode)(GLenum mode);
    void (*LoadIdentity)();
    void (*PushMatrix)();
    void (*PopMatrix)();
    void (*Translatef)(GLfloat x, GLfloat y, GLfloat z);
    void (*Rotatef)(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
    void (*Scalef)(GLfloat x, GLfloat y, GLfloat z);
    void (*Ortho)(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearZ, GLdouble farZ);
    void (*Perspective)(GLdouble fovy, GLdouble aspect, GLdouble nearZ, GLdouble farZ);  // gluPerspective
    void (*LookAt)(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,
                   GLdouble uy, GLdouble uz);  // gluLookAt
    // Immediate mode.
    void (*Begin)(GLenum mode);
    void (*End)();
    void (*Vertex2f)(GLfloat x, GLfloat y);
    void (*Vertex3f)(GLfloat x, GLfloat y, GLfloat z);
    void (*TexCoord2f)(GLfloat s, GLfloat t);
    void (*Color3f)(GLfloat r, GLfloat g, GLfloat b);
    void (*Color4f)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*Normal3f)(GLfloat x, GLfloat y, GLfloat z);
    // An extension entry point by name (glutGetProcAddress); null when the
    // driver lacks it.
    void* (*GetProcAddress)(const char* name);
    // Texture environment of the active texture unit.
    void (*TexEnvi)(GLenum target, GLenum name, GLint value);
    // A parameter of a fixed-function light (four values for colours).
    void (*Lightfv)(GLenum light, GLenum name, const GLfloat* values);
    // A state value as floats (GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX:
    // sixteen, column by column). May be null in a table that keeps no
    // matrices; callers then go without.
    void (*GetFloatv)(GLenum name, GLfloat* values);
    // Replaces the current matrix with sixteen values, column by column.
    void (*LoadMatrixf)(const GLfloat* values);
    // What a bound 2D texture holds: its level-0 width or height, a
    // parameter (filters, wraps), its texels; whether a name is a texture;
    // the texture environment's mode. May be null in a table that keeps no
    // textures (callers then go without).
    void (*GetTexLevelParameteriv)(GLenum target, GLint level, GLenum name, GLint* values);
    void (*GetTexParameteriv)(GLenum target, GLenum name, GLint* values);
    void (*GetTexImage)(GLenum target, GLint level, GLenum format, GLenum type, void* pixels);
    GLboolean (*IsTexture)(GLuint id);
    void (*GetTexEnviv)(GLenum target, GLenum name, GLint* values);
    // How many matrix calls (of the matrices, their stacks, or which one is
    // current) this thread made through the table: while the count stays, a
    // matrix read stays what it was. Null in a table that does not count
    // (callers then read again).
    uint64_t (*MatrixChanges)();
};

// The table in use (the real back end unless a test installed another).
const VRKGLApi& VRKGL();
// Installs a table (null: the real back end again); returns the previous one.
const VRKGLApi* VRKGL_Install(const VRKGLApi* api);
// The real back end.
const VRKGLApi& VRKGL_Real();
