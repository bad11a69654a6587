#ifndef ROVODIZ_GEOMETRY_H
#define ROVODIZ_GEOMETRY_H

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"

#include <cstdint>

// Free functions on points and rectangles. Angles are in degrees, and a
// positive angle turns clockwise on the screen: x' = x cos - y sin,
// y' = x sin + y cos with y pointing down. Arithmetic is in single
// precision; pi is taken as a double and each result stored as a float.

float degToRad(float degrees);
float radToDeg(float radians);
// Into [0, 360). A non-finite angle has no direction and gives 0.
float normalizeAngle(float degrees);
// From a toward b the short way round, by t; the result is not normalised
// (350 to 10 by 0.5 gives 360). A non-finite difference gives a.
float lerpAngle(float a, float b, float t);
// Angle 0 returns v untouched, so an unrotated sprite keeps exact positions.
Point rotateVector(const Point& v, float degrees);
// v mirrored on the line whose normal is n (any length; a zero n gives v).
Point reflectVector(const Point& v, const Point& n);
// In (-180, 180].
float vectorAngle(const Point& v);

// The line through p0 and p1 meets the circle at p0 + t (p1 - p0) for t1 <= t2.
// False when it misses, and for a zero-length segment, which has no line.
bool intersectLineCircle(const Point& p0, const Point& p1, const Point& centre, float radius, float& t1,
                         float& t2);
// A circle of radius rA moving from p0 to p1 first touches the one of radius
// rB around centre at t1 in [0, 1].
bool sweptCircleHitsCircle(const Point& p0, const Point& p1, float rA, const Point& centre, float rB, float& t1);

// Cohen-Sutherland codes: 1 left of, 2 right of, 4 above, 8 below the
// rectangle; points on an edge are inside.
int32_t clipOutcode(const Rect& rect, const Point& p);
// Clips the segment to the rectangle in place; false when none of it is inside.
bool clipSegment(Point& p0, Point& p1, const Rect& rect);

// The index-th cell of a square spiral around (0, 0): ring 1 holds indices 1
// to 8 starting at (0, -1) and going anticlockwise on the screen, ring b
// starts at (2b - 1)^2. A negative index fails an assertion.
Point spiralOffset(int32_t nIdx, int32_t* ring = nullptr);

// The half extents of the bounding box of a box with half extents h turned
// by degrees.
Point rotatedHalfExtents(const Point& h, float degrees);
// The axis-aligned bounds of the rectangle topLeft-bottomRight turned about
// the origin. An inverted rectangle fails an assertion.
void rotatedBounds(const Point& topLeft, const Point& bottomRight, float degrees, Point& outTopLeft,
                   Point& outBottomRight);
// Exact overlap test of two rectangles given by centre, full size and angle;
// rectangles that just touch intersect.
bool rotatedRectsIntersect(const Point& centreA, const Point& sizeA, float degreesA, const Point& centreB,
                           const Point& sizeB, float degreesB);

// Vertex lists are open: the last vertex is not repeated.
// Clockwise on the screen. Fewer than three vertices fail an assertion; a
// list whose vertices all lie on one line throws FatalErrorException.
bool isPolygonClockwise(const TVK::List<Point>& lPoints);
// All turns, the first and last vertex included, bend the same way;
// collinear vertices agree with either way.
bool isPolygonConvex(const TVK::List<Point>& lPoints);
// Even-odd rule; true for an empty list.
bool isPointOutsidePolygon(const TVK::List<Point>& lPoints, const Point& p);

#endif
