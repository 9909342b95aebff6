// The fixed 256-colour palette of the archive's 256-colour pictures and the
// nearest-colour search that turns true colour into its indices: a distance
// weighted by channel and by hue difference, with a process-wide cache of
// answers by brightness. IMG9 and IMG3 encode through it.
//
// The cache is module state used by the archive tools' thread only.
#pragma once

#include <cstdint>

// 256 entries of {blue, green, red, 0}.
extern const int32_t DM2Palette256[256][4];
// Component c mod 4 of entry index mod 256 (0 blue, 1 green, 2 red).
int32_t DM2PaletteComponent(int index, int c);

int ColorBrightness(int r, int g, int b);
int PackRGB(int r, int g, int b);
// Hue angle in radians: atan2(sqrt(3) (g - b), 2 (r - g - b)).
double ColorHue(double r, double g, double b);
// Both angles truncated to whole numbers, folded difference in 0..180.
double HueDifference(double a, double b);
double ColorDistance(int r, int g, int b, int index);
// Index of the nearest palette entry (the lowest index on ties), or -1.
int FindNearestColor(uint8_t r, uint8_t g, uint8_t b);

void ColorCache_Reset();
bool ColorCache_IsUsed(int bucket);
int ColorCache_Find(int bucket, int key);
void ColorCache_Add(int bucket, int key, int index);
