// SDL and OpenGL probes of the graphics service.
#include "host/server_gfx_probe.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glx.h>

#include <atomic>
#include <cstdio>

#include "core/log.h"
#include "core/sys_services.h"
#include "host/glut_init.h"

namespace {

std::atomic<bool> g_sdlPresent{false};

// SDL 1.2.8, the version the service is written for: major + minor / 10.
constexpr float kSdlVersion = 1.0f + 2.0f / 10.0f;

const char* GlText(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s != nullptr ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

float ServerGFX_ProbeSDL() {
    bool present = ProbeDynamicLibrary("SDL");
    g_sdlPresent = present;
    return present ? kSdlVersion : 0.0f;
}

bool ServerGFX_IsSDLPresent() { return g_sdlPresent; }

float ServerGFX_ProbeOpenGL(char* text) {
    if (!ProbeDynamicLibrary("glut32")) return 0.0f;
    if (!EnsureGlutInit()) {
        LogTrace("SRVGFX: No X display: OpenGL context test skipped.\n");
        return 0.0f;
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(320, 240);
    int window = glutCreateWindow("Context Test");
    if (window <= 0) return 0.0f;
    const char* version = GlText(GL_VERSION);
    float number = 0.0f;
    if (std::sscanf(version, "%f", &number) != 1) number = 0.0f;
    if (text != nullptr) std::snprintf(text, 128, "%s %s (%s)", version, GlText(GL_VENDOR), GlText(GL_RENDERER));
    // freeglut only marks a window for destruction; its event pass closes
    // it, and the request must then leave freeglut's connection, so that
    // the probe leaves no window on the screen.
    Display* display = glXGetCurrentDisplay();
    glutDestroyWindow(window);
    glutMainLoopEvent();
    if (display != nullptr) XSync(display, False);
    return number;
}
