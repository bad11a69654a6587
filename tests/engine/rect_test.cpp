/*
 * Checks Rect, an integer rectangle with left, top, right and bottom edges, against worked cases.
 * The cases cover construction with optional normalising, conversion from float points with
 * truncation and saturation, corners, size and centre, intersection, union and growth, clamping
 * into bounds, and text and equality. Table-driven tests stream the failing rectangle beside each
 * failure, so a broken case names itself.
 */
#include "rect.h"

#include "approx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// The expected edges in Rect's own order, so a case reads like a constructor call without building
// a Rect.
struct Edges {
    int32_t left, top, right, bottom;
};

// Compares each edge on its own so a failure names the edge that differs; streaming r prints the
// whole rectangle with it.
void expectEdges(const Rect& r, const Edges& e)
{
    EXPECT_EQ(r.left, e.left) << r;
    EXPECT_EQ(r.top, e.top) << r;
    EXPECT_EQ(r.right, e.right) << r;
    EXPECT_EQ(r.bottom, e.bottom) << r;
}

} // namespace

TEST(Rect, ConstructorNormalisesOnlyWhenAsked)
{
    expectEdges(Rect(), {0, 0, 0, 0});
    // With normalising on, (10, 20, 0, 5) swaps each pair into (0, 5, 10, 20) so left ≤ right and
    // top ≤ bottom; with it off, and in the four-argument form, the edges stay as given.
    expectEdges(Rect(10, 20, 0, 5, true), {0, 5, 10, 20});
    expectEdges(Rect(10, 20, 0, 5, false), {10, 20, 0, 5});
    expectEdges(Rect(1, 2, 3, 4), {1, 2, 3, 4});
}

TEST(Rect, SetFromPointsTruncatesTowardZeroAndSaturates)
{
    Rect r;
    // 1.9 becomes 1 and -1.9 becomes -1, so conversion truncates toward zero; flooring would give
    // -2 for the top.
    r.setFromPoints(Point(1.9f, -1.9f), Point(3.5f, 4.99f));
    expectEdges(r, {1, -1, 3, 4});
    // Normalising is off here, so the first point gives left and top even though it lies below and
    // to the right.
    r.setFromPoints(Point(3.5f, 4.99f), Point(1.9f, -1.9f), false);
    expectEdges(r, {3, 4, 1, -1});

    // A plain cast of these is undefined (on x86 every one becomes INT32_MIN).
    r.setFromPoints(Point(-1e20f, NAN), Point(1e20f, 3e9f), false);
    // NaN becomes 0 and out-of-range values saturate: -1e20 gives INT32_MIN, while 1e20 and 3e9
    // give INT32_MAX.
    expectEdges(r, {INT32_MIN, 0, INT32_MAX, INT32_MAX});
}

TEST(Rect, CornersSizeCentreAndEmptiness)
{
    const Rect r(-3, 2, 5, 8);
    EXPECT_EQ(r.getTopLeft(), Point(-3.0f, 2.0f));
    EXPECT_EQ(r.getBottomRight(), Point(5.0f, 8.0f));
    // Size is right minus left and bottom minus top: 5 - (-3) = 8 and 8 - 2 = 6.
    EXPECT_EQ(r.getSizePoint(), Point(8.0f, 6.0f));
    EXPECT_EQ(r.getWidth(), 8);
    EXPECT_EQ(r.getHeight(), 6);
    EXPECT_FALSE(r.isEmpty());
    // A zero width or a zero height alone is enough to make a rectangle empty.
    EXPECT_TRUE(Rect(4, 0, 4, 9).isEmpty());
    EXPECT_TRUE(Rect(0, 4, 9, 4).isEmpty());

    const struct {
        Rect r;
        Point centre;
    } centres[] = {
        {Rect(0, 0, 3, 3), Point(1.0f, 1.0f)},
        {Rect(-3, -3, 0, 0), Point(-1.0f, -1.0f)},   // halved toward zero, not floored
        {Rect(-4, 1, 5, 2), Point(0.0f, 1.0f)},
        // The 32-bit sums would overflow.
        {Rect(INT32_MAX - 2, INT32_MIN, INT32_MAX, INT32_MIN + 2), Point(2147483646.0f, -2147483647.0f)},
    };
    // The centre is (left + right) / 2 on each axis. For example, (-3 + 0) / 2 = -1.5 gives -1 and
    // (-4 + 5) / 2 gives 0. The last case needs a wider sum: (2147483645 + 2147483647) / 2 =
    // 2147483646.
    for (const auto& c : centres)
        EXPECT_EQ(c.r.getCenter(), c.centre) << c.r;
}

TEST(Rect, IntersectionNeedsAPositiveOverlap)
{
    const struct {
        Rect a, b;
        bool intersects;
        Rect overlap;
    } cases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), false, Rect(0, 0, 0, 0)},   // shared edge
        {Rect(0, 0, 10, 10), Rect(10, 10, 20, 20), false, Rect(0, 0, 0, 0)},  // shared corner
        {Rect(0, 0, 10, 10), Rect(30, 30, 40, 40), false, Rect(0, 0, 0, 0)},
        {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), true, Rect(5, 5, 10, 10)},
        {Rect(0, 0, 10, 10), Rect(2, -5, 4, 20), true, Rect(2, 0, 4, 10)},
        {Rect(0, 0, 10, 10), Rect(2, 2, 4, 4), true, Rect(2, 2, 4, 4)},
        {Rect(0, 0, 10, 10), Rect(5, 5, 5, 5), true, Rect(5, 5, 5, 5)},      // empty but inside
    };
    // Each case is checked both ways round, through the member and the static form. Touching edges
    // or corners do not intersect and give Rect(0, 0, 0, 0). A zero-size rectangle strictly inside
    // does intersect and is its own overlap.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.intersects) << c.a << " " << c.b;
        EXPECT_EQ(c.b.intersects(c.a), c.intersects) << c.a << " " << c.b;
        EXPECT_EQ(c.a.intersection(c.b), c.overlap) << c.a << " " << c.b;
        EXPECT_EQ(Rect::intersection(c.b, c.a), c.overlap) << c.a << " " << c.b;
    }
}

TEST(Rect, UniteIgnoresEmptyOperandsButIncludeDoesNot)
{
    const Rect empty(0, 0, 0, 0);
    const Rect small(5, 5, 6, 6);
    const Rect far(-2, 10, 1, 12);
    // unite skips an empty operand, so the empty rectangle at the origin does not drag the result
    // to (0, 0).
    EXPECT_EQ(empty.unite(small), small);
    EXPECT_EQ(small.unite(empty), small);
    EXPECT_EQ(small.unite(far), Rect(-2, 5, 6, 12));

    Rect grown = empty;
    // include makes no such exception: growing from the empty origin rectangle keeps the origin,
    // giving (0, 0, 6, 6) rather than small.
    grown.include(small);
    EXPECT_EQ(grown, Rect(0, 0, 6, 6));
    grown.include(far);
    EXPECT_EQ(grown, Rect(-2, 0, 6, 12));
}

TEST(Rect, ClampIntoLimitsEachEdgeToTheOther)
{
    const Rect bounds(0, 0, 10, 10);
    const struct {
        Rect r;
        Rect clamped;
    } cases[] = {
        {Rect(5, 5, 15, 15), Rect(5, 5, 10, 10)},
        {Rect(-5, 2, 3, 20), Rect(0, 2, 3, 10)},
        {Rect(2, 2, 4, 4), Rect(2, 2, 4, 4)},
        {Rect(20, 20, 30, 30), Rect(10, 10, 10, 10)},    // apart: a point on the border
        {Rect(-9, 3, -4, 6), Rect(0, 3, 0, 6)},
    };
    // Each edge is limited into bounds on its own. A rectangle wholly outside collapses onto the
    // border: (20, 20, 30, 30) becomes (10, 10, 10, 10) and (-9, 3, -4, 6) becomes (0, 3, 0, 6).
    for (const auto& c : cases) {
        Rect r = c.r;
        r.clampInto(bounds);
        EXPECT_EQ(r, c.clamped) << c.r;
    }
}

TEST(Rect, EqualityAndText)
{
    // The text is "(left, top - right, bottom)"; the next case shows unnormalised edges printed as
    // stored.
    EXPECT_EQ(Rect(1, 2, 3, 4).toString(), "(1, 2 - 3, 4)");
    EXPECT_EQ(Rect(-7, 0, 3, -4, false).toString(), "(-7, 0 - 3, -4)");
    const Rect r(1, 2, 3, 4);
    EXPECT_TRUE(r == Rect(1, 2, 3, 4));
    // Each other rectangle differs from r in exactly one edge, so == must compare all four edges
    // and != must be its negation.
    for (const Rect& other : {Rect(0, 2, 3, 4), Rect(1, 0, 3, 4), Rect(1, 2, 9, 4), Rect(1, 2, 3, 9)}) {
        EXPECT_TRUE(r != other) << other;
        EXPECT_FALSE(r == other) << other;
    }
}
