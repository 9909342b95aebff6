// A GL window for the display tests and benchmarks of the renderer (under
// xvfb-run, on Mesa's software rasteriser): one 256x192 double-buffered
// window per process, opened after the process's one GLUT initialisation,
// with a 2D projection over its pixels, drawing helpers that go through the
// renderer's GL seam, and pixels read from the back buffer before the swap.
// Tolerances for compared pixels: +-8 where blending is involved, +-16 for
// lit or filtered pixels.
#pragma once

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "engine/render/gl_api.h"
#include "host/glut_init.h"
#include "support/rgb.h"

namespace glharness {

using qdltest::Rgb;

constexpr int kBlendTolerance = 8;
constexpr int kFilterTolerance = 16;

class Window {
public:
    // The process's harness window of the given size (the first call's size
    // stays), current on the calling thread; null without a display.
    static Window* Get(int width = 256, int height = 192) {
        static Window* window = Open(width, height);
        if (window != nullptr) glutSetWindow(window->id_);
        return window;
    }

    // A further window of its own size (benchmarks at several sizes); null
    // without a display. It stays open until the process ends.
    static Window* Create(int width, int height) { return Open(width, height); }

    void MakeCurrent() const { glutSetWindow(id_); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Viewport over the window, orthographic pixels (origin bottom left),
    // no depth test, identity model-view, cleared to the colour.
    void Begin2D(float r = 0, float g = 0, float b = 0) const {
        const VRKGLApi& gl = VRKGL();
        gl.Viewport(0, 0, width_, height_);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Ortho(0, width_, 0, height_, -1, 1);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_LIGHTING);
        gl.Disable(GL_BLEND);
        gl.ClearColor(r, g, b, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The pixel at (x, y), y counted from the top, read from the back buffer.
    Rgb At(int x, int y) const {
        unsigned char p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return Rgb{p[0], p[1], p[2]};
    }

    void Swap() const { glutSwapBuffers(); }

private:
    static Window* Open(int width, int height) {
        // Mesa's software rasteriser, the same on every machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (!EnsureGlutInit()) return nullptr;
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
        glutInitWindowSize(width, height);
        int id = glutCreateWindow("GL Harness");
        if (id <= 0) return nullptr;
        glutDisplayFunc([] {});
        for (int i = 0; i < 5; ++i) glutMainLoopEvent();
        auto* w = new Window();
        w->id_ = id;
        w->width_ = width;
        w->height_ = height;
        return w;
    }

    int id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The benchmarks' windows: the harness window at 256x192 for width 256, a
// 1024x768 window otherwise, made current; null without a display.
inline Window* BenchWindow(int width) {
    static Window* small = Window::Get(256, 192);
    static Window* large = small != nullptr ? Window::Create(1024, 768) : nullptr;
    Window* w = width == 256 ? small : large;
    if (w != nullptr) w->MakeCurrent();
    return w;
}

// A textured quad at window pixels (x, y from the bottom), w x h, the
// picture upright (its first row at the top), modulated by the colour.
inline void DrawTexturedQuad(GLuint id, float x, float y, float w, float h, float r = 1, float g = 1, float b = 1) {
    const VRKGLApi& gl = VRKGL();
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.Color3f(r, g, b);
    gl.Begin(GL_QUADS);
    gl.TexCoord2f(0, 1);
    gl.Vertex2f(x, y);
    gl.TexCoord2f(1, 1);
    gl.Vertex2f(x + w, y);
    gl.TexCoord2f(1, 0);
    gl.Vertex2f(x + w, y + h);
    gl.TexCoord2f(0, 0);
    gl.Vertex2f(x, y + h);
    gl.End();
}

// A masked picture in two passes: the mask multiplied into the frame, then
// the image added.
inline void DrawMaskedQuad(GLuint image, GLuint mask, float x, float y, float w, float h) {
    const VRKGLApi& gl = VRKGL();
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
    DrawTexturedQuad(mask, x, y, w, h);
    gl.BlendFunc(GL_ONE, GL_ONE);
    DrawTexturedQuad(image, x, y, w, h);
    gl.Disable(GL_BLEND);
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace glharness
