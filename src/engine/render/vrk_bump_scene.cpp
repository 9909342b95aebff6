// The bump-mapping test scene and the multitexture entry points.
#include "engine/render/vrk_bump_scene.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_render_state.h"

// Draws a rotating-light DOT3 quad through driver functions looked up by name at run time. The
// name table and the pointer array share one index, so a slot means the same function in both. The
// first DrawBumpTestScene call runs PrepareScene, which fills the pointers and then the cube map,
// and the outcome is kept in one process-wide context. Later frames read just its flags, until
// ResetMultitextureEntryPoints clears them and makes the next frame prepare again.
const char* const kVRKMultitextureNames[kVRKMultitextureEntryPoints] = {
    "glActiveTextureARB",    "glClientActiveTextureARB", "glMultiTexCoord1dARB",  "glMultiTexCoord1dvARB",
    "glMultiTexCoord1fARB",  "glMultiTexCoord1fvARB",    "glMultiTexCoord1iARB",  "glMultiTexCoord1ivARB",
    "glMultiTexCoord1sARB",  "glMultiTexCoord1svARB",    "glMultiTexCoord2dARB",  "glMultiTexCoord2dvARB",
    "glMultiTexCoord2fARB",  "glMultiTexCoord2fvARB",    "glMultiTexCoord2iARB",  "glMultiTexCoord2ivARB",
    "glMultiTexCoord2sARB",  "glMultiTexCoord2svARB",    "glMultiTexCoord3dARB",  "glMultiTexCoord3dvARB",
    "glMultiTexCoord3fARB",  "glMultiTexCoord3fvARB",    "glMultiTexCoord3iARB",  "glMultiTexCoord3ivARB",
    "glMultiTexCoord3sARB",  "glMultiTexCoord3svARB",    "glMultiTexCoord4dARB",  "glMultiTexCoord4dvARB",
    "glMultiTexCoord4fARB",  "glMultiTexCoord4fvARB",    "glMultiTexCoord4iARB",  "glMultiTexCoord4ivARB",
    "glMultiTexCoord4sARB",  "glMultiTexCoord4svARB",
};

namespace {

// Indexes of the entry points the scene calls.
constexpr int kActiveTexture = 0;
// Two single names come first, then blocks of eight per coordinate count, with the f form third in
// each block: 2 + 8 + 2 = 12 here, and 2 + 16 + 2 = 20 for the three-coordinate form. Reordering
// the name table breaks these indexes, and a pointer would then be called with the wrong
// signature.
constexpr int kMultiTexCoord2f = 12;
constexpr int kMultiTexCoord3f = 20;

// The normal map the scene's second unit samples.
constexpr GLuint kNormalMapTexture = 16;
constexpr int kCubeMapSize = 128;

struct SceneState {
    bool prepared = false;  // the first frame's set-up ran
    bool usable = false;    // entry points and cube map are there
    GLuint cubeMap = 0;
    // Also the light's clock: the angle is worked out from this count.
    int frames = 0;
};

// The entry points fetched from the process's GL library and the scene
// whose cube map lives in the process's GL context: process-wide, as both
// are.
struct MultitextureContext {
    void* entryPoints[kVRKMultitextureEntryPoints] = {};
    SceneState scene;
};
MultitextureContext g_processMultitexture;

// Fetches, builds the cube map and reports what is missing, once.
void PrepareScene() {
    // Set before anything can fail, so a failed set-up is not tried again on the next frame and
    // its message is logged once.
    g_processMultitexture.scene.prepared = true;
    LoadMultitextureEntryPoints();
    // Just the three functions the scene calls are required; the other names may be missing
    // without stopping it.
    for (int needed : {kActiveTexture, kMultiTexCoord2f, kMultiTexCoord3f})
        if (g_processMultitexture.entryPoints[needed] == nullptr) {
            LogColor(0, 12, 0, "DrawBumpTestScene: entry point %s missing, the scene is not drawn.\n",
                     kVRKMultitextureNames[needed]);
            return;
        }
    if (!BuildNormalisationCubeMap(kCubeMapSize, &g_processMultitexture.scene.cubeMap)) {
        LogColor(0, 12, 0, "DrawBumpTestScene: no normalisation cube map, the scene is not drawn.\n");
        return;
    }
    // Reached only when the three pointers and the cube map are there, so the drawing code can use
    // them without checking again.
    g_processMultitexture.scene.usable = true;
}

// Changes whichever unit is active, so select the unit first. A source1 of 0 means the combine
// function takes one argument, as GL_REPLACE does, and the unit's second source is left as it was.
void CombineOnUnit(const VRKGLApi& gl, GLenum rgb, GLenum source0, GLenum source1) {
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLint>(rgb));
    gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, static_cast<GLint>(source0));
    if (source1 != 0) gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, static_cast<GLint>(source1));
}

}  // namespace

// Overwrites each slot, with null where the lookup fails, so a repeated call leaves no old pointer
// behind. The scene's flags are not touched.
int LoadMultitextureEntryPoints() {
    const VRKGLApi& gl = VRKGL();
    int found = 0;
    for (int i = 0; i < kVRKMultitextureEntryPoints; ++i) {
        g_processMultitexture.entryPoints[i] = gl.GetProcAddress(kVRKMultitextureNames[i]);
        found += g_processMultitexture.entryPoints[i] != nullptr ? 1 : 0;
    }
    return found;
}

void* GetMultitextureEntryPoint(int i) {
    return i >= 0 && i < kVRKMultitextureEntryPoints ? g_processMultitexture.entryPoints[i] : nullptr;
}

// Replacing the whole SceneState also puts the frame count back to 0, so the light starts its turn
// afresh.
void ResetMultitextureEntryPoints() {
    for (void*& p : g_processMultitexture.entryPoints) p = nullptr;
    g_processMultitexture.scene = SceneState{};
}

int GetBumpSceneFrameCount() { return g_processMultitexture.scene.frames; }

void DrawBumpTestScene() {
    if (!g_processMultitexture.scene.prepared) PrepareScene();
    if (!g_processMultitexture.scene.usable) return;
    const VRKGLApi& gl = VRKGL();
    auto activeTexture = reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(g_processMultitexture.entryPoints[kActiveTexture]);
    auto texCoord2 = reinterpret_cast<PFNGLMULTITEXCOORD2FARBPROC>(g_processMultitexture.entryPoints[kMultiTexCoord2f]);
    auto texCoord3 = reinterpret_cast<PFNGLMULTITEXCOORD3FARBPROC>(g_processMultitexture.entryPoints[kMultiTexCoord3f]);

    // Counted after the usable check, so calls that draw nothing do not advance the light. The
    // first drawn frame uses 1, not 0.
    const int frame = ++g_processMultitexture.scene.frames;
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    // The eye is at z = 2 looking down the z axis and the quad lies at z = -1, three units away.
    // The projection matrix stays as the caller left it.
    gl.LookAt(0, 0, 2, 0, 0, 0, 0, 1, 0);

    // Unit 0 hands on the normalised light vector from the cube map, unit 1
    // dots it with the normal map, unit 2 modulates with the colour.
    activeTexture(GL_TEXTURE0_ARB);
    gl.Enable(GL_TEXTURE_CUBE_MAP);
    gl.BindTexture(GL_TEXTURE_CUBE_MAP, g_processMultitexture.scene.cubeMap);
    CombineOnUnit(gl, GL_REPLACE, GL_TEXTURE, 0);
    activeTexture(GL_TEXTURE1_ARB);
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, kNormalMapTexture);
    CombineOnUnit(gl, GL_DOT3_RGB_ARB, GL_PREVIOUS_ARB, GL_TEXTURE);
    activeTexture(GL_TEXTURE2_ARB);
    gl.Enable(GL_TEXTURE_2D);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // The light turns one degree per frame.
    const double a = frame / 360.0 * 2.0 * 3.141519;
    // The light circles the point (0.5, 0.5) with radius 1. At frame 90 the angle is a quarter
    // turn, so s is about 1.5 and c about 0.5.
    const float s = static_cast<float>(std::sin(a) + 0.5), c = static_cast<float>(std::cos(a) + 0.5);
    struct Corner {
        float x, y, u, v;
    };
    static const Corner kCorners[4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, -1}, {-1, 1, 0, -1}};
    gl.Begin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        const Corner& k = kCorners[i];
        // Corner 0 at (-1, -1) on frame 90 gets about (2.5, -1.5, 0.5). The vector needs no
        // scaling to unit length, because a cube map lookup depends on direction alone.
        const float light[3] = {s - k.x, -(c - k.y), 0.5f};
        if (i == 0) LogPrint("Vertex1: %f %f %f\n", light[0], light[1], light[2]);
        // Both coordinates must be set before Vertex3f, which takes the current values of each
        // unit with it.
        texCoord3(GL_TEXTURE0_ARB, light[0], light[1], light[2]);
        texCoord2(GL_TEXTURE1_ARB, k.u, k.v);
        gl.Vertex3f(k.x, k.y, -1.0f);
    }
    gl.End();

    // The frame's 2D pass draws on unit 0 alone with the usual modulation.
    for (GLenum unit : {GL_TEXTURE2_ARB, GL_TEXTURE1_ARB}) {
        // Texture enables and environment modes belong to the active unit, so each one is selected
        // before it is reset. Unit 0 comes last and so stays active for the code that follows.
        activeTexture(unit);
        gl.Disable(GL_TEXTURE_2D);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    activeTexture(GL_TEXTURE0_ARB);
    gl.Disable(GL_TEXTURE_CUBE_MAP);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.Flush();
}

// Each call overwrites the same shared vector, so copy the values if they must outlive the next
// call.
float* SetStaticVector3(float x, float y, float z) {
    float* vector = VRK_Render().afStaticVector;
    vector[0] = x, vector[1] = y, vector[2] = z;
    return vector;
}
