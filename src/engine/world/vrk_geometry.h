// Plane geometry of the engine: distances, light falloff and the turning of
// angles and directions into one-square steps. Directions here are in map
// columns and rows (rows grow downwards): 0 north (0, -1), 1 east (1, 0),
// 2 south (0, 1), 3 west (-1, 0).
#pragma once

float Geometry_Distance(float x1, float y1, float x2, float y2);
// a and b point at an (x, y) pair each.
float Geometry_PointDistance(const float* a, const float* b);
int Geometry_LightFalloff(double d);
// dx = (int)sin(a), dy = (int)cos(a), truncated toward zero; true.
bool Geometry_SinCosOffset(float radians, int* dx, int* dy);
bool Geometry_AngleToOffset(float degrees, int* dx, int* dy);
// False (dx, dy unchanged) for a direction outside 0..3.
bool Geometry_OffsetFromDirection(int direction, int* dx, int* dy);
// The direction whose step is (dx, dy); 0 when none is.
int Geometry_DirectionFromOffset(int dx, int dy);
