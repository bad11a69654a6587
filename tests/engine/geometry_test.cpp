/*
 * Checks the free geometry functions against tables of inputs and expected results: angles,
 * vectors, line and circle intersection, rectangle clipping, the spiral of grid offsets, turned
 * rectangles and polygon tests. Screen coordinates are used throughout, with y growing downwards,
 * so a positive angle turns clockwise on screen. Exact comparisons are made where a result must be
 * exact, and nearFloat or nearPoint elsewhere. A failed precondition surfaces as
 * AssertFailException carrying the checked expression, or as FatalErrorException carrying a
 * message.
 */
#include "geometry.h"

#include "approx.h"

#include "tvk2/error.h"
#include "tvk2/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using TVK::List;

namespace {

// Used both as a test input and as the starting value of the min and max scans over turned
// corners.
const float INF = std::numeric_limits<float>::infinity();

} // namespace

TEST(Angles, ConversionsAndNormalisation)
{
    EXPECT_FLOAT_EQ(degToRad(180.0f), 3.14159265f);
    EXPECT_FLOAT_EQ(radToDeg(3.14159265f), 180.0f);

    // Every result lies in [0, 360): -30 + 360 = 330, and 725.25 - 720 = 5.25. Float holds 1e10
    // exactly, and 10000000000 mod 360 = 280, so 1e10 gives 280 and -1e10 gives 360 - 280 = 80.
    const struct {
        float in, out;
    } cases[] = {
        {-30.0f, 330.0f}, {720.0f, 0.0f}, {360.0f, 0.0f}, {359.5f, 359.5f}, {-720.0f, 0.0f},
        {725.25f, 5.25f}, {0.0f, 0.0f},
        {-1e-6f, 0.0f},                       // -1e-6 + 360 rounds to 360 itself
        {360.0f * 1000.0f + 10.0f, 10.0f},    // still taken by steps
        {360.0f * 2000.0f + 10.0f, 10.0f},    // taken by remainder
        // Beyond about 1e10, a - 360 == a: the steps stalled for ever.
        {1e10f, 280.0f}, {-1e10f, 80.0f},
        // Steps never end on infinities; no angle has no direction.
        {INF, 0.0f}, {-INF, 0.0f}, {NAN, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeAngle(c.in), c.out) << c.in;
}

TEST(Angles, LerpTakesTheShortWayWithoutNormalising)
{
    // lerpAngle moves from a by t times the signed shortest difference to b and does not normalise
    // the result. For 10 to 350 the difference is -20, so half way is 0; 350 to 10 gives +20 and
    // therefore 360. Differences of +180 and -180 are kept as they are. Targets several turns away
    // are reduced first, so 750 counts as 30; 1e10 counts as 280, which is -80 the short way.
    const struct {
        float a, b, t, out;
    } cases[] = {
        {10.0f, 350.0f, 0.5f, 0.0f},
        {350.0f, 10.0f, 0.5f, 360.0f},
        {0.0f, 90.0f, 0.5f, 45.0f},
        {0.0f, 180.0f, 0.5f, 90.0f},      // exactly half a turn goes forward
        {0.0f, -180.0f, 0.5f, -90.0f},
        {0.0f, 720.0f + 30.0f, 1.0f, 30.0f},
        {0.0f, 1e10f, 1.0f, -80.0f},      // 1e10 = 280 (mod 360); stalled before
        // No way round to an infinite or NaN target: stay put instead of looping.
        {40.0f, INF, 0.5f, 40.0f},
        {40.0f, -INF, 0.5f, 40.0f},
        {40.0f, NAN, 0.5f, 40.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lerpAngle(c.a, c.b, c.t), c.out) << c.a << " -> " << c.b << " by " << c.t;
}

TEST(Vectors, RotateReflectAndAngle)
{
    // A turn by 90 maps (x, y) to (-y, x). 450 degrees acts as 90, so (3, 4) goes to (-4, 3).
    const struct {
        Point v;
        float degrees;
        Point out;
    } rotations[] = {
        {{1.0f, 0.0f}, 90.0f, {0.0f, 1.0f}},     // clockwise on the screen: right turns down
        {{0.0f, 1.0f}, 90.0f, {-1.0f, 0.0f}},
        {{1.0f, 0.0f}, -90.0f, {0.0f, -1.0f}},
        {{2.0f, 1.0f}, 180.0f, {-2.0f, -1.0f}},
        {{1.0f, 0.0f}, 45.0f, {0.70710678f, 0.70710678f}},
        {{3.0f, 4.0f}, 450.0f, {-4.0f, 3.0f}},
    };
    for (const auto& c : rotations)
        EXPECT_PRED2(nearPoint, rotateVector(c.v, c.degrees), c.out) << c.v << " by " << c.degrees;
    // Angle 0 is exact, not merely close.
    EXPECT_EQ(rotateVector(Point(0.1f, 1e7f), 0.0f), Point(0.1f, 1e7f));

    // The vector is mirrored against a normal of any length. Against (0, 5), (1, -1) flips its y
    // to give (1, 1). Against (-1, 1), (2, 0) has a component of -√2 along the unit normal, and
    // (2, 0) + 2·(-1, 1) = (0, 2). A zero normal leaves the vector unchanged.
    EXPECT_PRED2(nearPoint, reflectVector(Point(1.0f, -1.0f), Point(0.0f, 5.0f)), Point(1.0f, 1.0f));
    EXPECT_PRED2(nearPoint, reflectVector(Point(2.0f, 0.0f), Point(-1.0f, 1.0f)), Point(0.0f, 2.0f));
    EXPECT_EQ(reflectVector(Point(3.0f, 4.0f), Point()), Point(3.0f, 4.0f));

    const struct {
        Point v;
        float degrees;
    } angles[] = {
        {{1.0f, 0.0f}, 0.0f}, {{1.0f, 1.0f}, 45.0f}, {{0.0f, -1.0f}, -90.0f}, {{-1.0f, 0.0f}, 180.0f},
    };
    // The angle is measured from +x, clockwise on screen, so up, (0, -1), gives -90 and left gives
    // 180.
    for (const auto& c : angles)
        EXPECT_PRED2(nearFloat, vectorAngle(c.v), c.degrees) << c.v;
}

TEST(Circles, LineIntersectionGivesEntryAndExitParameters)
{
    // Parameters run along p0 + t(p1 - p0) and are not limited to [0, 1]. From -5 to 5, the unit
    // circle is met at x = -1 (t 0.4) and at x = 1 (t 0.6). The segment from -5 to -3 has length
    // 2, so the circle lies at t 2 and t 3. A tangent gives t1 = t2.
    const struct {
        const char* what;
        Point p0, p1, centre;
        float radius;
        bool hit;
        float t1, t2;
    } cases[] = {
        {"through the centre", {-5.0f, 0.0f}, {5.0f, 0.0f}, {0.0f, 0.0f}, 1.0f, true, 0.4f, 0.6f},
        {"the line beyond the segment", {-5.0f, 0.0f}, {-3.0f, 0.0f}, {0.0f, 0.0f}, 1.0f, true, 2.0f, 3.0f},
        {"tangent", {-5.0f, 1.0f}, {5.0f, 1.0f}, {0.0f, 0.0f}, 1.0f, true, 0.5f, 0.5f},
        {"miss", {-5.0f, 2.0f}, {5.0f, 2.0f}, {0.0f, 0.0f}, 1.0f, false, 0.0f, 0.0f},
        // No line: the quadratic's 0 / 0 gave NaN parameters.
        {"zero-length segment", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, 1.0f, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        float t1 = 0.0f;
        float t2 = 0.0f;
        ASSERT_EQ(intersectLineCircle(c.p0, c.p1, c.centre, c.radius, t1, t2), c.hit) << c.what;
        if (c.hit) {
            EXPECT_PRED2(nearFloat, t1, c.t1) << c.what;
            EXPECT_PRED2(nearFloat, t2, c.t2) << c.what;
        }
    }
}

TEST(Circles, SweptCircleHitsOnlyWithinTheMove)
{
    // Contact needs the centres within 1 + 1 = 2, and a hit counts only with t1 in the move's
    // range from 0 to 1. The first row touches at x = -2, which is t 0.3. For centre (3, 1.6), dx²
    // = 4 - 2.56 = 1.44, so x = 3 - 1.2 = 1.8 = -5 + 10t, and t = 0.68.
    const struct {
        Point p0, p1, centre;
        bool hit;
        float t1;
    } cases[] = {
        {{-5.0f, 0.0f}, {5.0f, 0.0f}, {0.0f, 0.0f}, true, 0.3f},
        {{-5.0f, 0.0f}, {5.0f, 0.0f}, {3.0f, 1.6f}, true, 0.68f},  // off the path, within 1 + 1
        {{-5.0f, 0.0f}, {-3.0f, 0.0f}, {0.0f, 0.0f}, false, 0.0f},  // would touch at t 1.5
        {{-5.0f, 0.0f}, {5.0f, 0.0f}, {-9.0f, 0.0f}, false, 0.0f},  // behind the start
        {{-5.0f, 0.0f}, {5.0f, 0.0f}, {0.0f, 2.5f}, false, 0.0f},
    };
    for (const auto& c : cases) {
        float t1 = -1.0f;
        EXPECT_EQ(sweptCircleHitsCircle(c.p0, c.p1, 1.0f, c.centre, 1.0f, t1), c.hit) << c.centre;
        if (c.hit) {
            EXPECT_PRED2(nearFloat, t1, c.t1) << c.centre;
        }
    }
}

TEST(Clipping, OutcodesTreatEdgesAsInside)
{
    // Bits are 1 for left, 2 for right, 4 for above (y below the top) and 8 for below. Corners
    // combine them, 1 + 4 = 5 and 2 + 8 = 10, and points on x = 0 or y = 10 get 0.
    const Rect r(0, 0, 10, 10);
    const struct {
        Point p;
        int32_t code;
    } cases[] = {
        {{5.0f, 5.0f}, 0},   {{0.0f, 10.0f}, 0},  {{-0.5f, 5.0f}, 1}, {{10.5f, 5.0f}, 2},
        {{5.0f, -0.5f}, 4},  {{5.0f, 10.5f}, 8},  {{-1.0f, -1.0f}, 5}, {{11.0f, 11.0f}, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clipOutcode(r, c.p), c.code) << c.p;
}

TEST(Clipping, SegmentsAreCutToTheRectangle)
{
    // Endpoints outside the rectangle are moved onto its edges, and a segment already inside is
    // left unchanged. The last row lies on x + y = -1, which passes outside the top-left corner
    // where x + y ≥ 0, so nothing is visible.
    const Rect r(0, 0, 10, 10);
    const struct {
        const char* what;
        Point p0, p1;
        bool visible;
        Point q0, q1;
    } cases[] = {
        {"across", {-5.0f, 5.0f}, {15.0f, 5.0f}, true, {0.0f, 5.0f}, {10.0f, 5.0f}},
        {"inside", {2.0f, 3.0f}, {4.0f, 5.0f}, true, {2.0f, 3.0f}, {4.0f, 5.0f}},
        {"one end out below", {5.0f, 5.0f}, {5.0f, 20.0f}, true, {5.0f, 5.0f}, {5.0f, 10.0f}},
        {"diagonal from outside the corner", {-5.0f, -5.0f}, {5.0f, 5.0f}, true, {0.0f, 0.0f}, {5.0f, 5.0f}},
        {"crossing both corners", {-2.0f, 12.0f}, {12.0f, -2.0f}, true, {0.0f, 10.0f}, {10.0f, 0.0f}},
        {"wholly left", {-5.0f, 0.0f}, {-1.0f, 10.0f}, false, {}, {}},
        {"past the corner", {-5.0f, 4.0f}, {4.0f, -5.0f}, false, {}, {}},
    };
    for (const auto& c : cases) {
        Point p0 = c.p0;
        Point p1 = c.p1;
        ASSERT_EQ(clipSegment(p0, p1, r), c.visible) << c.what;
        if (c.visible) {
            EXPECT_PRED2(nearPoint, p0, c.q0) << c.what;
            EXPECT_PRED2(nearPoint, p1, c.q1) << c.what;
        }
    }
}

TEST(Spiral, WalksRingsAroundTheOrigin)
{
    // Ring b starts at index (2b - 1)² with the cell (b - 1, -b). From there it goes left along
    // the top, down the left side, right along the bottom and up the right side. Ring 1 is indices
    // 1 to 8, and ring 2 runs from 9, at (1, -2), to 24, at (2, -2).
    const struct {
        int32_t index;
        Point offset;
        int32_t ring;
    } cases[] = {
        {0, {0, 0}, 0},   {1, {0, -1}, 1}, {2, {-1, -1}, 1}, {3, {-1, 0}, 1}, {4, {-1, 1}, 1},
        {5, {0, 1}, 1},   {6, {1, 1}, 1},  {7, {1, 0}, 1},   {8, {1, -1}, 1}, {9, {1, -2}, 2},
        {24, {2, -2}, 2}, {25, {2, -3}, 3},
    };
    for (const auto& c : cases) {
        int32_t ring = -1;
        EXPECT_EQ(spiralOffset(c.index, &ring), c.offset) << c.index;
        EXPECT_EQ(ring, c.ring) << c.index;
        EXPECT_EQ(spiralOffset(c.index), c.offset) << c.index;
    }

    // Every cell of the first rings exactly once, each ring on its own square.
    for (int32_t b = 1; b <= 4; ++b) {
        bool seen[9][9] = {};
        // Ring b holds (2b + 1)² - (2b - 1)² = 8b cells; for b = 2 these are indices 9 to 24,
        // sixteen cells.
        for (int32_t n = (2 * b - 1) * (2 * b - 1); n < (2 * b + 1) * (2 * b + 1); ++n) {
            int32_t ring = 0;
            const Point p = spiralOffset(n, &ring);
            ASSERT_EQ(ring, b) << n;
            ASSERT_EQ(std::max(std::fabs(p.x), std::fabs(p.y)), static_cast<float>(b)) << n;
            // Offsets of up to 4 each way are shifted by 4 into the 9 by 9 grid.
            bool& cell = seen[static_cast<int>(p.x) + 4][static_cast<int>(p.y) + 4];
            EXPECT_FALSE(cell) << n;
            cell = true;
        }
    }

    // A negative index fails the assertion, and the exception text is the checked expression.
    try {
        spiralOffset(-1);
        FAIL() << "negative index accepted";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "nIdx >= 0");
    }
}

TEST(RotatedRects, HalfExtentsPerQuadrant)
{
    // For half extents (w, h) turned by a, the expected values are (w|cos a| + h|sin a|, w|sin a|
    // + h|cos a|). At 30 degrees this gives 4.330 + 1 = 5.330 and 2.5 + 1.732 = 4.232. At 300 the
    // two swap, and at 45 both are 7 · 0.7071 = 4.950.
    const struct {
        float degrees;
        Point extents;
    } cases[] = {
        {0.0f, {5.0f, 2.0f}},  {90.0f, {2.0f, 5.0f}},   {180.0f, {5.0f, 2.0f}},
        {270.0f, {2.0f, 5.0f}}, {-90.0f, {2.0f, 5.0f}}, {45.0f, {4.9497475f, 4.9497475f}},
        {135.0f, {4.9497475f, 4.9497475f}}, {30.0f, {5.3301270f, 4.2320508f}}, {210.0f, {5.3301270f, 4.2320508f}},
        {300.0f, {4.2320508f, 5.3301270f}},
    };
    for (const auto& c : cases)
        EXPECT_PRED2(nearPoint, rotatedHalfExtents(Point(5.0f, 2.0f), c.degrees), c.extents) << c.degrees;
}

TEST(RotatedRects, BoundsEncloseTheTurnedCorners)
{
    Point tl;
    Point br;
    // A centred 20 by 10 rectangle turned 90 degrees becomes 10 wide and 20 tall.
    rotatedBounds(Point(-10.0f, -5.0f), Point(10.0f, 5.0f), 90.0f, tl, br);
    EXPECT_PRED2(nearPoint, tl, Point(-5.0f, -10.0f));
    EXPECT_PRED2(nearPoint, br, Point(5.0f, 10.0f));

    // An off-centre, unsymmetric rectangle at every angle against the
    // corners turned one by one: each quadrant picks its own corners.
    const Point corners[] = {{3.0f, -2.0f}, {7.0f, -2.0f}, {3.0f, 1.0f}, {7.0f, 1.0f}};
    // Angles run every 15 degrees over two turns each way. The rectangle is off-centre and
    // unsymmetric, so choosing the wrong corners for any quadrant would show against the corners
    // turned about the origin.
    for (int32_t degrees = -720; degrees <= 720; degrees += 15) {
        float left = INF, top = INF, right = -INF, bottom = -INF;
        for (const Point& c : corners) {
            const Point p = rotateVector(c, static_cast<float>(degrees));
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        rotatedBounds(corners[0], corners[3], static_cast<float>(degrees), tl, br);
        EXPECT_PRED2(nearPoint, tl, Point(left, top)) << degrees;
        EXPECT_PRED2(nearPoint, br, Point(right, bottom)) << degrees;
    }

    // Corners given in the wrong order fail an assertion that names the inverted side.
    try {
        rotatedBounds(Point(10.0f, 0.0f), Point(0.0f, 5.0f), 0.0f, tl, br);
        FAIL() << "inverted rectangle accepted";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "fRight >= fLeft");
    }
    try {
        rotatedBounds(Point(0.0f, 5.0f), Point(10.0f, 0.0f), 0.0f, tl, br);
        FAIL() << "inverted rectangle accepted";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "fBottom >= fTop");
    }
}

TEST(RotatedRects, OverlapIsExact)
{
    const Point square(10.0f, 10.0f);
    // Sizes are full sides, and touching counts as overlap: centres 10 apart overlap and 11 apart
    // do not. A square of side 10 at 45 degrees reaches 7.07 each way along x, so two of them
    // overlap at 13 apart (less than 14.14) but not at 15. Its corner from 12 reaches 4.93, inside
    // a face at 5; from 13 it stops at 5.93.
    const struct {
        const char* what;
        Point centreA, sizeA;
        float degreesA;
        Point centreB, sizeB;
        float degreesB;
        bool overlap;
    } cases[] = {
        {"unturned, overlapping", {0, 0}, square, 0, {9, 0}, square, 0, true},
        {"unturned, touching", {0, 0}, square, 0, {10, 0}, square, 0, true},
        {"unturned, apart", {0, 0}, square, 0, {11, 0}, square, 0, false},
        {"both at 45, corners overlap", {0, 0}, square, 45, {13, 0}, square, 45, true},
        {"both at 45, apart", {0, 0}, square, 45, {15, 0}, square, 45, false},
        {"corner into a face", {0, 0}, square, 0, {12, 0}, square, 45, true},
        {"corner short of a face", {0, 0}, square, 0, {13, 0}, square, 45, false},
        {"far apart", {0, 0}, square, 30, {100, 50}, square, 60, false},
        // The bar's bounding box holds the small square, yet they are apart:
        // only the turned axes separate them.
        {"beside a diagonal bar", {0, 0}, {20, 2}, 45, {6, -6}, {2, 2}, 0, false},
        {"on a diagonal bar", {0, 0}, {20, 2}, 45, {6, 6}, {2, 2}, 0, true},
    };
    for (const auto& c : cases) {
        // Each case is also tried with the two rectangles swapped; the answer must not depend on
        // argument order.
        EXPECT_EQ(rotatedRectsIntersect(c.centreA, c.sizeA, c.degreesA, c.centreB, c.sizeB, c.degreesB), c.overlap)
            << c.what;
        EXPECT_EQ(rotatedRectsIntersect(c.centreB, c.sizeB, c.degreesB, c.centreA, c.sizeA, c.degreesA), c.overlap)
            << c.what << " (swapped)";
    }
}

namespace {

// Clockwise on the screen (y down): right along the top, then down.
const List<Point> SQUARE = pointList({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
// A clockwise L whose first turn, at (5, 5), is its reflex corner.
const List<Point> L_SHAPE = pointList({{10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}, {10, 0}});

// Takes the list by value, so the shared constants are reversed only in the copy.
List<Point> reversed(List<Point> points)
{
    points.reverse();
    return points;
}

} // namespace

TEST(Polygons, OrientationFollowsTheArea)
{
    // Orientation is judged by the sign of the enclosed area. For SQUARE the shoelace sum is +200
    // and the answer is clockwise, and points in a straight line at the start do not change it.
    // Zero area throws a fatal error, and fewer than three points fail an assertion.
    const struct {
        const char* what;
        List<Point> points;
        bool clockwise;
    } cases[] = {
        {"square", SQUARE, true},
        {"square reversed", reversed(SQUARE), false},
        {"triangle", pointList({{0, 0}, {4, 1}, {1, 3}}), true},
        // The first turn here is the reflex one: judged by it alone this L
        // came out anticlockwise.
        {"L", L_SHAPE, true},
        {"L reversed", reversed(L_SHAPE), false},
        {"collinear start", pointList({{0, 0}, {5, 0}, {10, 0}, {10, 10}}), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPolygonClockwise(c.points), c.clockwise) << c.what;

    try {
        isPolygonClockwise(pointList({{0, 0}, {1, 1}, {3, 3}, {2, 2}}));
        FAIL() << "collinear outline accepted";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "Degenerate polygon passed to isPolygonClockwise()");
    }
    try {
        isPolygonClockwise(pointList({{0, 0}, {1, 1}}));
        FAIL() << "two vertices accepted";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "lPoints.size() > 2");
    }
}

TEST(Polygons, ConvexityChecksEveryTurn)
{
    // Every turn must bend the same way, including the turns at the first and last vertex, so a
    // single reflex corner anywhere makes the outline non-convex. Straight vertices do not count
    // as turns, and two points count as convex.
    const struct {
        const char* what;
        List<Point> points;
        bool convex;
    } cases[] = {
        {"square", SQUARE, true},
        {"square reversed", reversed(SQUARE), true},
        {"square with a straight vertex", pointList({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), true},
        {"L", L_SHAPE, false},
        // Reflex corners that comparing neighbouring inner turns missed: at
        // the last vertex, at the first, and between two straight vertices.
        {"dart, reflex last", pointList({{0, 0}, {10, 5}, {0, 10}, {3, 5}}), false},
        {"dart, reflex first", pointList({{3, 5}, {0, 0}, {10, 5}, {0, 10}}), false},
        {"step between straight vertices",
         pointList({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {15, 10}, {20, 10}, {20, 20}, {0, 20}}), false},
        {"too short to bend", pointList({{0, 0}, {1, 1}}), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPolygonConvex(c.points), c.convex) << c.what;
}

TEST(Polygons, PointsOutsideByTheEvenOddRule)
{
    // Points are judged by the even-odd rule: a point in the L's notch is outside because it lies
    // within the L's outer box but not within its outline. On the square, the left edge counts as
    // inside and the right edge as outside. A point level with two vertices of the diamond is
    // still inside, and with an empty outline every point is outside.
    const struct {
        const char* what;
        List<Point> points;
        Point p;
        bool outside;
    } cases[] = {
        {"inside the square", SQUARE, {5, 5}, false},
        {"right of the square", SQUARE, {15, 5}, true},
        {"above the square", SQUARE, {5, -1}, true},
        {"on the left edge", SQUARE, {0, 5}, false},
        {"on the right edge", SQUARE, {10, 5}, true},
        {"in the L's notch", L_SHAPE, {7, 7}, true},
        {"in the L's foot", L_SHAPE, {2, 7}, false},
        {"level with a vertex", pointList({{5, 0}, {10, 5}, {5, 10}, {0, 5}}), {2, 5}, false},
        {"empty outline", List<Point>(), {0, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPointOutsidePolygon(c.points, c.p), c.outside) << c.what;
}
