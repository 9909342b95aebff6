// The 2D primitives of the engine interface: textured quads in window
// pixels (x to the right from the left edge, y downward from the top edge),
// drawn either as a mask pass (multiplied into the frame: the colour-key
// area stays, the rest goes black) or as an image pass (added on top), the
// 2D projection set-up around the interface, and text drawn glyph by glyph
// from the bitmap fonts. Everything goes through VRKGL() on the GL thread.
// Texture 0 means no picture: the quad is drawn untextured in its colour.
#pragma once

// One quad of w x h at (x, y).
void DrawQuad2D(int texture, float x, float y, float w, float h, float r, float g, float b, bool maskPass);
// The same, the picture mirrored left to right when mirror is 1; any other
// (mirror, reserved) than (0, 0) or (1, 0) draws nothing.
void DrawQuad2DFlip(int texture, float x, float y, float w, float h, float r, float g, float b, bool maskPass,
                    int mirror, int reserved);
// The same at depth z with the colour's alpha; the mask pass switches the
// depth test off, the image pass switches it on again.
void DrawQuad2DDepth(int texture, float x, float y, float z, float w, float h, float r, float g, float b, float a,
                     bool maskPass);

// Viewport over the window, projection pushed and set to pixels (origin at
// the bottom left), depth test off, model-view pushed and reset.
void Begin2D();
// Depth test and lighting on, both matrices popped (model-view first).
void End2D();

// Text in bitmap font slot font: letters (either case) use glyphs 0 to 25,
// digits 30 to 39, '/' glyph 40; every other character only advances the
// pen. Each glyph is its mask in white, then its image in the colour,
// glyphWidth x glyphHeight at the pen; the pen steps trunc(glyphWidth x
// spacing) per character.
void DrawText(const char* text, int font, int glyphWidth, int glyphHeight, float spacing, float x, float y, float r,
              float g, float b);
// The text in black at (x + 2, y + 2), then in the colour at (x, y).
void DrawTextShadowed(const char* text, int font, int glyphWidth, int glyphHeight, float spacing, float x, float y,
                      float r, float g, float b);

// The glyph of a character in the bitmap fonts; -1 for a character that
// has none.
int GlyphOfCharacter(char c);
