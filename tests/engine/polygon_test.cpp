#include "polygon.h"

#include "approx.h"

#include "tvk2/error.h"
#include "tvk2/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using TVK::List;

namespace {

// Clockwise on the screen; vertex k and edge k (from vertex k) are features
// 2k and 2k + 1.
const List<Point> SQUARE = pointList({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

std::vector<Point> items(const List<Point>& list)
{
    std::vector<Point> out;
    for (const List<Point>::Node* n = list.getHead(); n; n = n->next)
        out.push_back(n->value);
    return out;
}

// The first fraction of the move at which a circle of radius r comes within
// reach of the square [0, 10] x [0, 10], found by brute force; 1 when never.
float firstTouchOfSquare(const Point& a, const Point& b, float r)
{
    const int steps = 200000;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const Point p = a + (b - a) * t;
        const float dx = std::max({0.0f - p.x, 0.0f, p.x - 10.0f});
        const float dy = std::max({0.0f - p.y, 0.0f, p.y - 10.0f});
        if (std::sqrt(dx * dx + dy * dy) <= r)
            return t;
    }
    return 1.0f;
}

} // namespace

TEST(Polygon, PreparationMakesTheOutlineClockwiseAndClosed)
{
    List<Point> anticlockwise = SQUARE;
    anticlockwise.reverse();
    Polygon poly(anticlockwise);
    EXPECT_EQ(items(poly.getPoints()),
              (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    EXPECT_TRUE(poly.isConvex());

    Polygon same(SQUARE);
    EXPECT_EQ(items(same.getPoints()), items(poly.getPoints()));

    // A second preparation must not close the outline twice.
    poly.prepare();
    EXPECT_EQ(poly.getPoints().size(), 5);

    Polygon notch(pointList({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}));
    EXPECT_FALSE(notch.isConvex());
}

TEST(Polygon, FailedPreparationIsNotRemembered)
{
    // The prepared flag used to be set before the orientation check threw,
    // so later queries ran on arrays that were never filled.
    const List<Point> collinear = pointList({{0, 0}, {5, 5}, {10, 10}});
    Polygon poly;
    EXPECT_THROW(poly.setPoints(collinear), TVK::FatalErrorException);
    EXPECT_EQ(items(poly.getPoints()), items(collinear));
    EXPECT_THROW(poly.isConvex(), TVK::FatalErrorException);
    EXPECT_THROW(poly.featureRegion(Point(1, 1)), TVK::FatalErrorException);
    EXPECT_THROW(poly.sweepCircle(Point(1, 1), Point(2, 2), 1.0f), TVK::FatalErrorException);

    poly.setPoints(SQUARE);
    EXPECT_TRUE(poly.isConvex());
    EXPECT_EQ(poly.featureRegion(Point(5, 5)), -1);

    Polygon empty;
    EXPECT_THROW(empty.isConvex(), TVK::AssertFailException);
}

TEST(Polygon, ClassifyEdgeAndFeatureRegions)
{
    Polygon poly(SQUARE);
    const struct {
        Point p;
        int32_t side;
    } sides[] = {
        {{5, 5}, 3}, {{-1, -1}, 0}, {{11, -1}, 2}, {{5, -1}, 1}, {{5, 0}, 1}, {{0, 0}, 1},
    };
    for (const auto& c : sides)
        EXPECT_EQ(poly.classifyEdge(0, c.p), c.side) << c.p;
    EXPECT_THROW(poly.classifyEdge(4, Point()), TVK::BadParmException);
    EXPECT_THROW(poly.classifyEdge(-1, Point()), TVK::BadParmException);

    const struct {
        Point p;
        int32_t region;
    } regions[] = {
        {{5, 5}, -1},  {{-2, -2}, 0}, {{5, -3}, 1}, {{12, -2}, 2}, {{13, 5}, 3},
        {{12, 12}, 4}, {{5, 13}, 5},  {{-2, 12}, 6}, {{-3, 5}, 7},
    };
    for (const auto& c : regions)
        EXPECT_EQ(poly.featureRegion(c.p), c.region) << c.p;
}

TEST(Polygon, SweepCircleWithinOneFeature)
{
    Polygon poly(SQUARE);
    const struct {
        const char* what;
        Point a, b;
        float t;
        bool touches;
        Point normal;
    } cases[] = {
        {"toward an edge", {5, -3}, {5, -0.5f}, 0.8f, true, {0, 1}},
        {"both ends within reach of the edge", {5, -0.8f}, {5, -0.5f}, 0.0f, false, {}},
        {"away from the edge", {5, -3}, {5, -6}, 1.0f, false, {}},
        {"along the edge", {2, -3}, {8, -3}, 1.0f, false, {}},
        {"start inside", {5, 5}, {50, 5}, 0.0f, false, {}},
        {"toward a vertex", {-3, -3}, {-0.5f, -0.5f}, 0.91715729f, true, {-0.70710678f, -0.70710678f}},
        {"past a vertex", {-3, -3}, {-3, -1}, 1.0f, false, {}},
        {"standing at a vertex", {-0.5f, -0.5f}, {-0.5f, -0.5f}, 1.0f, false, {}},
    };
    for (const auto& c : cases) {
        Point normal(99, 99);
        EXPECT_PRED2(nearFloat, poly.sweepCircle(c.a, c.b, 1.0f, &normal), c.t) << c.what;
        if (c.touches) {
            EXPECT_PRED2(nearPoint, normal, c.normal) << c.what;
        }
        EXPECT_EQ(poly.sweepCircle(c.a, c.b, 1.0f), poly.sweepCircle(c.a, c.b, 1.0f, &normal)) << c.what;
    }
}

TEST(Polygon, SweepCircleAcrossFeaturesMatchesBruteForce)
{
    Polygon poly(SQUARE);
    EXPECT_EQ(poly.sweepCircle(Point(15, 5), Point(-5, 5), 1.0f), 0.2f);

    const struct {
        Point a, b;
    } moves[] = {
        {{5, -3}, {12, 3}},   {{-4, -4}, {4, -0.2f}}, {{-5, -3}, {15, -3}},
        {{14, -6}, {-2, 14}}, {{-3, 12}, {12, 10.5f}}, {{13, 13}, {9, 10.5f}},
    };
    for (const auto& m : moves) {
        const float expected = firstTouchOfSquare(m.a, m.b, 1.0f);
        // Halving stops at stretches shorter than 0.01, which may hide a touch
        // by up to that much of the move.
        const float tolerance = 0.01f / (m.b - m.a).length() + 1e-4f;
        EXPECT_NEAR(poly.sweepCircle(m.a, m.b, 1.0f), expected, tolerance) << m.a << " -> " << m.b;
    }
}

TEST(Polygon, SweepCircleRejectsAMoveToInfinity)
{
    // Halving toward an infinite or NaN end never got below the step limit
    // and recursed until the stack overflowed.
    Polygon poly(SQUARE);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_THROW(poly.sweepCircle(Point(5, -3), Point(inf, 0), 1.0f), TVK::BadParmException);
    EXPECT_THROW(poly.sweepCircle(Point(NAN, 0), Point(5, -3), 1.0f), TVK::BadParmException);
    // Far but finite ends still end.
    EXPECT_EQ(poly.sweepCircle(Point(-3e38f, -3), Point(3e38f, -3), 1.0f), 1.0f);
}
