// Quads and text of the 2D interface in window pixels.
#include "engine/render/vrk_draw2d.h"

#include "engine/render/gl_api.h"
#include "engine/render/vrk_window.h"
#include "engine/world/resource_registry.h"

namespace {

struct Corner {
    float x, y, s, t;
};

// The quad's corners as (0, -h), (0, 0), (w, 0), (w, -h) with texture
// coordinates (0, 0), (0, -1), (1, -1), (1, 0): with repeating wrap and
// pictures uploaded top row first the picture shows upright. Mirrored, the
// s coordinates swap sides.
void QuadAt(int texture, float x, float y, float z, float w, float h, float r, float g, float b, float a,
            bool maskPass, bool mirror, bool depthSwitch) {
    const VRKGLApi& gl = VRKGL();
    // Window y runs downward while Begin2D puts the origin at the bottom left, so y is flipped: in
    // a window 600 high, y 10 becomes 590. The quad then hangs down from that edge, hence the
    // corners at -h.
    const float top = float(VRKRenderer().windowHeight.load()) - y;
    gl.Translatef(x, top, z);
    // Texture 0 has no picture: the quad is drawn in its plain colour rather
    // than through the driver's rule for an incomplete texture.
    const bool textured = texture != 0;
    if (textured)
        gl.BindTexture(GL_TEXTURE_2D, GLuint(texture));
    else
        gl.Disable(GL_TEXTURE_2D);
    if (maskPass) {
        // Blending multiplies the frame by the picture: white texels keep what is there, black
        // ones turn it black. It stays on afterwards for the image pass that follows.
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
        if (depthSwitch) gl.Disable(GL_DEPTH_TEST);
        // A negative alpha asks for the pass's default, 1 here and 0.5 for the image. Neither
        // blend function used here reads the source alpha.
        gl.Color4f(r, g, b, a < 0 ? 1.0f : a);
    } else {
        // This branch sets the function but does not switch blending on. The quad is added to the
        // frame when a mask pass came just before; drawn alone with blending off, it replaces what
        // is under it.
        gl.BlendFunc(GL_ONE, GL_ONE);
        if (depthSwitch) gl.Enable(GL_DEPTH_TEST);
        gl.Color4f(r, g, b, a < 0 ? 0.5f : a);
    }
    const float s0 = mirror ? 1.0f : 0.0f, s1 = mirror ? 0.0f : 1.0f;
    const Corner corners[4] = {{0, -h, s0, 0}, {0, 0, s0, -1}, {w, 0, s1, -1}, {w, -h, s1, 0}};
    gl.Begin(GL_QUADS);
    for (const Corner& c : corners) {
        gl.TexCoord2f(c.s, c.t);
        gl.Vertex3f(c.x, c.y, 0);
    }
    gl.End();
    // The move is undone by hand instead of with a matrix push, so the matrix mode must still be
    // model-view here.
    gl.Translatef(-x, -top, -z);
    if (!textured) gl.Enable(GL_TEXTURE_2D);
    if (!maskPass) gl.Disable(GL_BLEND);
}

}  // namespace

void DrawQuad2D(int texture, float x, float y, float w, float h, float r, float g, float b, bool maskPass) {
    QuadAt(texture, x, y, 1, w, h, r, g, b, -1, maskPass, false, false);
}

void DrawQuad2DFlip(int texture, float x, float y, float w, float h, float r, float g, float b, bool maskPass,
                    int mirror, int reserved) {
    if (reserved != 0 || (mirror != 0 && mirror != 1)) return;
    QuadAt(texture, x, y, 1, w, h, r, g, b, -1, maskPass, mirror == 1, false);
}

void DrawQuad2DDepth(int texture, float x, float y, float z, float w, float h, float r, float g, float b, float a,
                     bool maskPass) {
    QuadAt(texture, x, y, z, w, h, r, g, b, a, maskPass, false, true);
}

void Begin2D() {
    const VRKGLApi& gl = VRKGL();
    const int w = VRKRenderer().windowWidth, h = VRKRenderer().windowHeight;
    gl.Viewport(0, 0, w, h);
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadIdentity();
    // The depth range -1 to 1 includes z 1, where DrawQuad2D places its quads, right on the near
    // edge; a larger z would be clipped.
    gl.Ortho(0, w, 0, h, -1, 1);
    gl.Disable(GL_DEPTH_TEST);
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
}

void End2D() {
    const VRKGLApi& gl = VRKGL();
    gl.Enable(GL_DEPTH_TEST);
    gl.Enable(GL_LIGHTING);
    gl.MatrixMode(GL_MODELVIEW);
    gl.PopMatrix();
    gl.MatrixMode(GL_PROJECTION);
    gl.PopMatrix();
    // Model-view is left as the current mode, since QuadAt and the tile drawings call Translatef
    // without choosing a matrix.
    gl.MatrixMode(GL_MODELVIEW);
}

int GlyphOfCharacter(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '0' && c <= '9') return 30 + (c - '0');
    if (c == '/') return 40;
    return -1;
}

void DrawText(const char* text, int font, int glyphWidth, int glyphHeight, float spacing, float x, float y, float r,
              float g, float b) {
    if (text == nullptr) return;
    const VRKFontDef* def = GetFontDef(font);
    if (def == nullptr) return;
    // The step is cut to whole pixels: width 16 with spacing 0.9 gives 14.4, so 14.
    const int advance = int(float(glyphWidth) * spacing);
    float pen = x;
    for (const char* c = text; *c != '\0'; ++c, pen += float(advance)) {
        const int glyph = GlyphOfCharacter(*c);
        // The loop's own step still moves the pen, so a space or an unknown sign leaves a gap.
        if (glyph < 0) continue;
        // The mask must come first: it blackens the glyph's area, and the image is then added onto
        // black rather than onto the scene.
        DrawQuad2D(def->iGlyphMaskIds[glyph], pen, y, float(glyphWidth), float(glyphHeight), 1, 1, 1, true);
        DrawQuad2D(def->iGlyphImageIds[glyph], pen, y, float(glyphWidth), float(glyphHeight), r, g, b, false);
    }
}

void DrawTextShadowed(const char* text, int font, int glyphWidth, int glyphHeight, float spacing, float x, float y,
                      float r, float g, float b) {
    DrawText(text, font, glyphWidth, glyphHeight, spacing, x + 2, y + 2, 0, 0, 0);
    DrawText(text, font, glyphWidth, glyphHeight, spacing, x, y, r, g, b);
}
