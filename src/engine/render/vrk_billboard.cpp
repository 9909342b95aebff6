#include "engine/render/vrk_billboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/render/gl_api.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_visibility.h"
#include "engine/world/vrk_engine.h"

namespace {

VRKBillboardQuad BuildQuad(const VRKBillboard& b) {
    const float width = b.fWidthFactor1 * b.fWidthFactor2;
    const float height = 2.0f * b.fHeightFactor1 * b.fHeightFactor2;
    const float half = width / 2.0f;
    const float lateral = b.fLateral * 8.0f;
    const float lift = b.fLift * 8.0f;
    const float base = b.fBase * 8.0f;

    const int facing = VRK_AngleToFacing(b.fViewerAngle);
    const float d = facing <= 1 ? -b.fDepth : b.fDepth;
    const int rel = std::abs(b.iObjectDirection - facing + 4) % 4;

    float sLeft = 0.0f, sRight = 1.0f, tTop = 0.0f, tBottom = 1.0f;
    if (b.abFlip[0] != 0) tTop = 1.0f, tBottom = 0.0f;
    if (b.abFlip[1] != 0) sLeft = 1.0f, sRight = 0.0f;
    const bool alongX = facing == 0 || facing == 2;
    // Seen from the side the picture is mirrored: rel 1 across an even
    // facing, rel 2 across an odd one.
    if ((alongX && rel == 1) || (!alongX && rel == 2)) {
        const float s = sLeft;
        sLeft = sRight;
        sRight = s;
    }

    const float top = base + height + lift;
    const float bottom = base + lift;
    const float left = lateral - half;
    const float right = lateral + half;
    VRKBillboardQuad q;
    const float across[4] = {left, right, right, left};
    const float z[4] = {top, top, bottom, bottom};
    const float s[4] = {sLeft, sRight, sRight, sLeft};
    const float t[4] = {tTop, tTop, tBottom, tBottom};
    for (int i = 0; i < 4; ++i) {
        q.afVertex[i][0] = alongX ? across[i] : d;
        q.afVertex[i][1] = alongX ? d : across[i];
        q.afVertex[i][2] = z[i];
        q.afTexCoord[i][0] = s[i];
        q.afTexCoord[i][1] = t[i];
    }
    return q;
}

// The tables of the view traversal running on this thread, from
// VRK_OpenBillboardBatch to VRK_CloseBillboardBatch; null outside one, where
// every billboard is tested alone and drawn at once.
thread_local VRKVisibility* t_traversal = nullptr;

bool SkippingOn() { return t_traversal == nullptr || t_traversal->bSkipUnseenBillboards != 0; }

// Points carried through both matrices in double: per point x, y, z, w
// in clip space and the sum of the magnitudes of the terms of each, which
// bounds the rounding of GL's own float transform.
struct Projected {
    double clip[8][4];
    double size[8][4];
};

// The product of the projection and the model-view, and of their
// magnitudes.
using Transform = VRKBillboardBatch::Product;

// Two doubles worked on at once: rows 0 and 1, or 2 and 3, of a column.
// Each lane is rounded as the same sum of products in double alone.
using Pair = double __attribute__((vector_size(16)));

// The tests of a corner are made where the corner is projected, in
// registers.
#define QDL_INLINE __attribute__((always_inline))

Pair LoadPair(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void StorePair(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

using PairBits = int64_t __attribute__((vector_size(16)));

// Per lane, in place, of two lanes (Pair) or four: the magnitude of v;
// std::min(a, b) and std::max(a, b) into a (b when it compares below
// (above) a, else a, so a NaN b leaves a). Vectors go by reference: a wide
// one would cross a call in no register.
template <class V>
QDL_INLINE inline void Magnitude(V& v) {
    using Bits = decltype(v < v);
    v = V(Bits(v) & ~(Bits{} + INT64_MIN));
}
template <class V>
QDL_INLINE inline void Lower(V& a, const V& b) {
    const auto below = b < a;
    a = V((decltype(below)(b) & below) | (decltype(below)(a) & ~below));
}
template <class V>
QDL_INLINE inline void Higher(V& a, const V& b) {
    const auto above = a < b;
    a = V((decltype(above)(b) & above) | (decltype(above)(a) & ~above));
}

// Column j of the product: each row of the projection times the
// model-view's column j.
void CombineColumn(const GLfloat mv[16], const GLfloat pr[16], int j, Transform& t) {
    const double m[4] = {mv[4 * j], mv[4 * j + 1], mv[4 * j + 2], mv[4 * j + 3]};
    const double ma[4] = {std::fabs(m[0]), std::fabs(m[1]), std::fabs(m[2]), std::fabs(m[3])};
    for (int r = 0; r < 4; ++r) {
        const double p[4] = {pr[r], pr[4 + r], pr[8 + r], pr[12 + r]};
        t.m[j][r] = p[0] * m[0] + p[1] * m[1] + p[2] * m[2] + p[3] * m[3];
        t.a[j][r] =
            std::fabs(p[0]) * ma[0] + std::fabs(p[1]) * ma[1] + std::fabs(p[2]) * ma[2] + std::fabs(p[3]) * ma[3];
    }
}

Transform Combine(const GLfloat mv[16], const GLfloat pr[16]) {
    Transform t;
    for (int j = 0; j < 4; ++j) CombineColumn(mv, pr, j, t);
    return t;
}

// Per point and row r: the columns' sum m0 v0 + m1 v1 + m2 v2 + m3, and the
// same of the magnitudes, two rows at a time.
void Project(const float (*points)[3], int count, const Transform& t, Projected* out) {
    Pair m[4][2], a[4][2];
    for (int j = 0; j < 4; ++j)
        for (int h = 0; h < 2; ++h) m[j][h] = LoadPair(&t.m[j][2 * h]), a[j][h] = LoadPair(&t.a[j][2 * h]);
    for (int i = 0; i < count; ++i) {
        const double v0 = points[i][0], v1 = points[i][1], v2 = points[i][2];
        const double f0 = std::fabs(v0), f1 = std::fabs(v1), f2 = std::fabs(v2);
        for (int h = 0; h < 2; ++h) {
            StorePair(&out->clip[i][2 * h], m[0][h] * v0 + m[1][h] * v1 + m[2][h] * v2 + m[3][h]);
            StorePair(&out->size[i][2 * h], a[0][h] * f0 + a[1][h] * f1 + a[2][h] * f2 + a[3][h]);
        }
    }
}

// One projected point: x and y in clip space, z, w, and the sums of the
// magnitudes of their terms (which bound the rounding of GL's own float
// transform).
struct ClipPoint {
    Pair xy, sizeXY;
    double z, w, sizeZ, sizeW;
};

void Project(const float (*points)[3], int count, const GLfloat mv[16], const GLfloat pr[16], Projected* out) {
    Project(points, count, Combine(mv, pr), out);
}

constexpr double kMargin = 1e-4;

// std::max(low, std::ceil(x)) and std::min(high, std::floor(x)) as pixel
// indexes: NaN gives the bound, a value beyond every index the farthest.
int32_t CeilAtLeast(double x, int32_t low) {
    if (!(x > low)) return low;
    if (x >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    const int64_t t = int64_t(x);
    return int32_t(double(t) < x ? t + 1 : t);
}
int32_t FloorAtMost(double x, int32_t high) {
    if (!(x < high)) return high;
    if (x <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    const int64_t t = int64_t(x);
    return int32_t(double(t) > x ? t - 1 : t);
}

ClipPoint PointOf(const Projected& p, int i) {
    return {LoadPair(&p.clip[i][0]), LoadPair(&p.size[i][0]), p.clip[i][2], p.clip[i][3], p.size[i][2], p.size[i][3]};
}

// Whether the point lies in front of the eye, clear of it by more than the
// rounding.
bool InFront(const ClipPoint& c) { return c.w > 1e-3 + kMargin * c.sizeW; }

// Where the point (in front of the eye) lands in the viewport, x and y,
// and how far GL may place it from there (*slack): the rounding of the
// projection, the divide and GL's snapping to sub-pixels, with room to
// spare. One division: the reciprocal's own rounding is a part in 1e16 of
// a slack that allows a part in 1e4.
Pair ScreenOf(const ClipPoint& c, const float viewport[4], Pair* slack) {
    const Pair origin = {viewport[0], viewport[1]}, half = {viewport[2] / 2.0, viewport[3] / 2.0};
    const double inverse = 1.0 / c.w;
    const Pair at = c.xy * inverse;
    Pair size = at;
    Magnitude(size);
    *slack = 0.05 + kMargin * (c.sizeXY + c.sizeW * size) * inverse * half;
    return origin + (at + 1.0) * half;
}

// What is found of points taken one by one (AddBeyond, AddInside,
// AddScreen).
struct PointTests {
    // All lie beyond one and the same plane of the view volume (left,
    // right, bottom, top, near, far) by a margin far above the rounding:
    // GL clips a quad of them away whole. Per plane, x and y at once.
    PairBits beyondHighXY = {-1, -1}, beyondLowXY = {-1, -1}, beyondZ = {-1, -1};  // z: high, low
    // All lie inside the view volume by a margin far above the rounding:
    // GL clips none of them.
    bool inside = true;
    // All lie in front of the eye, clear of it by more than the rounding;
    // then the hull of where they land in the viewport, with how far GL may
    // place them from there.
    bool front = true;
    Pair lo = {1e300, 1e300}, hi = {-1e300, -1e300};

    void AddBeyond(const ClipPoint& c) {
        const Pair bound = kMargin * (c.sizeXY + c.sizeW);
        beyondHighXY &= c.xy - c.w > bound;
        beyondLowXY &= -c.xy - c.w > bound;
        const Pair z = {c.z, -c.z};
        beyondZ &= z - c.w > kMargin * (c.sizeZ + c.sizeW);
    }
    void AddInside(const ClipPoint& c) {
        Pair xy = c.xy;
        Magnitude(xy);
        const PairBits out = xy - c.w >= -kMargin * 16 * (c.sizeXY + c.sizeW);
        const bool outZ = std::fabs(c.z) - c.w >= -kMargin * 16 * (c.sizeZ + c.sizeW);
        inside &= ((out[0] | out[1]) == 0) & !outZ;
    }
    bool MayShow() const {
        return (beyondHighXY[0] | beyondHighXY[1] | beyondLowXY[0] | beyondLowXY[1] | beyondZ[0] | beyondZ[1]) == 0;
    }

    // Points after one not in front change nothing.
    void AddScreen(const ClipPoint& c, const float viewport[4]) {
        if (!front) return;
        if (!InFront(c)) {
            front = false;
            return;
        }
        Pair slack;
        const Pair screen = ScreenOf(c, viewport, &slack);
        Lower(lo, screen - slack);
        Higher(hi, screen + slack);
    }
    // The pixels whose centres the points' hull may cover, within the
    // viewport (x, y, width, height): first and last column, first and
    // last row. The whole viewport when a point lies near or behind the eye.
    void Rect(const float viewport[4], int32_t rect[4]) const {
        const int32_t whole[4] = {int32_t(viewport[0]), int32_t(viewport[0] + viewport[2]) - 1, int32_t(viewport[1]),
                                  int32_t(viewport[1] + viewport[3]) - 1};
        for (int a = 0; a < 2; ++a) {
            rect[2 * a] = front ? CeilAtLeast(lo[a] - 0.5, whole[2 * a]) : whole[2 * a];
            rect[2 * a + 1] = front ? FloorAtMost(hi[a] - 0.5, whole[2 * a + 1]) : whole[2 * a + 1];
        }
    }
};

// Four corners at once, one to a lane. Each lane is rounded as Project
// rounds its corner (the same products, summed in the same order), and the
// tests are PointTests' own per lane, so what is found of the lanes is what
// PointTests finds of the corners taken one by one.
using Lanes = double __attribute__((vector_size(32)));
using LaneBits = int64_t __attribute__((vector_size(32)));

// v's lanes in the order a, b, c, d, into out: Swapped<2, 3, 0, 1> swaps
// the halves, Swapped<1, 0, 3, 2> the neighbours.
template <int A, int B, int C, int D, class V>
QDL_INLINE inline void Swapped(const V& v, V& out) {
#if defined(__clang__)
    out = __builtin_shufflevector(v, v, A, B, C, D);
#else
    out = __builtin_shuffle(v, LaneBits{A, B, C, D});
#endif
}

// Whether every lane is set.
QDL_INLINE inline bool AllLanes(const LaneBits& m) {
    LaneBits swapped, both;
    Swapped<2, 3, 0, 1>(m, swapped);
    both = m & swapped;
    Swapped<1, 0, 3, 2>(both, swapped);
    both &= swapped;
    return both[0] != 0;
}
// The lowest (or highest) of the lanes, in lane 0.
template <bool Highest>
QDL_INLINE inline void ExtremeAcross(Lanes& v) {
    Lanes swapped;
    Swapped<2, 3, 0, 1>(v, swapped);
    Highest ? Higher(v, swapped) : Lower(v, swapped);
    Swapped<1, 0, 3, 2>(v, swapped);
    Highest ? Higher(v, swapped) : Lower(v, swapped);
}

// What the tests have found of the corners so far, per lane.
struct LaneFindings {
    static constexpr int64_t kAll = -1;
    LaneBits highX = {kAll, kAll, kAll, kAll}, highY = highX, lowX = highX, lowY = highX, highZ = highX, lowZ = highX,
             front = highX, out = {0, 0, 0, 0};
    // The hull's lanes never take a NaN (Lower and Higher keep the old
    // value), so they meet in any order as the corners one by one do.
    Lanes loX = {1e300, 1e300, 1e300, 1e300}, loY = loX, hiX = -loX, hiY = -loX;
};

// The tests of four corners (x, y, z per lane) added to the findings.
template <bool Inside, bool Screen>
QDL_INLINE inline void AddLanes(const Lanes& x, const Lanes& y, const Lanes& z, const Transform& t,
                                const float viewport[4], LaneFindings& f) {
    Lanes fx = x, fy = y, fz = z;
    Magnitude(fx), Magnitude(fy), Magnitude(fz);
    Lanes clip[4], size[4];
    for (int r = 0; r < 4; ++r) {
        clip[r] = t.m[0][r] * x + t.m[1][r] * y + t.m[2][r] * z + t.m[3][r];
        size[r] = t.a[0][r] * fx + t.a[1][r] * fy + t.a[2][r] * fz + t.a[3][r];
    }
    const Lanes w = clip[3], sizeW = size[3];
    const Lanes boundX = kMargin * (size[0] + sizeW), boundY = kMargin * (size[1] + sizeW),
                boundZ = kMargin * (size[2] + sizeW);
    f.highX &= clip[0] - w > boundX, f.highY &= clip[1] - w > boundY;
    f.lowX &= -clip[0] - w > boundX, f.lowY &= -clip[1] - w > boundY;
    f.highZ &= clip[2] - w > boundZ, f.lowZ &= -clip[2] - w > boundZ;
    if constexpr (Inside) {
        for (int r = 0; r < 3; ++r) {
            Lanes m = clip[r];
            Magnitude(m);
            f.out |= m - w >= -kMargin * 16 * (size[r] + sizeW);
        }
    }
    if constexpr (Screen) {
        const double originX = viewport[0], originY = viewport[1], halfX = viewport[2] / 2.0, halfY = viewport[3] / 2.0;
        f.front &= w > 1e-3 + kMargin * sizeW;
        const Lanes inverse = 1.0 / w;
        const Lanes atX = clip[0] * inverse, atY = clip[1] * inverse;
        Lanes fatX = atX, fatY = atY;
        Magnitude(fatX), Magnitude(fatY);
        const Lanes slackX = 0.05 + kMargin * (size[0] + sizeW * fatX) * inverse * halfX;
        const Lanes slackY = 0.05 + kMargin * (size[1] + sizeW * fatY) * inverse * halfY;
        const Lanes screenX = originX + (atX + 1.0) * halfX, screenY = originY + (atY + 1.0) * halfY;
        Lower(f.loX, screenX - slackX), Lower(f.loY, screenY - slackY);
        Higher(f.hiX, screenX + slackX), Higher(f.hiY, screenY + slackY);
    }
}

// The tests of a box's corners as they are projected: whether they lie
// beyond one plane, and when asked, inside the view volume and where they
// land in the viewport (PointTests' AddBeyond, AddInside and AddScreen).
// The box's ends on axis a are ends[a][0] and ends[a][1]; an axis whose ends
// are equal is not varied, so a flat box has four corners. Lanes not filled
// (a box of one or two corners) repeat the first corner, which changes no
// test.
template <bool Inside, bool Screen>
QDL_INLINE inline PointTests LaneTests(const float ends[3][2], const Transform& t, const float viewport[4]) {
    const double x0 = ends[0][0], x1 = ends[0][1], y0 = ends[1][0], y1 = ends[1][1], z0 = ends[2][0], z1 = ends[2][1];
    const bool vx = ends[0][0] != ends[0][1], vy = ends[1][0] != ends[1][1], vz = ends[2][0] != ends[2][1];
    Lanes x = {x0, x0, x0, x0}, y = {y0, y0, y0, y0}, z = {z0, z0, z0, z0};
    LaneFindings f;
    if (vx && vy) {
        x = Lanes{x0, x1, x0, x1}, y = Lanes{y0, y0, y1, y1};
        AddLanes<Inside, Screen>(x, y, z, t, viewport, f);
        if (vz) AddLanes<Inside, Screen>(x, y, Lanes{z1, z1, z1, z1}, t, viewport, f);
    } else {
        if (vx && vz)
            x = Lanes{x0, x1, x0, x1}, z = Lanes{z0, z0, z1, z1};
        else if (vy && vz)
            y = Lanes{y0, y1, y0, y1}, z = Lanes{z0, z0, z1, z1};
        else if (vx)
            x = Lanes{x0, x1, x0, x0};
        else if (vy)
            y = Lanes{y0, y1, y0, y0};
        else if (vz)
            z = Lanes{z0, z1, z0, z0};
        AddLanes<Inside, Screen>(x, y, z, t, viewport, f);
    }
    constexpr int64_t kAll = LaneFindings::kAll;
    PointTests tests;
    tests.beyondHighXY = PairBits{AllLanes(f.highX) ? kAll : 0, AllLanes(f.highY) ? kAll : 0};
    tests.beyondLowXY = PairBits{AllLanes(f.lowX) ? kAll : 0, AllLanes(f.lowY) ? kAll : 0};
    tests.beyondZ = PairBits{AllLanes(f.highZ) ? kAll : 0, AllLanes(f.lowZ) ? kAll : 0};
    if constexpr (Inside) tests.inside = AllLanes(~f.out);  // no lane out
    if constexpr (Screen) {
        tests.front = AllLanes(f.front);
        ExtremeAcross<false>(f.loX), ExtremeAcross<false>(f.loY), ExtremeAcross<true>(f.hiX),
            ExtremeAcross<true>(f.hiY);
        Lower(tests.lo, Pair{f.loX[0], f.loY[0]});
        Higher(tests.hi, Pair{f.hiX[0], f.hiY[0]});
    }
    return tests;
}

// LaneTests for the processor at hand: in the wide registers where it has
// them (the same operations, so the same results, without fused
// multiply-adds), else in pairs.
template <bool Inside, bool Screen>
__attribute__((target("avx2"))) PointTests WideLaneTests(const float ends[3][2], const Transform& t,
                                                         const float viewport[4]) {
    return LaneTests<Inside, Screen>(ends, t, viewport);
}
template <bool Inside, bool Screen>
PointTests NarrowLaneTests(const float ends[3][2], const Transform& t, const float viewport[4]) {
    return LaneTests<Inside, Screen>(ends, t, viewport);
}
bool WideLanesAvailable() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
template <bool Inside, bool Screen>
PointTests CornerTests(const float ends[3][2], const Transform& t, const float viewport[4]) {
    return WideLanesAvailable() ? WideLaneTests<Inside, Screen>(ends, t, viewport)
                                : NarrowLaneTests<Inside, Screen>(ends, t, viewport);
}

// False when the points lie beyond one and the same plane (PointTests).
bool MayShow(const Projected& p, int count) {
    PointTests t;
    for (int i = 0; i < count; ++i) t.AddBeyond(PointOf(p, i));
    return t.MayShow();
}

// True when they all lie inside the view volume (PointTests).
bool Inside(const Projected& p, int count) {
    PointTests t;
    for (int i = 0; i < count; ++i) t.AddInside(PointOf(p, i));
    return t.inside;
}

bool InFront(const Projected& p, int i) { return InFront(PointOf(p, i)); }

Pair ScreenAt(const Projected& p, int i, const float viewport[4], Pair* slack) {
    return ScreenOf(PointOf(p, i), viewport, slack);
}

// An empty rectangle of pixels (first > last).
void SetEmpty(int32_t r[4]) {
    r[0] = r[2] = 0;
    r[1] = r[3] = -1;
}

bool Empty(const int32_t r[4]) { return r[0] > r[1] || r[2] > r[3]; }

bool Meet(const int32_t a[4], const int32_t b[4]) {
    return a[0] <= a[1] && a[2] <= a[3] && b[0] <= b[1] && b[2] <= b[3] && a[0] <= b[1] && b[0] <= a[1] &&
           a[2] <= b[3] && b[2] <= a[3];
}

void Grow(int32_t u[4], const int32_t r[4]) {
    if (Empty(r)) return;
    if (Empty(u)) {
        for (int k = 0; k < 4; ++k) u[k] = r[k];
        return;
    }
    u[0] = std::min(u[0], r[0]), u[1] = std::max(u[1], r[1]);
    u[2] = std::min(u[2], r[2]), u[3] = std::max(u[3], r[3]);
}

bool GetMatrices(GLfloat mv[16], GLfloat pr[16]) {
    const VRKGLApi& gl = VRKGL();
    if (gl.GetFloatv == nullptr) return false;
    gl.GetFloatv(GL_MODELVIEW_MATRIX, mv);
    gl.GetFloatv(GL_PROJECTION_MATRIX, pr);
    return true;
}

// False when every corner of the quad lies beyond one and the same plane
// of the view volume under the current matrices: it draws no pixel.
bool QuadMayShow(const VRKBillboardQuad& q) {
    GLfloat mv[16], pr[16];
    if (!GetMatrices(mv, pr)) return true;
    Projected p;
    Project(q.afVertex, 4, mv, pr, &p);
    return MayShow(p, 4);
}

// Whether a pass may not be drawn after the other, earlier one: they may
// cover a pixel in common, unless both are image passes.
bool MustStayAfter(const VRKBillboardBatch& batch, const VRKBillboardBatch::Pass& later,
                   const VRKBillboardBatch::Pass& earlier) {
    if (later.iKind == 0 && earlier.iKind == 0) return false;
    return Meet(batch.axPictures[size_t(later.iPicture)].aiRect, batch.axPictures[size_t(earlier.iPicture)].aiRect);
}

bool MustStayAfterGroup(const VRKBillboardBatch::Pass& p, const VRKBillboardBatch& batch,
                        const VRKBillboardBatch::Group& g) {
    if (!Meet(batch.axPictures[size_t(p.iPicture)].aiRect, g.aiUnion)) return false;
    for (int32_t i : g.aiPasses)
        if (MustStayAfter(batch, p, batch.axPasses[size_t(i)])) return true;
    return false;
}

// Whether the GL table can read textures back (the recorder's cannot).
bool ReadsTextures(const VRKGLApi& gl) {
    return gl.GetTexEnviv != nullptr && gl.GetTexImage != nullptr && gl.GetTexParameteriv != nullptr &&
           gl.GetTexLevelParameteriv != nullptr && gl.IsTexture != nullptr;
}

bool Enabled(const VRKGLApi& gl, GLenum cap) {
    GLfloat on = 0;
    gl.GetFloatv(cap, &on);
    return on != 0;
}

// Whether GL's state makes a picture's two passes one: what each pass
// leaves in a pixel depends on the fragment's colour and the blend alone
// (no depth, stencil or alpha test, no fog, lighting, colour sum or logic
// operation, texture points as given, filled polygons of both faces), the
// texture modulates the colour, and the frame buffer keeps no alpha. The
// same state lets a picture whose mask is 0 at a pixel be known to leave
// its own value there.
bool OnePassState(const VRKGLApi& gl) {
    if (!ReadsTextures(gl)) return false;
    static const GLenum kOff[] = {GL_DEPTH_TEST,    GL_STENCIL_TEST,   GL_ALPHA_TEST,    GL_FOG,
                                  GL_LIGHTING,      GL_COLOR_LOGIC_OP, GL_COLOR_SUM,     GL_CULL_FACE,
                                  GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,  GL_TEXTURE_GEN_Q, GL_TEXTURE_GEN_R};
    for (GLenum cap : kOff)
        if (Enabled(gl, cap)) return false;
    if (!Enabled(gl, GL_TEXTURE_2D)) return false;
    GLfloat bits = 1, equation = 0, mode[2] = {0, 0}, matrix[16];
    gl.GetFloatv(GL_ALPHA_BITS, &bits);
    gl.GetFloatv(GL_BLEND_EQUATION, &equation);
    gl.GetFloatv(GL_POLYGON_MODE, mode);
    gl.GetFloatv(GL_TEXTURE_MATRIX, matrix);
    if (bits != 0 || equation != GLfloat(GL_FUNC_ADD) || mode[0] != GLfloat(GL_FILL) || mode[1] != GLfloat(GL_FILL))
        return false;
    for (int k = 0; k < 16; ++k)
        if (matrix[k] != (k % 5 == 0 ? 1.0f : 0.0f)) return false;
    GLint env = 0;
    gl.GetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    return env == GL_MODULATE;
}

// Whether a user clip plane is on: GL may clip any quad then, and it clips
// a whole draw at once (see VRKBillboardBatch::Picture::bAlone).
bool ClipPlanesOn(const VRKGLApi& gl) {
    static const GLenum kPlanes[] = {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2,
                                     GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5};
    for (GLenum cap : kPlanes)
        if (Enabled(gl, cap)) return true;
    return false;
}

// Whether, in the one-pass state, the picture program draws what fixed
// function would: no user clip plane (which it does not apply), no 3D or
// cube map texture taking the 2D one's place, and one colour for both
// sides (the program writes no back colour).
bool ProgramState(const VRKGLApi& gl, bool clipPlanes) {
    return !clipPlanes && !Enabled(gl, GL_TEXTURE_3D) && !Enabled(gl, GL_TEXTURE_CUBE_MAP) &&
           !Enabled(gl, GL_VERTEX_PROGRAM_TWO_SIDE);
}

// ------------------------------------------------------ combined pictures

struct TextureFacts {
    GLint width = 0, height = 0, minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    GLint red = 0, luminance = 0, intensity = 0, alpha = 0;
    bool bNot2D = false;  // the name is a texture of another kind
};

// The facts of 2D texture id, bound; all 0 when the name is not a 2D
// texture (GL then keeps the binding it had, which a draw would use).
TextureFacts ReadFacts(const VRKGLApi& gl, int id) {
    TextureFacts f;
    gl.BindTexture(GL_TEXTURE_2D, GLuint(id));
    GLfloat bound = 0;
    gl.GetFloatv(GL_TEXTURE_BINDING_2D, &bound);
    f.bNot2D = bound != GLfloat(id);
    if (f.bNot2D) return f;
    gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &f.width);
    gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &f.height);
    gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &f.red);
    gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_LUMINANCE_SIZE, &f.luminance);
    gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTENSITY_SIZE, &f.intensity);
    gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &f.alpha);
    gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &f.minFilter);
    gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &f.magFilter);
    gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &f.wrapS);
    gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &f.wrapT);
    return f;
}

// The colours a bound texture gives when sampled, red, green and blue of
// each texel (rows from the first): a colour texture's own, a luminance
// texture's value in all three (GL gives it back in red alone). False for
// a texture with another layout.
bool ReadColours(const VRKGLApi& gl, const TextureFacts& f, std::vector<uint8_t>& rgb) {
    const size_t count = size_t(f.width) * size_t(f.height);
    rgb.resize(count * 3);
    if (f.intensity > 0) return false;
    if (f.red > 0 && f.luminance == 0) {
        std::vector<uint8_t> rgba(count * 4);
        gl.GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (size_t i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k) rgb[i * 3 + size_t(k)] = rgba[i * 4 + size_t(k)];
        return true;
    }
    if (f.luminance > 0 && f.red == 0 && f.alpha == 0) {
        // Rows as the pack alignment pads them.
        GLfloat alignment = 4;
        gl.GetFloatv(GL_PACK_ALIGNMENT, &alignment);
        const size_t align = alignment >= 1 ? size_t(alignment) : 1;
        const size_t stride = (size_t(f.width) + align - 1) / align * align;
        std::vector<uint8_t> l(stride * size_t(f.height));
        gl.GetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, l.data());
        for (size_t y = 0; y < size_t(f.height); ++y)
            for (size_t x = 0; x < size_t(f.width); ++x)
                for (int k = 0; k < 3; ++k) rgb[(y * size_t(f.width) + x) * 3 + size_t(k)] = l[y * stride + x];
        return true;
    }
    return false;
}

bool Plain(GLint filter) { return filter == GL_LINEAR || filter == GL_NEAREST; }
bool PlainWrap(GLint wrap) { return wrap == GL_REPEAT || wrap == GL_CLAMP_TO_EDGE; }

// Whether a texture with these facts may be copied for the batch: not
// empty, within 16 M texels, sampled without mipmaps and wrapped plainly.
bool Copyable(const TextureFacts& f) {
    return f.width > 0 && f.height > 0 && int64_t(f.width) * f.height <= (1 << 24) && Plain(f.minFilter) &&
           Plain(f.magFilter) && PlainWrap(f.wrapS) && PlainWrap(f.wrapT);
}

// The largest rectangle of texels whose mask is 0 (rows of w bytes, one
// per texel): first and last column, first and last row; empty when none.
void LargestOpaqueRect(const std::vector<uint8_t>& mask, int w, int h, int32_t out[4]) {
    SetEmpty(out);
    std::vector<int> run(size_t(w), 0), stack;
    long best = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            run[size_t(x)] = mask[size_t(y) * size_t(w) + size_t(x)] == 0 ? run[size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int height = x < w ? run[size_t(x)] : 0;
            while (!stack.empty() && run[size_t(stack.back())] >= height) {
                const int top = run[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = long(top) * long(x - left);
                if (top > 0 && area > best) {
                    best = area;
                    out[0] = left, out[1] = x - 1, out[2] = y - top + 1, out[3] = y;
                }
            }
            stack.push_back(x);
        }
    }
}

// A texture name no texture has yet, above the program's fixed id space.
uint32_t NewTextureName(VRKBillboardBatch& batch) {
    const VRKGLApi& gl = VRKGL();
    uint32_t name = batch.iNextCombinedName;
    while (gl.IsTexture(GLuint(name)) != GL_FALSE) ++name;
    batch.iNextCombinedName = name + 1;
    return name;
}

// Copies texels (RGBA, of a texture with these facts) into a layer of the
// array texture of their size and sampling, where the program can draw
// from layers: into *layer when *layers is that array; true with *layers
// and *layer naming where they went.
bool PlaceInLayers(VRKBillboardBatch& batch, const TextureFacts& f, const std::vector<uint8_t>& texels, int32_t* layers,
                   int32_t* layer) {
    VRKPictureProgram& program = batch.xProgram;
    if (!VRK_PictureProgramReady(program) || !VRK_PictureLayersAvailable(program)) return false;
    int32_t found = -1;
    for (size_t i = 0; i < batch.axLayers.size() && found < 0; ++i) {
        const VRKPictureLayers& l = batch.axLayers[i];
        if (l.iWidth == f.width && l.iHeight == f.height && l.iMinFilter == f.minFilter &&
            l.iMagFilter == f.magFilter && l.iWrapS == f.wrapS && l.iWrapT == f.wrapT)
            found = int32_t(i);
    }
    if (found < 0) {
        VRKPictureLayers l;
        l.iName = NewTextureName(batch);
        l.iWidth = f.width, l.iHeight = f.height;
        l.iMinFilter = f.minFilter, l.iMagFilter = f.magFilter, l.iWrapS = f.wrapS, l.iWrapT = f.wrapT;
        found = int32_t(batch.axLayers.size());
        batch.axLayers.push_back(l);
    }
    const int32_t placed =
        VRK_PutPictureLayer(program, batch.axLayers[size_t(found)], *layers == found ? *layer : -1, texels.data());
    if (placed < 0) return false;
    *layers = found, *layer = placed;
    return true;
}

// The combined texture just made, into the layers.
void PutInLayers(VRKBillboardBatch& batch, VRKBillboardBatch::Combined& c, const TextureFacts& f,
                 const std::vector<uint8_t>& texels) {
    c.bInLayers = PlaceInLayers(batch, f, texels, &c.iLayers, &c.iLayer) ? 1 : 0;
}

// Makes (or makes again) the combined texture of the entry; its width is
// -1 while the mask and the image cannot be one. The texture bound before
// is bound again.
void MakeCombined(VRKBillboardBatch& batch, VRKBillboardBatch::Combined& c) {
    const VRKGLApi& gl = VRKGL();
    GLfloat bound = 0;
    gl.GetFloatv(GL_TEXTURE_BINDING_2D, &bound);
    const TextureFacts mask = ReadFacts(gl, c.iMask), image = ReadFacts(gl, c.iImage);
    bool ok = Copyable(mask) && mask.width == image.width && mask.height == image.height &&
              mask.minFilter == image.minFilter && mask.magFilter == image.magFilter && mask.wrapS == image.wrapS &&
              mask.wrapT == image.wrapT;
    std::vector<uint8_t> texels, grey, m, im;
    if (ok) {
        const size_t count = size_t(mask.width) * size_t(mask.height);
        gl.BindTexture(GL_TEXTURE_2D, GLuint(c.iMask));
        ok = ReadColours(gl, mask, m);
        gl.BindTexture(GL_TEXTURE_2D, GLuint(c.iImage));
        ok = ok && ReadColours(gl, image, im);
        texels.resize(count * 4);
        grey.resize(count);
        for (size_t i = 0; i < count && ok; ++i) {
            const uint8_t* p = &m[i * 3];
            ok = p[0] == p[1] && p[1] == p[2];
            for (int k = 0; k < 3; ++k) texels[i * 4 + size_t(k)] = im[i * 3 + size_t(k)];
            texels[i * 4 + 3] = grey[i] = p[0];
        }
    }
    if (ok && c.iName == 0) c.iName = NewTextureName(batch);
    if (ok) {
        gl.BindTexture(GL_TEXTURE_2D, GLuint(c.iName));
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mask.width, mask.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mask.minFilter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mask.magFilter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mask.wrapS);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mask.wrapT);
        c.iWidth = mask.width, c.iHeight = mask.height;
        LargestOpaqueRect(grey, mask.width, mask.height, c.aiOpaque);
        PutInLayers(batch, c, mask, texels);
    } else {
        // Known not to combine until either is uploaded anew; a name made
        // before stays the entry's.
        c.iWidth = c.iHeight = -1;
        SetEmpty(c.aiOpaque);
        c.bInLayers = 0;
    }
    c.iMaskUploads = (*batch.pUploads)[c.iMask];
    c.iImageUploads = (*batch.pUploads)[c.iImage];
    gl.BindTexture(GL_TEXTURE_2D, GLuint(bound));
}

// The entry of the picture's mask and image, made or made again when
// either texture was uploaded since; -1 without one.
int32_t CombinedFor(VRKBillboardBatch& batch, int mask, int image) {
    if (!ReadsTextures(VRKGL()) || batch.pUploads == nullptr || mask <= 0 || image <= 0 || mask >= kTextureIdCount ||
        image >= kTextureIdCount)
        return -1;
    const uint64_t key = (uint64_t(uint32_t(mask)) << 32) | uint32_t(image);
    // The key's bits mixed, so that pairs of neighbouring names (a mask and
    // its image, picture after picture) take different slots.
    const size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 59) % VRKBillboardBatch::kRecentCombined;
    int32_t index = batch.aiRecentCombined[slot];
    if (index < 0 || key != batch.aiRecentKeys[slot]) {
        auto found = batch.xCombinedIndex.find(key);
        if (found == batch.xCombinedIndex.end()) {
            index = int32_t(batch.axCombined.size());
            VRKBillboardBatch::Combined c{};
            c.iMask = mask, c.iImage = image;
            c.iMaskUploads = c.iImageUploads = -1;
            c.iLayers = c.iLayer = -1;
            batch.axCombined.push_back(c);
            batch.xCombinedIndex.emplace(key, index);
        } else {
            index = found->second;
        }
        batch.aiRecentKeys[slot] = key;
        batch.aiRecentCombined[slot] = index;
    }
    VRKBillboardBatch::Combined& c = batch.axCombined[size_t(index)];
    const TextureSizeTable& uploads = *batch.pUploads;
    if (c.iMaskUploads != uploads[mask] || c.iImageUploads != uploads[image]) MakeCombined(batch, c);
    return c.iWidth > 0 ? index : -1;
}

// ------------------------------------------------------------------ faces

void SendFaces(VRKBillboardBatch& batch);
void ClearHeld(VRKBillboardBatch& batch);

// Copies a face texture's colours into a layer (alpha 0: opaque, as a
// combined picture whose mask is 0 everywhere). The texture bound before is
// bound again.
void MakeFaceLayer(VRKBillboardBatch& batch, VRKBillboardBatch::FaceLayer& e, int texture) {
    const VRKGLApi& gl = VRKGL();
    GLfloat bound = 0;
    gl.GetFloatv(GL_TEXTURE_BINDING_2D, &bound);
    const TextureFacts f = ReadFacts(gl, texture);
    std::vector<uint8_t> rgb, texels;
    bool ok = Copyable(f) && ReadColours(gl, f, rgb);
    if (ok) {
        const size_t count = size_t(f.width) * size_t(f.height);
        texels.assign(count * 4, 0);
        for (size_t i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k) texels[i * 4 + size_t(k)] = rgb[i * 3 + size_t(k)];
    }
    e.bInLayers = ok && PlaceInLayers(batch, f, texels, &e.iLayers, &e.iLayer) ? 1 : 0;
    e.bNot2D = f.bNot2D ? 1 : 0;
    gl.BindTexture(GL_TEXTURE_2D, GLuint(bound));
}

// The layer of a face texture, made or made again when it was uploaded
// since; null without one.
const VRKBillboardBatch::FaceLayer* FaceLayerOf(VRKBillboardBatch& batch, int texture) {
    if (!ReadsTextures(VRKGL()) || batch.pUploads == nullptr || texture <= 0 || texture >= kTextureIdCount)
        return nullptr;
    VRKBillboardBatch::FaceLayer& e = batch.xFaceLayers[texture];
    const int uploads = (*batch.pUploads)[texture];
    if (e.iUploads != uploads) {
        // The faces held drew the texture as it was: they go first.
        if (e.bInLayers != 0) SendFaces(batch);
        MakeFaceLayer(batch, e, texture);
        e.iUploads = uploads;
    }
    return &e;
}

// The layer of the texture a face is drawn with: *texture, or, when that
// name holds another kind of texture (binding it failed), the one GL kept
// bound, into *texture. Null when it has none.
const VRKBillboardBatch::FaceLayer* FaceLayerFor(VRKBillboardBatch& batch, int* texture) {
    const VRKBillboardBatch::FaceLayer* e = FaceLayerOf(batch, *texture);
    if (e != nullptr && e->bNot2D != 0) {
        GLfloat bound = 0;
        VRKGL().GetFloatv(GL_TEXTURE_BINDING_2D, &bound);
        *texture = int(bound);
        e = FaceLayerOf(batch, *texture);
    }
    return e != nullptr && e->bInLayers != 0 ? e : nullptr;
}

// Whether GL's state lets a face be drawn through the layered program as
// fixed function draws it (read again after anything drawn directly).
bool FaceStateOn(VRKBillboardBatch& batch) {
    if (batch.iFaceState == 0) {
        const VRKGLApi& gl = VRKGL();
        const bool on = OnePassState(gl) && ProgramState(gl, ClipPlanesOn(gl)) &&
                        VRK_PictureProgramReady(batch.xProgram) && VRK_PictureLayersAvailable(batch.xProgram);
        batch.iFaceState = on ? 1 : -1;
    }
    return batch.iFaceState > 0;
}

// The index in axMatrices of model-view mv, added after the last one when
// it differs from it.
int32_t HeldMatrix(VRKBillboardBatch& batch, const GLfloat mv[16]) {
    if (!batch.axMatrices.empty() && batch.iLastHeldAt == batch.iModelViewChanges)
        return int32_t(batch.axMatrices.size()) - 1;
    batch.iLastHeldAt = batch.iModelViewChanges;
    std::array<float, 16> m;
    for (int k = 0; k < 16; ++k) m[size_t(k)] = mv[k];
    if (batch.axMatrices.empty() || batch.axMatrices.back() != m) batch.axMatrices.push_back(m);
    return int32_t(batch.axMatrices.size()) - 1;
}

// The product of the projection and held matrix m as GL forms it, made
// once between calls of ForgetProducts.
const float* HeldProduct(VRKBillboardBatch& batch, size_t m, const GLfloat projection[16]) {
    if (batch.abProductKnown[m] == 0) {
        const float* mv = batch.axMatrices[m].data();
        float* out = batch.axProducts[m].data();
        // A matrix only moved from the one made last (the pictures placed
        // on one tile) shares the first three columns of its product.
        int from = 0;
        const int64_t last = batch.iLastProduct;
        if (last >= 0 && std::memcmp(mv, batch.axMatrices[size_t(last)].data(), 12 * sizeof(float)) == 0) {
            std::memcpy(out, batch.axProducts[size_t(last)].data(), 12 * sizeof(float));
            from = 3;
        }
        VRK_GLMatrixProduct(projection, mv, out, from);
        batch.abProductKnown[m] = 1;
        batch.iLastProduct = int64_t(m);
    }
    return batch.axProducts[m].data();
}

void ForgetProducts(VRKBillboardBatch& batch) {
    batch.abProductKnown.assign(batch.axMatrices.size(), 0);
    batch.axProducts.resize(batch.axMatrices.size());
    batch.iLastProduct = -1;
}

// The program's four vertices of a quad, written from out on: corners,
// texture points, the layer (0 for a 2D texture), the colour of each
// corner (colour[k * step]: step 0 for one colour) and the product. Written
// where they are kept: a vertex made aside and copied in would be read
// back before its stores are done.
void PutQuadVertices(VRKPictureVertex* out, const float (*xyz)[3], const float (*st)[2], float layer,
                     const float (*colour)[4], int step, const float columns[16]) {
    for (int k = 0; k < 4; ++k) {
        VRKPictureVertex& v = out[k];
        std::memcpy(v.afPosition, xyz[k], sizeof v.afPosition);
        v.afTexCoord[0] = st[k][0], v.afTexCoord[1] = st[k][1], v.afTexCoord[2] = layer;
        std::memcpy(v.afColour, colour[k * step], sizeof v.afColour);
        std::memcpy(v.afColumns, columns, sizeof v.afColumns);
    }
}

// Whether face i is drawn in one GL draw with the face before it: fixed
// function draws faces one Begin/End each, and GL joins a Begin/End to the
// one before it when nothing between changed its state (the same texture
// bound, under the same matrix, no picture's passes between).
bool JoinsFaceBefore(const std::vector<VRKBillboardBatch::Face>& faces, size_t i) {
    return i > 0 && faces[i].iTexture == faces[i - 1].iTexture && faces[i].iMatrix == faces[i - 1].iMatrix &&
           faces[i].iPairsBefore == faces[i - 1].iPairsBefore;
}

// Draws the faces held, in order, with the blend off, and leaves GL's
// state as it was. The faces fixed function would have drawn in one draw
// are one draw of their own when GL may clip any of them, since GL clips a
// draw as a whole (placing its other quads a shade differently); those
// wholly outside the view volume count for that and are otherwise left out.
void SendFaces(VRKBillboardBatch& batch) {
    if (batch.axFaces.empty()) return;
    const VRKGLApi& gl = VRKGL();
    const bool blend = Enabled(gl, GL_BLEND);
    if (blend) gl.Disable(GL_BLEND);
    const std::vector<VRKBillboardBatch::Face>& faces = batch.axFaces;
    // The draws of fixed function: [start, end) of the faces, clipped or not.
    struct Join {
        size_t start, end;
        bool clipped, shown;
    };
    std::vector<Join> joins;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (!JoinsFaceBefore(faces, i)) joins.push_back({i, i, false, false});
        Join& j = joins.back();
        j.end = i + 1;
        j.clipped = j.clipped || faces[i].bAlone != 0;
        j.shown = j.shown || faces[i].bHidden == 0;
    }
    batch.iFaceState = 0;  // as GL has it now
    if (FaceStateOn(batch)) {
        GLfloat projection[16];
        gl.GetFloatv(GL_PROJECTION_MATRIX, projection);
        ForgetProducts(batch);
        std::vector<VRKPictureVertex>& vertices = batch.axFaceVertices;
        // Grown, never shrunk: only the quads written are loaded.
        if (vertices.size() < 4 * faces.size()) vertices.resize(4 * faces.size());
        size_t quads = 0;
        for (const Join& j : joins) {
            if (!j.shown) continue;
            for (size_t i = j.start; i < j.end; ++i) {
                const VRKBillboardBatch::Face& f = faces[i];
                if (!j.clipped && f.bHidden != 0) continue;
                float colour[4][4];
                for (int k = 0; k < 4; ++k) {
                    std::memcpy(colour[k], f.afColour[k], sizeof f.afColour[k]);
                    colour[k][3] = 1.0f;
                }
                PutQuadVertices(&vertices[4 * quads++], f.afVertex, f.afTexCoord, float(f.iLayer), colour, 1,
                                HeldProduct(batch, size_t(f.iMatrix), projection));
            }
        }
        VRK_LoadPictureVertices(batch.xProgram, vertices.data(), 4 * quads);
        VRK_BeginPictureVertices(batch.xProgram);
        // Runs of faces from one array; a clipped draw of fixed function alone.
        int32_t first = 0, next = 0, bound = -1, layers = -1;
        auto send = [&] {
            if (next == first) return;
            if (bound != layers) gl.BindTexture(GL_TEXTURE_2D_ARRAY, batch.axLayers[size_t(layers)].iName);
            bound = layers;
            VRK_DrawPictureVertices(batch.xProgram, true, first, next - first);
            ++batch.iFaceDraws;
            first = next;
        };
        for (const Join& j : joins) {
            if (!j.shown) continue;
            const int32_t l = faces[j.start].iLayers;
            if (j.clipped || l != layers) send();
            layers = l;
            for (size_t i = j.start; i < j.end; ++i)
                if (j.clipped || faces[i].bHidden == 0) next += 4;
            if (j.clipped) send();
        }
        send();
        VRK_EndPictureVertices(batch.xProgram);
        gl.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
    } else {
        // GL's state changed since they were held: each as it was given.
        GLfloat current[16], bound = 0, colour[4], texCoord[4];
        gl.GetFloatv(GL_MODELVIEW_MATRIX, current);
        gl.GetFloatv(GL_TEXTURE_BINDING_2D, &bound);
        gl.GetFloatv(GL_CURRENT_COLOR, colour);
        gl.GetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
        for (size_t i = 0; i < faces.size(); ++i) {
            const VRKBillboardBatch::Face& f = faces[i];
            if (!JoinsFaceBefore(faces, i)) {
                gl.LoadMatrixf(batch.axMatrices[size_t(f.iMatrix)].data());
                gl.BindTexture(GL_TEXTURE_2D, GLuint(f.iTexture));
            }
            gl.Begin(GL_QUADS);
            for (int k = 0; k < 4; ++k) {
                gl.Color3f(f.afColour[k][0], f.afColour[k][1], f.afColour[k][2]);
                gl.TexCoord2f(f.afTexCoord[k][0], f.afTexCoord[k][1]);
                gl.Vertex3f(f.afVertex[k][0], f.afVertex[k][1], f.afVertex[k][2]);
            }
            gl.End();
        }
        gl.LoadMatrixf(current);
        gl.BindTexture(GL_TEXTURE_2D, GLuint(bound));
        gl.Color4f(colour[0], colour[1], colour[2], colour[3]);
        gl.TexCoord2f(texCoord[0], texCoord[1]);
    }
    if (blend) gl.Enable(GL_BLEND);
    batch.iFacesSent += int64_t(faces.size());
    batch.axFaces.clear();
    if (batch.axPictures.empty()) batch.axMatrices.clear();
}

// The pixels of the quad where every texture sample reads only texels of
// the combined picture's opaque rectangle, as a rectangle of pixel centres
// with room for GL's rounding (empty when none is known): linear or nearest
// filtering samples a point's two neighbouring texels per axis, so the
// point's texture coordinate must lie between the rectangle's first and
// last texel centres.
void CoreRect(const VRKBillboardQuad& q, const VRKBillboardBatch::Combined& c, const Transform& transform,
              const float viewport[4], int32_t core[4]) {
    SetEmpty(core);
    const int32_t* o = c.aiOpaque;
    if (o[1] - o[0] < 1 || o[3] - o[2] < 1) return;
    const double kTexel = 0.02;
    const double s0 = (o[0] + 0.5 + kTexel) / c.iWidth, s1 = (o[1] + 0.5 - kTexel) / c.iWidth;
    const double t0 = (o[2] + 0.5 + kTexel) / c.iHeight, t1 = (o[3] + 0.5 - kTexel) / c.iHeight;
    // Texture points of the quad's corners: top left, top right, bottom
    // right, bottom left; the picture runs from the left edge to the right
    // one and from the top edge to the bottom one.
    const double sL = q.afTexCoord[0][0], sR = q.afTexCoord[1][0];
    const double tT = q.afTexCoord[0][1], tB = q.afTexCoord[3][1];
    if (sL == sR || tT == tB) return;
    const double a[2] = {(s0 - sL) / (sR - sL), (s1 - sL) / (sR - sL)};
    const double b[2] = {(t0 - tT) / (tB - tT), (t1 - tT) / (tB - tT)};
    float points[4][3];
    const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const double u = a[corner[i][0]], v = b[corner[i][1]];
        for (int k = 0; k < 3; ++k)
            points[i][k] = float(q.afVertex[0][k] + u * (double(q.afVertex[1][k]) - q.afVertex[0][k]) +
                                 v * (double(q.afVertex[3][k]) - q.afVertex[0][k]));
    }
    Projected p;
    Project(points, 4, transform, &p);
    double x[4], y[4], margin = 0.1;
    for (int i = 0; i < 4; ++i) {
        // In front of the eye and between the near and far planes, with room.
        if (!InFront(p, i)) return;
        if (std::fabs(p.clip[i][2]) >= p.clip[i][3] - 2 * kMargin * (p.size[i][2] + p.size[i][3])) return;
        Pair slack;
        const Pair screen = ScreenAt(p, i, viewport, &slack);
        x[i] = screen[0], y[i] = screen[1];
        margin = std::max(margin, std::max(slack[0], slack[1]) + 0.1);
    }
    double xs[4] = {x[0], x[1], x[2], x[3]}, ys[4] = {y[0], y[1], y[2], y[3]};
    std::sort(xs, xs + 4);
    std::sort(ys, ys + 4);
    const double left = xs[1] + margin, right = xs[2] - margin, bottom = ys[1] + margin, top = ys[2] - margin;
    if (!(left < right && bottom < top)) return;
    // Each corner of the rectangle lies inside the projected quad, at least
    // the margin from every edge (an upright edge may be the one the
    // rectangle was drawn in from).
    double area = 0;
    for (int i = 0; i < 4; ++i) area += x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i];
    if (area == 0) return;
    const double sign = area > 0 ? 1.0 : -1.0;
    const double rx[4] = {left, right, right, left}, ry[4] = {bottom, bottom, top, top};
    for (int e = 0; e < 4; ++e) {
        const double ex = x[(e + 1) % 4] - x[e], ey = y[(e + 1) % 4] - y[e];
        const double length = std::sqrt(ex * ex + ey * ey);
        if (length == 0) return;
        for (int k = 0; k < 4; ++k)
            if (sign * (ex * (ry[k] - y[e]) - ey * (rx[k] - x[e])) / length < margin * (1 - 1e-9)) return;
    }
    const double whole[4] = {viewport[0], viewport[0] + viewport[2] - 1, viewport[1], viewport[1] + viewport[3] - 1};
    core[0] = int32_t(std::max(whole[0], std::ceil(left - 0.5)));
    core[1] = int32_t(std::min(whole[1], std::floor(right - 0.5)));
    core[2] = int32_t(std::max(whole[2], std::ceil(bottom - 0.5)));
    core[3] = int32_t(std::min(whole[3], std::floor(top - 0.5)));
}

// ---------------------------------------------------------------- coverage

// Pixels of the viewport in rows of 64-bit words.
struct Coverage {
    int x0, y0, width, height, words;
    uint64_t* bits;
    // Calls f(word, bits) for each word of each row the rectangle (not
    // empty, within the viewport) touches, with the rectangle's bits of
    // that word, until f returns false; false then.
    template <class F>
    bool EachWord(const int32_t r[4], F f) const {
        const int c0 = r[0] - x0, c1 = r[1] - x0, w0 = c0 >> 6, w1 = c1 >> 6;
        const uint64_t first = ~uint64_t(0) << (c0 & 63), last = ~uint64_t(0) >> (63 - (c1 & 63));
        for (int y = r[2]; y <= r[3]; ++y) {
            uint64_t* row = bits + size_t(y - y0) * size_t(words);
            for (int w = w0; w <= w1; ++w)
                if (!f(row[w], (w == w0 ? first : ~uint64_t(0)) & (w == w1 ? last : ~uint64_t(0)))) return false;
        }
        return true;
    }
    bool Covers(const int32_t r[4]) const {
        return EachWord(r, [](uint64_t word, uint64_t want) { return (word & want) == want; });
    }
    // Whether any pixel of the rectangle is marked.
    bool Meets(const int32_t r[4]) const {
        return !EachWord(r, [](uint64_t word, uint64_t want) { return (word & want) == 0; });
    }
    void Mark(const int32_t r[4]) {
        EachWord(r, [](uint64_t& word, uint64_t want) {
            word |= want;
            return true;
        });
    }
    void Clear(const int32_t r[4]) {
        EachWord(r, [](uint64_t& word, uint64_t want) {
            word &= ~want;
            return true;
        });
    }
};

// Marks in batch.abDrawn the held pictures that may show: those whose
// pixels are not all painted over by later pictures' cores (when the
// state makes cores hold) and that cover a pixel centre at all.
void MarkDrawn(VRKBillboardBatch& batch, bool cores) {
    const size_t n = batch.axPictures.size();
    batch.abDrawn.assign(n, 1);
    Coverage cover{int(batch.afViewport[0]),
                   int(batch.afViewport[1]),
                   int(batch.afViewport[2]),
                   int(batch.afViewport[3]),
                   0,
                   nullptr};
    if (cores && cover.width > 0 && cover.height > 0) {
        cover.words = (cover.width + 63) / 64;
        batch.aiCoverage.assign(size_t(cover.words) * size_t(cover.height), 0);
        cover.bits = batch.aiCoverage.data();
    }
    for (size_t i = n; i-- > 0;) {
        const VRKBillboardBatch::Picture& p = batch.axPictures[i];
        if (Empty(p.aiRect)) {
            batch.abDrawn[i] = 0;
            continue;
        }
        if (cover.bits == nullptr) continue;
        if (cover.Covers(p.aiRect)) {
            batch.abDrawn[i] = 0;
            ++batch.iCovered;
            continue;
        }
        if (!Empty(p.aiCore)) cover.Mark(p.aiCore);
    }
}

// The colour a pass is drawn in: white for the mask, the light for the
// image (alpha 0.5, as a pass drawn alone) and for both in one (alpha 1).
void PassColour(const VRKBillboardBatch::Pass& pass, const VRKBillboardBatch::Picture& p, float out[4]) {
    const bool mask = pass.iKind == 1;
    for (int k = 0; k < 3; ++k) out[k] = mask ? 1.0f : p.afColour[k];
    out[3] = pass.iKind == 0 ? 0.5f : 1.0f;
}

// The colour and the four corners of a held quad, inside a Begin/End.
void EmitQuad(const VRKGLApi& gl, const VRKBillboardBatch::Picture& p, const float colour[4]) {
    gl.Color4f(colour[0], colour[1], colour[2], colour[3]);
    for (int k = 0; k < 4; ++k) {
        gl.TexCoord2f(p.afTexCoord[k][0], p.afTexCoord[k][1]);
        gl.Vertex3f(p.afVertex[k][0], p.afVertex[k][1], p.afVertex[k][2]);
    }
}

// The program's vertices of the groups' quads, group by group in the order
// they are sent, loaded at once (one upload per flush).
void GatherForProgram(VRKBillboardBatch& batch, size_t used, const GLfloat projection[16]) {
    auto& vertices = batch.axVertices;
    size_t passes = 0;
    for (size_t n = 0; n < used; ++n) passes += batch.axGroups[n].aiPasses.size();
    if (vertices.size() < 4 * passes) vertices.resize(4 * passes);  // grown, never shrunk
    size_t quads = 0;
    ForgetProducts(batch);
    for (size_t n = 0; n < used; ++n)
        for (int32_t i : batch.axGroups[n].aiPasses) {
            const VRKBillboardBatch::Pass& pass = batch.axPasses[size_t(i)];
            const VRKBillboardBatch::Picture& p = batch.axPictures[size_t(pass.iPicture)];
            float colour[1][4];
            PassColour(pass, p, colour[0]);
            const float layer = pass.iKind == 3 ? float(batch.axCombined[size_t(p.iCombined)].iLayer) : 0.0f;
            PutQuadVertices(&vertices[4 * quads++], p.afVertex, p.afTexCoord, layer, colour, 0,
                            HeldProduct(batch, size_t(p.iMatrix), projection));
        }
    VRK_LoadPictureVertices(batch.xProgram, vertices.data(), 4 * quads);
}

// Sends a group through the program: each run of its quads in one draw
// (their vertices follow from *next on), a quad GL may clip in a draw of
// its own (GL clips it as it did the quad drawn alone by fixed function:
// the same clip-space points). *bound: the program is in use with its
// arrays (Begin called).
void SendThroughProgram(VRKBillboardBatch& batch, const VRKBillboardBatch::Group& g, int32_t* next, bool* bound) {
    int32_t first = *next;
    auto send = [&] {
        if (*next == first) return;
        if (!*bound) VRK_BeginPictureVertices(batch.xProgram);
        *bound = true;
        VRK_DrawPictureVertices(batch.xProgram, g.iKind == 3, first, *next - first);
        ++batch.iProgramDraws;
        first = *next;
    };
    for (int32_t i : g.aiPasses) {
        const VRKBillboardBatch::Pass& pass = batch.axPasses[size_t(i)];
        const VRKBillboardBatch::Picture& p = batch.axPictures[size_t(pass.iPicture)];
        if (p.bAlone == 0) {
            *next += 4;
            continue;
        }
        send();
        *next += 4;
        send();
        ++batch.iRunsSent;
    }
    send();
}

// Sends everything held, grouped, and leaves GL as the passes drawn one by
// one would have.
void Flush(VRKBillboardBatch& batch) {
    SendFaces(batch);
    const VRKGLApi& gl = VRKGL();
    GLfloat current[16];
    gl.GetFloatv(GL_MODELVIEW_MATRIX, current);
    // The state before the flush, for what the held passes do not set.
    GLfloat colour[4], texCoord[4], blend = 0, source = 0, destination = 0, texture = 0;
    if (!batch.bSentSinceSync) {
        gl.GetFloatv(GL_CURRENT_COLOR, colour);
        gl.GetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    }
    if (!batch.bPairsSinceSync) {
        gl.GetFloatv(GL_BLEND, &blend);
        gl.GetFloatv(GL_BLEND_SRC, &source);
        gl.GetFloatv(GL_BLEND_DST, &destination);
        gl.GetFloatv(GL_TEXTURE_BINDING_2D, &texture);
    }
    const bool onePass = OnePassState(gl);
    // A picture clipped by a user plane may not paint its core.
    const bool clipPlanes = ClipPlanesOn(gl);
    MarkDrawn(batch, onePass && !clipPlanes);
    // Through the program when fixed function would do what it does.
    GLfloat projection[16];
    const bool program = onePass && ProgramState(gl, clipPlanes) && VRK_PictureProgramReady(batch.xProgram);
    if (program) gl.GetFloatv(GL_PROJECTION_MATRIX, projection);
    // The passes of the pictures that may show, in the order drawn one by one.
    auto& passes = batch.axPasses;
    passes.clear();
    for (size_t i = 0; i < batch.axPictures.size(); ++i) {
        if (batch.abDrawn[i] == 0) continue;
        const VRKBillboardBatch::Picture& p = batch.axPictures[i];
        if (onePass && p.iCombined >= 0) {
            const VRKBillboardBatch::Combined& c = batch.axCombined[size_t(p.iCombined)];
            if (program && c.bInLayers != 0) {
                passes.push_back({int32_t(batch.axLayers[size_t(c.iLayers)].iName), 3, int32_t(i)});
                ++batch.iLayeredSent;
            } else {
                passes.push_back({int32_t(c.iName), 2, int32_t(i)});
            }
            ++batch.iCombinedSent;
        } else {
            passes.push_back({p.iMask, 1, int32_t(i)});
            passes.push_back({p.iImage, 0, int32_t(i)});
        }
    }
    // Groups: each pass joins the latest group of its kind and texture that
    // no later group holds a pass it must stay after.
    auto& groups = batch.axGroups;
    size_t used = 0;
    for (size_t i = 0; i < passes.size(); ++i) {
        const VRKBillboardBatch::Pass& p = passes[i];
        int target = -1;
        for (int g = int(used) - 1; g >= 0; --g) {
            if (groups[size_t(g)].iTexture == p.iTexture && groups[size_t(g)].iKind == p.iKind) {
                target = g;
                break;
            }
            if (MustStayAfterGroup(p, batch, groups[size_t(g)])) break;
        }
        if (target < 0) {
            if (used == groups.size()) groups.emplace_back();
            VRKBillboardBatch::Group& g = groups[used];
            g.iTexture = p.iTexture, g.iKind = p.iKind;
            SetEmpty(g.aiUnion);
            g.aiPasses.clear();
            target = int(used++);
        }
        VRKBillboardBatch::Group& g = groups[size_t(target)];
        g.aiPasses.push_back(int32_t(i));
        Grow(g.aiUnion, batch.axPictures[size_t(p.iPicture)].aiRect);
    }
    int32_t nextVertex = 0;
    bool bound = false;
    if (program) GatherForProgram(batch, used, projection);
    gl.Enable(GL_BLEND);
    int loaded = -1, blendKind = -1;
    bool open = false, layered = false;
    // Ends the draw gathered so far: the identity matrix makes GL send it,
    // and the next quad loads its own matrix again.
    auto endDraw = [&] {
        gl.End();
        open = false;
        loaded = -1;
        gl.LoadIdentity();
    };
    for (size_t n = 0; n < used; ++n) {
        const VRKBillboardBatch::Group& g = groups[n];
        const int blendOf = g.iKind == 3 ? 2 : g.iKind;  // a layer blends as the combined texture
        if (blendOf != blendKind) {
            if (blendOf == 1)
                gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
            else if (blendOf == 0)
                gl.BlendFunc(GL_ONE, GL_ONE);
            else
                gl.BlendFunc(GL_ONE, GL_SRC_ALPHA);
            blendKind = blendOf;
        }
        if (g.iKind == 3) {
            gl.BindTexture(GL_TEXTURE_2D_ARRAY, GLuint(g.iTexture));
            layered = true;
        } else {
            gl.BindTexture(GL_TEXTURE_2D, GLuint(g.iTexture < 0 ? 0 : g.iTexture));
        }
        if (program) {
            SendThroughProgram(batch, g, &nextVertex, &bound);
            continue;
        }
        for (int32_t i : g.aiPasses) {
            const VRKBillboardBatch::Pass& pass = passes[size_t(i)];
            const VRKBillboardBatch::Picture& p = batch.axPictures[size_t(pass.iPicture)];
            const bool alone = p.bAlone != 0 || clipPlanes;
            if (alone && open) endDraw();  // a draw of its own: what came before goes first
            if (loaded < 0 ||
                (p.iMatrix != loaded && batch.axMatrices[size_t(p.iMatrix)] != batch.axMatrices[size_t(loaded)])) {
                if (open) gl.End();
                open = false;
                gl.LoadMatrixf(batch.axMatrices[size_t(p.iMatrix)].data());
                ++batch.iRunsSent;
            }
            loaded = p.iMatrix;
            if (!open) gl.Begin(GL_QUADS);
            open = true;
            float colour[4];
            PassColour(pass, p, colour);
            EmitQuad(gl, p, colour);
            if (alone) endDraw();  // and nothing after it joins its draw
        }
        if (open) gl.End();
        open = false;
    }
    if (bound) VRK_EndPictureVertices(batch.xProgram);
    if (layered) gl.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
    batch.iGroupsSent += int64_t(used);
    ++batch.iFlushes;
    gl.LoadMatrixf(current);
    if (batch.bSentSinceSync) {
        gl.Color4f(batch.afLastColour[0], batch.afLastColour[1], batch.afLastColour[2], batch.afLastColour[3]);
        gl.TexCoord2f(batch.afLastTexCoord[0], batch.afLastTexCoord[1]);
    } else {
        gl.Color4f(colour[0], colour[1], colour[2], colour[3]);
        gl.TexCoord2f(texCoord[0], texCoord[1]);
    }
    if (batch.bPairsSinceSync) {
        gl.BlendFunc(GL_ONE, GL_ONE);
        gl.BindTexture(GL_TEXTURE_2D, GLuint(batch.iLastImage < 0 ? 0 : batch.iLastImage));
        gl.Disable(GL_BLEND);
    } else {
        gl.BlendFunc(GLenum(source), GLenum(destination));
        gl.BindTexture(GL_TEXTURE_2D, GLuint(texture));
        if (blend == 0) gl.Disable(GL_BLEND);
    }
    batch.axPictures.clear();
    ClearHeld(batch);
    batch.axMatrices.clear();
    SetEmpty(batch.aiUnion);
    batch.bPairsSinceSync = batch.bSentSinceSync = false;
}

// Puts GL's state as the held calls would have left it when nothing needs
// sending: the blend, texture, colour and texture point of the last pair.
void Settle(VRKBillboardBatch& batch) {
    if (!batch.bPairsSinceSync) return;
    const VRKGLApi& gl = VRKGL();
    gl.BlendFunc(GL_ONE, GL_ONE);
    gl.BindTexture(GL_TEXTURE_2D, GLuint(batch.iLastImage < 0 ? 0 : batch.iLastImage));
    gl.Disable(GL_BLEND);
    if (batch.bSentSinceSync) {
        gl.Color4f(batch.afLastColour[0], batch.afLastColour[1], batch.afLastColour[2], batch.afLastColour[3]);
        gl.TexCoord2f(batch.afLastTexCoord[0], batch.afLastTexCoord[1]);
    }
    batch.bPairsSinceSync = batch.bSentSinceSync = false;
}

VRKBillboardBatch* OpenBatch() {
    return t_traversal != nullptr && t_traversal->xBillboards.bOpen ? &t_traversal->xBillboards : nullptr;
}

// GL's model-view into mv: read again only when a matrix may have changed
// since the last read (a table that counts no changes is read each time).
void ReadModelView(VRKBillboardBatch& batch, GLfloat mv[16]) {
    const VRKGLApi& gl = VRKGL();
    if (gl.MatrixChanges == nullptr) {
        gl.GetFloatv(GL_MODELVIEW_MATRIX, mv);
        return;
    }
    const uint64_t now = gl.MatrixChanges();
    if (batch.pModelViewReadFrom != &gl || batch.iModelViewReadAt != now) {
        gl.GetFloatv(GL_MODELVIEW_MATRIX, batch.afModelViewRead);
        batch.pModelViewReadFrom = &gl;
        batch.iModelViewReadAt = now;
    }
    std::memcpy(mv, batch.afModelViewRead, sizeof batch.afModelViewRead);
}

// The current model-view (into mv) and its product with the projection,
// which the batch reads once until something is drawn directly; the product
// is made again only when the model-view changed: pictures placed under one
// matrix (the creatures of a tile) and a tile's floor and ceiling share it.
const Transform& BatchTransform(VRKBillboardBatch& batch, GLfloat mv[16]) {
    const VRKGLApi& gl = VRKGL();
    if (batch.bPlacing)
        std::memcpy(mv, batch.afPlaced, sizeof batch.afPlaced);
    else
        ReadModelView(batch, mv);
    if (!batch.bProjectionKnown) {
        gl.GetFloatv(GL_PROJECTION_MATRIX, batch.afProjection);
        batch.bProjectionKnown = true;
        batch.bLastProductKnown = false;
    }
    Transform& t = batch.xLastProduct;
    float* last = batch.afLastModelView;
    if (!batch.bLastProductKnown || std::memcmp(mv, last, 12 * sizeof(float)) != 0) {
        t = Combine(mv, batch.afProjection);
        std::memcpy(last, mv, 16 * sizeof(float));
        batch.bLastProductKnown = true;
        ++batch.iModelViewChanges;
    } else if (std::memcmp(mv + 12, last + 12, 4 * sizeof(float)) != 0) {
        // Only moved (a translation keeps the first three columns): the
        // product's other columns stay as they are.
        CombineColumn(mv, batch.afProjection, 3, t);
        std::memcpy(last + 12, mv + 12, 4 * sizeof(float));
        ++batch.iModelViewChanges;
    }
    return t;
}

// What a pair given to the batch leaves behind, seen or not.
void TakePair(VRKBillboardBatch& batch, int image) {
    ++batch.iPairs;
    batch.bPairsSinceSync = true;
    batch.iLastImage = image;
}

// The pixels the held pictures' rectangles cover (aiHeldPixels); no bits
// where the viewport keeps none.
Coverage HeldPixels(VRKBillboardBatch& batch) {
    const int width = int(batch.afViewport[2]);
    return {int(batch.afViewport[0]),
            int(batch.afViewport[1]),
            width,
            int(batch.afViewport[3]),
            (width + 63) / 64,
            batch.aiHeldPixels.empty() ? nullptr : batch.aiHeldPixels.data()};
}

// Whether a rectangle that is not empty meets any of the held ones: two
// rectangles of pixels meet when they share one, so the held pixels tell
// (the rectangles are scanned where the batch keeps no pixels).
bool MeetsAnyHeld(VRKBillboardBatch& batch, const int32_t r[4]) {
    const Coverage held = HeldPixels(batch);
    if (held.bits != nullptr) return held.Meets(r);
    for (const std::array<int32_t, 4>& h : batch.axHeldRects)
        if (h[0] <= r[1] && r[0] <= h[1] && h[2] <= r[3] && r[2] <= h[3]) return true;
    return false;
}

// A picture's rectangle (not empty) is held.
void HoldRect(VRKBillboardBatch& batch, const int32_t r[4]) {
    Coverage held = HeldPixels(batch);
    if (held.bits != nullptr)
        held.Mark(r);
    else
        batch.axHeldRects.push_back({r[0], r[1], r[2], r[3]});
}

// No rectangle is held.
void ClearHeld(VRKBillboardBatch& batch) {
    batch.axHeldRects.clear();
    Coverage held = HeldPixels(batch);
    if (held.bits != nullptr && !Empty(batch.aiUnion)) held.Clear(batch.aiUnion);  // every held pixel lies in it
}

// A picture whose rectangle is narrower or lower than this many pixels gets
// no core: a core that small can paint over only pictures as small, which
// cost GL less to draw than the core costs to find.
constexpr int kCoreSide = 16;

// The quad's corners are those of a flat box: across and up (BuildQuad).
void QuadEnds(const VRKBillboardQuad& q, float ends[3][2]) {
    for (int a = 0; a < 3; ++a) ends[a][0] = q.afVertex[0][a], ends[a][1] = q.afVertex[2][a];
}

// Holds a pair that may show, under model-view mv, with what its tests
// found (GL clips none of it when inside; the pixels it may cover); the
// transform of mv is asked for only where a core is looked for.
template <class TransformOf>
void HoldShown(VRKBillboardBatch& batch, const VRKBillboardQuad& q, int mask, int image, const float light[3],
               const GLfloat mv[16], bool inside, const int32_t rect[4], TransformOf transform) {
    // Made in place: the picture is kept whatever it holds.
    VRKBillboardBatch::Picture& picture = batch.axPictures.emplace_back();
    picture.iMatrix = HeldMatrix(batch, mv);
    for (int k = 0; k < 4; ++k) picture.aiRect[k] = rect[k];
    for (int k = 0; k < 4; ++k) {
        for (int a = 0; a < 3; ++a) picture.afVertex[k][a] = q.afVertex[k][a];
        picture.afTexCoord[k][0] = q.afTexCoord[k][0], picture.afTexCoord[k][1] = q.afTexCoord[k][1];
    }
    picture.iMask = mask;
    picture.iImage = image;
    picture.bAlone = inside ? 0 : 1;
    picture.afColour[0] = light[0], picture.afColour[1] = light[1], picture.afColour[2] = light[2];
    picture.iCombined = CombinedFor(batch, mask, image);
    SetEmpty(picture.aiCore);
    if (picture.iCombined >= 0 && rect[1] - rect[0] + 1 >= kCoreSide && rect[3] - rect[2] + 1 >= kCoreSide)
        CoreRect(q, batch.axCombined[size_t(picture.iCombined)], transform(), batch.afViewport, picture.aiCore);
    if (!Empty(picture.aiRect)) HoldRect(batch, picture.aiRect);
    Grow(batch.aiUnion, picture.aiRect);
    batch.bSentSinceSync = true;
    batch.afLastColour[0] = light[0], batch.afLastColour[1] = light[1], batch.afLastColour[2] = light[2];
    batch.afLastColour[3] = 0.5f;
    batch.afLastTexCoord[0] = q.afTexCoord[3][0], batch.afLastTexCoord[1] = q.afTexCoord[3][1];
}

// Holds a pair in the open batch.
void Hold(VRKBillboardBatch& batch, const VRKBillboardQuad& q, int mask, int image, const float light[3]) {
    TakePair(batch, image);
    GLfloat mv[16];
    const Transform& transform = BatchTransform(batch, mv);
    float ends[3][2];
    QuadEnds(q, ends);
    const PointTests tests = CornerTests<true, true>(ends, transform, batch.afViewport);
    if (!tests.MayShow()) return;
    int32_t rect[4];
    tests.Rect(batch.afViewport, rect);
    HoldShown(batch, q, mask, image, light, mv, tests.inside, rect, [&]() -> const Transform& { return transform; });
}

// One pass of the billboard: the pass's blend state and texture, then its
// quad unless it is known to draw nothing. The state calls are made either
// way, so GL is left as the full pass leaves it.
void DrawPass(const VRKBillboard& b, const VRKBillboardQuad& q, bool send) {
    const VRKGLApi& gl = VRKGL();
    const bool mask = b.iPass == 1;
    float alpha = 0.5f;
    if (mask) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
        alpha = 1.0f;
    } else {
        gl.BlendFunc(GL_ONE, GL_ONE);
    }
    gl.BindTexture(GL_TEXTURE_2D, GLuint(b.iTexture < 0 ? 0 : b.iTexture));
    if (send) {
        gl.Begin(GL_QUADS);
        gl.Color4f(b.fRed, b.fGreen, b.fBlue, alpha);
        for (int i = 0; i < 4; ++i) {
            gl.TexCoord2f(q.afTexCoord[i][0], q.afTexCoord[i][1]);
            gl.Vertex3f(q.afVertex[i][0], q.afVertex[i][1], q.afVertex[i][2]);
        }
        gl.End();
    }
    if (!mask) gl.Disable(GL_BLEND);
}

}  // namespace

namespace {

// What is found of the box's corners taken one by one: each projected
// (Project) and given to PointTests.
template <bool Inside, bool Screen>
PointTests OneByOne(const float ends[3][2], const Transform& t, const float viewport[4]) {
    float points[8][3];
    int n = 0;
    const int nx = ends[0][0] != ends[0][1] ? 2 : 1, ny = ends[1][0] != ends[1][1] ? 2 : 1,
              nz = ends[2][0] != ends[2][1] ? 2 : 1;
    for (int ez = 0; ez < nz; ++ez)
        for (int ey = 0; ey < ny; ++ey)
            for (int ex = 0; ex < nx; ++ex, ++n)
                points[n][0] = ends[0][ex], points[n][1] = ends[1][ey], points[n][2] = ends[2][ez];
    Projected p;
    Project(points, n, t, &p);
    PointTests tests;
    for (int i = 0; i < n; ++i) {
        tests.AddBeyond(PointOf(p, i));
        if constexpr (Inside) tests.AddInside(PointOf(p, i));
        if constexpr (Screen) tests.AddScreen(PointOf(p, i), viewport);
    }
    return tests;
}

bool SameTests(const PointTests& a, const PointTests& b) {
    if (a.MayShow() != b.MayShow() || a.inside != b.inside || a.front != b.front) return false;
    if (!a.front) return true;  // the hull is not used then
    return std::memcmp(&a.lo, &b.lo, sizeof a.lo) == 0 && std::memcmp(&a.hi, &b.hi, sizeof a.hi) == 0;
}

template <bool Inside, bool Screen>
bool LanesAgree(const float ends[3][2], const Transform& t, const float viewport[4]) {
    const PointTests reference = OneByOne<Inside, Screen>(ends, t, viewport);
    if (!SameTests(NarrowLaneTests<Inside, Screen>(ends, t, viewport), reference)) return false;
    return !WideLanesAvailable() || SameTests(WideLaneTests<Inside, Screen>(ends, t, viewport), reference);
}

}  // namespace

bool VRK_BillboardCornerTestsAgree(const float box[2][3], const float modelView[16], const float projection[16],
                                   const float viewport[4]) {
    const float ends[3][2] = {{box[0][0], box[1][0]}, {box[0][1], box[1][1]}, {box[0][2], box[1][2]}};
    const Transform t = Combine(modelView, projection);
    return LanesAgree<false, false>(ends, t, viewport) && LanesAgree<false, true>(ends, t, viewport) &&
           LanesAgree<true, true>(ends, t, viewport);
}

void VRK_BillboardReach(const VRKBillboard& b, float box[2][3]) {
    // BuildQuad's corners: one axis across (lateral -/+ half), the other
    // at the depth, either way round; heights from the bottom to the top.
    const float half = std::fabs(b.fWidthFactor1 * b.fWidthFactor2) / 2.0f;
    const float height = 2.0f * b.fHeightFactor1 * b.fHeightFactor2;
    const float across = std::max(std::fabs(b.fLateral * 8.0f) + half, std::fabs(b.fDepth));
    const float bottom = b.fBase * 8.0f + b.fLift * 8.0f, top = bottom + height;
    for (int a = 0; a < 2; ++a) box[0][a] = -across, box[1][a] = across;
    box[0][2] = std::min(bottom, top), box[1][2] = std::max(bottom, top);
}

void ResetBillboard(VRKBillboard* record) {
    if (record == nullptr) return;
    *record = VRKBillboard{};
    record->fRed = record->fGreen = record->fBlue = 1.0f;
    record->fWidthFactor1 = record->fHeightFactor1 = 1.0f;
    record->fWidthFactor2 = record->fHeightFactor2 = 1.0f;
}

bool DrawBillboard(VRKBillboard b) {
    VRK_BillboardsBeforeDraw(nullptr);
    const VRKBillboardQuad q = BuildQuad(b);
    DrawPass(b, q, !SkippingOn() || QuadMayShow(q));
    return true;
}

VRKBillboardQuad VRK_BillboardQuad(const VRKBillboard& record) { return BuildQuad(record); }

bool VRK_BillboardsHoldQuad(const VRKBillboardQuad& q, int mask, int image, const float light[3], bool* held) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr) return false;
    const size_t before = batch->axPictures.size();
    Hold(*batch, q, mask, image, light);
    if (held != nullptr) *held = batch->axPictures.size() != before;
    return true;
}

void VRK_BillboardQuadTests(const VRKBillboardQuad& quad, const float modelView[16], const float projection[16],
                            const float viewport[4], VRKQuadTests* out) {
    const Transform t = Combine(modelView, projection);
    float ends[3][2];
    QuadEnds(quad, ends);
    const PointTests tests = CornerTests<true, true>(ends, t, viewport);
    out->bMayShow = tests.MayShow();
    out->bInside = tests.inside;
    if (out->bMayShow) tests.Rect(viewport, out->aiRect);
}

bool VRK_BillboardsHoldTested(const VRKBillboardQuad& quad, int mask, int image, const float light[3],
                              const VRKQuadTests& tests) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr || !batch->bPlacing || !batch->bProjectionKnown) return false;
    TakePair(*batch, image);
    if (!tests.bMayShow) return true;
    // Held without the batch's transform: its last matrix held is compared
    // with, not taken for, the next.
    batch->iLastHeldAt = -1;
    const float* mv = batch->afPlaced;
    HoldShown(*batch, quad, mask, image, light, mv, tests.bInside, tests.aiRect,
              [&] { return Combine(mv, batch->afProjection); });
    batch->iLastHeldAt = -1;
    return true;
}

bool VRK_BillboardsFrame(float modelView[16], float projection[16], float viewport[4]) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr) return false;
    GLfloat mv[16];
    BatchTransform(*batch, mv);  // reads the projection where it is not known
    if (modelView != nullptr) std::memcpy(modelView, mv, sizeof mv);
    if (projection != nullptr) std::memcpy(projection, batch->afProjection, sizeof batch->afProjection);
    if (viewport != nullptr) std::memcpy(viewport, batch->afViewport, sizeof batch->afViewport);
    return true;
}

bool VRK_DrawBillboardPasses(VRKBillboard b, int mask, int image, const float light[3]) {
    const VRKBillboardQuad q = BuildQuad(b);
    bool held = false;
    if (VRK_BillboardsHoldQuad(q, mask, image, light, &held)) return held;
    const bool send = !SkippingOn() || QuadMayShow(q);
    b.iPass = 1;
    b.iTexture = mask;
    b.fRed = b.fGreen = b.fBlue = 1.0f;
    DrawPass(b, q, send);
    b.iPass = 0;
    b.iTexture = image;
    b.fRed = light[0], b.fGreen = light[1], b.fBlue = light[2];
    DrawPass(b, q, send);
    return send;
}

void VRK_OpenBillboardBatch(VRKEngine& engine) {
    VRKVisibility& tables = VRK_Visibility(engine);
    VRKBillboardBatch& batch = tables.xBillboards;
    batch.pOuter = t_traversal;
    t_traversal = &tables;
    const VRKGLApi& gl = VRKGL();
    if (tables.bGroupBillboards == 0 || tables.bSkipUnseenBillboards == 0 || gl.GetFloatv == nullptr ||
        gl.LoadMatrixf == nullptr)
        return;
    gl.GetFloatv(GL_VIEWPORT, batch.afViewport);
    batch.bProjectionKnown = false;
    batch.pModelViewReadFrom = nullptr;  // read anew in each frame
    batch.pUploads = &VRK_Render().TextureUploads;
    batch.axPictures.clear();
    // A viewport of a sane size gets its held pixels; any other goes without.
    const float width = batch.afViewport[2], height = batch.afViewport[3];
    const bool pixels = width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
    batch.aiHeldPixels.assign(pixels ? size_t((int(width) + 63) / 64) * size_t(int(height)) : 0, 0);
    batch.axHeldRects.clear();
    batch.axMatrices.clear();
    SetEmpty(batch.aiUnion);
    batch.bPairsSinceSync = batch.bSentSinceSync = false;
    batch.axFaces.clear();
    batch.bHoldFaces = false;
    batch.iFaceState = 0;
    batch.bPlacing = false;
    batch.bOpen = true;
}

void VRK_CloseBillboardBatch(VRKEngine& engine) {
    VRKBillboardBatch& batch = VRK_Visibility(engine).xBillboards;
    if (batch.bOpen) {
        if (!batch.axPictures.empty()) {
            Flush(batch);
        } else {
            SendFaces(batch);
            Settle(batch);
        }
        batch.bHoldFaces = false;
        batch.bOpen = false;
        batch.pUploads = nullptr;
    }
    t_traversal = static_cast<VRKVisibility*>(batch.pOuter);
    batch.pOuter = nullptr;
}

namespace {

// The tests of the corners of a box (four for a flat one) projected under
// the batch's matrices: whether they lie beyond one plane, and when screen
// is set, where they land and (when inside is set too) whether they lie
// inside the view volume.
PointTests BoxTests(VRKBillboardBatch& batch, const float (*box)[3], bool screen, bool inside = false) {
    const float ends[3][2] = {{box[0][0], box[1][0]}, {box[0][1], box[1][1]}, {box[0][2], box[1][2]}};
    GLfloat mv[16];
    const Transform& t = BatchTransform(batch, mv);
    if (!screen) return CornerTests<false, false>(ends, t, batch.afViewport);
    return inside ? CornerTests<true, true>(ends, t, batch.afViewport)
                  : CornerTests<false, true>(ends, t, batch.afViewport);
}

// Whether the four points are the corners of the box, flat in z, each once.
bool CornersOfFlatBox(const float (*points)[3], const float box[2][3]) {
    if (box[0][2] != box[1][2] || box[0][0] == box[1][0] || box[0][1] == box[1][1]) return false;
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        const int x = points[i][0] == box[0][0] ? 0 : points[i][0] == box[1][0] ? 1 : -1;
        const int y = points[i][1] == box[0][1] ? 0 : points[i][1] == box[1][1] ? 1 : -1;
        if (x < 0 || y < 0 || points[i][2] != box[0][2]) return false;
        seen |= 1 << (2 * y + x);
    }
    return seen == 15;
}

// Before a draw (face: the faces that may be held), sends what it must.
void BeforeDrawing(const float (*box)[3], bool face) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr) return;
    // What is drawn directly may set another projection or state.
    if (box == nullptr) batch->bProjectionKnown = false, batch->iFaceState = 0;
    batch->bHoldFaces = face;
    batch->iFaceBoxAt = -1;
    if (!face) SendFaces(*batch);
    if (batch->axPictures.empty()) {
        Settle(*batch);
        return;
    }
    bool send = box == nullptr;
    if (!send) {
        // A flat box is the face that follows as a rule (a plain floor or
        // ceiling): its tests are kept for it.
        const bool flat = face && box[0][2] == box[1][2];
        const PointTests tests = BoxTests(*batch, box, true, flat);
        if (flat) {
            std::memcpy(batch->afFaceBox, box, sizeof batch->afFaceBox);
            batch->iFaceBoxAt = batch->iModelViewChanges;
            batch->bFaceBoxShows = tests.MayShow(), batch->bFaceBoxInside = tests.inside;
        }
        if (tests.MayShow()) {
            int32_t rect[4];
            tests.Rect(batch->afViewport, rect);
            send = Meet(rect, batch->aiUnion) && MeetsAnyHeld(*batch, rect);
        }
    }
    if (send)
        Flush(*batch);
    else
        Settle(*batch);
}

}  // namespace

void VRK_BillboardsBeforeDraw(const float (*box)[3]) { BeforeDrawing(box, false); }

bool VRK_BillboardsBoxUnseen(const float (*box)[3]) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr) return false;
    return !BoxTests(*batch, box, false).MayShow();
}

bool VRK_BillboardBoxUnseenUnder(const float (*box)[3], const float modelView[16], const float projection[16],
                                 const float viewport[4]) {
    const float ends[3][2] = {{box[0][0], box[1][0]}, {box[0][1], box[1][1]}, {box[0][2], box[1][2]}};
    return !CornerTests<false, false>(ends, Combine(modelView, projection), viewport).MayShow();
}

void VRK_BillboardsSkipped(int pairs, int lastImage) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr || pairs <= 0) return;
    TakePair(*batch, lastImage);
    batch->iPairs += pairs - 1;
    batch->iPairsSkipped += pairs;
}

void VRK_BillboardsBeforeFace(const float (*box)[3]) { BeforeDrawing(box, true); }

bool VRK_BillboardsPlacesBegin() {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr) return false;
    ReadModelView(*batch, batch->afPlaceBase);
    std::memcpy(batch->afPlaced, batch->afPlaceBase, sizeof batch->afPlaced);
    batch->bPlacing = true;
    return true;
}

void VRK_BillboardsPlaceAt(float x, float y, float z) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch != nullptr && batch->bPlacing) VRK_GLMatrixTranslate(batch->afPlaceBase, x, y, z, batch->afPlaced);
}

void VRK_BillboardsPlacesEnd() {
    if (VRKBillboardBatch* batch = OpenBatch()) batch->bPlacing = false;
}

bool VRK_HoldFace(int texture, const float vertex[4][3], const float texCoord[4][2], const float colour[4][3]) {
    VRKBillboardBatch* batch = OpenBatch();
    if (batch == nullptr) return false;
    const VRKGLApi& gl = VRKGL();
    const VRKBillboardBatch::FaceLayer* layer = nullptr;
    if (batch->bHoldFaces && FaceStateOn(*batch) && !Enabled(gl, GL_BLEND)) layer = FaceLayerFor(*batch, &texture);
    if (layer == nullptr) {
        SendFaces(*batch);
        return false;
    }
    GLfloat mv[16];
    const Transform& transform = BatchTransform(*batch, mv);
    // The tests of the box before, when the face is that box under the same
    // product; else of its own corners.
    bool shows = batch->bFaceBoxShows, inside = batch->bFaceBoxInside;
    if (batch->iFaceBoxAt != batch->iModelViewChanges || !CornersOfFlatBox(vertex, batch->afFaceBox)) {
        Projected p;
        Project(vertex, 4, transform, &p);
        shows = MayShow(p, 4);
        inside = Inside(p, 4);
    }
    batch->iFaceBoxAt = -1;
    gl.Color4f(colour[3][0], colour[3][1], colour[3][2], 1.0f);
    gl.TexCoord2f(texCoord[3][0], texCoord[3][1]);
    VRKBillboardBatch::Face f;
    f.iLayers = layer->iLayers, f.iLayer = layer->iLayer;
    f.iTexture = texture;
    f.iMatrix = HeldMatrix(*batch, mv);
    f.iPairsBefore = batch->iPairs;
    std::memcpy(f.afVertex, vertex, sizeof f.afVertex);
    std::memcpy(f.afTexCoord, texCoord, sizeof f.afTexCoord);
    std::memcpy(f.afColour, colour, sizeof f.afColour);
    f.bHidden = shows ? 0 : 1;
    f.bAlone = f.bHidden != 0 || !inside ? 1 : 0;
    batch->axFaces.push_back(f);
    return true;
}
