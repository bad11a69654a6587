#ifndef ROVODIZ_RECT_H
#define ROVODIZ_RECT_H

#include "point.h"

#include "tvk2/str.h"

#include <cstdint>

// An integer pixel rectangle covering columns left .. right - 1 and rows
// top .. bottom - 1. Empty when top == bottom or left == right. The fields
// keep the order top, left, bottom, right; constructors take left, top,
// right, bottom.
class Rect {
public:
    Rect() : top(0), left(0), bottom(0), right(0) {}
    // With normalise the edges are put in order; without it they are stored
    // as given.
    Rect(int32_t l, int32_t t, int32_t r, int32_t b, bool normalise = true);

    // p1 is (left, top), p2 (right, bottom); coordinates truncate toward
    // zero, and ones beyond the int32_t range (NaN: 0) saturate.
    void setFromPoints(const Point& p1, const Point& p2, bool normalise = true);

    bool isEmpty() const { return top == bottom || left == right; }
    int32_t getWidth() const { return right - left; }
    int32_t getHeight() const { return bottom - top; }
    Point getTopLeft() const { return Point(static_cast<float>(left), static_cast<float>(top)); }
    Point getBottomRight() const { return Point(static_cast<float>(right), static_cast<float>(bottom)); }
    Point getSizePoint() const { return Point(static_cast<float>(getWidth()), static_cast<float>(getHeight())); }
    // Each sum is halved in integer arithmetic first: (0, 0, 3, 3) gives (1, 1).
    Point getCenter() const;

    // Rectangles that only share an edge do not intersect.
    bool intersects(const Rect& r) const;
    // The overlap, or (0, 0, 0, 0) when they do not intersect.
    Rect intersection(const Rect& r) const;
    static Rect intersection(const Rect& a, const Rect& b) { return a.intersection(b); }
    // The bounding rectangle; an empty operand is ignored.
    Rect unite(const Rect& r) const;
    // Grows in place to hold r; empty rectangles count like any other.
    void include(const Rect& r);
    // Limits each edge to r's span in place: the overlap, or a degenerate
    // rectangle on r's border when they are apart.
    void clampInto(const Rect& r);

    bool operator==(const Rect& r) const
    {
        return top == r.top && left == r.left && bottom == r.bottom && right == r.right;
    }
    bool operator!=(const Rect& r) const { return !(*this == r); }

    // "(left, top - right, bottom)".
    TVK::String toString() const;

    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

#endif
