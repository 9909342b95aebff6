// The bump-mapping test scene (one DOT3-lit quad whose light turns a degree
// per frame), shown by the in-game frame instead of the dungeon while the
// bump-test switch is on, and the ARB multitexture entry points it draws
// with.
//
// The 34 entry points are fetched by name through the GL seam's
// GetProcAddress (glutGetProcAddress): "glActiveTextureARB",
// "glClientActiveTextureARB", then glMultiTexCoord<n><suffix>ARB for n = 1..4
// and the suffixes d, dv, f, fv, i, iv, s, sv. A name the driver lacks
// stays null.
//
// The scene fetches them itself the first time it draws (they need the GL
// context) and builds its normalisation cube map then; while an entry point
// it calls is missing, or the cube map could not be built, it draws nothing
// and says so once.
#pragma once

constexpr int kVRKMultitextureEntryPoints = 34;

// The names in fetch order.
extern const char* const kVRKMultitextureNames[kVRKMultitextureEntryPoints];

// Fetches the 34 entry points into their globals; the number found.
int LoadMultitextureEntryPoints();
// The fetched pointer of entry point i (null when missing or i is outside
// 0..33).
void* GetMultitextureEntryPoint(int i);
// Null the 34 pointers and forget the scene's set-up (the next scene frame
// fetches again and builds a new cube map).
void ResetMultitextureEntryPoints();

// One frame of the test scene (nothing while it cannot be drawn).
void DrawBumpTestScene();
// Frames the scene has drawn.
int GetBumpSceneFrameCount();

// A pointer to a static three-float vector now holding (x, y, z).
float* SetStaticVector3(float x, float y, float z);
