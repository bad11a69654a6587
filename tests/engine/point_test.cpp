/*
 * Tests Point's component-wise operators, length and dot product, angle and normalize. Results
 * that are exact in float are compared exactly; the rest are compared through nearFloat or
 * nearPoint.
 */
#include "point.h"

#include "approx.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Point, ArithmeticIsComponentWise)
{
    const Point p(1.5f, -2.0f);
    const Point q(0.5f, 4.0f);
    EXPECT_EQ(Point(), Point(0.0f, 0.0f));
    EXPECT_EQ(p + q, Point(2.0f, 2.0f));
    EXPECT_EQ(p - q, Point(1.0f, -6.0f));
    EXPECT_EQ(p * 2.0f, Point(3.0f, -4.0f));
    // Multiplying by a scalar gives the same result with the scalar on either side.
    EXPECT_EQ(2.0f * p, Point(3.0f, -4.0f));
    EXPECT_EQ(p / 2.0f, Point(0.75f, -1.0f));
    EXPECT_EQ(-p, Point(-1.5f, 2.0f));

    Point r = p;
    r += q;
    EXPECT_EQ(r, Point(2.0f, 2.0f));
    r -= q;
    EXPECT_EQ(r, p);
    r *= 4.0f;
    EXPECT_EQ(r, Point(6.0f, -8.0f));
    r /= 2.0f;
    EXPECT_EQ(r, Point(3.0f, -4.0f));
    EXPECT_NE(r, Point(3.0f, 4.0f));
    EXPECT_NE(r, Point(-3.0f, -4.0f));
}

TEST(Point, LengthAndDot)
{
    const Point p(3.0f, -4.0f);
    // A 3-4-5 triangle gives an exact length of 5 and a squared length of 25.
    EXPECT_EQ(p.length(), 5.0f);
    EXPECT_EQ(p.lengthSquared(), 25.0f);
    // The dot product is 3*2 + (-4)*1 = 2.
    EXPECT_EQ(p.dot(Point(2.0f, 1.0f)), 2.0f);
}

TEST(Point, AngleIsClockwiseDegreesInZeroTo360)
{
    const struct {
        Point p;
        float degrees;
    } cases[] = {
        {{1.0f, 0.0f}, 0.0f},    {{0.0f, 1.0f}, 90.0f},  {{-1.0f, 0.0f}, 180.0f}, {{0.0f, -1.0f}, 270.0f},
        {{1.0f, 1.0f}, 45.0f},   {{-2.0f, -2.0f}, 225.0f},
        // Just below the +x axis: -6e-6 degrees plus 360 rounds to 360, which wraps to 0.
        {{1.0f, -1e-7f}, 0.0f},
    };
    for (const auto& c : cases) {
        const float a = c.p.angle();
        EXPECT_PRED2(nearFloat, a, c.degrees) << c.p;
        // The range checks catch a result that rounds up to 360 instead of wrapping to 0.
        EXPECT_GE(a, 0.0f) << c.p;
        EXPECT_LT(a, 360.0f) << c.p;
    }
}

TEST(Point, NormalizeGivesUnitLengthAndKeepsTheZeroVector)
{
    Point p(3.0f, 4.0f);
    // normalize returns the same object, so calls can be chained.
    EXPECT_EQ(&p.normalize(), &p);
    // (3, 4) divided by its length of 5 gives (0.6, 0.8).
    EXPECT_PRED2(nearPoint, p, Point(0.6f, 0.8f));

    // Dividing by the zero length would make both coordinates NaN.
    Point zero;
    zero.normalize();
    EXPECT_EQ(zero, Point(0.0f, 0.0f));
}
