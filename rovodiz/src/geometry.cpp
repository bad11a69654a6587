#include "geometry.h"

#include "tvk2/error.h"

#include <cmath>
#include <vector>

namespace {

const double PI = 3.141592653589793;

// Beyond this many turns the angle functions take a remainder in one step
// instead of looping: at about 1e10 degrees a - 360 rounds back to a and the
// loop would never end. Below it they keep the loop's exact results.
const float ANGLE_LOOP_LIMIT = 360.0f * 1024.0f;

// The cross product a x b: positive when b turns clockwise from a on the screen.
float cross(const Point& a, const Point& b)
{
    TVK_TRACE();
    return b.dot(Point(-a.y, a.x));
}

// The vertices for random access: indexing the list backwards walks it from
// the head each time.
std::vector<Point> toVector(const TVK::List<Point>& lPoints)
{
    TVK_TRACE();
    std::vector<Point> v;
    v.reserve(static_cast<size_t>(lPoints.size()));
    for (const TVK::List<Point>::Node* node = lPoints.getHead(); node; node = node->next)
        v.push_back(node->value);
    return v;
}

// The turn at vertex i of the closed outline, i - 1 and i + 1 wrapping.
float turnAt(const std::vector<Point>& v, size_t i)
{
    TVK_TRACE();
    const size_t n = v.size();
    return cross(v[i] - v[(i + n - 1) % n], v[(i + 1) % n] - v[i]);
}

// Whether the box with half extents h, turned by degrees about the origin,
// meets the box with half extents hOther at offset d turned by degreesOther:
// the separating-axis test on this box's two axes.
bool overlapsInFrameOf(const Point& d, const Point& h, float degrees, float degreesOther, const Point& hOther)
{
    TVK_TRACE();
    const Point p = rotateVector(d, -degrees);
    const Point e = rotatedHalfExtents(hOther, degreesOther - degrees);
    return p.x - e.x <= h.x && p.y - e.y <= h.y && p.x + e.x >= -h.x && p.y + e.y >= -h.y;
}

} // namespace

float degToRad(float degrees)
{
    TVK_TRACE();
    return static_cast<float>(degrees * PI / 180.0);
}

float radToDeg(float radians)
{
    TVK_TRACE();
    return static_cast<float>(radians * 180.0 / PI);
}

float normalizeAngle(float degrees)
{
    TVK_TRACE();
    if (!std::isfinite(degrees))
        return 0.0f;
    float a = degrees;
    if (a >= ANGLE_LOOP_LIMIT || a <= -ANGLE_LOOP_LIMIT)
        a = fmodf(a, 360.0f);
    while (a >= 360.0f)
        a -= 360.0f;
    while (a < 0.0f)
        a += 360.0f;
    // A tiny negative angle plus 360 rounds to 360 itself.
    return a >= 360.0f ? 0.0f : a;
}

float lerpAngle(float a, float b, float t)
{
    TVK_TRACE();
    float e = b - a;
    if (!std::isfinite(e))
        return a;
    if (e >= ANGLE_LOOP_LIMIT || e <= -ANGLE_LOOP_LIMIT)
        e = fmodf(e, 360.0f);
    while (e > 180.0f)
        e -= 360.0f;
    while (e < -180.0f)
        e += 360.0f;
    return a + t * e;
}

Point rotateVector(const Point& v, float degrees)
{
    TVK_TRACE();
    if (degrees == 0.0f)
        return v;
    const float r = degToRad(degrees);
    const float c = cosf(r);
    const float s = sinf(r);
    return Point(v.x * c - v.y * s, v.x * s + v.y * c);
}

Point reflectVector(const Point& v, const Point& n)
{
    TVK_TRACE();
    Point m = n;
    m.normalize();
    return v - m * (2.0f * v.dot(m));
}

float vectorAngle(const Point& v)
{
    TVK_TRACE();
    return radToDeg(atan2f(v.y, v.x));
}

bool intersectLineCircle(const Point& p0, const Point& p1, const Point& centre, float radius, float& t1, float& t2)
{
    TVK_TRACE();
    const Point d = p1 - p0;
    const Point f = p0 - centre;
    const float qa = d.dot(d);
    // Dividing by a zero qa would hand NaNs to callers that compare t1 with 0
    // and 1, and every such comparison is false.
    if (qa == 0.0f)
        return false;
    const float qb = 2.0f * f.dot(d);
    const float qc = f.dot(f) - radius * radius;
    const float disc = qb * qb - 4.0f * qa * qc;
    if (disc < 0.0f)
        return false;
    const float s = sqrtf(disc);
    t1 = (-qb - s) / (2.0f * qa);
    t2 = (-qb + s) / (2.0f * qa);
    return true;
}

bool sweptCircleHitsCircle(const Point& p0, const Point& p1, float rA, const Point& centre, float rB, float& t1)
{
    TVK_TRACE();
    float t2 = 0.0f;
    return intersectLineCircle(p0, p1, centre, rA + rB, t1, t2) && t1 >= 0.0f && t1 <= 1.0f;
}

int32_t clipOutcode(const Rect& rect, const Point& p)
{
    TVK_TRACE();
    int32_t code = 0;
    if (p.x < static_cast<float>(rect.left))
        code |= 1;
    if (p.x > static_cast<float>(rect.right))
        code |= 2;
    if (p.y < static_cast<float>(rect.top))
        code |= 4;
    if (p.y > static_cast<float>(rect.bottom))
        code |= 8;
    return code;
}

bool clipSegment(Point& p0, Point& p1, const Rect& rect)
{
    TVK_TRACE();
    int32_t c0 = clipOutcode(rect, p0);
    int32_t c1 = clipOutcode(rect, p1);
    while (c0 + c1 != 0) {
        if (c0 & c1)
            return false;
        const int32_t o = c0 ? c0 : c1;
        float x = 0.0f;
        float y = 0.0f;
        if (o & 8) {
            y = static_cast<float>(rect.bottom);
            x = p0.x + (p1.x - p0.x) * (y - p0.y) / (p1.y - p0.y);
        } else if (o & 4) {
            y = static_cast<float>(rect.top);
            x = p0.x + (p1.x - p0.x) * (y - p0.y) / (p1.y - p0.y);
        } else if (o & 1) {
            x = static_cast<float>(rect.left);
            y = p0.y + (p1.y - p0.y) * (x - p0.x) / (p1.x - p0.x);
        } else {
            x = static_cast<float>(rect.right);
            y = p0.y + (p1.y - p0.y) * (x - p0.x) / (p1.x - p0.x);
        }
        if (o == c0) {
            p0 = Point(x, y);
            c0 = clipOutcode(rect, p0);
        } else {
            p1 = Point(x, y);
            c1 = clipOutcode(rect, p1);
        }
    }
    return true;
}

Point spiralOffset(int32_t nIdx, int32_t* ring)
{
    TVK_TRACE();
    TVK_ASSERT(nIdx >= 0);
    if (nIdx == 0) {
        if (ring)
            *ring = 0;
        return Point(0.0f, 0.0f);
    }
    // The integer square root, corrected for the rounding of the double one.
    int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(nIdx)));
    while (root * root > nIdx)
        --root;
    while ((root + 1) * (root + 1) <= nIdx)
        ++root;
    const int32_t b = static_cast<int32_t>((root + 1) / 2);
    const int32_t m = nIdx - (2 * b - 1) * (2 * b - 1);
    int32_t x;
    int32_t y;
    if (m < 2 * b) {
        x = b - m - 1;
        y = -b;
    } else if (m < 4 * b) {
        x = -b;
        y = m - 3 * b + 1;
    } else if (m < 6 * b) {
        x = m - 5 * b + 1;
        y = b;
    } else {
        x = b;
        y = 7 * b - m - 1;
    }
    if (ring)
        *ring = b;
    return Point(static_cast<float>(x), static_cast<float>(y));
}

Point rotatedHalfExtents(const Point& h, float degrees)
{
    TVK_TRACE();
    const float a = normalizeAngle(degrees);
    const float r = degToRad(a);
    const float c = cosf(r);
    const float s = sinf(r);
    // Per quadrant from the signed values: w|c| + h|s|, w|s| + h|c|.
    if (a < 90.0f)
        return Point(h.x * c + h.y * s, h.x * s + h.y * c);
    if (a < 180.0f)
        return Point(-h.x * c + h.y * s, h.x * s - h.y * c);
    if (a < 270.0f)
        return Point(-h.x * c - h.y * s, -h.x * s - h.y * c);
    return Point(h.x * c - h.y * s, -h.x * s + h.y * c);
}

void rotatedBounds(const Point& topLeft, const Point& bottomRight, float degrees, Point& outTopLeft,
                   Point& outBottomRight)
{
    TVK_TRACE();
    const float a = normalizeAngle(degrees);
    const float r = degToRad(a);
    const float c = cosf(r);
    const float s = sinf(r);
    const float x0 = topLeft.x;
    const float y0 = topLeft.y;
    const float x1 = bottomRight.x;
    const float y1 = bottomRight.y;
    // x' = x c - y s and y' = x s + y c; each edge takes the corner that is
    // extreme for the signs of c and s in this quadrant.
    float fLeft;
    float fTop;
    float fRight;
    float fBottom;
    if (a < 90.0f) {
        fLeft = x0 * c - y1 * s;
        fRight = x1 * c - y0 * s;
        fTop = x0 * s + y0 * c;
        fBottom = x1 * s + y1 * c;
    } else if (a < 180.0f) {
        fLeft = x1 * c - y1 * s;
        fRight = x0 * c - y0 * s;
        fTop = x0 * s + y1 * c;
        fBottom = x1 * s + y0 * c;
    } else if (a < 270.0f) {
        fLeft = x1 * c - y0 * s;
        fRight = x0 * c - y1 * s;
        fTop = x1 * s + y1 * c;
        fBottom = x0 * s + y0 * c;
    } else {
        fLeft = x0 * c - y0 * s;
        fRight = x1 * c - y1 * s;
        fTop = x1 * s + y0 * c;
        fBottom = x0 * s + y1 * c;
    }
    TVK_ASSERT(fBottom >= fTop);
    TVK_ASSERT(fRight >= fLeft);
    outTopLeft = Point(fLeft, fTop);
    outBottomRight = Point(fRight, fBottom);
}

bool rotatedRectsIntersect(const Point& centreA, const Point& sizeA, float degreesA, const Point& centreB,
                           const Point& sizeB, float degreesB)
{
    TVK_TRACE();
    const Point hA = sizeA * 0.5f;
    const Point hB = sizeB * 0.5f;
    const float rA = hA.x > hA.y ? hA.x : hA.y;
    const float rB = hB.x > hB.y ? hB.x : hB.y;
    // Circles round the boxes (radius: the larger half extent times sqrt 2)
    // that are apart rule out an overlap cheaply.
    const float reach = (rA + rB) * 1.4142135f;
    if ((centreA - centreB).lengthSquared() > reach * reach)
        return false;
    return overlapsInFrameOf(centreB - centreA, hA, degreesA, degreesB, hB) &&
           overlapsInFrameOf(centreA - centreB, hB, degreesB, degreesA, hA);
}

bool isPolygonClockwise(const TVK::List<Point>& lPoints)
{
    TVK_TRACE();
    TVK_ASSERT(lPoints.size() > 2);
    const std::vector<Point> v = toVector(lPoints);
    // The sign of the area decides. The first turn alone, which would be
    // cheaper, misreads a concave outline that starts at a reflex vertex.
    double area = 0.0;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        const Point a = v[i] - v[0];
        const Point b = v[i + 1] - v[0];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    if (area != 0.0)
        return area > 0.0;
    // No area (a figure of eight, say): the first turn that bends decides.
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        const float k = turnAt(v, i);
        if (k != 0.0f)
            return k > 0.0f;
    }
    TVK_THROW(TVK::FatalErrorException, "Degenerate polygon passed to isPolygonClockwise()");
}

bool isPolygonConvex(const TVK::List<Point>& lPoints)
{
    TVK_TRACE();
    const std::vector<Point> v = toVector(lPoints);
    if (v.size() < 3)
        return true;
    // Every turn of the closed outline, the first and last vertex included,
    // against every other, so that neither an end vertex nor a straight
    // vertex between two opposite turns hides a reflex corner.
    bool clockwise = false;
    bool anticlockwise = false;
    for (size_t i = 0; i < v.size(); ++i) {
        const float k = turnAt(v, i);
        if (k > 0.0f)
            clockwise = true;
        else if (k < 0.0f)
            anticlockwise = true;
    }
    return !(clockwise && anticlockwise);
}

bool isPointOutsidePolygon(const TVK::List<Point>& lPoints, const Point& p)
{
    TVK_TRACE();
    const std::vector<Point> v = toVector(lPoints);
    const size_t n = v.size();
    bool outside = true;
    for (size_t i = 0; i < n; ++i) {
        const Point& vi = v[i];
        const Point& vj = v[(i + 1) % n];
        // Half-open spans count a vertex on the ray once; a level edge never.
        const bool spans = (vi.y <= p.y && p.y < vj.y) || (vj.y <= p.y && p.y < vi.y);
        if (spans && vi.x + (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) > p.x)
            outside = !outside;
    }
    return outside;
}
