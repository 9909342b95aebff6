/*
 * Turns angles and directions into one-square steps and computes distances and a light level that
 * decays exponentially. Angles and direction numbers differ in the sign of dy: angle 0 gives (0,
 * 1), direction 0 gives (0, -1).
 */
#include "engine/world/vrk_geometry.h"

#include <cmath>

namespace {
const int kStepX[4] = {0, 1, 0, -1};
const int kStepY[4] = {-1, 0, 1, 0};
}  // namespace

float Geometry_Distance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float Geometry_PointDistance(const float* a, const float* b) {
    if (a == nullptr || b == nullptr) return 0.0f;
    return Geometry_Distance(a[0], a[1], b[0], b[1]);
}

// The fraction is dropped: d = 0 gives 255, and d = 5 gives 255 * exp(-1) = 93.8, so 93.
int Geometry_LightFalloff(double d) { return static_cast<int>(255.0 * std::exp(-0.2 * d)); }

bool Geometry_SinCosOffset(float radians, int* dx, int* dy) {
    // Truncation leaves no diagonals: at 45 degrees both values are 0.707, so the offset is (0,
    // 0).
    const int x = static_cast<int>(static_cast<float>(std::sin(radians)));
    const int y = static_cast<int>(static_cast<float>(std::cos(radians)));
    if (dx != nullptr) *dx = x;
    if (dy != nullptr) *dy = y;
    return true;
}

bool Geometry_AngleToOffset(float degrees, int* dx, int* dy) {
    return Geometry_SinCosOffset(static_cast<float>(degrees / 360.0 * 2.0 * M_PI), dx, dy);
}

bool Geometry_OffsetFromDirection(int direction, int* dx, int* dy) {
    if (direction < 0 || direction > 3) return false;
    if (dx != nullptr) *dx = kStepX[direction];
    if (dy != nullptr) *dy = kStepY[direction];
    return true;
}

int Geometry_DirectionFromOffset(int dx, int dy) {
    for (int d = 0; d < 4; ++d)
        if (kStepX[d] == dx && kStepY[d] == dy) return d;
    return 0;
}
